// Inside menu/: the page content layers the menu frame calls.
#pragma once

#include "gfx/gfx.h"

// Item text y of row j.
inline int itemY(int j) {
    return rowY(j) + 6;
}
// The two help-line rows.
int helpY(int line);
// White text centred at centerX.
void centredText(int y, const char* text);
// n as decimal text; numberText's constant strings where it has them.
const char* countText(int n);

// Step 9 of the frame: the panel under the highlight bar (reward page).
void drawPageUnderlay();
// Step 11: items, help lines and what the page shows.
void drawPageContent();
// Content of the ship pages, the track choice and the reward page.
void drawShipPage(bool garage);
void drawTrackChoice();
void drawCareerResult();
