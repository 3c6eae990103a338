// Road projection: the 18 segments ahead of the player become pairs of
// screen rows with four edge positions each, handed far to near to the
// environment's segment renderer. The same depth-to-row curve places the
// opponents and the missile.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/layout.h"
#include "race/race.h"
#include "render/render.h"

namespace {

constexpr int drawnSegments = 18;

// Rows on the 176x220 layout are projected 35 lower than they are shown.
int rowOffset() {
    return layout.layoutShift != 0 ? 35 : 0;
}

// Positions and rows are held within this many pixels of the picture's
// origin. The game's own driving keeps every edge within about 30000 pixels
// (the nearest row, extrapolated far below the screen); a ship boosted past
// the heading push's reach drives the heading to any float, infinity and
// not-a-number included, and the missile just behind the player's depth
// meets the curve's pole. Beyond the limit everything lies off screen alike,
// and the renderer's sums of two such values still fit an int.
constexpr double pixelLimit = 262144.0;

// trunc(v), toward zero, held within the limit; not-a-number is off screen.
int toPixel(double v) {
    if (std::isnan(v)) {
        return static_cast<int>(-pixelLimit);
    }
    return static_cast<int>(std::clamp(v, -pixelLimit, pixelLimit));
}

} // namespace

SegmentPainter segmentPainter = renderSegment;

// The right side adds the road's width before the player's offset, as the
// sum was written.
int roadEdge(int k, float y, int rightSide) {
    const float skewed = static_cast<float>(k) * race.viewSkew + race.viewCenterX[k];
    const float w =
        rightSide != 0 ? (skewed + 7.0f) + race.shipLateral[1] : skewed + race.shipLateral[1];
    const float farScale = layout.layoutShift != 0 ? 1.0f : 2.0f;
    const float nearX = (w * 110.0f + static_cast<float>(layout.centerX)) - 55.0f * 7.0f;
    const float farX = (w * farScale + static_cast<float>(layout.centerX)) - 7.0f * farScale / 2.0f;
    const float x = ((farX - nearX) / 155.0f) * (256.0f - y) + nearX;
    return toPixel(static_cast<double>(x) - 0.5) + 1;
}

namespace {

void projectObjects(float frac) {
    const float o = static_cast<float>(rowOffset());
    if (race.raceType == NormalRace) {
        for (int k = 2; k <= 5; ++k) {
            const float rel =
                (race.shipSubPos[k] / 10.0f + static_cast<float>(race.shipDistance[k])) -
                race.shipSubPos[1] / 10.0f - static_cast<float>(race.viewStart);
            if (rel >= 0.0f &&
                race.shipSegment[k] < static_cast<int64_t>(race.shipSegment[1]) + drawnSegments) {
                race.objectRow[k] = toPixel(depthRow(rel) - o);
            } else {
                race.objectRow[k] = 0;
            }
        }
    } else if (race.raceType == Pursuit) {
        const float rel = (race.shipSubPos[2] / 10.0f + static_cast<float>(race.rivalDistance)) -
                          race.shipSubPos[1] / 10.0f - static_cast<float>(race.playerDistance);
        if (rel >= 0.0f &&
            race.rivalDistance < static_cast<int64_t>(race.playerDistance) + drawnSegments) {
            race.objectRow[2] = toPixel(depthRow(rel) - o);
        } else {
            race.objectRow[2] = 0;
        }
    }
    race.objectRow[7] = 0;
    const float m = static_cast<float>(race.missileOrigin - race.viewStart) + race.missileTravel;
    if (m > 0.0f && m < static_cast<float>(drawnSegments)) {
        race.objectRow[7] = toPixel(depthRow(m - frac) - o);
    }
}

} // namespace

float depthRow(float z) {
    return (256.0f - (z * 12000.0f) / (z * 50.0f + 30.0f)) + 80.0f;
}

void projectRoad() {
    const float frac = race.shipSubPos[1] / static_cast<float>(segmentLength);
    const float p =
        ((race.viewSkew + race.viewCenterX[1]) - race.viewCenterX[0]) * frac + race.viewCenterX[0];
    race.cameraPan = toPixel(static_cast<double>(-(p + race.shipLateral[1])) * 10.0);
    projectObjects(frac);

    // A segment's far end is usually the row and depth of the near end just
    // painted: the same edges, not worked out again.
    float lastNearRow = 0.0f;
    int lastLeft = 0;
    int lastRight = 0;
    for (int a = drawnSegments - 1; a >= 0; --a) {
        const float fa = static_cast<float>(a);
        float nearRow = a >= 1 ? depthRow(fa - frac) : 336.0f + 150.0f * frac;
        // The far end stays at depth 18 whatever frac is, so it never moves.
        const float farRow = a <= 16 ? depthRow(fa + 1.0f - frac) : depthRow(18.0f);
        if (!(nearRow > farRow + 1.0f)) {
            nearRow = farRow + 1.0f;
        }
        const bool shared = a < drawnSegments - 1 && farRow == lastNearRow;
        const int farLeft = shared ? lastLeft : roadEdge(a + 1, farRow, 0);
        const int farRight = shared ? lastRight : roadEdge(a + 1, farRow, 1);
        lastNearRow = nearRow;
        lastLeft = roadEdge(a, nearRow, 0);
        lastRight = roadEdge(a, nearRow, 1);
        segmentPainter(lastLeft + race.cameraPan, static_cast<int>(farRow),
                       farLeft + race.cameraPan, static_cast<int>(nearRow),
                       lastRight + race.cameraPan, farRight + race.cameraPan, a);
    }
}
