// Game shell: the window procedure, the frame loop, start-up and shutdown,
// input and menu commands. Its own state is in shell/state.h.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// --- calls ---
int windowProc(const Message& message); // the window procedure; returns 0
int programEntry();                     // runs the game; returns the quit code
void startUp();
void playIntro();
void runTick();
// A race frame's timing step: frameMs (at most largestFrameMs) and
// msIntoSecond from the tick count.
void measureRaceFrame();

// Input (keys, capture, stylus).
void keyDownMessage(int key);
void keyUpMessage(int key);
void stylusDownMessage(int x, int y);
void stylusMoveMessage(int x, int y);
void stylusUpMessage(int x, int y);

// The race actions a bound key (or the gamepad's own layout) starts and ends.
void raceActionDown(int action);
void raceActionUp(int action);
void steerPlayer(int left, int right); // an exploding ship does not steer

// The gamepad (shell/pad.cpp): its own race layout and menu keys for pad keys
// the player has not bound, and the stick's steering, once a race frame.
// The race action of a pad key in the pad's own layout; -1 none.
int padRaceAction(int key);
void padKeyDown(int key); // an unbound pad key, outside the capture screen
void padKeyUp(int key);
void padStickMessage(int x);
void padSteerFrame();
// A paused race still hears the pad's Start, which resumes it.
bool padResumesPause(const Message& message);

// Menu commands: what a key does while the menus run.
void menuKeyDown(int key);

// Desktop additions: the Exit path for every way out, Esc, pause.
// Handles MsgExit and MsgFocus before the message conversions; true when done.
bool desktopMessage(const Message& message);
// True for what a paused race ignores (presses, stylus, ticks).
bool pausedDrops(const Message& message);
void desktopKeyDown(int key); // a DesktopKey
// Esc in the menus: leaves the page as its item 4 does; on TrackChoice it
// goes back, on MainMenu it moves the cursor to Exit.
void menuEscape();

// Harness: the game state as one JSON object.
void writeStateJson(void* file);
// Replays: how the run ended (the race's result or the menu page), one line;
// the game's state at a menu frame as one line, and putting it back (false
// when the line is unfit); 0 in the menus, 1 in a race, 2 in an infinite
// race that set a new record, -1 on the key capture.
void writeResultLine(void* file);
void writeReplayState(void* file);
bool restoreReplayState(const char* line);
int replayRaceState();
