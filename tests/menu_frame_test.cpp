// The menu frame in-process: row positions, picking by digit keys and taps,
// and the page-switch animation's bookkeeping.
#include <gtest/gtest.h>

#include "menu/menu.h"
#include "shell/shell.h"
#include "tests/menu_state.h"

namespace {

class MenuFrame : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    void SetUp() override {
        saved = {screenWidth, screenHeight, centerX, layoutShift};
        inMenus = 1;
        captureKeys = 0;
        pendingActivation = 0;
        digitShortcut = 0;
        tapX = tapY = tapUnseen = 0;
        buttonSlideFrames = 0;
    }
    void TearDown() override { layout(saved.w, saved.h, saved.cx, saved.l); }
    static void layout(int w, int h, int cx, int l) {
        screenWidth = w;
        screenHeight = h;
        centerX = cx;
        layoutShift = l;
    }
    // One frame on a page, with the cursor elsewhere so that a pick shows.
    static void frameOn(int page) {
        menuPage = page;
        menuCursor = 4;
        pendingActivation = 0;
        drawMenuFrame();
    }
    struct {
        int w, h, cx, l;
    } saved;
};

TEST_F(MenuFrame, RowsOnBothLayouts) {
    const int large[5] = {70, 103, 136, 169, 202};
    const int small[5] = {45, 73, 101, 129, 157};
    for (int j = 0; j < 5; ++j) {
        layout(240, 320, 120, 0);
        EXPECT_EQ(rowY(j), large[j]);
        layout(176, 220, 88, 20);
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
    layout(240, 320, 120, 0);
    for (const Case& c : cases) {
        digitShortcut = c.digit + 1;
        frameOn(c.page);
        if (c.picked < 0) {
            EXPECT_EQ(pendingActivation, 0) << c.page << " digit " << c.digit;
            EXPECT_EQ(menuCursor, 4);
        } else {
            EXPECT_EQ(pendingActivation, 1) << c.page << " digit " << c.digit;
            EXPECT_EQ(menuCursor, c.picked);
            EXPECT_EQ(digitShortcut, 0);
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
        layout(c.w, c.h, c.cx, c.l);
        tapX = c.x;
        tapY = c.y;
        tapUnseen = 1;
        frameOn(MainMenu);
        EXPECT_EQ(tapUnseen, 0);
        if (c.picked < 0) {
            EXPECT_EQ(pendingActivation, 0) << c.x << "," << c.y;
            EXPECT_EQ(tapX, c.x);
        } else {
            EXPECT_EQ(pendingActivation, 1) << c.x << "," << c.y;
            EXPECT_EQ(menuCursor, c.picked) << c.x << "," << c.y;
            EXPECT_EQ(tapX, 0);
        }
    }
}

// The reward page keeps its row-4 zone on the small layout, without a plate.
TEST_F(MenuFrame, RewardPageZoneOnTheSmallLayout) {
    layout(176, 220, 88, 20);
    menuCursor = 0;
    tapX = 88;
    tapY = 170;
    menuPage = CareerResult;
    drawMenuFrame();
    EXPECT_EQ(pendingActivation, 1);
    EXPECT_EQ(menuCursor, 4);
}

TEST_F(MenuFrame, PageSwitchAnimationLastsFourFrames) {
    layout(240, 320, 120, 0);
    goToPage(PracticeMenu, 0);
    const int left[] = {15, 10, 5, 0, 0};
    for (int expected : left) {
        drawMenuFrame();
        EXPECT_EQ(buttonSlideFrames, expected);
    }
    // A static page with plates has drawn each row's ghost speed.
    for (int j = 0; j < 5; ++j) {
        EXPECT_GE(plateSlide[j], 1);
        EXPECT_LE(plateSlide[j], 5);
    }
    // Rows without plates have none to show.
    menuPage = SettingsMenu;
    drawMenuFrame();
    EXPECT_EQ(plateSlide[3], 1000);
    EXPECT_LE(plateSlide[4], 5);
    menuPage = AboutPage;
    drawMenuFrame();
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(plateSlide[j], 1000);
    }
}

TEST_F(MenuFrame, FallingLettersRestartAboveTheScreen) {
    layout(240, 320, 120, 0);
    menuPage = MainMenu;
    for (int i = 0; i < 20; ++i) {
        letterY[i] = 318 - (i % 15 + 7); // lands on 318: still on screen
    }
    letterY[3] = 320 - 9; // lands on 321
    letterX[3] = -1;
    drawMenuFrame();
    EXPECT_EQ(letterY[0], 318);
    EXPECT_EQ(letterY[3], -100);
    EXPECT_GE(letterX[3], 0);
    EXPECT_LT(letterX[3], 231);
}

} // namespace
