// Menu and key-capture frames on the rotated display: drawn upright and moved
// into the back buffer, they are the frames drawn straight into the
// display's layout, page-switch ghosts and picks included.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "gfx/gfx.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/simulation.h"
#include "tests/menu_state.h"
#include "tests/race_view_fixture.h"

namespace {

class UprightMenu : public raceview::UprightSwitch {
  protected:
    MenuStateGuard guard;

    void SetUp() override {
        UprightSwitch::SetUp();
        clearMenuInput();
    }
};

// The back buffer's block, in memory order.
std::vector<uint16_t> frameBlock() {
    return {backBuffer.pixels + backBuffer.minOffset, backBuffer.pixels + backBuffer.maxOffset + 1};
}

struct Comparison {
    int differ = 0;
    std::set<std::vector<uint16_t>> seen;
};

// One frame drawn both ways from one state: in place, then (the state put
// back) upright.
template <class Draw> void compareFrame(Draw draw, Comparison& c) {
    const MenuState before = menu;
    const unsigned seed = gameRandState();
    uprightFrames = false;
    draw();
    const std::vector<uint16_t> inPlace = frameBlock();
    menu = before;
    gameSrand(seed);
    uprightFrames = true;
    draw();
    c.differ += frameBlock() != inPlace;
    c.seen.insert(inPlace);
}

TEST_F(UprightMenu, RotatedFramesMatchTheFramesDrawnInPlace) {
    const raceview::Device rotated{"240x320-rotated", 0, 240, 320, 256, 120, 0};
    useDevice(rotated);
    loadFont(1);
    ASSERT_NE(backBuffer.xStep, 1);
    const int32_t xStep = backBuffer.xStep;
    gameSrand(7);
    for (int i = 0; i < 50; ++i) {
        menu.letterY[i] = gameRand() % 320 - 100;
        menu.letterX[i] = (gameRand() % 46) * 5;
    }
    career.shipsUnlocked = 3;
    career.careerRace = 4;
    career.rewardKind = 1;
    menu.trackChoice = 2;
    // Every page, its ship in view and out of reach, each entered with the
    // buttons sliding in and the ghosts of the page before it, then a digit
    // key picking a row.
    struct Case {
        int page, cursor, ship;
    } cases[] = {
        {MainMenu, 0, 1},     {PracticeMenu, 2, 1}, {AboutPage, 4, 1},       {CareerMenu, 0, 1},
        {SettingsMenu, 1, 1}, {CareerResult, 4, 1}, {ShipSelect, 0, 2},      {ShipSelect, 0, 5},
        {Garage, 1, 3},       {SoundOptions, 0, 1}, {GameplayOptions, 3, 1}, {TrackChoice, 4, 1},
    };
    Comparison c;
    for (const Case& k : cases) {
        menu.menuPage = k.page;
        menu.menuCursor = k.cursor;
        career.shipIndex = k.ship;
        menu.buttonSlideFrames = 20;
        for (int f = 0; f < 24; ++f) {
            menu.pendingActivation = 0;
            menu.digitShortcut = f == 22 ? 2 + f % 5 : 0;
            compareFrame(drawMenuFrame, c);
        }
        EXPECT_EQ(c.differ, 0) << "page " << k.page;
    }
    menu.captureKeys = 1;
    for (int index = 0; index < 7; ++index) {
        menu.captureIndex = index;
        compareFrame(drawCaptureFrame, c);
    }
    EXPECT_EQ(c.differ, 0) << "key capture";
    // The letters fell and the pages differ: the frames are not one picture.
    EXPECT_GT(c.seen.size(), 250u);
    EXPECT_EQ(backBuffer.xStep, xStep);
}

} // namespace
