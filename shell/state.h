// The shell's own state: the frame clock, the device's key codes,
// the stray-key escape and the stylus press. One global instance, `shell`.
// Data only; the shell calls are in shell/shell.h.
#pragma once

#include <cstdint>

struct ShellState {
    uint32_t lastFrameTick = 0;
    // The device's key codes, read at start-up.
    uint16_t gapiKeys[8] = {};
    int keyUp = 0, keyDown = 0, keyLeft = 0, keyRight = 0;
    int keyA = 0, keyB = 0, keyC = 0, keyStart = 0;
    // Stray-key escape.
    int strayKeyCount = 0;
    int strayKeyReset = 0;
    int stylusDownX = 0;
    // Desktop additions: 0 running, 1 paused with P or Esc, 2 by losing the
    // focus.
    int racePaused = 0;
    // The gamepad's stick across as last heard, and its steering: the share
    // of frames that turn follows the push, kept by an error accumulator.
    int padStickX = 0;
    int padSteering = 0;  // 1 while the stick steers
    int padSteerSide = 0; // -1 left, 1 right
    int padSteerError = 0;
};

extern ShellState shell;
