// The race scene: backdrop, road, ships, effects, HUD and result panels.
#include "render/render.h"

int playerHoverPhase;
int farSizeUnit;

const char* const recordAddress = "";

float depthRow(float z) {
    return (256.0f - (z * 12000.0f) / (z * 50.0f + 30.0f)) + 80.0f;
}

void projectRoad() {}

void renderSegment(int, int, int, int, int, int, int) {}

void drawRaceFrame() {}

void drawRaceScene() {}

int recordCode(int) {
    return 0;
}
