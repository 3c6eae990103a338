// Menu commands: what a key does while the menus run. Keys move the cursor,
// go back or activate the highlighted item, as the page's row in
// menu/page_table.cpp says; taps and digit keys reach the same activation
// through pendingActivation.
#include "menu/menu.h"
#include "menu/state.h"
#include "race/options.h"
#include "race/sound.h"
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

} // namespace

void menuKeyDown(int k) {
    menu.digitShortcut = 0;
    if (k >= '1' && k <= '5') {
        menu.digitShortcut = k - 47;
        return;
    }
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    if (page.sideKey != nullptr && (k == shell.keyRight || k == shell.keyLeft)) {
        page.sideKey(k == shell.keyRight ? 1 : -1);
        return;
    }
    if (isActivateKey(k)) {
        activateItem();
    } else if (k == shell.keyUp) {
        moveCursor(-1);
    } else if (k == shell.keyDown) {
        moveCursor(+1);
    } else if (isBackKey(k)) {
        backKey();
    }
}

void menuEscape() {
    if (menu.menuPage == MainMenu) {
        playEffect(sndMenu);
        menu.menuCursor = 4;
    } else if (menu.menuPage == TrackChoice) {
        backKey();
    } else {
        menu.menuCursor = 4;
        activateItem();
    }
}
