// The page switch and the page commands (every way into a menu page goes
// through goToPage), the music of the menus, and the ways out of them: into a
// race, into the key capture, out of the game.
#include <cstring>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "platform/platform.h"
#include "race/career.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "save/save.h"

void goToPage(int page, int cursor) {
    if (career.shipIndex > career.shipsUnlocked) {
        career.shipIndex = career.shipsUnlocked;
    }
    bool changeMusic = false;
    if (menu.inMenus == 0) {
        speaker.stopSounds();
        changeMusic = true;
    }
    menu.inMenus = 1;
    int oldPage = menu.menuPage;
    menu.menuPage = page;
    menu.menuCursor = cursor;
    if ((oldPage == MainMenu && page == CareerMenu) ||
        (oldPage == CareerMenu && page == MainMenu)) {
        changeMusic = true;
    }
    if (changeMusic) {
        chooseMusic();
    }
    menu.buttonSlideFrames = 20;
}

void chooseMusic() {
    if (menu.inMenus != 1) {
        chooseRaceMusic();
        return;
    }
    speaker.stopMusics();
    if (menu.introPending != 0) {
        return;
    }
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    if (page.music != nullptr) {
        playMenuMusic(page.music, page.musicVolume);
    }
}

void activateItem() {
    menu.pendingActivation = 0;
    menu.tapX = 0;
    menu.tapY = 0;
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    if (page.activate != nullptr) {
        page.activate(menu.menuCursor);
    }
}

void backKey() {
    playEffect(sndMenu);
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    if (page.back != nullptr) {
        page.back(menu.menuCursor);
    }
}

void moveCursor(int step) {
    playEffect(sndMenu);
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    menu.menuCursor += step;
    if (step < 0) {
        if (menu.menuCursor < 0) {
            menu.menuCursor = 4;
        }
        if (page.skipsRow3 && menu.menuCursor == 3) {
            menu.menuCursor = 2;
        }
    } else {
        if (page.skipsRow3 && menu.menuCursor == 3) {
            menu.menuCursor = 4;
        }
        if (menu.menuCursor > 4) {
            menu.menuCursor = 0;
        }
    }
    if (page.cursorMoved != nullptr) {
        page.cursorMoved(step);
    }
}

void startRaceFromMenu(int type, int seed, int length, int environmentChoice) {
    menu.inMenus = 0;
    // A pad plays with its own layout: no capture stands in its way.
    if (options.keyBindings[Fire] == Unbound && menu.lastKeyFromPad == 0) {
        startCapture();
    }
    startRace(type, seed, length, environmentChoice);
}

void startCapture() {
    std::memcpy(menu.keysBeforeCapture, options.keyBindings, sizeof options.keyBindings);
    for (int16_t& binding : options.keyBindings) {
        binding = Unbound;
    }
    menu.captureIndex = 0;
    menu.captureKeys = 1;
}

void exitGame() {
    speaker.stopMusics();
    clearBackBuffer();
    blitBlend(backBuffer, layout.centerX - 88, layout.layoutShift == 20 ? 42 : 92, 176, 135,
              bitmap(bmpExitPicture), 0, 0xFFFF, 0, 0);
    presentFrame();
    saveCareer();
    saveSettings();
    platformSleep(500);
    platformCloseDisplay();
    platformCloseInput();
    platformPostQuit(0);
}
