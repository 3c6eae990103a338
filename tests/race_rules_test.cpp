// Race rules: countdown, places, checkpoint order, pursuit end, career wins
// and the clock.
#include <gtest/gtest.h>

#include "menu/state.h"
#include "race/career.h"
#include "race/race.h"
#include "race_fixture.h"
#include "render/render.h"

using racetest::straightRace;

namespace {

void practiceRace(int type) {
    racetest::fromPracticeMenu();
    startRace(type, -1, 1000, 0);
}

} // namespace

TEST(RaceRules, countdownRunsFromMinusFourToZeroInThreeSeconds) {
    practiceRace(0);
    race.accelerateHeld = 1;
    EXPECT_EQ(race.raceSeconds, -4);
    racetest::raceFrame();
    EXPECT_EQ(race.raceSeconds, -3) << "the first frame already completes a second";
    const uint32_t countdownStart = platformTicks();
    while (race.raceSeconds < 0) {
        EXPECT_EQ(race.raceStarted, 0);
        EXPECT_EQ(race.shipSpeed[1], 0.0f) << "nothing moves during the countdown";
        EXPECT_EQ(race.shipSegment[2], 1);
        racetest::raceFrame();
        ASSERT_LT(platformTicks() - countdownStart, 5000u);
    }
    const uint32_t elapsed = platformTicks() - countdownStart;
    EXPECT_GT(elapsed, 3000u);
    EXPECT_LE(elapsed, 3000u + 3 * 33);
    EXPECT_EQ(race.raceStarted, 1);
    EXPECT_GT(race.shipSpeed[1], 0.0f);
}

TEST(RaceRules, clockWrapsAtSixtySeconds) {
    straightRace();
    race.frameMs = 0;
    race.raceSeconds = 59;
    race.raceMinutes = 2;
    race.msIntoSecond = 1001;
    race.framesThisSecond = 17;
    raceSimulationStep();
    EXPECT_EQ(race.raceSeconds, 0);
    EXPECT_EQ(race.raceMinutes, 3);
    EXPECT_EQ(race.framesThisSecond, 0);
    EXPECT_EQ(race.msIntoSecond, 1u);
    EXPECT_EQ(race.lastSecondTick, platformTicks());
    race.msIntoSecond = 1000; // exactly one second is not yet more than one
    raceSimulationStep();
    EXPECT_EQ(race.raceSeconds, 0);
}

TEST(RaceRules, placeCountsShipsMoreThanOneSegmentAhead) {
    struct Case {
        int segments[4];
        int place;
    };
    const Case cases[] = {
        {{100, 100, 100, 100}, 1}, {{101, 101, 99, 0}, 1},    {{102, 101, 100, 99}, 2},
        {{102, 103, 150, 101}, 4}, {{500, 500, 500, 500}, 5},
    };
    for (const Case& c : cases) {
        straightRace();
        race.raceSeconds = -2; // countdown: nothing moves
        race.shipSegment[1] = 100;
        race.viewStart = 100;
        for (int j = 2; j <= 5; ++j) {
            race.shipSegment[j] = c.segments[j - 2];
        }
        raceSimulationStep();
        EXPECT_EQ(race.racePosition, c.place);
    }
    // From the finish on the place is frozen.
    straightRace();
    race.raceSeconds = -2;
    race.racePosition = 3;
    race.viewStart = race.raceLength;
    raceSimulationStep();
    EXPECT_EQ(race.racePosition, 3);
}

TEST(RaceRules, passOrderFollowsTheWaveAndCapsThePlayer) {
    straightRace();
    race.fromCareer = 1;
    menu.menuPage = CareerMenu;
    menu.menuCursor = 0;
    career.careerRace = 4;
    // Four opponents reach the finish first, then the player.
    for (int j = 2; j <= 5; ++j) {
        race.shipSegment[j] = 1001;
        race.checkpointWave = j == 2 ? 3 : 4;
        checkpointTest(j);
    }
    EXPECT_EQ(race.checkpointWave, 4);
    EXPECT_EQ(race.passOrder[2], 0);
    EXPECT_EQ(race.passOrder[5], 3);
    EXPECT_EQ(race.passOrder[1], 6) << "the first opponent reset the player's order";
    race.waveCount = 5; // a sixth ship would be fifth
    race.shipSegment[1] = 1001;
    checkpointTest(1);
    EXPECT_EQ(race.passOrder[1], 4) << "capped";
    EXPECT_EQ(race.raceOver, 1);
    EXPECT_EQ(race.careerWin, 0);
    EXPECT_EQ(career.careerRace, 4);
    race.shipSegment[3] = 1001;
    race.waveCount = 5;
    checkpointTest(3);
    EXPECT_EQ(race.passOrder[3], 5) << "an opponent's order is not capped";
}

TEST(RaceRules, splitHundredthsNeverPassNinetyNine) {
    straightRace();
    for (uint32_t ms : {0u, 990u, 999u, 2500u}) {
        race.msIntoSecond = ms;
        race.checkpointWave = 0;
        race.shipSegment[2] = 251;
        checkpointTest(2);
        EXPECT_EQ(race.splitHundredths[2], std::min<int>(ms / 10, 99));
        EXPECT_EQ(race.splitSeconds[2], race.raceSeconds);
    }
}

TEST(RaceRules, pursuitEndsOnlyWhenTheGapExceedsThirty) {
    struct Case {
        int player, rival;
        bool over;
        bool won;
    };
    const Case cases[] = {
        {130, 100, false, false},
        {131, 100, true, true},
        {100, 130, false, false},
        {100, 131, true, false},
    };
    for (const Case& c : cases) {
        straightRace();
        race.raceType = 2;
        race.frameMs = 0;
        race.fromCareer = 1;
        menu.menuPage = CareerMenu;
        menu.menuCursor = 0;
        career.careerRace = 7;
        race.playerDistance = c.player;
        race.rivalDistance = c.rival;
        race.raceSeconds = 20;
        playerStep();
        EXPECT_EQ(race.raceOver == 1, c.over) << c.player << " vs " << c.rival;
        EXPECT_EQ(race.careerWin == 1, c.won);
        EXPECT_EQ(career.careerRace, c.won ? 8 : 7);
        if (c.over) {
            EXPECT_EQ(race.finalDistance, c.player);
            EXPECT_EQ(race.rivalFinalDistance, c.rival);
            EXPECT_EQ(race.splitSeconds[1], 20);
        }
        if (c.over) {
            // Once over, a later frame changes nothing.
            race.playerDistance += 50;
            playerStep();
            EXPECT_EQ(career.careerRace, c.won ? 8 : 7);
            EXPECT_EQ(race.finalDistance, c.player);
        }
    }
}

TEST(RaceRules, careerWinCountedOnceAtTheFinish) {
    struct Case {
        int page, cursor;
        bool first;
        int raceAfter, winAfter;
    };
    const Case cases[] = {
        {CareerMenu, 0, true, 6, 1},   // championship: the career advances
        {CareerMenu, 1, true, 5, 1},   // single race: a reward, no advance
        {PracticeMenu, 0, true, 5, 0}, // practice: nothing
        {CareerMenu, 0, false, 5, 0},  // second across the line
    };
    for (const Case& c : cases) {
        straightRace();
        menu.menuPage = c.page;
        menu.menuCursor = c.cursor;
        race.fromCareer = c.page == CareerMenu ? 1 : 0;
        career.careerRace = 5;
        race.checkpointWave = 3;
        if (!c.first) {
            race.shipSegment[2] = 1001;
            checkpointTest(2);
        }
        race.shipSegment[1] = 1000;
        race.shipSubPos[1] = 9.5f;
        race.shipSpeed[1] = 200;
        race.viewStart = 1000;
        race.playerDistance = 1000;
        race.frameMs = 33;
        for (int i = 0; i < 60; ++i) {
            playerStep();
        }
        EXPECT_GT(race.shipSegment[1], 1002);
        EXPECT_EQ(race.raceOver, 1);
        EXPECT_EQ(career.careerRace, c.raceAfter);
        EXPECT_EQ(race.careerWin, c.winAfter);
    }
}

TEST(RaceRules, testHookCountsAWonCareerRace) {
    straightRace();
    menu.menuPage = CareerMenu;
    menu.menuCursor = 0;
    career.careerRace = 9;
    raceTestForceWin();
    EXPECT_EQ(race.careerWin, 1);
    EXPECT_EQ(race.raceOver, 1);
    EXPECT_EQ(race.passOrder[1], 0);
    EXPECT_EQ(career.careerRace, 10);
}

TEST(RaceRules, noCheckpointBeyondTheFinish) {
    // A boosted ship far past the finish does not start a fifth wave that
    // would wipe the result table.
    straightRace();
    race.raceLength = 800; // 5q + 1 = 1001 lies on the generated road
    race.checkpointWave = 4;
    race.passOrder[2] = 0;
    race.passOrder[1] = 1;
    race.shipSegment[1] = 1001;
    checkpointTest(1);
    EXPECT_EQ(race.checkpointWave, 4);
    EXPECT_EQ(race.passOrder[2], 0);
    EXPECT_EQ(race.passOrder[1], 1);
}

TEST(RaceRules, boardForgetsTheSplitsOfTheRaceBefore) {
    // The race before: the player passed a checkpoint at 1:30.
    straightRace();
    race.splitMinutes[1] = 1;
    race.splitSeconds[1] = 30;
    race.splitHundredths[1] = 40;
    practiceRace(0);
    // This race: the opponents have reached the second checkpoint before the
    // player reaches the first one, so the player records no split there.
    race.raceSeconds = 0;
    race.raceMinutes = 1;
    race.checkpointWave = 2;
    for (int j = 2; j <= 5; ++j) {
        race.passOrder[j] = j - 2;
    }
    race.shipSegment[1] = race.raceLength / 4 + 1;
    checkpointTest(1);
    race.viewStart = race.raceLength / 4 + 3;
    EXPECT_EQ(checkpointBoardShown(), 0);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(
            race.splitMinutes[j] * 6000 + race.splitSeconds[j] * 100 + race.splitHundredths[j], 0)
            << "slot " << j;
    }
}
