// The menu pages, one row each: texts, plates and pick zones, highlight,
// music, and what activating an item and the back key do. The drawing of a
// page's own content is in menu/pages.cpp and menu/ship_pages.cpp.
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/environments.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "save/save.h"

namespace {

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

// The ship pages: left and right (keys or the arrows on the screen) step
// through the six ships.
void stepShip(int step) {
    playEffect(sndMenu);
    menu.menuCursor = 4;
    career.shipIndex += step;
    if (career.shipIndex > 6) {
        career.shipIndex = 1;
    }
    if (career.shipIndex < 1) {
        career.shipIndex = 6;
    }
}

// A tap on a ship page: on the arrows it changes the ship, on their very
// edge nothing, anywhere else it leaves for leaveTo.
void shipPageTap(int x, int y, int leaveTo) {
    if (y >= 100 && y <= 160 && (x < 82 || x > 159)) {
        stepShip(x < 82 ? -1 : 1);
    } else if (!(y >= 100 && y <= 160 && (x == 82 || x == 159))) {
        goToPage(leaveTo, 0);
    }
    menu.tapX = 0;
    menu.tapY = 0;
    menu.tapUnseen = 0;
}

constexpr int allRows = 0x1F;
constexpr int withoutRow3 = 0x17;

const MenuPageDef pages[] = {
    {
        .id = MainMenu,
        .name = "MainMenu",
        .items = {"Practice", "Career", "Settings", "About", "Exit"},
        .help1 = {"Train yourself on", "Surpass yourself", "Set the sound volume", "About the team",
                  "Return to"},
        // The handheld named its own system here.
        .help2 = {"the unlocked tracks", "and become the best!", "and other settings",
                  "who made this game", "the desktop"},
        .plates = allRows,
        .zones = allRows,
        .music = "\\Musics\\mainmenu.tkm",
        .musicVolume = 32,
        .activate =
            [](int item) {
                constexpr int targets[4] = {PracticeMenu, CareerMenu, SettingsMenu, AboutPage};
                if (item == 4) {
                    exitGame();
                } else if (item >= 0 && item < 4) {
                    goToPage(targets[item], item == 3 ? 4 : 0);
                }
            },
    },
    {
        .id = PracticeMenu,
        .name = "PracticeMenu",
        .items = {"Normal race", "Infinite race", "Pursuit", "Select ship", "Back"},
        .help1 = {"Choose your track,", "How many time", "Put 300 meters", "Select the ship you",
                  "Return to the"},
        .help2 = {"and race!", "will you resist ?", "between you and him", "want to race with",
                  "main menu"},
        .plates = allRows,
        .zones = allRows,
        .music = "\\Musics\\mainmenu.tkm",
        .musicVolume = 32,
        .activate =
            [](int item) {
                if (item <= 2) {
                    race.raceType = item;
                    goToPage(TrackChoice, 4);
                } else if (item == 3) {
                    goToPage(ShipSelect, 0);
                } else {
                    goToPage(MainMenu, 0);
                }
            },
        .back = [](int) { goToPage(MainMenu, 0); },
    },
    {
        .id = AboutPage,
        .name = "AboutPage",
        .highlight = false,
        .helpShade = false,
        .draw = drawAbout,
        .activate =
            [](int item) {
                if (item == 4) {
                    goToPage(MainMenu, 0);
                }
            },
        .back = [](int) { goToPage(MainMenu, 0); },
        .cursorMoved = [](int) { menu.menuCursor = 4; },
        // The band along the top of the credits: the hidden items switch.
        .tap =
            [](int x, int y) {
                if (y < 30 && x > 30 && x < 210) {
                    options.unlimitedItems = options.unlimitedItems != 0 ? 0 : 1;
                    career.shipsUnlocked = 6;
                    playEffect(sndExplosion);
                }
                goToPage(MainMenu, 0);
                menu.tapX = 0;
                menu.tapY = 0;
            },
    },
    {
        .id = CareerMenu,
        .name = "CareerMenu",
        .items = {"Championships", "Single race", "Single pursuit", "Garage", "Back"},
        .help1 = {nullptr, "In this mode you", "In this mode you", "Choose your ship",
                  "Return to the"},
        .help2 = {nullptr, "can win a lot!", "can win a lot!", "and set up items", "main menu"},
        .plates = allRows,
        .zones = allRows,
        .music = "\\Musics\\menucareer.tkm",
        .musicVolume = 64,
        .draw = drawCareerHelp,
        .activate =
            [](int item) {
                if (item <= 2) {
                    startCareerRace(item);
                } else if (item == 3) {
                    goToPage(Garage, 0);
                } else {
                    goToPage(MainMenu, 0);
                }
            },
        .back = [](int) { goToPage(MainMenu, 0); },
    },
    {
        .id = SettingsMenu,
        .name = "SettingsMenu",
        .items = {"Sounds...", "Gameplay...", "Controls...", nullptr, "Back"},
        .help1 = {"Sound effects", "Gameplay", "Set the", nullptr, "Return to the"},
        .help2 = {"and music", "Options", "controls", nullptr, "main menu"},
        .plates = withoutRow3,
        .zones = withoutRow3,
        .skipsRow3 = true,
        .activate =
            [](int item) {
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
            },
    },
    {
        .id = CareerResult,
        .name = "CareerResult",
        .plates = 0x10,
        .zones = 0x10,
        .bareOnSmallLayout = true,
        .music = "\\Musics\\menucareer.tkm",
        .musicVolume = 64,
        .underlay = drawCareerResultPanel,
        .draw = drawCareerResult,
        .activate =
            [](int item) {
                if (item == 4) {
                    goToPage(CareerMenu, 0);
                }
            },
        .back = [](int) { goToPage(CareerMenu, 0); },
        .cursorMoved = [](int) { menu.menuCursor = 4; },
    },
    {
        .id = ShipSelect,
        .name = "ShipSelect",
        .highlight = false,
        .draw = [] { drawShipPage(false); },
        .activate = [](int) { goToPage(PracticeMenu, 0); },
        .sideKey = stepShip,
        .tap = [](int x, int y) { shipPageTap(x, y, PracticeMenu); },
    },
    {
        .id = Garage,
        .name = "Garage",
        .highlight = false,
        .draw = [] { drawShipPage(true); },
        .activate = [](int) { goToPage(CareerMenu, 0); },
        .sideKey = stepShip,
        .tap = [](int x, int y) { shipPageTap(x, y, CareerMenu); },
    },
    {
        .id = SoundOptions,
        .name = "SoundOptions",
        .items = {nullptr, nullptr, nullptr, nullptr, "Back"},
        .help1 = {"Sound effects", "Music", "Better framerate", nullptr, "Return to the"},
        .help2 = {"volume", "volume", "if disabled", nullptr, "config menu"},
        .plates = withoutRow3,
        .zones = withoutRow3,
        .skipsRow3 = true,
        .draw = drawSoundOptions,
        .activate =
            [](int item) {
                if (item <= 1) {
                    volumeStep(item, +1);
                } else if (item == 2) {
                    toggle(&options.inGameMusic);
                } else if (item == 4) {
                    goToPage(SettingsMenu, 0);
                }
            },
        .back =
            [](int cursor) {
                if (cursor <= 1) {
                    volumeStep(cursor, -1);
                } else if (cursor == 2) {
                    toggle(&options.inGameMusic);
                }
            },
    },
    {
        .id = GameplayOptions,
        .name = "GameplayOptions",
        .items = {nullptr, nullptr, nullptr, nullptr, "Back"},
        .help1 = {"Sensitivity", "Difficulty", "Collisions", "Automatic", "Return to the"},
        .help2 = {"of Right and Left", "level", "betweens ships", "acceleration", "main menu"},
        .plates = allRows,
        .zones = allRows,
        .draw = drawGameplayOptions,
        .activate =
            [](int item) {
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
            },
        .back =
            [](int cursor) {
                if (cursor == 0) {
                    stepSensitivity(-0.1);
                } else if (cursor == 1) {
                    stepDifficulty(-1);
                } else if (cursor == 3) {
                    toggle(&options.autoAccelerate);
                }
            },
    },
    {
        .id = TrackChoice,
        .name = "TrackChoice",
        .plates = 0x12,
        .zones = withoutRow3,
        .draw = drawTrackChoice,
        .activate =
            [](int item) {
                if (item == 0 || item == 2) {
                    stepTrackChoice(item == 0 ? -1 : +1);
                } else if (item == 1 || item == 4) {
                    startPracticeRace();
                }
            },
        .back = [](int) { goToPage(PracticeMenu, 0); },
        .cursorMoved = stepTrackChoice,
    },
};

// A page id without a row: no texts, plates or handlers.
const MenuPageDef emptyPage = {};

} // namespace

const MenuPageDef& menuPageDef(int id) {
    for (const MenuPageDef& page : pages) {
        if (page.id == id) {
            return page;
        }
    }
    return emptyPage;
}

int menuPageCount() {
    return static_cast<int>(sizeof pages / sizeof pages[0]);
}

const MenuPageDef& menuPageAt(int index) {
    return pages[index];
}
