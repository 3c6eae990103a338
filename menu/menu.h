// Menus and career: the career tables and reward, the menu frame with its
// pages, the settings pages and the key-capture screen. State: menu/state.h,
// race/career.h, race/options.h.
#pragma once

#include "race/career.h"

// --- career tables ---
// Numeric tables return an index outside their range unchanged.
int careerRaceType(int r);    // 0 normal, 1 infinite, 2 pursuit
int careerEnvironment(int r); // race 36 draws rand() % 9 + 1 on every call
int careerFirstPilot(int r);
int unlockedTracks(int r); // highest environment the practice list offers
int careerPilotShip(int pilot);
// Names: "" outside their tables.
const char* careerRaceName(int r);  // "Exam", "GSC - Part 1", ...
const char* careerRaceLabel(int r); // "0/ 35", ...
const char* pilotName(int pilot);
const char* trackName(int position);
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
