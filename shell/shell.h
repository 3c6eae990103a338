// Game shell: the game-state variables, the page ids, the screen layout, the
// keys and the frame loop. State is global and lives for the whole run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// --- menu pages ---
enum MenuPage : int {
    MainMenu = 0,
    PracticeMenu = 1,
    AboutPage = 2,
    CareerMenu = 3,
    SettingsMenu = 4,
    CareerResult = 5,
    ShipSelect = 6,
    Garage = 7,
    SoundOptions = 42,
    GameplayOptions = 43,
    TrackChoice = 51,
};

// --- game state ---
extern int menuPage;
extern int inMenus;
extern int menuCursor;
extern int captureKeys;
extern int captureIndex;
extern int raceType; // 0 normal race, 1 infinite race, 2 pursuit
extern int introPending;
extern int pendingActivation;
extern int buttonSlideFrames;

// Race frame timing.
extern uint32_t lastFrameTick;
extern uint32_t frameMs;
extern uint32_t msIntoSecond;
extern int framesThisSecond;

// --- layout (set once at start-up) ---
extern int screenWidth;
extern int screenHeight;
extern int viewBottom;
extern int centerX;
extern int layoutShift; // 0, or 20 on the 176x220 layout
extern int rawFrameBuffer;
extern RawFrameInfo rawFrameInfo;

// Falling letters of the menu background.
extern int letterY[50];
extern int letterX[50];

// --- keys ---
extern uint16_t gapiKeys[8];
extern int keyUp, keyDown, keyLeft, keyRight, keyA, keyB, keyC, keyStart;

enum RaceAction : int {
    TurnLeft = 0,
    TurnRight = 1,
    UseBoost = 2,
    Fire = 3,
    ExitToMenu = 4,
    Accelerate = 5,
    Brake = 6,
};
constexpr int16_t Unbound = -10;
extern int16_t keyBindings[7];

// Race input outputs.
extern int accelerateHeld;
extern int brakeHeld;

// Stray-key escape.
extern int strayKeyCount;
extern int strayKeyReset;

// Stylus.
extern int tapX, tapY, tapUnseen, stylusDownX;

// Menu commands.
extern int digitShortcut;
extern int trackChoice;

// --- calls ---
void goToPage(int page, int cursor);
int windowProc(const Message& message); // the window procedure; returns 0
int programEntry();                     // runs the game; returns the quit code
void startUp();
void playIntro();
void exitGame();
void runTick();

// Input (keys, capture, stylus).
void startCapture();
void keyDownMessage(int key);
void keyUpMessage(int key);
void stylusDownMessage(int x, int y);
void stylusMoveMessage(int x, int y);
void stylusUpMessage(int x, int y);

// Menu commands: what a key does while the menus run.
void menuKeyDown(int key);

// Harness: the game state as one JSON object.
void writeStateJson(void* file);
