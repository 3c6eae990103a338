// Race keys, key capture, the stray-key escape and stylus steering.
#include <gtest/gtest.h>

#include <vector>

#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "race_fixture.h"
#include "shell/shell.h"
#include "shell/state.h"

using namespace racetest;

namespace {

void inRace() {
    straightRace();
    shell.strayKeyCount = 0;
    shell.strayKeyReset = 1;
    menu.menuPage = PracticeMenu;
    menu.menuCursor = 2;
}

} // namespace

TEST(RaceInput, raceKeysSetTheirFlags) {
    struct Case {
        int key;
        int exploding;
        int raceSecond;
        int left, right, accelerate, brake;
        float speed;
        bool missile;
    };
    // Start: right turn and accelerate held, nothing else.
    const Case cases[] = {
        {keyLeftTurn, 0, 5, 1, 0, 1, 0, 0, false},
        {keyLeftTurn, 3, 5, 0, 0, 1, 0, 0, false}, // an exploding ship does not steer
        {keyRightTurn, 0, 5, 0, 1, 1, 0, 0, false},
        {keyGas, 0, 5, 0, 1, 1, 0, 0, false},
        {keyBrakes, 0, 5, 0, 1, 0, 1, 0, false}, // braking drops the throttle
        {keyBoost, 0, 1, 0, 1, 1, 0, 600, false},
        {keyBoost, 0, 0, 0, 1, 1, 0, 0, false}, // not before second 1
        {keyBoost, 0, -2, 0, 1, 1, 0, 0, false},
        {keyFire, 0, 5, 0, 1, 1, 0, 0, true},
        {keyFire, 0, -3, 0, 1, 1, 0, 0, true}, // missiles fly any time
    };
    for (const Case& c : cases) {
        inRace();
        race.turnRightHeld[1] = 1;
        race.accelerateHeld = 1;
        race.explodeFrames = c.exploding;
        race.raceSeconds = c.raceSecond;
        keyDownMessage(c.key);
        EXPECT_EQ(race.turnLeftHeld[1], c.left) << "key " << c.key;
        EXPECT_EQ(race.turnRightHeld[1], c.right) << "key " << c.key;
        EXPECT_EQ(race.accelerateHeld, c.accelerate) << "key " << c.key;
        EXPECT_EQ(race.brakeHeld, c.brake) << "key " << c.key;
        EXPECT_EQ(race.shipSpeed[1], c.speed) << "key " << c.key;
        EXPECT_EQ(race.missileTravel == 0.0f, c.missile) << "key " << c.key;
        EXPECT_EQ(menu.inMenus, 0);
    }
}

TEST(RaceInput, keyUpsClearTheirOwnFlagOnly) {
    inRace();
    race.turnLeftHeld[1] = 1;
    race.turnRightHeld[1] = 1;
    keyDownMessage(keyBrakes);
    EXPECT_EQ(race.accelerateHeld, 0);
    keyUpMessage(keyBrakes);
    EXPECT_EQ(race.brakeHeld, 0);
    EXPECT_EQ(race.accelerateHeld, 0) << "releasing the brake does not restore the throttle";
    keyUpMessage(keyLeftTurn);
    EXPECT_EQ(race.turnLeftHeld[1], 0);
    EXPECT_EQ(race.turnRightHeld[1], 1);
    keyUpMessage(keyRightTurn);
    EXPECT_EQ(race.turnRightHeld[1], 0);
    race.accelerateHeld = 1;
    menu.captureKeys = 1;
    keyUpMessage(keyGas);
    EXPECT_EQ(race.accelerateHeld, 1) << "ignored during capture";
    menu.captureKeys = 0;
    keyUpMessage(keyGas);
    EXPECT_EQ(race.accelerateHeld, 0);
}

TEST(RaceInput, captureTakesSevenDistinctKeysInActionOrder) {
    inRace();
    menu.inMenus = 1;
    menu.menuPage = SettingsMenu;
    startCapture();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(options.keyBindings[i], Unbound);
    }
    EXPECT_EQ(menu.captureIndex, 0);
    EXPECT_EQ(menu.captureKeys, 1);
    const int presses[] = {50, 51, 50, 16, 52, 13, 53, 51, 54, 91, 55, 132, 56};
    for (int k : presses) {
        keyDownMessage(k);
    }
    const int16_t expected[7] = {50, 51, 52, 53, 54, 55, 56};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(options.keyBindings[i], expected[i]) << "action " << i;
    }
    EXPECT_EQ(menu.captureKeys, 0);
    EXPECT_EQ(menu.captureIndex, 7);
    EXPECT_EQ(menu.menuPage, SettingsMenu) << "the menus were not driven meanwhile";
}

TEST(RaceInput, captureOverARaceLeavesItWaiting) {
    inRace();
    options.keyBindings[Fire] = Unbound;
    startRaceFromMenu(0, -1, 1000, 0);
    EXPECT_EQ(menu.captureKeys, 1);
    EXPECT_EQ(menu.inMenus, 0);
    for (int k = 60; k < 67; ++k) {
        keyDownMessage(k); // the fifth is the exit key: no effect while capturing
    }
    EXPECT_EQ(menu.captureKeys, 0);
    EXPECT_EQ(menu.inMenus, 0);
    EXPECT_EQ(options.keyBindings[ExitToMenu], 64);
    keyDownMessage(64);
    EXPECT_EQ(menu.inMenus, 1);
}

TEST(RaceInput, exitKeyReturnsToThePageOrTheReward) {
    struct Case {
        int page, win;
        int pageAfter;
    };
    const Case cases[] = {
        {PracticeMenu, 0, PracticeMenu},
        {PracticeMenu, 1, PracticeMenu},
        {CareerMenu, 0, CareerMenu},
        {CareerMenu, 1, CareerResult},
    };
    for (const Case& c : cases) {
        inRace();
        menu.menuPage = c.page;
        menu.menuCursor = 0;
        race.careerWin = c.win;
        keyDownMessage(keyExit);
        EXPECT_EQ(menu.inMenus, 1);
        EXPECT_EQ(menu.menuPage, c.pageAfter);
    }
    inRace();
    menu.menuCursor = 2;
    keyDownMessage(keyExit);
    EXPECT_EQ(menu.menuCursor, 2) << "back on the item the race was started from";
}

TEST(RaceInput, strayKeysEscapeTheRace) {
    struct Case {
        int resetBefore;
        std::vector<int> keys;
        bool left;
    };
    const Case cases[] = {
        // The ignored keys (91, Shift 16, 13, 132) restart the count like any
        // other press, and do nothing else.
        {1, {90, 91, 90, 90, 90, 90}, false},
        {1, {90, 91, 90, 90, 90, 90, 90}, true},
        {1, {90, 90, 90, 16, 90, 90, 90, 90}, false},
        {1, {90, 90, 90, 16, 90, 90, 90, 90, 90}, true},
        {0, {13, 90, 90, 90, 90}, false},
        {0, {132, 90, 90, 90, 90, 90}, true},
        {1, {90, 90, 90, 90}, false},
        {1, {90, 90, 90, 90, 90}, true},
        {0, {90, 90, 90, 90}, true}, // nothing pressed since start-up
        {1, {90, 90, 90, keyLeftTurn, 90, 90, 90, 90}, false},
        {1, {90, 90, 90, keyLeftTurn, 90, 90, 90, 90, 90}, true},
    };
    for (const Case& c : cases) {
        inRace();
        shell.strayKeyReset = c.resetBefore;
        for (int k : c.keys) {
            if (menu.inMenus == 0) {
                keyDownMessage(k);
            }
        }
        EXPECT_EQ(menu.inMenus == 1, c.left) << "keys " << c.keys.size();
    }
}

TEST(RaceInput, stylusSteersOutsideATenPixelDeadZone) {
    struct Case {
        int x;
        int exploding;
        int left, right;
    };
    const Case cases[] = {
        {100, 0, 0, 0}, {110, 0, 0, 0}, {111, 0, 0, 1}, {90, 0, 0, 0},
        {89, 0, 1, 0},  {50, 3, 0, 0},  {150, 3, 0, 0},
    };
    for (const Case& c : cases) {
        inRace();
        race.turnLeftHeld[1] = 1;
        menu.tapX = 7;
        menu.tapY = 8;
        race.explodeFrames = c.exploding;
        stylusDownMessage(100, 200);
        EXPECT_EQ(shell.stylusDownX, 100);
        stylusMoveMessage(c.x, 200);
        EXPECT_EQ(race.turnLeftHeld[1], c.left) << "x " << c.x;
        EXPECT_EQ(race.turnRightHeld[1], c.right) << "x " << c.x;
        EXPECT_EQ(menu.tapX, 0);
        EXPECT_EQ(menu.tapY, 0);
    }
    inRace();
    stylusDownMessage(100, 200);
    stylusMoveMessage(150, 200);
    stylusUpMessage(150, 210);
    EXPECT_EQ(race.turnRightHeld[1], 0) << "lifting the stylus ends stylus steering";
    EXPECT_EQ(menu.tapX, 150);
    EXPECT_EQ(menu.tapY, 210);
    EXPECT_EQ(menu.tapUnseen, 1);
}

TEST(RaceInput, stylusInTheMenusDoesNotSteer) {
    inRace();
    menu.inMenus = 1;
    menu.menuPage = MainMenu;
    shell.stylusDownX = 5;
    stylusDownMessage(100, 100);
    stylusMoveMessage(200, 100);
    EXPECT_EQ(shell.stylusDownX, 5);
    EXPECT_EQ(race.turnRightHeld[1], 0);
    stylusUpMessage(60, 70);
    EXPECT_EQ(menu.tapX, 60);
    EXPECT_EQ(menu.tapUnseen, 1);
    EXPECT_EQ(menu.menuPage, MainMenu);
}

TEST(RaceInput, aboutPageTopBandSwitchesUnlimitedItems) {
    struct Case {
        int x, y;
        bool toggles;
    };
    const Case cases[] = {
        {31, 29, true}, {209, 0, true}, {30, 10, false}, {210, 10, false}, {100, 30, false}};
    for (const Case& c : cases) {
        inRace();
        menu.inMenus = 1;
        menu.menuPage = AboutPage;
        career.shipsUnlocked = 2;
        options.unlimitedItems = 0;
        stylusUpMessage(c.x, c.y);
        EXPECT_EQ(options.unlimitedItems, c.toggles ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(career.shipsUnlocked, c.toggles ? 6 : 2);
        EXPECT_EQ(menu.menuPage, MainMenu) << "any tap leaves the page";
        EXPECT_EQ(menu.tapX, 0);
        EXPECT_EQ(menu.tapY, 0);
    }
    // A second top-band tap switches it off again.
    menu.inMenus = 1;
    menu.menuPage = AboutPage;
    options.unlimitedItems = 1;
    stylusUpMessage(100, 5);
    EXPECT_EQ(options.unlimitedItems, 0);
    EXPECT_EQ(career.shipsUnlocked, 6);
}

TEST(RaceInput, shipPagesTapsChangeShipOrLeave) {
    struct Case {
        int page, x, y;
        int shipAfter, pageAfter, cursorAfter;
    };
    const Case cases[] = {
        {ShipSelect, 81, 100, 6, ShipSelect, 4},  // previous ship, 1 wraps to 6
        {ShipSelect, 160, 160, 2, ShipSelect, 4}, // next ship
        {ShipSelect, 82, 130, 1, ShipSelect, 1},  // the dividing columns do nothing
        {ShipSelect, 159, 130, 1, ShipSelect, 1},
        {ShipSelect, 120, 130, 1, PracticeMenu, 0}, // the middle leaves
        {Garage, 10, 99, 1, CareerMenu, 0},         // above the band leaves
        {Garage, 10, 161, 1, CareerMenu, 0},
        {Garage, 200, 130, 2, Garage, 4},
    };
    for (const Case& c : cases) {
        inRace();
        menu.inMenus = 1;
        menu.menuPage = c.page;
        menu.menuCursor = 1;
        career.shipsUnlocked = 6;
        career.shipIndex = 1;
        stylusUpMessage(c.x, c.y);
        EXPECT_EQ(career.shipIndex, c.shipAfter) << c.x << "," << c.y;
        EXPECT_EQ(menu.menuPage, c.pageAfter) << c.x << "," << c.y;
        EXPECT_EQ(menu.menuCursor, c.cursorAfter) << c.x << "," << c.y;
        EXPECT_EQ(menu.tapX, 0);
        EXPECT_EQ(menu.tapUnseen, 0);
    }
    // The last ship wraps to the first.
    menu.inMenus = 1;
    menu.menuPage = Garage;
    career.shipIndex = 6;
    stylusUpMessage(170, 120);
    EXPECT_EQ(career.shipIndex, 1);
}
