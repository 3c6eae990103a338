// Race rules: countdown, places, checkpoint order, pursuit end, career wins
// and the clock.
#include <gtest/gtest.h>

#include "race_fixture.h"

using racetest::straightRace;

namespace {

void practiceRace(int type) {
    racetest::defaultOptions();
    racetest::bindStandardKeys();
    menuPage = PracticeMenu;
    menuCursor = 0;
    startRace(type, -1, 1000, 0);
}

} // namespace

TEST(RaceRules, countdownRunsFromMinusFourToZeroInThreeSeconds) {
    practiceRace(0);
    accelerateHeld = 1;
    EXPECT_EQ(raceSeconds, -4);
    racetest::raceFrame();
    EXPECT_EQ(raceSeconds, -3) << "the first frame already completes a second";
    const uint32_t countdownStart = platformTicks();
    while (raceSeconds < 0) {
        EXPECT_EQ(raceStarted, 0);
        EXPECT_EQ(shipSpeed[1], 0.0f) << "nothing moves during the countdown";
        EXPECT_EQ(shipSegment[2], 1);
        racetest::raceFrame();
        ASSERT_LT(platformTicks() - countdownStart, 5000u);
    }
    const uint32_t elapsed = platformTicks() - countdownStart;
    EXPECT_GT(elapsed, 3000u);
    EXPECT_LE(elapsed, 3000u + 3 * 33);
    EXPECT_EQ(raceStarted, 1);
    EXPECT_GT(shipSpeed[1], 0.0f);
}

TEST(RaceRules, clockWrapsAtSixtySeconds) {
    straightRace();
    frameMs = 0;
    raceSeconds = 59;
    raceMinutes = 2;
    msIntoSecond = 1001;
    framesThisSecond = 17;
    raceSimulationStep();
    EXPECT_EQ(raceSeconds, 0);
    EXPECT_EQ(raceMinutes, 3);
    EXPECT_EQ(framesThisSecond, 0);
    EXPECT_EQ(msIntoSecond, 1u);
    EXPECT_EQ(lastSecondTick, platformTicks());
    msIntoSecond = 1000; // exactly one second is not yet more than one
    raceSimulationStep();
    EXPECT_EQ(raceSeconds, 0);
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
        raceSeconds = -2; // countdown: nothing moves
        shipSegment[1] = 100;
        viewStart = 100;
        for (int j = 2; j <= 5; ++j) {
            shipSegment[j] = c.segments[j - 2];
        }
        raceSimulationStep();
        EXPECT_EQ(racePosition, c.place);
    }
    // From the finish on the place is frozen.
    straightRace();
    raceSeconds = -2;
    racePosition = 3;
    viewStart = raceLength;
    raceSimulationStep();
    EXPECT_EQ(racePosition, 3);
}

TEST(RaceRules, passOrderFollowsTheWaveAndCapsThePlayer) {
    straightRace();
    fromCareer = 1;
    menuPage = CareerMenu;
    menuCursor = 0;
    careerRace = 4;
    // Four opponents reach the finish first, then the player.
    for (int j = 2; j <= 5; ++j) {
        shipSegment[j] = 1001;
        checkpointWave = j == 2 ? 3 : 4;
        checkpointTest(j);
    }
    EXPECT_EQ(checkpointWave, 4);
    EXPECT_EQ(passOrder[2], 0);
    EXPECT_EQ(passOrder[5], 3);
    EXPECT_EQ(passOrder[1], 6) << "the first opponent reset the player's order";
    waveCount = 5; // a sixth ship would be fifth
    shipSegment[1] = 1001;
    checkpointTest(1);
    EXPECT_EQ(passOrder[1], 4) << "capped";
    EXPECT_EQ(raceOver, 1);
    EXPECT_EQ(careerWin, 0);
    EXPECT_EQ(careerRace, 4);
    shipSegment[3] = 1001;
    waveCount = 5;
    checkpointTest(3);
    EXPECT_EQ(passOrder[3], 5) << "an opponent's order is not capped";
}

TEST(RaceRules, splitHundredthsNeverPassNinetyNine) {
    straightRace();
    for (uint32_t ms : {0u, 990u, 999u, 2500u}) {
        msIntoSecond = ms;
        checkpointWave = 0;
        shipSegment[2] = 251;
        checkpointTest(2);
        EXPECT_EQ(splitHundredths[2], std::min<int>(ms / 10, 99));
        EXPECT_EQ(splitSeconds[2], raceSeconds);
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
        raceType = 2;
        frameMs = 0;
        fromCareer = 1;
        menuPage = CareerMenu;
        menuCursor = 0;
        careerRace = 7;
        playerDistance = c.player;
        rivalDistance = c.rival;
        raceSeconds = 20;
        playerStep();
        EXPECT_EQ(raceOver == 1, c.over) << c.player << " vs " << c.rival;
        EXPECT_EQ(careerWin == 1, c.won);
        EXPECT_EQ(careerRace, c.won ? 8 : 7);
        if (c.over) {
            EXPECT_EQ(finalDistance, c.player);
            EXPECT_EQ(rivalFinalDistance, c.rival);
            EXPECT_EQ(splitSeconds[1], 20);
        }
        if (c.over) {
            // Once over, a later frame changes nothing.
            playerDistance += 50;
            playerStep();
            EXPECT_EQ(careerRace, c.won ? 8 : 7);
            EXPECT_EQ(finalDistance, c.player);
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
        menuPage = c.page;
        menuCursor = c.cursor;
        fromCareer = c.page == CareerMenu ? 1 : 0;
        careerRace = 5;
        checkpointWave = 3;
        if (!c.first) {
            shipSegment[2] = 1001;
            checkpointTest(2);
        }
        shipSegment[1] = 1000;
        shipSubPos[1] = 9.5f;
        shipSpeed[1] = 200;
        viewStart = 1000;
        playerDistance = 1000;
        frameMs = 33;
        for (int i = 0; i < 60; ++i) {
            playerStep();
        }
        EXPECT_GT(shipSegment[1], 1002);
        EXPECT_EQ(raceOver, 1);
        EXPECT_EQ(careerRace, c.raceAfter);
        EXPECT_EQ(careerWin, c.winAfter);
    }
}

TEST(RaceRules, testHookCountsAWonCareerRace) {
    straightRace();
    menuPage = CareerMenu;
    menuCursor = 0;
    careerRace = 9;
    raceTestForceWin();
    EXPECT_EQ(careerWin, 1);
    EXPECT_EQ(raceOver, 1);
    EXPECT_EQ(passOrder[1], 0);
    EXPECT_EQ(careerRace, 10);
}

TEST(RaceRules, noCheckpointBeyondTheFinish) {
    // A boosted ship far past the finish does not start a fifth wave that
    // would wipe the result table.
    straightRace();
    raceLength = 800; // 5q + 1 = 1001 lies on the generated road
    checkpointWave = 4;
    passOrder[2] = 0;
    passOrder[1] = 1;
    shipSegment[1] = 1001;
    checkpointTest(1);
    EXPECT_EQ(checkpointWave, 4);
    EXPECT_EQ(passOrder[2], 0);
    EXPECT_EQ(passOrder[1], 1);
}
