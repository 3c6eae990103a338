// Menus and career: the menu pages (one table), the page switch, the menu
// frame, the key-capture screen and the career reward. State: menu/state.h,
// race/career.h, race/options.h.
#pragma once

#include "race/career.h"
#include "race/career_tables.h"

// --- pages ---
// One menu page: everything the menus know of it. menu/page_table.cpp holds
// one row per page; a new page is its id (menu/state.h), its row and its
// draw function.
struct MenuPageDef {
    int id = -1;
    const char* name = nullptr; // the id's name, for the result line of a run
    // Row texts and the two help lines under the cursor's row; null: none, or
    // drawn by the page itself.
    const char* items[5] = {};
    const char* help1[5] = {};
    const char* help2[5] = {};
    int plates = 0;                 // bit j: row j has a button plate
    int zones = 0;                  // bit j: row j has a pick zone (tap, digit key)
    bool highlight = true;          // the bar on the cursor's row
    bool helpShade = true;          // the dark band behind the help lines
    bool bareOnSmallLayout = false; // small layout: no plates, no highlight
    bool skipsRow3 = false;         // up and down step over row 3
    // The page's music (null: none) and its volume, when the music changes.
    const char* music = nullptr;
    unsigned musicVolume = 32;
    void (*underlay)() = nullptr; // under the highlight bar
    void (*draw)() = nullptr;     // the page's own content, over its texts
    // Handlers; null does nothing. activate: the cursor's item was chosen
    // (key, tap or digit). back: the back key, after its click. cursorMoved:
    // after up (-1) or down (+1). sideKey: d-pad left (-1) or right (+1),
    // instead of back and activate. tap: a stylus release, instead of the
    // pick zones.
    void (*activate)(int item) = nullptr;
    void (*back)(int cursor) = nullptr;
    void (*cursorMoved)(int step) = nullptr;
    void (*sideKey)(int step) = nullptr;
    void (*tap)(int x, int y) = nullptr;
};
// The row of page id; an id without a row gets an empty page.
const MenuPageDef& menuPageDef(int id);
int menuPageCount();
const MenuPageDef& menuPageAt(int index); // 0 <= index < menuPageCount()

// --- page switch, commands ---
// Shows page with the cursor on row cursor: leaves a race (its sounds stop),
// changes the music where the page calls for it, starts the button slide.
void goToPage(int page, int cursor);
// Stops the music, then picks the module: the page's in the menus (and starts
// it), a course module in a race.
void chooseMusic();
// The cursor's item is chosen (clears a pending tap or digit first).
void activateItem();
// The back key on the current page.
void backKey();
// Up (-1) or down (+1): the cursor moves, wrapping, with the page's rules.
void moveCursor(int step);
// A race begins from a menu item: the menus stop, a game without a Fire key
// asks for the seven keys first (unless a pad key started it), then startRace.
void startRaceFromMenu(int type, int seed, int length, int environmentChoice);
// The key capture begins: the seven bindings are cleared (the old ones kept
// in menu.keysBeforeCapture, should the capture not finish).
void startCapture();
// The Exit item: the goodbye picture, the career and settings saved, the
// display and input closed, the quit posted.
void exitGame();

// --- career ---
// Third figure of the ship pages, ships 1..6 (index 0 unused).
extern const int shipThirdBar[7];

// A won career race left with the exit key: hands out the reward and shows
// the reward page.
void careerReward();

// --- menu frame ---
// Top of menu row j (0..4) on the current layout.
int rowY(int j);
// One frame of the current menu page, drawn and presented.
void drawMenuFrame();
// One frame of the key-capture screen, drawn and presented.
void drawCaptureFrame();
