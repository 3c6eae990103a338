// The menus' state: the page, the cursor, the key capture and the stylus, one
// global instance, `menu`. Data only; the menu calls are in menu/menu.h.
#pragma once

#include <cstdint>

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

struct MenuState {
    int menuPage = 87;    // replaced by MainMenu before the first frame
    int introPending = 1; // the first tick plays the intro; no music before it
    int inMenus = 1;
    int menuCursor = 0;
    int captureKeys = 0;
    int captureIndex = 7;
    // The keys a capture started from, kept should it not finish.
    int16_t keysBeforeCapture[7] = {};
    // The last key pressed was a pad key: a race started with it needs no
    // capture, the pad's own layout plays it.
    int lastKeyFromPad = 0;
    int pendingActivation = 0;
    int buttonSlideFrames = 0;
    // Per row: speed 1..5 of the row's two ghosts at the next page switch, 1000 none.
    int plateSlide[5] = {1000, 1000, 1000, 1000, 1000};
    // Falling letters of the menu background.
    int letterY[50] = {};
    int letterX[50] = {};
    // Stylus.
    int tapX = 0;
    int tapY = 0;
    int tapUnseen = 0;
    // Menu commands.
    int digitShortcut = 0;
    int trackChoice = 0;
};

extern MenuState menu;
