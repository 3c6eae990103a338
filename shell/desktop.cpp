// What the desktop adds around the handheld's game: every way out takes the
// Exit path, Esc leaves menu pages, and a race can pause. None of it changes
// a rule of the game: a paused race sees no time pass and no input.
#include <cstring>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/options.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

bool racing() {
    return menu.inMenus == 0 && menu.captureKeys == 0;
}

// Darkens a band across the frozen frame and writes PAUSED on it, with the
// font the race has loaded.
void drawPausePlate() {
    const int top = layout.screenHeight / 2 - 22;
    const int bottom = layout.screenHeight / 2 + 22;
    // A quarter of each channel: the bits that survive two right shifts.
    const uint16_t quarter = (backBuffer.formatFlags & 0x80) != 0 ? 0x39E7 : 0x1CE7;
    for (int y = top; y < bottom; ++y) {
        bool edge = y == top || y == bottom - 1;
        for (int x = 0; x < layout.screenWidth; ++x) {
            uint16_t* p = backBuffer.pixels + x * backBuffer.xStep + y * backBuffer.yStep;
            *p = edge ? 0xFFFF : static_cast<uint16_t>((*p >> 2) & quarter);
        }
    }
    drawText(layout.centerX, layout.screenHeight / 2 - 6, "PAUSED", 1, 255, 255, 255);
}

void pause(int why) {
    shell.racePaused = why;
    platformPauseClock(true);
    if (backBuffer.pixels != nullptr) {
        drawPausePlate();
        presentFrame();
    }
}

void resume() {
    shell.racePaused = 0;
    platformPauseClock(false);
}

void togglePause() {
    if (shell.racePaused != 0) {
        resume();
    } else {
        pause(1);
    }
}

// Window closed, Ctrl+Q, SIGTERM, SIGINT: the Exit item's sequence, which
// saves the career and the settings. An unfinished key capture would save
// half a set of keys: the keys from before it are kept instead.
void leaveGame() {
    if (menu.captureKeys != 0) {
        std::memcpy(options.keyBindings, menu.keysBeforeCapture, sizeof options.keyBindings);
        menu.captureKeys = 0;
        menu.captureIndex = 7;
    }
    if (shell.racePaused != 0) {
        resume();
    }
    exitGame();
}

} // namespace

bool desktopMessage(const Message& message) {
    if (platformQuitRequested()) {
        return message.type == MsgExit || message.type == MsgFocus;
    }
    switch (message.type) {
    case MsgExit:
        leaveGame();
        return true;
    case MsgFocus:
        if (message.param == 0 && racing() && shell.racePaused == 0) {
            pause(2);
        } else if (message.param != 0 && shell.racePaused == 2) {
            resume();
        }
        return true;
    default:
        return false;
    }
}

void desktopKeyDown(int key) {
    if (menu.captureKeys != 0) {
        return; // the capture cannot be left: it ends with the seventh key
    }
    if (menu.inMenus == 0) {
        togglePause();
    } else if (key == DeskKeyEscape) {
        menuEscape();
    }
}

bool pausedDrops(const Message& message) {
    if (shell.racePaused == 0 || padResumesPause(message)) {
        return false;
    }
    // Releases still arrive, so that nothing stays held after the pause.
    return message.type == MsgKeyDown || message.type == MsgMouseDown ||
           message.type == MsgMouseMove || message.type == MsgTimer;
}
