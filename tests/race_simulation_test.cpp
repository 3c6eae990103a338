// Whole races simulated without drawing: a driver holds the throttle and
// steers toward the road centre.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "race_fixture.h"

namespace {

struct Result {
    int frames = 0;
    std::array<int, 6> order{};
    std::array<int, 3> finishTime{};
    std::vector<int> splitSegments; // where the player's split time was taken
    int waves = 0;
    int damageTaken = 0;
    int playerSegment = 0;
    bool operator==(const Result&) const = default;
};

// Offset of the ship from the middle of the drivable band, in road units
// (positive: toward the right edge).
double offsetFromMiddle() {
    const int s = shipSegment[1];
    const double m = trackCenterAt(s + 1) + viewSkew;
    const double g = (m - trackCenterAt(s)) * shipSubPos[1] / segmentLength;
    return shipLateral[1] + m + g;
}

// Steers so that the road's heading relative to the ship carries the ship
// back toward the middle.
void drive() {
    const double wanted = -0.3 * offsetFromMiddle();
    const double rel = relativeHeading(shipSegment[1]);
    turnLeftHeld[1] = rel < wanted - 0.05 ? 1 : 0;
    turnRightHeld[1] = rel > wanted + 0.05 ? 1 : 0;
}

void runPractice(int level, unsigned seed, Result& r) {
    racetest::defaultOptions();
    racetest::bindStandardKeys();
    difficulty = level;
    menuPage = PracticeMenu;
    menuCursor = 0;
    gameSrand(seed);
    startRace(0, -1, 1000, 0);
    accelerateHeld = 1;
    splitMinutes[1] = splitSeconds[1] = splitHundredths[1] = -1;
    for (r.frames = 0; r.frames < 20000 && raceOver == 0; ++r.frames) {
        const std::array<int, 3> split = {splitMinutes[1], splitSeconds[1], splitHundredths[1]};
        drive();
        racetest::raceFrame();
        ASSERT_EQ(playerDistance, shipSegment[1]);
        ASSERT_EQ(viewStart, shipSegment[1]);
        if (split != std::array<int, 3>{splitMinutes[1], splitSeconds[1], splitHundredths[1]}) {
            r.splitSegments.push_back(shipSegment[1]);
        }
    }
    for (int j = 1; j <= 5; ++j) {
        r.order[j] = passOrder[j];
    }
    r.finishTime = {splitMinutes[1], splitSeconds[1], splitHundredths[1]};
    r.waves = checkpointWave;
    r.damageTaken = damage;
    r.playerSegment = shipSegment[1];
}

} // namespace

TEST(RaceSimulation, driverFinishesAPracticeRaceOnEveryDifficulty) {
    for (int level = 1; level <= 3; ++level) {
        Result first;
        runPractice(level, 77, first);
        ASSERT_EQ(raceOver, 1) << "difficulty " << level << " after " << first.frames;
        EXPECT_EQ(first.waves, 4);
        EXPECT_NE(first.order[1], 6);
        EXPECT_EQ(first.playerSegment, 1001 + (first.playerSegment - 1001) % 4)
            << "the race ends on crossing the finish";
        // A split is taken just past a checkpoint line whenever the player is
        // within the current wave; the finish always counts.
        ASSERT_FALSE(first.splitSegments.empty()) << "difficulty " << level;
        for (int n : first.splitSegments) {
            EXPECT_EQ((n - 1) % 250 < 4, true) << "split at " << n;
        }
        EXPECT_GE(first.splitSegments.back(), 1001);
        EXPECT_LT(first.splitSegments.back(), 1005);
        EXPECT_LT(first.damageTaken, 40000);
        Result second;
        runPractice(level, 77, second);
        EXPECT_TRUE(first == second) << "difficulty " << level;
    }
}

TEST(RaceSimulation, boostedShipsRunPastTheEndOfTheRoad) {
    // The longest career track: 1780 + 200 of the 2000 entries. With
    // unlimited boosts the player drives on far past them, and so does an
    // opponent; nothing reads outside the arrays and distances keep counting.
    racetest::defaultOptions();
    racetest::bindStandardKeys();
    unlimitedItems = 1;
    menuPage = PracticeMenu;
    gameSrand(184);
    startRace(0, -1, 1780, 0);
    EXPECT_EQ(trackEnd, 1980);
    shipSegment[1] = playerDistance = viewStart = 1960;
    refreshView();
    shipSegment[2] = shipDistance[2] = 1970;
    shipSpeed[2] = 3000;
    raceSeconds = 5;
    raceOver = 1;
    accelerateHeld = 1;
    int frames = 0;
    while (shipSegment[1] < 2300 && frames < 5000) {
        useBoost();
        drive();
        racetest::raceFrame();
        ++frames;
        ASSERT_EQ(playerDistance, shipSegment[1]);
        ASSERT_EQ(viewStart, shipSegment[1]);
        ASSERT_EQ(raceOver, 1);
        const float ahead = viewCenterX[1] - viewCenterX[0];
        ASSERT_TRUE(std::isfinite(ahead));
    }
    EXPECT_GE(shipSegment[1], 2300);
    EXPECT_GT(shipSegment[2], 1980);
    EXPECT_EQ(shipDistance[2], shipSegment[2]);
    EXPECT_EQ(checkpointWave, 0) << "no checkpoint lies beyond the finish";
}
