// The player's ship: throttle, decay, steering, turn limit, road edges,
// infinite-race end, boosts and advancing along the track.
#include <gtest/gtest.h>

#include <set>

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
        seen.insert(static_cast<int>(shipStep[1]));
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
        frameMs = 0; // stay on the segment
        shipIndex = c.ship;
        difficulty = c.difficulty;
        autoAccelerate = c.autoAccel;
        accelerateHeld = c.key;
        const std::set<int> steps = stepsSeen(400, 200);
        EXPECT_LT(*steps.begin() * 10, c.threshold) << "ship " << c.ship;
        EXPECT_GT(*steps.rbegin() * 10, c.threshold) << "ship " << c.ship;
        EXPECT_LE(*steps.rbegin() - *steps.begin(), 3) << "ship " << c.ship;
    }
}

TEST(RacePlayer, withoutThrottleSpeedDecaysByASixtieth) {
    straightRace();
    frameMs = 0;
    shipSpeed[1] = 600;
    playerStep();
    EXPECT_FLOAT_EQ(shipSpeed[1], 590.0f);
    EXPECT_EQ(shipStep[1], 59.0f);
    playerStep();
    EXPECT_FLOAT_EQ(shipSpeed[1], 590.0f - 590.0f / 60);
    // Braking adds 25 a frame to the decay and drops the speed to zero.
    brakeHeld = 1;
    for (int i = 0; i < 40; ++i) {
        playerStep();
    }
    EXPECT_EQ(shipSpeed[1], 0.0f);
    EXPECT_EQ(shipStep[1], 0.0f);
}

TEST(RacePlayer, pastTheFinishTheShipBrakesToAStop) {
    straightRace();
    frameMs = 0;
    autoAccelerate = 1;
    shipSegment[1] = 1001;
    shipSpeed[1] = 700;
    for (int i = 0; i < 60; ++i) {
        playerStep();
    }
    EXPECT_EQ(shipSpeed[1], 0.0f);
}

TEST(RacePlayer, bothTurnKeysApplyTheRightRulesFirst) {
    // From 1.35 near the left clamp (1.2 x 1.14 = 1.368), k = 0.33:
    // right first: 1.35 - 0.033 - 0.1287 - 0.1518 = 1.0365, then left + 0.033.
    // (Left first would clamp at 1.368 and end at 1.0545.)
    straightRace();
    steerRate = 1.35f;
    turnLeftHeld[1] = 1;
    turnRightHeld[1] = 1;
    playerStep();
    EXPECT_NEAR(steerRate, 1.0695, 1e-5);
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
        steerRate = c.start;
        turnLeftHeld[1] = static_cast<uint8_t>(c.left);
        turnRightHeld[1] = static_cast<uint8_t>(c.right);
        playerStep();
        EXPECT_NEAR(steerRate, c.expected, 1e-5) << "start " << c.start;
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
        viewSkew = c.skew;
        turnLeftHeld[1] = static_cast<uint8_t>(c.left);
        turnRightHeld[1] = static_cast<uint8_t>(c.right);
        playerStep();
        EXPECT_EQ(viewSkew != c.skew, c.turns) << "skew " << c.skew << " left " << c.left;
        EXPECT_EQ(steerRate == 0.0f, !c.turns);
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
        frameMs = 0;
        shipLateral[1] = c.lateral;
        shipSpeed[1] = c.speed;
        raceOver = c.over;
        playerStep();
        EXPECT_FLOAT_EQ(shipLateral[1], c.lateralAfter) << "lateral " << c.lateral;
        EXPECT_EQ(damage, c.damageAfter) << "lateral " << c.lateral;
        EXPECT_FLOAT_EQ(shipSpeed[1], c.speedAfter) << "lateral " << c.lateral;
    }
}

TEST(RacePlayer, damageAccumulatesOverHits) {
    straightRace();
    frameMs = 0;
    damage = 39900;
    shipLateral[1] = -4;
    shipSpeed[1] = 300;
    playerStep();
    EXPECT_EQ(damage, 39900 + 295);
    EXPECT_GE(damage, 40000) << "destroyed";
}

TEST(RacePlayer, infiniteRaceEndsAtTheFirstEdgeHit) {
    struct Case {
        int distance, record, recordAfter;
    };
    const Case cases[] = {{123, 100, 123}, {123, 500, 500}};
    for (const Case& c : cases) {
        straightRace();
        raceType = 1;
        frameMs = 0;
        distanceRecord = c.record;
        playerDistance = c.distance;
        shipSpeed[1] = 300;
        shipLateral[1] = 5;
        playerStep();
        EXPECT_EQ(damage, 40010);
        EXPECT_EQ(finalDistance, c.distance);
        EXPECT_EQ(distanceRecord, c.recordAfter);
        EXPECT_EQ(raceOver, 1);
        // A second hit adds nothing and does not move the result.
        playerDistance += 7;
        shipSpeed[1] = 300;
        shipLateral[1] = -5;
        playerStep();
        EXPECT_EQ(damage, 40010);
        EXPECT_EQ(finalDistance, c.distance);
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
        fromCareer = c.career;
        unlimitedItems = c.unlimited;
        explodeFrames = c.exploding;
        raceBoosts = c.raceStock;
        careerBoosts = c.careerStock;
        boostFrames = 0;
        useBoost();
        EXPECT_EQ(shipSpeed[1], c.speedAfter);
        EXPECT_EQ(boostFrames, c.speedAfter > 0 ? 50 : 0);
        EXPECT_EQ(raceBoosts, c.raceStockAfter);
        EXPECT_EQ(careerBoosts, c.careerStockAfter);
    }
}

TEST(RacePlayer, advancingMovesTheWindowAndShiftsTheShip) {
    straightRace();
    segCenterX[11] = 0.5f; // a kink, to see the window move
    refreshView();
    frameMs = 33;
    shipSpeed[1] = 100; // 92.4 after the drag: step 9
    shipStep[1] = 9;
    accelerateHeld = 1;
    shipSubPos[1] = 9.0f;
    viewSkew = 0.01f;
    playerStep();
    // 33 ms at step 9 covers 5.94 sub-units.
    EXPECT_NEAR(shipSubPos[1], 4.94f, 1e-4);
    EXPECT_EQ(shipSegment[1], 11);
    EXPECT_EQ(playerDistance, 11);
    EXPECT_EQ(viewStart, 11);
    EXPECT_EQ(viewCenterX[0], 0.5f);
}

TEST(RacePlayer, twoSegmentsPerSecondPerStep) {
    straightRace();
    frameMs = 10;
    shipSpeed[1] = 60;
    accelerateHeld = 1;
    difficulty = 1; // ceiling 34: the step hovers at 8 and 9
    for (int i = 0; i < 100; ++i) {
        playerStep();
    }
    const int start = shipSegment[1];
    float stepSum = 0;
    for (int i = 0; i < 100; ++i) { // one second
        playerStep();
        stepSum += shipStep[1];
    }
    const float averageStep = stepSum / 100;
    EXPECT_NEAR(shipSegment[1] - start, 2 * averageStep, 1.0);
}
