// A whole practice race with the scene drawn, so that the contact tests run
// on the projected positions as in the game.
#include <algorithm>

#include "render_fixture.h"

namespace {

using rendertest::RenderTest;

class RaceFinish : public RenderTest {};

// Opponents stop dead a few segments past the finish line, in their lanes.
// On this track (Medium, seed 3) the driver comes up behind one of them just
// short of the line; the stopped ship must not hold the player there.
TEST_F(RaceFinish, StoppedShipsPastTheLineDoNotPinThePlayer) {
    racetest::defaultOptions();
    racetest::bindStandardKeys();
    options.difficulty = 2;
    menu.menuPage = PracticeMenu;
    menu.menuCursor = 0;
    gameSrand(3);
    startRace(0, -1, 1000, 0);
    race.accelerateHeld = 1;
    int frames = 0;
    int lowest = 0;
    for (; frames < 6000 && race.raceOver == 0; ++frames) {
        racetest::drive();
        racetest::raceFrame();
        drawRaceScene();
        lowest = std::min(lowest, race.damage);
    }
    EXPECT_EQ(race.raceOver, 1) << "at segment " << race.shipSegment[1] << " after " << frames;
    EXPECT_GE(lowest, 0);
    EXPECT_LT(race.damage, 40000);
}

} // namespace
