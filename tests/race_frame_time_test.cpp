// The time one race frame stands for: never more than the longest race step,
// whatever the clock did (a stay in the menus, a stalled desktop).
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "tests/menu_state.h"
#include "tests/race_fixture.h"

namespace {

TEST(FrameTime, ARaceFrameSpansAtMostTheLargestStep) {
    MenuStateGuard guard;
    const struct {
        uint32_t gap;
        uint32_t expected;
    } cases[] = {{0, 0},      {33, 33},     {100, 100},        {101, 100},
                 {1200, 100}, {60000, 100}, {0x80000000u, 100}};
    for (const auto& c : cases) {
        race.lastSecondTick = platformTicks();
        shell.lastFrameTick = platformTicks() - c.gap;
        measureRaceFrame();
        EXPECT_EQ(race.frameMs, c.expected) << c.gap;
        EXPECT_EQ(race.msIntoSecond, 0u) << "the race clock keeps its own count";
        EXPECT_EQ(shell.lastFrameTick, platformTicks());
    }
}

// The first frame of a race after a long stay in the menus, with a turn key
// already held: the ship turns by one step's worth, not by the whole stay's.
TEST(FrameTime, ATurnHeldIntoTheFirstFrameAfterTheMenusStaysOneStep) {
    MenuStateGuard guard;
    racetest::straightRace();
    shell.lastFrameTick = platformTicks() - 60000;
    race.lastSecondTick = platformTicks();
    race.turnLeftHeld[1] = 1;
    racetest::raceFrame(0);
    EXPECT_GT(race.viewSkew, 0.0f);
    EXPECT_LT(race.viewSkew, 1.0f) << "a 60 s step swings the view off the road tables";
}

TEST(FrameTime, TheDesktopClockDropsWhatAStallAdds) {
    StallClock clock;
    const struct {
        uint32_t real;  // when the frame tick comes
        uint32_t shown; // what the game reads at that tick
    } ticks[] = {
        {1000, 1000}, {1033, 1033},        {1133, 1133}, // up to the largest step: as it is
        {6133, 1233},                                    // five seconds stalled: one step
        {6166, 1266}, {0xFFFFFFF0u, 1366},               // and again, across the wrap
        {5, 1387},
    };
    for (const auto& t : ticks) {
        clock.frameTick(t.real);
        EXPECT_EQ(clock.now(t.real), t.shown) << t.real;
    }
    EXPECT_EQ(clock.now(15), 1397u) << "between ticks the clock runs on";
}

} // namespace
