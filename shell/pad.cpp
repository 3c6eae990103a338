// The gamepad's own layout, so that a pad plays from the first start without
// the capture screen: its race actions, its menu keys, and the stick's
// analogue steering. Pad keys the player has bound follow their binding in
// races instead.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "menu/state.h"
#include "race/options.h"
#include "race/race.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

struct PadRow {
    int key;
    int raceAction;           // -1: none
    int ShellState::*menuKey; // the device key it is in the menus; null: none
    bool menuBack;            // goes back in the menus, as Esc does
};

// The d-pad steers (the stick steers by its own share, below); A or the
// right trigger accelerates, B or the left trigger brakes, X boosts, Y or
// the right shoulder fires, Back leaves the race. In the menus the d-pad and
// the stick move, A activates, B and Back go back as Esc does, Start is the
// action key.
constexpr PadRow padRows[] = {
    {PadKeyDpUp, -1, &ShellState::keyUp, false},
    {PadKeyDpDown, -1, &ShellState::keyDown, false},
    {PadKeyDpLeft, TurnLeft, &ShellState::keyLeft, false},
    {PadKeyDpRight, TurnRight, &ShellState::keyRight, false},
    {PadKeyStickUp, -1, &ShellState::keyUp, false},
    {PadKeyStickDown, -1, &ShellState::keyDown, false},
    {PadKeyStickLeft, -1, &ShellState::keyLeft, false},
    {PadKeyStickRight, -1, &ShellState::keyRight, false},
    {PadKeyA, Accelerate, &ShellState::keyA, false},
    {PadKeyRightTrigger, Accelerate, nullptr, false},
    {PadKeyB, Brake, nullptr, true},
    {PadKeyLeftTrigger, Brake, nullptr, false},
    {PadKeyX, UseBoost, &ShellState::keyC, false},
    {PadKeyY, Fire, nullptr, false},
    {PadKeyRightShoulder, Fire, nullptr, false},
    {PadKeyBack, ExitToMenu, nullptr, true},
    {PadKeyStart, -1, &ShellState::keyStart, false},
};

const PadRow* padRow(int key) {
    for (const PadRow& row : padRows) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

// Past the dead zone the share of turning frames grows with the push, to
// every frame from fullPush on.
constexpr int deadZone = 8192;
constexpr int fullPush = 30720;
constexpr int span = fullPush - deadZone;

bool racing() {
    return menu.inMenus == 0 && menu.captureKeys == 0;
}

} // namespace

int padRaceAction(int key) {
    const PadRow* row = padRow(key);
    return row != nullptr ? row->raceAction : -1;
}

void padKeyDown(int key) {
    const PadRow* row = padRow(key);
    if (racing()) {
        if (key == PadKeyStart) {
            desktopKeyDown(DeskKeyPause);
        } else if (row != nullptr && row->raceAction >= 0) {
            raceActionDown(row->raceAction);
        }
        return;
    }
    // A picked item waits for the next message, whatever it is.
    if (menu.pendingActivation == 1) {
        menuKeyDown(key);
    } else if (row != nullptr && row->menuBack) {
        desktopKeyDown(DeskKeyEscape);
    } else if (row != nullptr && row->menuKey != nullptr) {
        menuKeyDown(shell.*row->menuKey);
    }
}

void padKeyUp(int key) {
    int action = padRaceAction(key);
    if (action >= 0) {
        raceActionUp(action);
    }
}

void padStickMessage(int x) {
    shell.padStickX = x;
}

// Bresenham's way: the push is added every frame and each whole span taken
// out is a turning frame, so a half push turns every other frame and a full
// one every frame, exactly as the held key does.
void padSteerFrame() {
    const int push = std::clamp(std::abs(shell.padStickX) - deadZone, 0, span);
    if (push == 0) {
        if (shell.padSteering != 0) {
            shell.padSteering = 0;
            steerPlayer(0, 0);
        }
        return;
    }
    const int side = shell.padStickX < 0 ? -1 : 1;
    if (shell.padSteering == 0 || side != shell.padSteerSide) {
        shell.padSteering = 1;
        shell.padSteerSide = side;
        shell.padSteerError = span / 2;
    }
    shell.padSteerError += push;
    const bool turn = shell.padSteerError >= span;
    if (turn) {
        shell.padSteerError -= span;
    }
    steerPlayer(turn && side < 0 ? 1 : 0, turn && side > 0 ? 1 : 0);
}

bool padResumesPause(const Message& message) {
    if (message.type != MsgKeyDown || message.param != PadKeyStart || !racing()) {
        return false;
    }
    return std::find(std::begin(options.keyBindings), std::end(options.keyBindings), PadKeyStart) ==
           std::end(options.keyBindings);
}
