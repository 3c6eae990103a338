// The page switch: every way into a menu page goes through goToPage.
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/sound.h"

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
