// Menu keys in-process: cursor rules, back, option steps, the ship pages and
// the items that switch pages.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "menu/menu.h"
#include "shell/shell.h"
#include "tests/menu_state.h"

namespace {

class MenuKeys : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    void SetUp() override {
        keyUp = 0x26;
        keyDown = 0x28;
        keyLeft = 0x25;
        keyRight = 0x27;
        keyA = 0xC1;
        keyB = 0xC2;
        keyC = 0xC3;
        keyStart = 0x86;
        for (int16_t& key : keyBindings) {
            key = Unbound;
        }
        inMenus = 1;
        captureKeys = 0;
        pendingActivation = 0;
        digitShortcut = 0;
        tapX = tapY = 0;
        trackChoice = 0;
        shipsUnlocked = 1;
        shipIndex = 1;
        sensitivity = 1.0f;
        difficulty = 2;
        collisionsOn = 1;
        autoAccelerate = 1;
        inGameMusic = 1;
    }
    void on(int page, int cursor) {
        menuPage = page;
        menuCursor = cursor;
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
        EXPECT_EQ(menuCursor, c.expected) << "page " << c.page << " from " << c.cursor;
        EXPECT_EQ(menuPage, c.page);
    }
}

TEST_F(MenuKeys, TrackChoiceArrowsMoveTheTrackNotTheCursor) {
    on(TrackChoice, 4);
    menuKeyDown(keyUp);
    EXPECT_EQ(trackChoice, 0);
    EXPECT_EQ(menuCursor, 4);
    for (int i = 0; i < 12; ++i) {
        menuKeyDown(keyDown);
    }
    EXPECT_EQ(trackChoice, 10);
    EXPECT_EQ(menuCursor, 4);
    menuKeyDown(keyUp);
    EXPECT_EQ(trackChoice, 9);
    // The items beside the arrows (picked by taps) step too.
    on(TrackChoice, 0);
    pendingActivation = 1;
    menuKeyDown(0);
    EXPECT_EQ(trackChoice, 8);
    EXPECT_EQ(menuCursor, 4);
    EXPECT_EQ(pendingActivation, 0);
    on(TrackChoice, 2);
    menuKeyDown(keyA);
    EXPECT_EQ(trackChoice, 9);
}

// A locked track starts nothing: the page stays and the cursor goes to 4.
TEST_F(MenuKeys, ALockedTrackDoesNotStart) {
    careerRace = 0; // one track unlocked: list entries 0 and 1
    trackChoice = 2;
    on(TrackChoice, 1);
    menuKeyDown(keyA);
    EXPECT_EQ(inMenus, 1);
    EXPECT_EQ(menuPage, TrackChoice);
    EXPECT_EQ(menuCursor, 4);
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
    keyBindings[TurnLeft] = 'L';
    for (const Case& c : cases) {
        on(c.page, c.cursor);
        menuKeyDown(c.key);
        EXPECT_EQ(menuPage, c.expectedPage) << "page " << c.page << " item " << c.cursor;
        EXPECT_EQ(menuCursor, c.expectedCursor) << "page " << c.page << " item " << c.cursor;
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
        for (int key : {keyA, keyB, keyC, keyStart, keyRight}) {
            on(c.page, c.cursor);
            if ((c.page == ShipSelect || c.page == Garage) && key == keyRight) {
                continue; // changes the ship there
            }
            menuKeyDown(key);
            EXPECT_EQ(menuPage, c.expectedPage) << "page " << c.page << " item " << c.cursor;
            EXPECT_EQ(menuCursor, c.expectedCursor) << "page " << c.page << " item " << c.cursor;
        }
    }
}

TEST_F(MenuKeys, PracticeItemsChooseTheRaceType) {
    for (int item = 0; item < 3; ++item) {
        on(PracticeMenu, item);
        keyBindings[UseBoost] = 'U'; // the UseBoost binding activates too
        menuKeyDown('U');
        EXPECT_EQ(raceType, item);
        EXPECT_EQ(menuPage, TrackChoice);
        EXPECT_EQ(menuCursor, 4);
    }
}

TEST_F(MenuKeys, DigitKeysOnlyRecordTheShortcut) {
    for (int digit = 1; digit <= 5; ++digit) {
        on(MainMenu, 0);
        menuKeyDown('0' + digit);
        EXPECT_EQ(digitShortcut, digit + 1);
        EXPECT_EQ(menuPage, MainMenu);
    }
    menuKeyDown('6');
    EXPECT_EQ(digitShortcut, 0);
    menuKeyDown('5');
    menuKeyDown(keyDown);
    EXPECT_EQ(digitShortcut, 0);
}

TEST_F(MenuKeys, ShipPagesBrowseAllSixShipsWithLeftAndRight) {
    for (int page : {ShipSelect, Garage}) {
        on(page, 0);
        shipIndex = 1;
        menuKeyDown(keyLeft);
        EXPECT_EQ(shipIndex, 6);
        EXPECT_EQ(menuCursor, 4);
        EXPECT_EQ(menuPage, page);
        menuKeyDown(keyRight);
        menuKeyDown(keyRight);
        EXPECT_EQ(shipIndex, 2);
        // Leaving brings the choice back to an unlocked ship.
        menuKeyDown(keyA);
        EXPECT_EQ(shipIndex, 1);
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
        sensitivity = c.start;
        menuKeyDown(c.key);
        EXPECT_FLOAT_EQ(sensitivity, c.expected) << c.start;
    }
    on(GameplayOptions, 0);
    sensitivity = 1.0f;
    for (int i = 0; i < 30; ++i) {
        menuKeyDown(keyLeft);
    }
    EXPECT_EQ(sensitivity, 0.1f);
    for (int i = 0; i < 30; ++i) {
        menuKeyDown(keyA);
    }
    EXPECT_EQ(sensitivity, 2.0f);
}

TEST_F(MenuKeys, OptionItemsWrapAndToggle) {
    on(GameplayOptions, 1);
    const int up[] = {3, 1, 2};
    for (int expected : up) {
        menuKeyDown(keyA);
        EXPECT_EQ(difficulty, expected);
    }
    const int down[] = {1, 3, 2};
    for (int expected : down) {
        menuKeyDown(keyLeft);
        EXPECT_EQ(difficulty, expected);
    }
    on(GameplayOptions, 2);
    menuKeyDown(keyA);
    EXPECT_EQ(collisionsOn, 0);
    menuKeyDown(keyLeft); // back does nothing to collisions
    EXPECT_EQ(collisionsOn, 0);
    on(GameplayOptions, 3);
    menuKeyDown(keyLeft);
    EXPECT_EQ(autoAccelerate, 0);
    menuKeyDown(keyA);
    EXPECT_EQ(autoAccelerate, 1);
    on(SoundOptions, 2);
    menuKeyDown(keyA);
    EXPECT_EQ(inGameMusic, 0);
    menuKeyDown(keyLeft);
    EXPECT_EQ(inGameMusic, 1);
}

TEST_F(MenuKeys, VolumeStepsStopAtZeroAndSixtyFour) {
    for (int item : {0, 1}) {
        auto volume = [item] {
            return item == 0 ? speaker.volumeSounds() : speaker.volumeMusics();
        };
        on(SoundOptions, item);
        for (int i = 0; i < 20; ++i) {
            menuKeyDown(keyLeft);
        }
        EXPECT_EQ(volume(), 0u);
        menuKeyDown(keyA);
        EXPECT_EQ(volume(), 4u);
        for (int i = 0; i < 20; ++i) {
            menuKeyDown(keyA);
        }
        EXPECT_EQ(volume(), 64u);
    }
}

} // namespace
