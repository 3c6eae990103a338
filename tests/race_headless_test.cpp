// A practice race in the real game, headless: menus, key capture before the
// first race, the race running, and the exit key.
#include <gtest/gtest.h>

#include "harness.h"
#include "menu/state.h"

TEST(RaceHeadless, practiceRaceRunsAndExitKeyReturnsToThePracticePage) {
    harness::TempDir dir;
    // Practice, Normal race, Race now!; "Fire" is unbound in a fresh game, so
    // the seven keys are asked for first; then hold the throttle and leave.
    harness::writeFile(dir / "in.txt", "3 press A\n6 press A\n9 press A\n"
                                       "12 press vk:65\n14 press vk:66\n16 press vk:67\n"
                                       "18 press vk:68\n20 press vk:69\n22 press vk:70\n"
                                       "24 press vk:71\n30 down vk:70\n400 press vk:69\n");
    const auto run =
        harness::runGame("--headless --ticks 402 --game-dir '" + dir.path.string() + "' --input '" +
                         (dir / "in.txt") + "' --state-at 399:'" + (dir / "race.json") +
                         "' --state '" + (dir / "end.json") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string race = harness::readFile(dir / "race.json");
    EXPECT_EQ(harness::jsonInt(race, "inMenus"), 0);
    EXPECT_EQ(harness::jsonInt(race, "captureKeys"), 0);
    EXPECT_EQ(harness::jsonInt(race, "raceStarted"), 1);
    EXPECT_GE(harness::jsonInt(race, "raceSeconds"), 6) << "about 12 s of clock, 3 of countdown";
    EXPECT_GT(harness::jsonInt(race, "playerDistance"), 20);
    EXPECT_EQ(harness::jsonInt(race, "viewStart"), harness::jsonInt(race, "playerDistance"));
    const std::string end = harness::readFile(dir / "end.json");
    EXPECT_EQ(harness::jsonInt(end, "inMenus"), 1);
    EXPECT_EQ(harness::jsonInt(end, "menuPage"), PracticeMenu);
}
