// Game shell: the window procedure, the frame loop, start-up and shutdown,
// input and menu commands. Its own state is in shell/state.h.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// --- calls ---
void goToPage(int page, int cursor);
int windowProc(const Message& message); // the window procedure; returns 0
int programEntry();                     // runs the game; returns the quit code
void startUp();
void playIntro();
void exitGame();
void runTick();
// A race frame's timing step: frameMs (at most largestFrameMs) and
// msIntoSecond from the tick count.
void measureRaceFrame();

// Input (keys, capture, stylus).
void startCapture();
void keyDownMessage(int key);
void keyUpMessage(int key);
void stylusDownMessage(int x, int y);
void stylusMoveMessage(int x, int y);
void stylusUpMessage(int x, int y);

// Menu commands: what a key does while the menus run.
void menuKeyDown(int key);

// Desktop additions: the Exit path for every way out, Esc, pause.
// Handles MsgExit and MsgFocus before the message conversions; true when done.
bool desktopMessage(const Message& message);
// True for what a paused race ignores (presses, stylus, ticks).
bool pausedDrops(const Message& message);
void desktopKeyDown(int key); // a DesktopKey
// startCapture keeps the keys it clears, for a capture left unfinished.
void rememberBindingsBeforeCapture();
// Esc in the menus: leaves the page as its item 4 does; on TrackChoice it
// goes back, on MainMenu it moves the cursor to Exit.
void menuEscape();

// Harness: the game state as one JSON object.
void writeStateJson(void* file);
