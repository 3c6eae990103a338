// The desktop's own keys, one table that the window, the browser and the
// headless input all read: F1-F3 are the handheld's A, B, C keys; Esc, P and
// Ctrl+Q go to the game as desktop keys; F12, F11 and Alt+Enter, Ctrl+A are
// handled around it.
#include <SDL.h>

#include "platform/backend.h"

const DesktopKeyRow desktopKeyRows[] = {
    {"F1", SDLK_F1, DeskNoMod, DeskAction::DeviceKey, 4},
    {"F2", SDLK_F2, DeskNoMod, DeskAction::DeviceKey, 5},
    {"F3", SDLK_F3, DeskNoMod, DeskAction::DeviceKey, 6},
    {"Escape", SDLK_ESCAPE, DeskNoMod, DeskAction::Game, DeskKeyEscape},
    {"P", SDLK_p, DeskNoMod, DeskAction::Game, DeskKeyPause},
    {"Ctrl+Q", SDLK_q, DeskCtrl, DeskAction::Exit, 1},
    {"F12", SDLK_F12, DeskNoMod, DeskAction::Screenshot, 0},
    {"F11", SDLK_F11, DeskNoMod, DeskAction::Fullscreen, 0},
    {"Alt+Enter", SDLK_RETURN, DeskAlt, DeskAction::Fullscreen, 0},
    {"Ctrl+A", SDLK_a, DeskCtrl, DeskAction::About, 40003},
};
const int desktopKeyRowCount = static_cast<int>(sizeof desktopKeyRows / sizeof desktopKeyRows[0]);

const DesktopKeyRow* desktopKeyBySdl(int sdlKey, int modifiers) {
    for (const DesktopKeyRow& row : desktopKeyRows) {
        if (row.sdlKey == sdlKey && row.modifier == (modifiers & (DeskCtrl | DeskAlt))) {
            return &row;
        }
    }
    return nullptr;
}

const DesktopKeyRow* desktopKeyByName(const std::string& name) {
    for (const DesktopKeyRow& row : desktopKeyRows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

bool desktopKeyMessage(const DesktopKeyRow& row, bool down, Message* out) {
    *out = Message{};
    switch (row.action) {
    case DeskAction::DeviceKey: {
        uint16_t keys[8];
        platformDefaultKeys(keys);
        out->type = down ? MsgKeyDown : MsgKeyUp;
        out->param = keys[row.value];
        return true;
    }
    case DeskAction::Game:
        out->type = MsgDesktopKey;
        break;
    case DeskAction::Exit:
        out->type = MsgExit;
        break;
    case DeskAction::Screenshot:
        out->type = MsgPlatformScreenshot;
        break;
    case DeskAction::About:
        out->type = MsgCommand;
        break;
    case DeskAction::Fullscreen:
        return false;
    }
    out->param = row.value;
    return down;
}
