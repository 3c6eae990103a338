// Menus and career: the career tables and reward, the menu frame with its
// pages, the settings pages and the key-capture screen. State: menu/state.h,
// race/career.h, race/options.h.
#pragma once

#include "race/career.h"
#include "race/career_tables.h"

// --- career ---
// Third figure of the ship pages, ships 1..6 (index 0 unused).
extern const int shipThirdBar[7];

// A won career race left with the exit key: hands out the reward and shows
// the reward page.
void careerReward();

// --- page switch ---
// Shows page with the cursor on row cursor: leaves a race (its sounds stop),
// changes the music where the page calls for it, starts the button slide.
void goToPage(int page, int cursor);

// --- menu frame ---
// Top of menu row j (0..4) on the current layout.
int rowY(int j);
// One frame of the current menu page, drawn and presented.
void drawMenuFrame();
// One frame of the key-capture screen, drawn and presented.
void drawCaptureFrame();
