// Fixed tables of the race view, built once at start-up.
#include "render/render.h"

int16_t rowTextureTable[rowTextureRows][rowTextureRows];

const int hoverTable[20] = {1, 2, 3, 4, 4, 4, 3, 2, 1, 0, -1, -2, -3, -4, -4, -4, -3, -2, -1, 0};

ExhaustRow exhaustTable[7];

void buildRowTextureTable() {}

void buildRenderTables() {
    buildRowTextureTable();
}
