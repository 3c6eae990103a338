// The shell's global state: game-state variables, layout, keys and stylus.
#include "shell/shell.h"

int menuPage = 87; // replaced by MainMenu before the first frame
int inMenus = 1;
int menuCursor = 0;
int captureKeys = 0;
int captureIndex = 7;
int raceType = 0;
int introPending = 1;
int pendingActivation = 0;
int buttonSlideFrames = 0;

uint32_t lastFrameTick = 0;
uint32_t frameMs = 0;
uint32_t msIntoSecond = 0;
int framesThisSecond = 0;

int screenWidth = 240;
int screenHeight = 320;
int viewBottom = 256;
int centerX = 120;
int layoutShift = 0;
int rawFrameBuffer = 0;
RawFrameInfo rawFrameInfo = {};

int letterY[50];
int letterX[50];

uint16_t gapiKeys[8];
int keyUp, keyDown, keyLeft, keyRight, keyA, keyB, keyC, keyStart;
int16_t keyBindings[7] = {Unbound, Unbound, Unbound, Unbound, Unbound, Unbound, Unbound};

int accelerateHeld = 0;
int brakeHeld = 0;
int strayKeyCount = 0;
int strayKeyReset = 0;
int tapX = 0, tapY = 0, tapUnseen = 0, stylusDownX = 0;
int digitShortcut = 0;
int trackChoice = 0;
