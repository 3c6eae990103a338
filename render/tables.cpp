// Fixed tables of the race view, built once at start-up.
#include "render/render.h"

int16_t rowTextureTable[rowTextureRows][rowTextureRows];

const int hoverTable[20] = {1, 2, 3, 4, 4, 4, 3, 2, 1, 0, -1, -2, -3, -4, -4, -4, -3, -2, -1, 0};

ExhaustRow exhaustTable[7];

void buildRowTextureTable() {
    for (int d = 1; d < rowTextureRows; ++d) {
        // Repeated single-precision addition, not k * step: the rounding of
        // the running sum is what decides rows like 6 ending on 99.
        const float step = 100.0f / static_cast<float>(d);
        float acc = 0.0f;
        for (int k = 0; k < d; ++k) {
            acc += step;
            const int row = static_cast<int>(acc);
            rowTextureTable[d][k] = static_cast<int16_t>(row < 1 ? 1 : row);
        }
    }
}

void buildRenderTables() {
    buildRowTextureTable();
    // spread, drop, leftX, rightX, leftY, rightY per ship model 1..6.
    static const ExhaustRow exhausts[6] = {
        {0, 37, 4, 4, -1, -1}, {27, 39, 2, 4, -9, 4},  {0, 37, 2, 2, -1, -1},
        {26, 36, 1, 2, -8, 3}, {16, 33, -1, 1, -5, 3}, {16, 31, -1, 1, -5, 3},
    };
    exhaustTable[0] = ExhaustRow{};
    for (int i = 0; i < 6; ++i) {
        exhaustTable[i + 1] = exhausts[i];
    }
}
