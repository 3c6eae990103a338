// Placeholder bodies while the race code is written.
#include "race/race.h"

void generateTrack(int) {}
void buildRing() {}
void advanceRing() {}
void refreshView() {}
float relativeHeading(int) {
    return 0.0f;
}
float trackCenterAt(int) {
    return 0.0f;
}
void startRace(int, int, int, int) {}
void prepareTrackAndEnvironment(int) {}
void raceStep() {}
void playerStep() {}
void opponentStep(int) {}
void useBoost() {}
void fireMissile() {}
void missileFlight() {}
void checkpointTest(int) {}
void contactTests(int, int, int) {}
void raceTestForceWin() {}
