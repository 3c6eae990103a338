// Keys and stylus: the race bindings, their capture, race key handling and
// stylus steering. Menu keys go to menuKeyDown.
#include "audio/audio.h"
#include "menu/menu.h"
#include "race/race.h"
#include "shell/shell.h"

namespace {

constexpr int bindingCount = 7;

// Keys the device sends alongside others (return, shift, left Windows key,
// F21); they are not presses at all, not even for the stray-key count.
bool ignoredKey(int k) {
    return k == 13 || k == 16 || k == 91 || k == 132;
}

bool bound(int k, int action) {
    return keyBindings[action] == k;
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
    if (menuPage == CareerMenu && careerWin != 0) {
        careerReward();
    } else {
        goToPage(menuPage, menuCursor);
    }
}

void steer(int left, int right) {
    turnLeftHeld[1] = static_cast<uint8_t>(left);
    turnRightHeld[1] = static_cast<uint8_t>(right);
    // An exploding ship does not steer.
    if (explodeFrames != 0) {
        turnLeftHeld[1] = 0;
        turnRightHeld[1] = 0;
    }
}

void captureKey(int k) {
    // A key can be bound to one action only.
    if (boundToAny(k)) {
        return;
    }
    if (captureIndex < 0 || captureIndex >= bindingCount) {
        captureKeys = 0;
        return;
    }
    keyBindings[captureIndex] = static_cast<int16_t>(k);
    captureIndex += 1;
    if (captureIndex == bindingCount) {
        captureKeys = 0;
    }
}

void strayKey() {
    if (strayKeyReset != 0) {
        strayKeyReset = 0;
        strayKeyCount = 0;
    } else {
        strayKeyCount += 1;
    }
    if (strayKeyCount == 4) {
        leaveRace();
    }
}

void raceKeyDown(int k) {
    if (bound(k, ExitToMenu)) {
        leaveRace();
    } else if (bound(k, TurnLeft)) {
        steer(1, 0);
    } else if (bound(k, TurnRight)) {
        steer(0, 1);
    } else if (bound(k, UseBoost)) {
        if (raceSeconds >= 1) {
            useBoost();
        }
    } else if (bound(k, Accelerate)) {
        accelerateHeld = 1;
    } else if (bound(k, Brake)) {
        accelerateHeld = 0;
        brakeHeld = 1;
    } else if (bound(k, Fire)) {
        fireMissile();
    } else {
        strayKey();
    }
}

void shipPageTap(int x, int y) {
    const int leaveTo = menuPage == ShipSelect ? PracticeMenu : CareerMenu;
    if (y >= 100 && y <= 160 && (x < 82 || x > 159)) {
        playEffect(sndMenu);
        menuCursor = 4;
        shipIndex += x < 82 ? -1 : 1;
        if (shipIndex < 1) {
            shipIndex = 6;
        } else if (shipIndex > 6) {
            shipIndex = 1;
        }
    } else if (!(y >= 100 && y <= 160 && (x == 82 || x == 159))) {
        goToPage(leaveTo, 0);
    }
    tapX = 0;
    tapY = 0;
    tapUnseen = 0;
}

} // namespace

void startCapture() {
    for (int i = 0; i < bindingCount; ++i) {
        keyBindings[i] = Unbound;
    }
    captureIndex = 0;
    captureKeys = 1;
}

void keyDownMessage(int k) {
    if (ignoredKey(k)) {
        return;
    }
    // Any press but a stray one in a race restarts the stray-key count.
    if (captureKeys != 0 || inMenus != 0 || boundToAny(k)) {
        strayKeyReset = 1;
    }
    if (captureKeys != 0) {
        captureKey(k);
        return;
    }
    if (inMenus != 0) {
        menuKeyDown(k);
        return;
    }
    raceKeyDown(k);
}

void keyUpMessage(int k) {
    if (captureKeys != 0 || ignoredKey(k)) {
        return;
    }
    if (bound(k, TurnLeft)) {
        turnLeftHeld[1] = 0;
    }
    if (bound(k, TurnRight)) {
        turnRightHeld[1] = 0;
    }
    if (bound(k, Accelerate)) {
        accelerateHeld = 0;
    }
    if (bound(k, Brake)) {
        brakeHeld = 0;
    }
}

void stylusDownMessage(int x, int) {
    if (inMenus == 0) {
        stylusDownX = x;
    }
}

void stylusMoveMessage(int x, int) {
    if (inMenus != 0) {
        return;
    }
    if (x < stylusDownX - 10) {
        steer(1, 0);
    } else if (x > stylusDownX + 10) {
        steer(0, 1);
    } else {
        steer(0, 0);
    }
    tapX = 0;
    tapY = 0;
}

void stylusUpMessage(int x, int y) {
    tapX = x;
    tapY = y;
    tapUnseen = 1;
    if (inMenus == 0) {
        turnLeftHeld[1] = 0;
        turnRightHeld[1] = 0;
        return;
    }
    if (menuPage == AboutPage) {
        // The band along the top of the credits: the hidden items switch.
        if (y < 30 && x > 30 && x < 210) {
            unlimitedItems = unlimitedItems != 0 ? 0 : 1;
            shipsUnlocked = 6;
            playEffect(sndExplosion);
        }
        goToPage(MainMenu, 0);
        tapX = 0;
        tapY = 0;
    } else if (menuPage == ShipSelect || menuPage == Garage) {
        shipPageTap(x, y);
    }
}
