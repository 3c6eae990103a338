// The menu frame in-process: row positions, picking by digit keys and taps,
// and the page-switch animation's bookkeeping.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/simulation.h"
#include "shell/shell.h"
#include "tests/menu_state.h"

namespace {

class MenuFrame : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    void SetUp() override { clearMenuInput(); }
    void TearDown() override { layout = saved; }
    static void useLayout(int w, int h, int cx, int l) {
        layout.screenWidth = w;
        layout.screenHeight = h;
        layout.centerX = cx;
        layout.layoutShift = l;
    }
    // One frame on a page, with the cursor elsewhere so that a pick shows.
    static void frameOn(int page) {
        menu.menuPage = page;
        menu.menuCursor = 4;
        menu.pendingActivation = 0;
        drawMenuFrame();
    }
    Layout saved = layout;
};

TEST_F(MenuFrame, RowsOnBothLayouts) {
    const int large[5] = {70, 103, 136, 169, 202};
    const int small[5] = {45, 73, 101, 129, 157};
    for (int j = 0; j < 5; ++j) {
        useLayout(240, 320, 120, 0);
        EXPECT_EQ(rowY(j), large[j]);
        useLayout(176, 220, 88, 20);
        EXPECT_EQ(rowY(j), small[j]);
    }
}

TEST_F(MenuFrame, DigitKeysPickRowsThatHaveAZone) {
    struct Case {
        int page, digit, picked; // picked -1: nothing
    } cases[] = {
        {MainMenu, 1, 0},        {MainMenu, 5, 4},     {SettingsMenu, 4, -1}, {SettingsMenu, 3, 2},
        {SoundOptions, 4, -1},   {TrackChoice, 1, 0},  {TrackChoice, 3, 2},   {TrackChoice, 4, -1},
        {CareerResult, 1, -1},   {CareerResult, 5, 4}, {AboutPage, 5, -1},    {Garage, 2, -1},
        {GameplayOptions, 4, 3},
    };
    useLayout(240, 320, 120, 0);
    for (const Case& c : cases) {
        menu.digitShortcut = c.digit + 1;
        frameOn(c.page);
        if (c.picked < 0) {
            EXPECT_EQ(menu.pendingActivation, 0) << c.page << " digit " << c.digit;
            EXPECT_EQ(menu.menuCursor, 4);
        } else {
            EXPECT_EQ(menu.pendingActivation, 1) << c.page << " digit " << c.digit;
            EXPECT_EQ(menu.menuCursor, c.picked);
            EXPECT_EQ(menu.digitShortcut, 0);
        }
    }
}

// Zone bounds are exclusive: a tap on an edge stays unconsumed in tapX.
TEST_F(MenuFrame, TapsPickInsideTheZoneOnly) {
    struct Case {
        int w, h, cx, l, x, y, picked;
    } cases[] = {
        {240, 320, 120, 0, 120, 115, 1},  {240, 320, 120, 0, 51, 71, 0},
        {240, 320, 120, 0, 50, 71, -1},   {240, 320, 120, 0, 190, 71, -1},
        {240, 320, 120, 0, 189, 225, 4},  {240, 320, 120, 0, 120, 103, -1},
        {240, 320, 120, 0, 120, 127, -1}, {240, 320, 120, 0, 120, 126, 1},
        {176, 220, 88, 20, 88, 110, 2},   {176, 220, 88, 20, 88, 101, -1},
        {176, 220, 88, 20, 18, 60, -1},   {176, 220, 88, 20, 19, 60, 0},
    };
    for (const Case& c : cases) {
        useLayout(c.w, c.h, c.cx, c.l);
        menu.tapX = c.x;
        menu.tapY = c.y;
        menu.tapUnseen = 1;
        frameOn(MainMenu);
        EXPECT_EQ(menu.tapUnseen, 0);
        if (c.picked < 0) {
            EXPECT_EQ(menu.pendingActivation, 0) << c.x << "," << c.y;
            EXPECT_EQ(menu.tapX, c.x);
        } else {
            EXPECT_EQ(menu.pendingActivation, 1) << c.x << "," << c.y;
            EXPECT_EQ(menu.menuCursor, c.picked) << c.x << "," << c.y;
            EXPECT_EQ(menu.tapX, 0);
        }
    }
}

// The reward page keeps its row-4 zone on the small layout, without a plate.
TEST_F(MenuFrame, RewardPageZoneOnTheSmallLayout) {
    useLayout(176, 220, 88, 20);
    menu.menuCursor = 0;
    menu.tapX = 88;
    menu.tapY = 170;
    menu.menuPage = CareerResult;
    drawMenuFrame();
    EXPECT_EQ(menu.pendingActivation, 1);
    EXPECT_EQ(menu.menuCursor, 4);
}

TEST_F(MenuFrame, PageSwitchAnimationLastsFourFrames) {
    useLayout(240, 320, 120, 0);
    goToPage(PracticeMenu, 0);
    const int left[] = {15, 10, 5, 0, 0};
    for (int expected : left) {
        drawMenuFrame();
        EXPECT_EQ(menu.buttonSlideFrames, expected);
    }
    // A static page with plates has drawn each row's ghost speed.
    for (int j = 0; j < 5; ++j) {
        EXPECT_GE(menu.plateSlide[j], 1);
        EXPECT_LE(menu.plateSlide[j], 5);
    }
    // Rows without plates have none to show.
    menu.menuPage = SettingsMenu;
    drawMenuFrame();
    EXPECT_EQ(menu.plateSlide[3], 1000);
    EXPECT_LE(menu.plateSlide[4], 5);
    menu.menuPage = AboutPage;
    drawMenuFrame();
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(menu.plateSlide[j], 1000);
    }
}

// The page a race was started from comes back without the split-apart
// ghosts of its own plates.
TEST_F(MenuFrame, NoGhostsAfterARace) {
    useLayout(240, 320, 120, 0);
    goToPage(PracticeMenu, 0);
    for (int i = 0; i < 5; ++i) {
        drawMenuFrame();
    }
    ASSERT_LE(menu.plateSlide[0], 5) << "a static page with plates has drawn its ghost speeds";
    options.keyBindings[Fire] = 70;
    // The guard puts the race state back: keep its picture out of startRace's hands.
    Image* const picture = race.environmentPicture;
    race.environmentPicture = nullptr;
    startRace(0, -1, 1000, 0);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(menu.plateSlide[j], 1000) << "row " << j;
    }
    freeImage(race.environmentPicture);
    race.environmentPicture = picture;
}

TEST_F(MenuFrame, FallingLettersRestartAboveTheScreen) {
    useLayout(240, 320, 120, 0);
    menu.menuPage = MainMenu;
    for (int i = 0; i < 20; ++i) {
        menu.letterY[i] = 318 - (i % 15 + 7); // lands on 318: still on screen
    }
    menu.letterY[3] = 320 - 9; // lands on 321
    menu.letterX[3] = -1;
    drawMenuFrame();
    EXPECT_EQ(menu.letterY[0], 318);
    EXPECT_EQ(menu.letterY[3], -100);
    EXPECT_GE(menu.letterX[3], 0);
    EXPECT_LT(menu.letterX[3], 231);
}

} // namespace
