// The player's ship: throttle, decay, steering, turn limit, road edges,
// infinite-race end, boosts and advancing along the track.
#include <gtest/gtest.h>

#include <set>

#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "race_fixture.h"

using racetest::straightRace;

namespace {

// Steps the player n times and returns the shipStep values seen.
std::set<int> stepsSeen(int warmUp, int frames) {
    for (int i = 0; i < warmUp; ++i) {
        playerStep();
    }
    std::set<int> seen;
    for (int i = 0; i < frames; ++i) {
        playerStep();
        seen.insert(static_cast<int>(race.shipStep[1]));
    }
    return seen;
}

} // namespace

TEST(RacePlayer, throttleHoversAtTheThreshold) {
    // Thrust applies while 10 x step < ceiling x 130 / 55; the drag pulls the
    // speed back, so the step keeps crossing the threshold in a narrow band.
    struct Case {
        int ship, difficulty, autoAccel, key;
        double threshold;
    };
    const Case cases[] = {
        {1, 2, 1, 0, 89.8},  // ceiling 38
        {1, 2, 0, 1, 89.8},  // the accelerate key instead of the option
        {6, 3, 1, 0, 127.6}, // ceiling 54
        {3, 1, 1, 0, 92.2},  // ceiling 39
    };
    for (const Case& c : cases) {
        straightRace();
        race.frameMs = 0; // stay on the segment
        career.shipIndex = c.ship;
        options.difficulty = c.difficulty;
        options.autoAccelerate = c.autoAccel;
        race.accelerateHeld = c.key;
        const std::set<int> steps = stepsSeen(400, 200);
        EXPECT_LT(*steps.begin() * 10, c.threshold) << "ship " << c.ship;
        EXPECT_GT(*steps.rbegin() * 10, c.threshold) << "ship " << c.ship;
        EXPECT_LE(*steps.rbegin() - *steps.begin(), 3) << "ship " << c.ship;
    }
}

TEST(RacePlayer, withoutThrottleSpeedDecaysByASixtieth) {
    straightRace();
    race.frameMs = 0;
    race.shipSpeed[1] = 600;
    playerStep();
    EXPECT_FLOAT_EQ(race.shipSpeed[1], 590.0f);
    EXPECT_EQ(race.shipStep[1], 59.0f);
    playerStep();
    EXPECT_FLOAT_EQ(race.shipSpeed[1], 590.0f - 590.0f / 60);
    // Braking adds 25 a frame to the decay and drops the speed to zero.
    race.brakeHeld = 1;
    for (int i = 0; i < 40; ++i) {
        playerStep();
    }
    EXPECT_EQ(race.shipSpeed[1], 0.0f);
    EXPECT_EQ(race.shipStep[1], 0.0f);
}

TEST(RacePlayer, pastTheFinishTheShipBrakesToAStop) {
    straightRace();
    race.frameMs = 0;
    options.autoAccelerate = 1;
    race.shipSegment[1] = 1001;
    race.shipSpeed[1] = 700;
    for (int i = 0; i < 60; ++i) {
        playerStep();
    }
    EXPECT_EQ(race.shipSpeed[1], 0.0f);
}

TEST(RacePlayer, bothTurnKeysApplyTheRightRulesFirst) {
    // From 1.35 near the left clamp (1.2 x 1.14 = 1.368), k = 0.33:
    // right first: 1.35 - 0.033 - 0.1287 - 0.1518 = 1.0365, then left + 0.033.
    // (Left first would clamp at 1.368 and end at 1.0545.)
    straightRace();
    race.steerRate = 1.35f;
    race.turnLeftHeld[1] = 1;
    race.turnRightHeld[1] = 1;
    playerStep();
    EXPECT_NEAR(race.steerRate, 1.0695, 1e-5);
}

TEST(RacePlayer, steeringRateBuildsClampsAndSettles) {
    struct Case {
        int left, right;
        float start;
        double expected;
    };
    const Case cases[] = {
        {1, 0, 0.0f, 0.033 + 0.1287},                  // the extra push while the rate is small
        {1, 0, -1.0f, -1.0 + 0.033 + 0.1287 + 0.1518}, // and a third while it points right
        {1, 0, 1.36f, 1.368},                          // clamped at 1.2 x steerLimit
        {0, 1, -1.36f, -1.368},                        // the mirror image
        {0, 0, 1.0f, 1.0 - 1.0 * 0.33 * 0.7},          // released: decays
        {0, 0, 0.25f, 0.0},                            // and snaps to 0 inside +-0.2
    };
    for (const Case& c : cases) {
        straightRace();
        race.steerRate = c.start;
        race.turnLeftHeld[1] = static_cast<uint8_t>(c.left);
        race.turnRightHeld[1] = static_cast<uint8_t>(c.right);
        playerStep();
        EXPECT_NEAR(race.steerRate, c.expected, 1e-5) << "start " << c.start;
    }
}

TEST(RacePlayer, cannotTurnFurtherThanTwiceTheSteerLimitFromTheRoad) {
    struct Case {
        float skew;
        int left, right;
        bool turns;
    };
    const float limit2 = 2 * 1.14f;
    const Case cases[] = {
        {limit2 + 0.01f, 1, 0, false}, {limit2 - 0.01f, 1, 0, true},
        {limit2 + 0.01f, 0, 1, true},  {-limit2 - 0.01f, 0, 1, false},
        {-limit2 + 0.01f, 0, 1, true}, {-limit2 - 0.01f, 1, 0, true},
    };
    for (const Case& c : cases) {
        straightRace();
        race.viewSkew = c.skew;
        race.turnLeftHeld[1] = static_cast<uint8_t>(c.left);
        race.turnRightHeld[1] = static_cast<uint8_t>(c.right);
        playerStep();
        EXPECT_EQ(race.viewSkew != c.skew, c.turns) << "skew " << c.skew << " left " << c.left;
        EXPECT_EQ(race.steerRate == 0.0f, !c.turns);
    }
}

TEST(RacePlayer, roadEdgesSetTheShipBackAndChargeDamage) {
    // Straight road, heading along it, at a segment start: the edges lie at
    // -3 and +3 with a 0.2 tolerance.
    struct Case {
        float lateral;
        float speed;
        int over;
        float lateralAfter;
        int damageAfter;
        float speedAfter;
    };
    const Case cases[] = {
        {-3.19f, 200, 0, -3.19f, 0, 196.666672f}, // inside the tolerance
        {-3.21f, 200, 0, -2.6f, 196, 46.666672f}, // left edge
        {3.21f, 200, 0, 2.6f, 196, 46.666672f},   // right edge
        {3.21f, 800, 0, 2.6f, 786, 636.666687f},  // a boosted ship hits harder
        {3.21f, 200, 1, 2.6f, 0, 21.666672f},     // after the finish: no damage
    };
    for (const Case& c : cases) {
        straightRace();
        race.frameMs = 0;
        race.shipLateral[1] = c.lateral;
        race.shipSpeed[1] = c.speed;
        race.raceOver = c.over;
        playerStep();
        EXPECT_FLOAT_EQ(race.shipLateral[1], c.lateralAfter) << "lateral " << c.lateral;
        EXPECT_EQ(race.damage, c.damageAfter) << "lateral " << c.lateral;
        EXPECT_FLOAT_EQ(race.shipSpeed[1], c.speedAfter) << "lateral " << c.lateral;
    }
}

TEST(RacePlayer, damageAccumulatesOverHits) {
    straightRace();
    race.frameMs = 0;
    race.damage = 39900;
    race.shipLateral[1] = -4;
    race.shipSpeed[1] = 300;
    playerStep();
    EXPECT_EQ(race.damage, 39900 + 295);
    EXPECT_GE(race.damage, 40000) << "destroyed";
}

TEST(RacePlayer, infiniteRaceEndsAtTheFirstEdgeHit) {
    struct Case {
        int distance, record, recordAfter;
    };
    const Case cases[] = {{123, 100, 123}, {123, 500, 500}};
    for (const Case& c : cases) {
        straightRace();
        race.raceType = 1;
        race.frameMs = 0;
        options.distanceRecord = c.record;
        race.playerDistance = c.distance;
        race.shipSpeed[1] = 300;
        race.shipLateral[1] = 5;
        playerStep();
        EXPECT_EQ(race.damage, 40010);
        EXPECT_EQ(race.finalDistance, c.distance);
        EXPECT_EQ(options.distanceRecord, c.recordAfter);
        EXPECT_EQ(race.raceOver, 1);
        // A second hit adds nothing and does not move the result.
        race.playerDistance += 7;
        race.shipSpeed[1] = 300;
        race.shipLateral[1] = -5;
        playerStep();
        EXPECT_EQ(race.damage, 40010);
        EXPECT_EQ(race.finalDistance, c.distance);
    }
}

TEST(RacePlayer, boostsComeFromTheStockOfTheRacesPage) {
    struct Case {
        int career, unlimited, exploding;
        int raceStock, careerStock;
        float speedAfter;
        int raceStockAfter, careerStockAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 3, 5, 600, 2, 5}, {0, 0, 0, 0, 5, 0, 0, 5},   {1, 0, 0, 3, 5, 600, 3, 4},
        {1, 0, 0, 3, 0, 0, 3, 0},   {1, 1, 0, 3, 5, 600, 3, 5}, {0, 1, 0, 3, 5, 600, 3, 5},
        {0, 0, 1, 3, 5, 0, 3, 5},
    };
    for (const Case& c : cases) {
        straightRace();
        race.fromCareer = c.career;
        options.unlimitedItems = c.unlimited;
        race.explodeFrames = c.exploding;
        race.raceBoosts = c.raceStock;
        career.careerBoosts = c.careerStock;
        race.boostFrames = 0;
        useBoost();
        EXPECT_EQ(race.shipSpeed[1], c.speedAfter);
        EXPECT_EQ(race.boostFrames, c.speedAfter > 0 ? 50 : 0);
        EXPECT_EQ(race.raceBoosts, c.raceStockAfter);
        EXPECT_EQ(career.careerBoosts, c.careerStockAfter);
    }
}

TEST(RacePlayer, advancingMovesTheWindowAndShiftsTheShip) {
    straightRace();
    race.segCenterX[11] = 0.5f; // a kink, to see the window move
    refreshView();
    race.frameMs = 33;
    race.shipSpeed[1] = 100; // 92.4 after the drag: step 9
    race.shipStep[1] = 9;
    race.accelerateHeld = 1;
    race.shipSubPos[1] = 9.0f;
    race.viewSkew = 0.01f;
    playerStep();
    // 33 ms at step 9 covers 5.94 sub-units.
    EXPECT_NEAR(race.shipSubPos[1], 4.94f, 1e-4);
    EXPECT_EQ(race.shipSegment[1], 11);
    EXPECT_EQ(race.playerDistance, 11);
    EXPECT_EQ(race.viewStart, 11);
    EXPECT_EQ(race.viewCenterX[0], 0.5f);
}

TEST(RacePlayer, twoSegmentsPerSecondPerStep) {
    straightRace();
    race.frameMs = 10;
    race.shipSpeed[1] = 60;
    race.accelerateHeld = 1;
    options.difficulty = 1; // ceiling 34: the step hovers at 8 and 9
    for (int i = 0; i < 100; ++i) {
        playerStep();
    }
    const int start = race.shipSegment[1];
    float stepSum = 0;
    for (int i = 0; i < 100; ++i) { // one second
        playerStep();
        stepSum += race.shipStep[1];
    }
    const float averageStep = stepSum / 100;
    EXPECT_NEAR(race.shipSegment[1] - start, 2 * averageStep, 1.0);
}
