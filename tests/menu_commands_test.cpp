// Menu keys in-process: cursor rules, back, option steps, the ship pages and
// the items that switch pages.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/environments.h"
#include "race/options.h"
#include "race/race.h"
#include "race/sound.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "tests/menu_state.h"

namespace {

class MenuKeys : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    void SetUp() override {
        shell.keyUp = 0x26;
        shell.keyDown = 0x28;
        shell.keyLeft = 0x25;
        shell.keyRight = 0x27;
        shell.keyA = 0xC1;
        shell.keyB = 0xC2;
        shell.keyC = 0xC3;
        shell.keyStart = 0x86;
        for (int16_t& key : options.keyBindings) {
            key = Unbound;
        }
        menu.inMenus = 1;
        menu.captureKeys = 0;
        menu.pendingActivation = 0;
        menu.digitShortcut = 0;
        menu.tapX = menu.tapY = 0;
        menu.trackChoice = 0;
        career.shipsUnlocked = 1;
        career.shipIndex = 1;
        options.sensitivity = 1.0f;
        options.difficulty = 2;
        options.collisionsOn = 1;
        options.autoAccelerate = 1;
        options.inGameMusic = 1;
    }
    void on(int page, int cursor) {
        menu.menuPage = page;
        menu.menuCursor = cursor;
    }
};

TEST_F(MenuKeys, UpAndDownFollowEachPagesItems) {
    struct Case {
        int page, cursor, key, expected;
    } cases[] = {
        {MainMenu, 0, 0x26, 4},     {MainMenu, 4, 0x28, 0},     {MainMenu, 2, 0x28, 3},
        {SettingsMenu, 2, 0x28, 4}, {SettingsMenu, 4, 0x26, 2}, {SoundOptions, 2, 0x28, 4},
        {SoundOptions, 4, 0x26, 2}, {SoundOptions, 0, 0x26, 4}, {GameplayOptions, 2, 0x28, 3},
        {AboutPage, 4, 0x26, 4},    {AboutPage, 4, 0x28, 4},    {CareerResult, 4, 0x26, 4},
        {CareerResult, 4, 0x28, 4}, {PracticeMenu, 3, 0x26, 2}, {CareerMenu, 4, 0x28, 0},
    };
    for (const Case& c : cases) {
        on(c.page, c.cursor);
        menuKeyDown(c.key);
        EXPECT_EQ(menu.menuCursor, c.expected) << "page " << c.page << " from " << c.cursor;
        EXPECT_EQ(menu.menuPage, c.page);
    }
}

TEST_F(MenuKeys, TrackChoiceArrowsMoveTheTrackNotTheCursor) {
    on(TrackChoice, 4);
    menuKeyDown(shell.keyUp);
    EXPECT_EQ(menu.trackChoice, 0);
    EXPECT_EQ(menu.menuCursor, 4);
    // Random, then one position per environment.
    for (int i = 0; i < environmentCount + 2; ++i) {
        menuKeyDown(shell.keyDown);
    }
    EXPECT_EQ(menu.trackChoice, environmentCount);
    EXPECT_EQ(menu.menuCursor, 4);
    menuKeyDown(shell.keyUp);
    EXPECT_EQ(menu.trackChoice, environmentCount - 1);
    // The items beside the arrows (picked by taps) step too.
    on(TrackChoice, 0);
    menu.pendingActivation = 1;
    menuKeyDown(0);
    EXPECT_EQ(menu.trackChoice, environmentCount - 2);
    EXPECT_EQ(menu.menuCursor, 4);
    EXPECT_EQ(menu.pendingActivation, 0);
    on(TrackChoice, 2);
    menuKeyDown(shell.keyA);
    EXPECT_EQ(menu.trackChoice, environmentCount - 1);
}

// A locked track starts nothing: the page stays and the cursor goes to 4.
TEST_F(MenuKeys, ALockedTrackDoesNotStart) {
    career.careerRace = 0; // one track unlocked: list entries 0 and 1
    menu.trackChoice = 2;
    on(TrackChoice, 1);
    menuKeyDown(shell.keyA);
    EXPECT_EQ(menu.inMenus, 1);
    EXPECT_EQ(menu.menuPage, TrackChoice);
    EXPECT_EQ(menu.menuCursor, 4);
}

TEST_F(MenuKeys, BackLeavesOrLowersByPage) {
    struct Case {
        int page, cursor, key, expectedPage, expectedCursor;
    } cases[] = {
        {PracticeMenu, 2, 0x25, MainMenu, 0},
        {AboutPage, 4, 0x25, MainMenu, 0},
        {CareerMenu, 1, 0x25, MainMenu, 0},
        {CareerResult, 3, 0x25, CareerMenu, 0},
        {TrackChoice, 3, 0x25, PracticeMenu, 0},
        {SettingsMenu, 1, 0x25, SettingsMenu, 1},
        {MainMenu, 2, 0x25, MainMenu, 2},
        // keyLeft on item 4 activates: the way out.
        {PracticeMenu, 4, 0x25, MainMenu, 0},
        {SoundOptions, 4, 0x25, SettingsMenu, 0},
        {CareerResult, 4, 0x25, CareerMenu, 0},
        // The TurnLeft binding is back even on item 4.
        {GameplayOptions, 4, 'L', GameplayOptions, 4},
    };
    options.keyBindings[TurnLeft] = 'L';
    for (const Case& c : cases) {
        on(c.page, c.cursor);
        menuKeyDown(c.key);
        EXPECT_EQ(menu.menuPage, c.expectedPage) << "page " << c.page << " item " << c.cursor;
        EXPECT_EQ(menu.menuCursor, c.expectedCursor) << "page " << c.page << " item " << c.cursor;
    }
}

TEST_F(MenuKeys, ActivatingItemsSwitchesPages) {
    struct Case {
        int page, cursor, expectedPage, expectedCursor;
    } cases[] = {
        {MainMenu, 0, PracticeMenu, 0},        {MainMenu, 1, CareerMenu, 0},
        {MainMenu, 2, SettingsMenu, 0},        {MainMenu, 3, AboutPage, 4},
        {PracticeMenu, 3, ShipSelect, 0},      {PracticeMenu, 4, MainMenu, 0},
        {AboutPage, 4, MainMenu, 0},           {CareerMenu, 3, Garage, 0},
        {CareerMenu, 4, MainMenu, 0},          {SettingsMenu, 0, SoundOptions, 0},
        {SettingsMenu, 1, GameplayOptions, 0}, {CareerResult, 4, CareerMenu, 0},
        {ShipSelect, 2, PracticeMenu, 0},      {Garage, 1, CareerMenu, 0},
        {SoundOptions, 4, SettingsMenu, 0},    {GameplayOptions, 4, SettingsMenu, 0},
    };
    for (const Case& c : cases) {
        for (int key : {shell.keyA, shell.keyB, shell.keyC, shell.keyStart, shell.keyRight}) {
            on(c.page, c.cursor);
            if ((c.page == ShipSelect || c.page == Garage) && key == shell.keyRight) {
                continue; // changes the ship there
            }
            menuKeyDown(key);
            EXPECT_EQ(menu.menuPage, c.expectedPage) << "page " << c.page << " item " << c.cursor;
            EXPECT_EQ(menu.menuCursor, c.expectedCursor)
                << "page " << c.page << " item " << c.cursor;
        }
    }
}

TEST_F(MenuKeys, PracticeItemsChooseTheRaceType) {
    for (int item = 0; item < 3; ++item) {
        on(PracticeMenu, item);
        options.keyBindings[UseBoost] = 'U'; // the UseBoost binding activates too
        menuKeyDown('U');
        EXPECT_EQ(race.raceType, item);
        EXPECT_EQ(menu.menuPage, TrackChoice);
        EXPECT_EQ(menu.menuCursor, 4);
    }
}

TEST_F(MenuKeys, DigitKeysOnlyRecordTheShortcut) {
    for (int digit = 1; digit <= 5; ++digit) {
        on(MainMenu, 0);
        menuKeyDown('0' + digit);
        EXPECT_EQ(menu.digitShortcut, digit + 1);
        EXPECT_EQ(menu.menuPage, MainMenu);
    }
    menuKeyDown('6');
    EXPECT_EQ(menu.digitShortcut, 0);
    menuKeyDown('5');
    menuKeyDown(shell.keyDown);
    EXPECT_EQ(menu.digitShortcut, 0);
}

TEST_F(MenuKeys, ShipPagesBrowseAllSixShipsWithLeftAndRight) {
    for (int page : {ShipSelect, Garage}) {
        on(page, 0);
        career.shipIndex = 1;
        menuKeyDown(shell.keyLeft);
        EXPECT_EQ(career.shipIndex, 6);
        EXPECT_EQ(menu.menuCursor, 4);
        EXPECT_EQ(menu.menuPage, page);
        menuKeyDown(shell.keyRight);
        menuKeyDown(shell.keyRight);
        EXPECT_EQ(career.shipIndex, 2);
        // Leaving brings the choice back to an unlocked ship.
        menuKeyDown(shell.keyA);
        EXPECT_EQ(career.shipIndex, 1);
    }
}

TEST_F(MenuKeys, SensitivityStepsStopAtTheirBounds) {
    struct Case {
        float start;
        int key;
        float expected;
    } cases[] = {
        {1.95f, 0xC1, 2.0f}, {2.0f, 0xC1, 2.0f}, {0.15f, 0x25, 0.1f},
        {0.1f, 0x25, 0.1f},  {1.0f, 0xC1, 1.1f}, {1.0f, 0x25, 0.9f},
    };
    for (const Case& c : cases) {
        on(GameplayOptions, 0);
        options.sensitivity = c.start;
        menuKeyDown(c.key);
        EXPECT_FLOAT_EQ(options.sensitivity, c.expected) << c.start;
    }
    on(GameplayOptions, 0);
    options.sensitivity = 1.0f;
    for (int i = 0; i < 30; ++i) {
        menuKeyDown(shell.keyLeft);
    }
    EXPECT_EQ(options.sensitivity, 0.1f);
    for (int i = 0; i < 30; ++i) {
        menuKeyDown(shell.keyA);
    }
    EXPECT_EQ(options.sensitivity, 2.0f);
}

TEST_F(MenuKeys, OptionItemsWrapAndToggle) {
    on(GameplayOptions, 1);
    const int up[] = {3, 1, 2};
    for (int expected : up) {
        menuKeyDown(shell.keyA);
        EXPECT_EQ(options.difficulty, expected);
    }
    const int down[] = {1, 3, 2};
    for (int expected : down) {
        menuKeyDown(shell.keyLeft);
        EXPECT_EQ(options.difficulty, expected);
    }
    on(GameplayOptions, 2);
    menuKeyDown(shell.keyA);
    EXPECT_EQ(options.collisionsOn, 0);
    menuKeyDown(shell.keyLeft); // back does nothing to collisions
    EXPECT_EQ(options.collisionsOn, 0);
    on(GameplayOptions, 3);
    menuKeyDown(shell.keyLeft);
    EXPECT_EQ(options.autoAccelerate, 0);
    menuKeyDown(shell.keyA);
    EXPECT_EQ(options.autoAccelerate, 1);
    on(SoundOptions, 2);
    menuKeyDown(shell.keyA);
    EXPECT_EQ(options.inGameMusic, 0);
    menuKeyDown(shell.keyLeft);
    EXPECT_EQ(options.inGameMusic, 1);
}

TEST_F(MenuKeys, VolumeStepsStopAtZeroAndSixtyFour) {
    for (int item : {0, 1}) {
        auto volume = [item] {
            return item == 0 ? speaker.volumeSounds() : speaker.volumeMusics();
        };
        on(SoundOptions, item);
        for (int i = 0; i < 20; ++i) {
            menuKeyDown(shell.keyLeft);
        }
        EXPECT_EQ(volume(), 0u);
        menuKeyDown(shell.keyA);
        EXPECT_EQ(volume(), 4u);
        for (int i = 0; i < 20; ++i) {
            menuKeyDown(shell.keyA);
        }
        EXPECT_EQ(volume(), 64u);
    }
}

// The page table: every page has one row, found by its id; an id without a
// row (the value before the first page switch) shows an empty page whose keys
// only move the cursor.
TEST_F(MenuKeys, EveryPageHasOneRowAndAPageWithoutOneDoesNothing) {
    const int ids[] = {MainMenu,     PracticeMenu,    AboutPage,  CareerMenu,
                       SettingsMenu, CareerResult,    ShipSelect, Garage,
                       SoundOptions, GameplayOptions, TrackChoice};
    for (int id : ids) {
        EXPECT_EQ(menuPageDef(id).id, id) << "page " << id << " has no row";
    }
    for (int i = 0; i < menuPageCount(); ++i) {
        const MenuPageDef& row = menuPageAt(i);
        EXPECT_EQ(&menuPageDef(row.id), &row) << "page " << row.id << " has a second row";
        // The result line of a run names the page by it.
        EXPECT_TRUE(row.name != nullptr && row.name[0] != '\0') << "page " << row.id;
    }
    on(87, 2);
    for (int key : {shell.keyA, shell.keyLeft, shell.keyRight, 0x86}) {
        menuKeyDown(key);
        EXPECT_EQ(menu.menuPage, 87);
        EXPECT_EQ(menu.menuCursor, 2);
    }
    menuKeyDown(shell.keyDown);
    EXPECT_EQ(menu.menuCursor, 3);
}

} // namespace
