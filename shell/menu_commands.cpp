// Menu commands: what a key does while the menus run. Keys move the cursor,
// go back, adjust options or activate the highlighted item; taps and digit
// keys reach the same activation through pendingActivation.
#include "audio/audio.h"
#include "menu/menu.h"
#include "race/race.h"
#include "save/save.h"
#include "shell/shell.h"

namespace {

bool isActivateKey(int k) {
    return k == keyStart || k == keyRight || k == keyA || k == keyB || k == keyC ||
           k == keyBindings[TurnRight] || k == keyBindings[UseBoost] ||
           (k == keyLeft && menuCursor == 4) || pendingActivation == 1;
}

bool isBackKey(int k) {
    return k == keyBindings[TurnLeft] || (k == keyLeft && menuCursor != 4);
}

int wrapShip(int ship) {
    if (ship > 6) {
        return 1;
    }
    if (ship < 1) {
        return 6;
    }
    return ship;
}

// Sensitivity moves in double precision and is kept as a float; the bound
// is applied after the step.
void stepSensitivity(double step) {
    double s = static_cast<double>(sensitivity) + step;
    if (s > 2.0) {
        s = 2.0;
    }
    if (s < 0.1) {
        s = 0.1;
    }
    sensitivity = static_cast<float>(s);
}

void stepDifficulty(int step) {
    difficulty += step;
    if (difficulty > 3) {
        difficulty = 1;
    }
    if (difficulty < 1) {
        difficulty = 3;
    }
}

void toggle(int* flag) {
    *flag = *flag == 0 ? 1 : 0;
}

void stepTrackChoice(int step) {
    trackChoice += step;
    if (trackChoice < 0) {
        trackChoice = 0;
    }
    if (trackChoice > 10) {
        trackChoice = 10;
    }
    menuCursor = 4;
}

void startPracticeRace() {
    if (trackChoice > unlockedTracks(careerRace) + 1) {
        menuCursor = 4;
        return;
    }
    inMenus = 0;
    startRace(raceType, -1, 1000, trackChoice - 1);
    // The race returns to the practice page; no page switch, no music change.
    menuCursor = 0;
    menuPage = PracticeMenu;
}

void startCareerRace(int item) {
    inMenus = 0;
    if (item == 0) {
        int r = careerRace;
        int environmentChoice = careerEnvironment(r); // drawn before the race seeds
        startRace(careerRaceType(r), r + 150, 1100 + 20 * r, environmentChoice);
    } else {
        startRace(item == 1 ? 0 : 2, -1, 1000, -1);
    }
}

void choosePracticeType(int type) {
    raceType = type;
    goToPage(TrackChoice, 4);
}

void activate() {
    pendingActivation = 0;
    tapX = 0;
    tapY = 0;
    const int item = menuCursor;
    switch (menuPage) {
    case MainMenu: {
        constexpr int targets[4] = {PracticeMenu, CareerMenu, SettingsMenu, AboutPage};
        if (item == 4) {
            exitGame();
        } else if (item >= 0 && item < 4) {
            goToPage(targets[item], item == 3 ? 4 : 0);
        }
        break;
    }
    case PracticeMenu:
        if (item <= 2) {
            choosePracticeType(item);
        } else if (item == 3) {
            goToPage(ShipSelect, 0);
        } else {
            goToPage(MainMenu, 0);
        }
        break;
    case AboutPage:
        if (item == 4) {
            goToPage(MainMenu, 0);
        }
        break;
    case CareerMenu:
        if (item <= 2) {
            startCareerRace(item);
        } else if (item == 3) {
            goToPage(Garage, 0);
        } else {
            goToPage(MainMenu, 0);
        }
        break;
    case SettingsMenu:
        if (item == 0) {
            goToPage(SoundOptions, 0);
        } else if (item == 1) {
            goToPage(GameplayOptions, 0);
        } else if (item == 2) {
            startCapture();
        } else if (item == 4) {
            goToPage(MainMenu, 0);
            saveSettings();
        }
        break;
    case CareerResult:
        if (item == 4) {
            goToPage(CareerMenu, 0);
        }
        break;
    case ShipSelect:
        goToPage(PracticeMenu, 0);
        break;
    case Garage:
        goToPage(CareerMenu, 0);
        break;
    case SoundOptions:
        if (item <= 1) {
            volumeStep(item, +1);
        } else if (item == 2) {
            toggle(&inGameMusic);
        } else if (item == 4) {
            goToPage(SettingsMenu, 0);
        }
        break;
    case GameplayOptions:
        if (item == 0) {
            stepSensitivity(0.1);
        } else if (item == 1) {
            stepDifficulty(+1);
        } else if (item == 2) {
            toggle(&collisionsOn);
        } else if (item == 3) {
            toggle(&autoAccelerate);
        } else {
            goToPage(SettingsMenu, 0);
        }
        break;
    case TrackChoice:
        if (item == 0 || item == 2) {
            stepTrackChoice(item == 0 ? -1 : +1);
        } else if (item == 1 || item == 4) {
            startPracticeRace();
        }
        break;
    default:
        break;
    }
}

// The cursor rules that follow an up or down move on the special pages.
void settleCursor(int trackStep) {
    if (menuPage == AboutPage || menuPage == CareerResult) {
        menuCursor = 4;
    } else if (menuPage == TrackChoice) {
        stepTrackChoice(trackStep);
    }
}

bool withoutItem3() {
    return menuPage == SettingsMenu || menuPage == SoundOptions;
}

void cursorUp() {
    playEffect(sndMenu);
    menuCursor -= 1;
    if (menuCursor < 0) {
        menuCursor = 4;
    }
    if (withoutItem3() && menuCursor == 3) {
        menuCursor = 2;
    }
    settleCursor(-1);
}

void cursorDown() {
    playEffect(sndMenu);
    menuCursor += 1;
    if (withoutItem3() && menuCursor == 3) {
        menuCursor = 4;
    }
    if (menuCursor > 4) {
        menuCursor = 0;
    }
    settleCursor(+1);
}

void back() {
    playEffect(sndMenu);
    switch (menuPage) {
    case PracticeMenu:
    case AboutPage:
    case CareerMenu:
        goToPage(MainMenu, 0);
        break;
    case CareerResult:
        goToPage(CareerMenu, 0);
        break;
    case TrackChoice:
        goToPage(PracticeMenu, 0);
        break;
    case SoundOptions:
        if (menuCursor <= 1) {
            volumeStep(menuCursor, -1);
        } else if (menuCursor == 2) {
            toggle(&inGameMusic);
        }
        break;
    case GameplayOptions:
        if (menuCursor == 0) {
            stepSensitivity(-0.1);
        } else if (menuCursor == 1) {
            stepDifficulty(-1);
        } else if (menuCursor == 3) {
            toggle(&autoAccelerate);
        }
        break;
    default:
        break;
    }
}

} // namespace

void menuKeyDown(int k) {
    digitShortcut = 0;
    if (k >= '1' && k <= '5') {
        digitShortcut = k - 47;
        return;
    }
    if ((menuPage == ShipSelect || menuPage == Garage) && (k == keyRight || k == keyLeft)) {
        playEffect(sndMenu);
        menuCursor = 4;
        shipIndex = wrapShip(shipIndex + (k == keyRight ? 1 : -1));
        return;
    }
    if (isActivateKey(k)) {
        activate();
    } else if (k == keyUp) {
        cursorUp();
    } else if (k == keyDown) {
        cursorDown();
    } else if (isBackKey(k)) {
        back();
    }
}
