// Race keys, key capture, the stray-key escape and stylus steering.
#include <gtest/gtest.h>

#include <vector>

#include "race_fixture.h"

using namespace racetest;

namespace {

void inRace() {
    straightRace();
    strayKeyCount = 0;
    strayKeyReset = 1;
    menuPage = PracticeMenu;
    menuCursor = 2;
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
        turnRightHeld[1] = 1;
        accelerateHeld = 1;
        explodeFrames = c.exploding;
        raceSeconds = c.raceSecond;
        keyDownMessage(c.key);
        EXPECT_EQ(turnLeftHeld[1], c.left) << "key " << c.key;
        EXPECT_EQ(turnRightHeld[1], c.right) << "key " << c.key;
        EXPECT_EQ(accelerateHeld, c.accelerate) << "key " << c.key;
        EXPECT_EQ(brakeHeld, c.brake) << "key " << c.key;
        EXPECT_EQ(shipSpeed[1], c.speed) << "key " << c.key;
        EXPECT_EQ(missileTravel == 0.0f, c.missile) << "key " << c.key;
        EXPECT_EQ(inMenus, 0);
    }
}

TEST(RaceInput, keyUpsClearTheirOwnFlagOnly) {
    inRace();
    turnLeftHeld[1] = 1;
    turnRightHeld[1] = 1;
    keyDownMessage(keyBrakes);
    EXPECT_EQ(accelerateHeld, 0);
    keyUpMessage(keyBrakes);
    EXPECT_EQ(brakeHeld, 0);
    EXPECT_EQ(accelerateHeld, 0) << "releasing the brake does not restore the throttle";
    keyUpMessage(keyLeftTurn);
    EXPECT_EQ(turnLeftHeld[1], 0);
    EXPECT_EQ(turnRightHeld[1], 1);
    keyUpMessage(keyRightTurn);
    EXPECT_EQ(turnRightHeld[1], 0);
    accelerateHeld = 1;
    captureKeys = 1;
    keyUpMessage(keyGas);
    EXPECT_EQ(accelerateHeld, 1) << "ignored during capture";
    captureKeys = 0;
    keyUpMessage(keyGas);
    EXPECT_EQ(accelerateHeld, 0);
}

TEST(RaceInput, captureTakesSevenDistinctKeysInActionOrder) {
    inRace();
    inMenus = 1;
    menuPage = SettingsMenu;
    startCapture();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(keyBindings[i], Unbound);
    }
    EXPECT_EQ(captureIndex, 0);
    EXPECT_EQ(captureKeys, 1);
    const int presses[] = {50, 51, 50, 16, 52, 13, 53, 51, 54, 91, 55, 132, 56};
    for (int k : presses) {
        keyDownMessage(k);
    }
    const int16_t expected[7] = {50, 51, 52, 53, 54, 55, 56};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(keyBindings[i], expected[i]) << "action " << i;
    }
    EXPECT_EQ(captureKeys, 0);
    EXPECT_EQ(captureIndex, 7);
    EXPECT_EQ(menuPage, SettingsMenu) << "the menus were not driven meanwhile";
}

TEST(RaceInput, captureOverARaceLeavesItWaiting) {
    inRace();
    keyBindings[Fire] = Unbound;
    startRace(0, -1, 1000, 0);
    EXPECT_EQ(captureKeys, 1);
    EXPECT_EQ(inMenus, 0);
    for (int k = 60; k < 67; ++k) {
        keyDownMessage(k); // the fifth is the exit key: no effect while capturing
    }
    EXPECT_EQ(captureKeys, 0);
    EXPECT_EQ(inMenus, 0);
    EXPECT_EQ(keyBindings[ExitToMenu], 64);
    keyDownMessage(64);
    EXPECT_EQ(inMenus, 1);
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
        menuPage = c.page;
        menuCursor = 0;
        careerWin = c.win;
        keyDownMessage(keyExit);
        EXPECT_EQ(inMenus, 1);
        EXPECT_EQ(menuPage, c.pageAfter);
    }
    inRace();
    menuCursor = 2;
    keyDownMessage(keyExit);
    EXPECT_EQ(menuCursor, 2) << "back on the item the race was started from";
}

TEST(RaceInput, strayKeysEscapeTheRace) {
    struct Case {
        int resetBefore;
        std::vector<int> keys;
        bool left;
    };
    const Case cases[] = {
        {1, {90, 91, 90, 90, 90, 90}, true}, // 91 is ignored, even by the count
        {1, {90, 90, 90, 90}, false},
        {1, {90, 90, 90, 90, 90}, true},
        {0, {90, 90, 90, 90}, true}, // nothing pressed since start-up
        {1, {90, 90, 90, keyLeftTurn, 90, 90, 90, 90}, false},
        {1, {90, 90, 90, keyLeftTurn, 90, 90, 90, 90, 90}, true},
    };
    for (const Case& c : cases) {
        inRace();
        strayKeyReset = c.resetBefore;
        for (int k : c.keys) {
            if (inMenus == 0) {
                keyDownMessage(k);
            }
        }
        EXPECT_EQ(inMenus == 1, c.left) << "keys " << c.keys.size();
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
        turnLeftHeld[1] = 1;
        tapX = 7;
        tapY = 8;
        explodeFrames = c.exploding;
        stylusDownMessage(100, 200);
        EXPECT_EQ(stylusDownX, 100);
        stylusMoveMessage(c.x, 200);
        EXPECT_EQ(turnLeftHeld[1], c.left) << "x " << c.x;
        EXPECT_EQ(turnRightHeld[1], c.right) << "x " << c.x;
        EXPECT_EQ(tapX, 0);
        EXPECT_EQ(tapY, 0);
    }
    inRace();
    stylusDownMessage(100, 200);
    stylusMoveMessage(150, 200);
    stylusUpMessage(150, 210);
    EXPECT_EQ(turnRightHeld[1], 0) << "lifting the stylus ends stylus steering";
    EXPECT_EQ(tapX, 150);
    EXPECT_EQ(tapY, 210);
    EXPECT_EQ(tapUnseen, 1);
}

TEST(RaceInput, stylusInTheMenusDoesNotSteer) {
    inRace();
    inMenus = 1;
    menuPage = MainMenu;
    stylusDownX = 5;
    stylusDownMessage(100, 100);
    stylusMoveMessage(200, 100);
    EXPECT_EQ(stylusDownX, 5);
    EXPECT_EQ(turnRightHeld[1], 0);
    stylusUpMessage(60, 70);
    EXPECT_EQ(tapX, 60);
    EXPECT_EQ(tapUnseen, 1);
    EXPECT_EQ(menuPage, MainMenu);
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
        inMenus = 1;
        menuPage = AboutPage;
        shipsUnlocked = 2;
        unlimitedItems = 0;
        stylusUpMessage(c.x, c.y);
        EXPECT_EQ(unlimitedItems, c.toggles ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(shipsUnlocked, c.toggles ? 6 : 2);
        EXPECT_EQ(menuPage, MainMenu) << "any tap leaves the page";
        EXPECT_EQ(tapX, 0);
        EXPECT_EQ(tapY, 0);
    }
    // A second top-band tap switches it off again.
    inMenus = 1;
    menuPage = AboutPage;
    unlimitedItems = 1;
    stylusUpMessage(100, 5);
    EXPECT_EQ(unlimitedItems, 0);
    EXPECT_EQ(shipsUnlocked, 6);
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
        inMenus = 1;
        menuPage = c.page;
        menuCursor = 1;
        shipsUnlocked = 6;
        shipIndex = 1;
        stylusUpMessage(c.x, c.y);
        EXPECT_EQ(shipIndex, c.shipAfter) << c.x << "," << c.y;
        EXPECT_EQ(menuPage, c.pageAfter) << c.x << "," << c.y;
        EXPECT_EQ(menuCursor, c.cursorAfter) << c.x << "," << c.y;
        EXPECT_EQ(tapX, 0);
        EXPECT_EQ(tapUnseen, 0);
    }
    // The last ship wraps to the first.
    inMenus = 1;
    menuPage = Garage;
    shipIndex = 6;
    stylusUpMessage(170, 120);
    EXPECT_EQ(shipIndex, 1);
}
