// Whole races simulated without drawing: a driver holds the throttle and
// steers toward the road centre.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "menu/state.h"
#include "race/options.h"
#include "race/race.h"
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

using racetest::drive;

void runPractice(int level, unsigned seed, Result& r) {
    racetest::fromPracticeMenu();
    options.difficulty = level;
    gameSrand(seed);
    startRace(0, -1, 1000, 0);
    race.accelerateHeld = 1;
    race.splitMinutes[1] = race.splitSeconds[1] = race.splitHundredths[1] = -1;
    for (r.frames = 0; r.frames < 20000 && race.raceOver == 0; ++r.frames) {
        const std::array<int, 3> split = {race.splitMinutes[1], race.splitSeconds[1],
                                          race.splitHundredths[1]};
        drive();
        racetest::raceFrame();
        ASSERT_EQ(race.playerDistance, race.shipSegment[1]);
        ASSERT_EQ(race.viewStart, race.shipSegment[1]);
        if (split != std::array<int, 3>{race.splitMinutes[1], race.splitSeconds[1],
                                        race.splitHundredths[1]}) {
            r.splitSegments.push_back(race.shipSegment[1]);
        }
    }
    for (int j = 1; j <= 5; ++j) {
        r.order[j] = race.passOrder[j];
    }
    r.finishTime = {race.splitMinutes[1], race.splitSeconds[1], race.splitHundredths[1]};
    r.waves = race.checkpointWave;
    r.damageTaken = race.damage;
    r.playerSegment = race.shipSegment[1];
}

} // namespace

TEST(RaceSimulation, driverFinishesAPracticeRaceOnEveryDifficulty) {
    for (int level = 1; level <= 3; ++level) {
        Result first;
        runPractice(level, 77, first);
        ASSERT_EQ(race.raceOver, 1) << "difficulty " << level << " after " << first.frames;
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
    options.unlimitedItems = 1;
    menu.menuPage = PracticeMenu;
    gameSrand(184);
    startRace(0, -1, 1780, 0);
    EXPECT_EQ(race.trackEnd, 1980);
    race.shipSegment[1] = race.playerDistance = race.viewStart = 1960;
    refreshView();
    race.shipSegment[2] = race.shipDistance[2] = 1970;
    race.shipSpeed[2] = 3000;
    race.raceSeconds = 5;
    race.raceOver = 1;
    race.accelerateHeld = 1;
    int frames = 0;
    while (race.shipSegment[1] < 2300 && frames < 5000) {
        useBoost();
        drive();
        racetest::raceFrame();
        ++frames;
        ASSERT_EQ(race.playerDistance, race.shipSegment[1]);
        ASSERT_EQ(race.viewStart, race.shipSegment[1]);
        ASSERT_EQ(race.raceOver, 1);
        const float ahead = race.viewCenterX[1] - race.viewCenterX[0];
        ASSERT_TRUE(std::isfinite(ahead));
    }
    EXPECT_GE(race.shipSegment[1], 2300);
    EXPECT_GT(race.shipSegment[2], 1980);
    EXPECT_EQ(race.shipDistance[2], race.shipSegment[2]);
    EXPECT_EQ(race.checkpointWave, 0) << "no checkpoint lies beyond the finish";
}

// The two counters a race frame moves around its drawing: the hover phases
// before it (every third frame), the boost glow after it.
TEST(RaceSimulation, hoverPhasesAndBoostCountdown) {
    const RaceState saved = race;
    race.playerHoverPhase = 19;
    race.hoverPhase[2] = 5;
    race.boostFrames = 2;
    const struct {
        int frame, player, opponent, boost;
    } steps[] = {{0, 19, 5, 1}, {1, 0, 6, 0}, {2, 0, 6, 0}, {4, 1, 7, 0}};
    for (const auto& s : steps) {
        race.framesThisSecond = s.frame;
        hoverStep();
        boostCountdown();
        EXPECT_EQ(race.playerHoverPhase, s.player) << s.frame;
        EXPECT_EQ(race.hoverPhase[2], s.opponent) << s.frame;
        EXPECT_EQ(race.boostFrames, s.boost) << s.frame;
    }
    race = saved;
}
