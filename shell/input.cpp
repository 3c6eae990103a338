// Keys and stylus: the race bindings, their capture, race key handling and
// stylus steering. Menu keys go to menuKeyDown.
#include "audio/audio.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

constexpr int bindingCount = 7;

// Keys the device sends alongside others (return, shift, left Windows key,
// F21): they only restart the stray-key count.
bool ignoredKey(int k) {
    return k == 13 || k == 16 || k == 91 || k == 132;
}

bool bound(int k, int action) {
    return options.keyBindings[action] == k;
}

bool boundToAny(int k) {
    for (int i = 0; i < bindingCount; ++i) {
        if (bound(k, i)) {
            return true;
        }
    }
    return false;
}

void leaveRace() {
    platformRaceLeft();
    if (menu.menuPage == CareerMenu && race.careerWin != 0) {
        careerReward();
    } else {
        goToPage(menu.menuPage, menu.menuCursor);
    }
}

void captureKey(int k) {
    // A key can be bound to one action only; the pad's stick is the menus'.
    if (boundToAny(k) || isPadStickKey(k)) {
        return;
    }
    if (menu.captureIndex < 0 || menu.captureIndex >= bindingCount) {
        menu.captureKeys = 0;
        return;
    }
    options.keyBindings[menu.captureIndex] = static_cast<int16_t>(k);
    menu.captureIndex += 1;
    if (menu.captureIndex == bindingCount) {
        menu.captureKeys = 0;
    }
}

void strayKey() {
    if (shell.strayKeyReset != 0) {
        shell.strayKeyReset = 0;
        shell.strayKeyCount = 0;
    } else {
        shell.strayKeyCount += 1;
    }
    if (shell.strayKeyCount == 4) {
        leaveRace();
    }
}

void raceKeyDown(int k) {
    // The first binding that matches decides, in this order.
    for (int action : {ExitToMenu, TurnLeft, TurnRight, UseBoost, Accelerate, Brake, Fire}) {
        if (bound(k, action)) {
            raceActionDown(action);
            return;
        }
    }
    strayKey();
}

} // namespace

void steerPlayer(int left, int right) {
    race.turnLeftHeld[1] = static_cast<uint8_t>(left);
    race.turnRightHeld[1] = static_cast<uint8_t>(right);
    // An exploding ship does not steer.
    if (race.explodeFrames != 0) {
        race.turnLeftHeld[1] = 0;
        race.turnRightHeld[1] = 0;
    }
}

void raceActionDown(int action) {
    switch (action) {
    case ExitToMenu:
        leaveRace();
        break;
    case TurnLeft:
        steerPlayer(1, 0);
        break;
    case TurnRight:
        steerPlayer(0, 1);
        break;
    case UseBoost:
        if (race.raceSeconds >= 1) {
            useBoost();
        }
        break;
    case Accelerate:
        race.accelerateHeld = 1;
        break;
    case Brake:
        race.accelerateHeld = 0;
        race.brakeHeld = 1;
        break;
    case Fire:
        fireMissile();
        break;
    default:
        break;
    }
}

void raceActionUp(int action) {
    switch (action) {
    case TurnLeft:
        race.turnLeftHeld[1] = 0;
        break;
    case TurnRight:
        race.turnRightHeld[1] = 0;
        break;
    case Accelerate:
        race.accelerateHeld = 0;
        break;
    case Brake:
        race.brakeHeld = 0;
        break;
    default:
        break;
    }
}

void keyDownMessage(int k) {
    // Any press but a stray one in a race restarts the stray-key count,
    // the ignored keys included. The pad's keys are never stray: unbound,
    // they follow the pad's own layout.
    if (ignoredKey(k) || menu.captureKeys != 0 || menu.inMenus != 0 || boundToAny(k) ||
        isPadKey(k)) {
        shell.strayKeyReset = 1;
    }
    if (ignoredKey(k)) {
        return;
    }
    menu.lastKeyFromPad = isPadKey(k) ? 1 : 0;
    if (menu.captureKeys != 0) {
        captureKey(k);
    } else if (isPadKey(k) && (menu.inMenus != 0 || !boundToAny(k))) {
        padKeyDown(k); // the pad drives the menus its own way, bound or not
    } else if (menu.inMenus != 0) {
        menuKeyDown(k);
    } else {
        raceKeyDown(k);
    }
}

void keyUpMessage(int k) {
    if (menu.captureKeys != 0 || ignoredKey(k)) {
        return;
    }
    for (int action : {TurnLeft, TurnRight, Accelerate, Brake}) {
        if (bound(k, action)) {
            raceActionUp(action);
        }
    }
    if (isPadKey(k) && !boundToAny(k)) {
        padKeyUp(k);
    }
}

void stylusDownMessage(int x, int) {
    if (menu.inMenus == 0) {
        shell.stylusDownX = x;
    }
}

void stylusMoveMessage(int x, int) {
    if (menu.inMenus != 0) {
        return;
    }
    if (x < shell.stylusDownX - 10) {
        steerPlayer(1, 0);
    } else if (x > shell.stylusDownX + 10) {
        steerPlayer(0, 1);
    } else {
        steerPlayer(0, 0);
    }
    menu.tapX = 0;
    menu.tapY = 0;
}

void stylusUpMessage(int x, int y) {
    menu.tapX = x;
    menu.tapY = y;
    menu.tapUnseen = 1;
    if (menu.inMenus == 0) {
        race.turnLeftHeld[1] = 0;
        race.turnRightHeld[1] = 0;
        return;
    }
    // Pages with their own tap handling; the others pick in the menu frame.
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    if (page.tap != nullptr) {
        page.tap(x, y);
    }
}
