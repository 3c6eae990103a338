// Menu commands: what a key does while the menus run. Keys move the cursor,
// go back, adjust options or activate the highlighted item; taps and digit
// keys reach the same activation through pendingActivation.
#include "audio/audio.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/environments.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "save/save.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

bool isActivateKey(int k) {
    return k == shell.keyStart || k == shell.keyRight || k == shell.keyA || k == shell.keyB ||
           k == shell.keyC || k == options.keyBindings[TurnRight] ||
           k == options.keyBindings[UseBoost] || (k == shell.keyLeft && menu.menuCursor == 4) ||
           menu.pendingActivation == 1;
}

bool isBackKey(int k) {
    return k == options.keyBindings[TurnLeft] || (k == shell.keyLeft && menu.menuCursor != 4);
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
    double s = static_cast<double>(options.sensitivity) + step;
    if (s > 2.0) {
        s = 2.0;
    }
    if (s < 0.1) {
        s = 0.1;
    }
    options.sensitivity = static_cast<float>(s);
}

void stepDifficulty(int step) {
    options.difficulty += step;
    if (options.difficulty > 3) {
        options.difficulty = 1;
    }
    if (options.difficulty < 1) {
        options.difficulty = 3;
    }
}

void toggle(int* flag) {
    *flag = *flag == 0 ? 1 : 0;
}

void stepTrackChoice(int step) {
    menu.trackChoice += step;
    if (menu.trackChoice < 0) {
        menu.trackChoice = 0;
    }
    // Position 0 is "Random", then one per environment.
    if (menu.trackChoice > environmentCount) {
        menu.trackChoice = environmentCount;
    }
    menu.menuCursor = 4;
}

} // namespace

void startRaceFromMenu(int type, int seed, int length, int environmentChoice) {
    menu.inMenus = 0;
    // A pad plays with its own layout: no capture stands in its way.
    if (options.keyBindings[Fire] == Unbound && !padPlayer()) {
        startCapture();
    }
    startRace(type, seed, length, environmentChoice);
}

namespace {

void startPracticeRace() {
    if (menu.trackChoice > unlockedTracks(career.careerRace) + 1) {
        menu.menuCursor = 4;
        return;
    }
    menu.inMenus = 0;
    startRaceFromMenu(race.raceType, -1, 1000, menu.trackChoice - 1);
    // The race returns to the practice page; no page switch, no music change.
    menu.menuCursor = 0;
    menu.menuPage = PracticeMenu;
}

void startCareerRace(int item) {
    menu.inMenus = 0;
    if (item == 0) {
        int r = career.careerRace;
        int environmentChoice = careerEnvironment(r); // drawn before the race seeds
        startRaceFromMenu(careerRaceType(r), r + 150, 1100 + 20 * r, environmentChoice);
    } else {
        startRaceFromMenu(item == 1 ? NormalRace : Pursuit, -1, 1000, -1);
    }
}

void choosePracticeType(int type) {
    race.raceType = type;
    goToPage(TrackChoice, 4);
}

void activate() {
    menu.pendingActivation = 0;
    menu.tapX = 0;
    menu.tapY = 0;
    const int item = menu.menuCursor;
    switch (menu.menuPage) {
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
            toggle(&options.collisionsOn);
        } else if (item == 3) {
            toggle(&options.autoAccelerate);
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
    if (menu.menuPage == AboutPage || menu.menuPage == CareerResult) {
        menu.menuCursor = 4;
    } else if (menu.menuPage == TrackChoice) {
        stepTrackChoice(trackStep);
    }
}

bool withoutItem3() {
    return menu.menuPage == SettingsMenu || menu.menuPage == SoundOptions;
}

void cursorUp() {
    playEffect(sndMenu);
    menu.menuCursor -= 1;
    if (menu.menuCursor < 0) {
        menu.menuCursor = 4;
    }
    if (withoutItem3() && menu.menuCursor == 3) {
        menu.menuCursor = 2;
    }
    settleCursor(-1);
}

void cursorDown() {
    playEffect(sndMenu);
    menu.menuCursor += 1;
    if (withoutItem3() && menu.menuCursor == 3) {
        menu.menuCursor = 4;
    }
    if (menu.menuCursor > 4) {
        menu.menuCursor = 0;
    }
    settleCursor(+1);
}

void back() {
    playEffect(sndMenu);
    switch (menu.menuPage) {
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
        if (menu.menuCursor <= 1) {
            volumeStep(menu.menuCursor, -1);
        } else if (menu.menuCursor == 2) {
            toggle(&inGameMusic);
        }
        break;
    case GameplayOptions:
        if (menu.menuCursor == 0) {
            stepSensitivity(-0.1);
        } else if (menu.menuCursor == 1) {
            stepDifficulty(-1);
        } else if (menu.menuCursor == 3) {
            toggle(&options.autoAccelerate);
        }
        break;
    default:
        break;
    }
}

} // namespace

void menuKeyDown(int k) {
    menu.digitShortcut = 0;
    if (k >= '1' && k <= '5') {
        menu.digitShortcut = k - 47;
        return;
    }
    if ((menu.menuPage == ShipSelect || menu.menuPage == Garage) &&
        (k == shell.keyRight || k == shell.keyLeft)) {
        playEffect(sndMenu);
        menu.menuCursor = 4;
        career.shipIndex = wrapShip(career.shipIndex + (k == shell.keyRight ? 1 : -1));
        return;
    }
    if (isActivateKey(k)) {
        activate();
    } else if (k == shell.keyUp) {
        cursorUp();
    } else if (k == shell.keyDown) {
        cursorDown();
    } else if (isBackKey(k)) {
        back();
    }
}

void menuEscape() {
    if (menu.menuPage == MainMenu) {
        playEffect(sndMenu);
        menu.menuCursor = 4;
    } else if (menu.menuPage == TrackChoice) {
        back();
    } else {
        menu.menuCursor = 4;
        activate();
    }
}
