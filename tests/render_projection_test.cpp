// Road projection: the depth-to-row curve, the texture-row table, the rows
// and edges handed to the segment renderer, the camera pan and the rows of
// the opponents and the missile.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "gfx/layout.h"
#include "race/race.h"
#include "render/render.h"
#include "tests/race_fixture.h"

namespace {

// Rows of whole depths 0..18 (the segment boundaries with the player at a
// segment start).
const int rowsAtFrac0[19] = {336, 186, 151, 136, 127, 121, 117, 114, 112, 111,
                             109, 108, 107, 106, 105, 105, 104, 104, 103};

struct SegmentCall {
    int nearLeftX, farRow, farLeftX, nearRow, nearRightX, farRightX, segment;
};
std::vector<SegmentCall> calls;

void recordSegment(int nearLeftX, int farRow, int farLeftX, int nearRow, int nearRightX,
                   int farRightX, int segment) {
    calls.push_back({nearLeftX, farRow, farLeftX, nearRow, nearRightX, farRightX, segment});
}

class Projection : public ::testing::Test {
  protected:
    void SetUp() override {
        buildRenderTables();
        layout.centerX = 120;
        layout.screenWidth = 240;
        layout.layoutShift = 0;
        race.raceType = 0;
        race.viewStart = 40;
        race.playerDistance = 40;
        race.viewSkew = 0;
        straight(0.0f, 0.0f);
        for (int k = 1; k <= 5; ++k) {
            race.shipSegment[k] = 40;
            race.shipDistance[k] = 40;
            race.shipSubPos[k] = 0;
        }
        for (int k = 0; k < objectSlots; ++k) {
            race.objectRow[k] = 0;
        }
        race.rivalDistance = 0;
        race.missileTravel = noMissile;
        race.missileOrigin = 0;
        calls.clear();
        segmentPainter = recordSegment;
    }
    void TearDown() override {
        segmentPainter = renderSegment;
        layout.layoutShift = 0;
    }
    // A straight road whose centre line lies `centre` units from the player.
    static void straight(float centre, float lateral) {
        race.shipLateral[1] = lateral;
        for (int k = 0; k < viewSize; ++k) {
            race.viewCenterX[k] = centre - lateral;
        }
    }
};

TEST_F(Projection, DepthRowsAtWholeDepths) {
    for (int z = 0; z <= 18; ++z) {
        EXPECT_EQ(static_cast<int>(depthRow(static_cast<float>(z))), rowsAtFrac0[z]) << z;
    }
}

TEST_F(Projection, RowTextureTable) {
    EXPECT_EQ(rowTextureTable[1][0], 100);
    EXPECT_EQ(rowTextureTable[2][0], 50);
    EXPECT_EQ(rowTextureTable[2][1], 100);
    EXPECT_EQ(rowTextureTable[3][0], 33);
    EXPECT_EQ(rowTextureTable[3][1], 66);
    EXPECT_EQ(rowTextureTable[3][2], 100);
    // The accumulated sum of six steps of 100/6 falls short of 100.
    EXPECT_EQ(rowTextureTable[6][5], 99);
    // The entries a segment uses (all but the last of its row) are texture
    // rows 1..99, rising from far to near.
    for (int d = 2; d < rowTextureRows; ++d) {
        for (int k = 0; k + 1 < d; ++k) {
            ASSERT_GE(rowTextureTable[d][k], 1) << d << " " << k;
            ASSERT_LE(rowTextureTable[d][k], 99) << d << " " << k;
            if (k > 0) {
                ASSERT_GE(rowTextureTable[d][k], rowTextureTable[d][k - 1]) << d << " " << k;
            }
        }
    }
}

TEST_F(Projection, SegmentRowsFarToNear) {
    projectRoad();
    ASSERT_EQ(calls.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        const SegmentCall& c = calls[static_cast<size_t>(i)];
        const int a = 17 - i;
        EXPECT_EQ(c.segment, a);
        EXPECT_EQ(c.farRow, rowsAtFrac0[a + 1]) << a;
        // A span thinner than a row is widened to one row below its far row.
        const int near = rowsAtFrac0[a] > c.farRow + 1 ? rowsAtFrac0[a] : c.farRow + 1;
        EXPECT_EQ(c.nearRow, near) << a;
    }
}

TEST_F(Projection, FarEndStaysWhileTheNearEndExtends) {
    for (float frac : {0.0f, 0.25f, 0.5f, 0.9f, 0.999f}) {
        calls.clear();
        race.shipSubPos[1] = frac * 10.0f;
        projectRoad();
        ASSERT_EQ(calls.size(), 18u);
        EXPECT_EQ(calls.front().farRow, 103) << frac;
        // Segment 0 begins 150 rows per depth unit below row 336.
        EXPECT_EQ(calls.back().nearRow,
                  static_cast<int>(336.0f + 150.0f * (race.shipSubPos[1] / 10.0f)))
            << frac;
        for (const SegmentCall& c : calls) {
            EXPECT_LT(c.farRow, c.nearRow) << frac << " " << c.segment;
        }
    }
    // Near the next segment, segment 17 reaches from depth 16 to depth 18.
    calls.clear();
    race.shipSubPos[1] = 9.999f;
    projectRoad();
    EXPECT_EQ(calls.front().nearRow, 104);
    EXPECT_EQ(calls[1].farRow, 104);
}

TEST_F(Projection, RoadWidthAndEdgeRounding) {
    struct Case {
        float centre;
        int leftNear, rightNear, leftFar, rightFar;
    };
    // Edges are trunc(x - 0.5) + 1: a negative position rounds one pixel
    // inward. 110 pixels per unit at row 256, 2 at row 101.
    const Case cases[] = {
        {0.0f, -264, 505, 113, 127},  // centred: x = -265 and 505
        {3.0f, 65, 835, 119, 133},    // both edges on the positive side: 770 apart
        {-1.5f, -429, 340, 110, 124}, // x = -430 and 340
    };
    for (const Case& c : cases) {
        straight(c.centre, 0.5f);
        EXPECT_EQ(roadEdge(5, 256.0f, 0), c.leftNear) << c.centre;
        EXPECT_EQ(roadEdge(5, 256.0f, 1), c.rightNear) << c.centre;
        EXPECT_EQ(roadEdge(5, 101.0f, 0), c.leftFar) << c.centre;
        EXPECT_EQ(roadEdge(5, 101.0f, 1), c.rightFar) << c.centre;
    }
    // The small layout scales the far end by 1 pixel per unit.
    layout.layoutShift = 20;
    layout.centerX = 88;
    straight(0.0f, 0.0f);
    EXPECT_EQ(roadEdge(5, 101.0f, 1) - roadEdge(5, 101.0f, 0), 7);
}

TEST_F(Projection, CentredStraightRoadAndCameraPan) {
    // Straight road centred on the player: no pan, every segment symmetric
    // about centerX up to the rounding of negative edges.
    straight(0.0f, 0.7f);
    projectRoad();
    EXPECT_EQ(race.cameraPan, 0);
    for (const SegmentCall& c : calls) {
        EXPECT_NEAR(c.farLeftX + c.farRightX, 2 * 120, 1) << c.segment;
        EXPECT_NEAR(c.nearLeftX + c.nearRightX, 2 * 120, 1) << c.segment;
    }
    struct Case {
        float skew, c0, c1, lateral, sub;
        int pan;
    };
    const Case cases[] = {
        // p = ((skew + c1) - c0) * frac + c0; pan = trunc(-(p + lateral) * 10).
        {0.5f, 1.0f, 2.0f, 0.25f, 5.0f, -20},
        {0.0f, -0.4f, -0.4f, 0.03f, 0.0f, 3},
        {0.0f, 0.4f, 0.4f, -0.03f, 0.0f, -3},
    };
    for (const Case& c : cases) {
        race.viewSkew = c.skew;
        race.viewCenterX[0] = c.c0;
        race.viewCenterX[1] = c.c1;
        race.shipLateral[1] = c.lateral;
        race.shipSubPos[1] = c.sub;
        calls.clear();
        projectRoad();
        EXPECT_EQ(race.cameraPan, c.pan) << c.skew << " " << c.c0;
        // Every edge handed over includes the pan (segment 0's near row is
        // 336 + 150 * frac, whole in these cases).
        const float nearRow = 336.0f + 150.0f * (c.sub / 10.0f);
        EXPECT_EQ(calls.back().nearLeftX, roadEdge(0, nearRow, 0) + race.cameraPan);
        EXPECT_EQ(calls.back().nearRightX, roadEdge(0, nearRow, 1) + race.cameraPan);
    }
}

// Each segment's four edges are those of its own depths on its own rows,
// on a road that curves far out to both sides, including the far segments
// whose near row is pushed down to one row below the far row (their
// neighbour's far row is then not their near row).
TEST_F(Projection, EdgesOfEverySegmentAtItsOwnRows) {
    for (int k = 0; k < viewSize; ++k) {
        race.viewCenterX[k] = static_cast<float>((k * 7) % 11) * 2.5f - 12.0f;
    }
    race.viewSkew = 0.75f;
    race.shipLateral[1] = 1.5f;
    int pushed = 0;
    for (float sub : {0.0f, 2.5f, 7.0f, 9.999f}) {
        race.shipSubPos[1] = sub;
        calls.clear();
        projectRoad();
        ASSERT_EQ(calls.size(), 18u);
        const float frac = sub / 10.0f;
        for (const SegmentCall& c : calls) {
            const int a = c.segment;
            const float fa = static_cast<float>(a);
            float nearRow = a >= 1 ? depthRow(fa - frac) : 336.0f + 150.0f * frac;
            const float farRow = a <= 16 ? depthRow(fa + 1.0f - frac) : depthRow(18.0f);
            if (!(nearRow > farRow + 1.0f)) {
                nearRow = farRow + 1.0f;
                ++pushed;
            }
            const int pan = race.cameraPan;
            EXPECT_EQ(c.nearLeftX, roadEdge(a, nearRow, 0) + pan) << sub << " " << a;
            EXPECT_EQ(c.nearRightX, roadEdge(a, nearRow, 1) + pan) << sub << " " << a;
            EXPECT_EQ(c.farLeftX, roadEdge(a + 1, farRow, 0) + pan) << sub << " " << a;
            EXPECT_EQ(c.farRightX, roadEdge(a + 1, farRow, 1) + pan) << sub << " " << a;
        }
    }
    EXPECT_GT(pushed, 0);
}

TEST_F(Projection, ObjectRows) {
    struct Case {
        const char* what;
        int type, layout;
        int slot2Segment, slot2Distance;
        float slot2Sub;
        int rival;
        int expected;
    };
    const Case cases[] = {
        {"level with the player", 0, 0, 40, 40, 0.0f, 0, 336},
        {"level, small layout", 0, 20, 40, 40, 0.0f, 0, 301},
        {"two segments ahead", 0, 0, 42, 42, 0.0f, 0, 151},
        {"half a segment ahead", 0, 0, 40, 40, 5.0f, 0, 226},
        {"behind", 0, 0, 39, 39, 5.0f, 0, 0},
        {"18 segments ahead", 0, 0, 58, 58, 0.0f, 0, 0},
        {"17 segments ahead", 0, 0, 57, 57, 0.0f, 0, 104},
        {"pursuit rival one ahead", 2, 0, 31, 0, 0.0f, 41, 186},
        {"pursuit rival 18 ahead", 2, 0, 31, 0, 0.0f, 58, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        race.raceType = c.type;
        layout.layoutShift = c.layout;
        race.shipSegment[2] = c.slot2Segment;
        race.shipDistance[2] = c.slot2Distance;
        race.shipSubPos[2] = c.slot2Sub;
        race.rivalDistance = c.rival;
        projectRoad();
        EXPECT_EQ(race.objectRow[2], c.expected) << c.what;
    }
    // No opponents in an infinite race: the rows are left alone.
    SetUp();
    race.raceType = 1;
    race.objectRow[2] = 77;
    projectRoad();
    EXPECT_EQ(race.objectRow[2], 77);
}

TEST_F(Projection, MissileRow) {
    struct Case {
        int origin;
        float travel;
        int expected;
    };
    const Case cases[] = {
        {40, noMissile, 0},                 // none in flight
        {40, 0.0f, 0},                      // just fired
        {40, 3.0f, 136},                    // three segments ahead
        {38, 3.0f, 186},                    // fired two segments back
        {40, 17.5f, 103},   {40, 18.0f, 0}, // out of view
    };
    for (const Case& c : cases) {
        race.missileOrigin = c.origin;
        race.missileTravel = c.travel;
        race.objectRow[7] = 55;
        projectRoad();
        EXPECT_EQ(race.objectRow[7], c.expected) << c.origin << " " << c.travel;
    }
}

} // namespace

// Whatever the heading, the road's offset and the missile's depth, every
// position handed on is a whole number well inside an int, so the renderer's
// sums cannot overflow. Headings and offsets reach any float, infinity and
// not-a-number included, once a boosted ship outruns the heading push (see
// RaceSimulation.runawayHeadingKeepsTheProjectionInRange).
TEST_F(Projection, AnyHeadingOffsetOrMissileDepthStaysInRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        float skew, lateral, centre;
        float subPos, missile; // the missile's depth ahead of the window start
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},        {1e6f, 0, 0, 0, 0},      {-1e6f, 3, 0, 5, 0},
        {big, 0, 0, 0, 0},      {-big, 0, 0, 0, 0},      {inf, 0, 0, 0, 0},
        {-inf, 0, 0, 0, 0},     {nan, 0, 0, 0, 0},       {0, big, -big, 0, 0},
        {0, inf, 0, 0, 0},      {0, -inf, inf, 0, 0},    {2.5f, 1e30f, 0, 9.9f, 0},
        {0, 0, 0, 9.0f, 0.3f}, // the missile 0.6 behind the player's depth
        {0, 0, 0, 9.5f, 0.35f}, {0, 0, 0, 9.99f, 0.01f},
    };
    for (const Case& c : cases) {
        calls.clear();
        race.viewSkew = c.skew;
        straight(c.centre, c.lateral);
        race.shipSubPos[1] = c.subPos;
        race.missileOrigin = race.viewStart;
        race.missileTravel = c.missile > 0 ? c.missile : noMissile;
        projectRoad();
        const std::string what = std::to_string(c.skew) + " " + std::to_string(c.lateral) + " " +
                                 std::to_string(c.missile);
        ASSERT_EQ(calls.size(), 18u) << what;
        EXPECT_LE(std::abs(static_cast<int64_t>(race.cameraPan)), int64_t{1} << 18) << what;
        for (int k = 0; k < objectSlots; ++k) {
            EXPECT_LE(std::abs(static_cast<int64_t>(race.objectRow[k])), int64_t{1} << 18)
                << what << " slot " << k;
        }
        for (const SegmentCall& s : calls) {
            for (int x : {s.nearLeftX, s.farLeftX, s.nearRightX, s.farRightX}) {
                EXPECT_LE(std::abs(static_cast<int64_t>(x)), int64_t{1} << 20)
                    << what << " segment " << s.segment;
            }
            EXPECT_LT(s.farRow, s.nearRow);
        }
    }
}

// The largest distances the game reaches: with unlimited items, a boost on
// every frame after the finish outruns the heading push, which then grows
// without bound until the heading is infinite or not a number.
TEST_F(Projection, RunawayHeadingKeepsTheProjectionInRange) {
    racetest::fromPracticeMenu();
    options.unlimitedItems = 1;
    gameSrand(5);
    startRace(0, -1, 1000, 0);
    race.raceSeconds = 5;
    race.raceOver = 1;
    race.accelerateHeld = 1;
    bool runaway = false;
    for (int frame = 0; frame < 300; ++frame) {
        useBoost();
        racetest::raceFrame();
        runaway = runaway || !(std::abs(race.viewSkew) < 1e30f);
        calls.clear();
        projectRoad();
        ASSERT_LE(std::abs(static_cast<int64_t>(race.cameraPan)), int64_t{1} << 18)
            << "frame " << frame;
        for (const SegmentCall& s : calls) {
            for (int x : {s.nearLeftX, s.farLeftX, s.nearRightX, s.farRightX}) {
                ASSERT_LE(std::abs(static_cast<int64_t>(x)), int64_t{1} << 20) << "frame " << frame;
            }
        }
    }
    EXPECT_TRUE(runaway) << "the boosts drive the heading out of every range";
}
