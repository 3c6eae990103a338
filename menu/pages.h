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

// Step 11 of the frame: the page's texts, then what the page draws itself.
void drawPageContent();
// What the pages draw themselves (the draw and underlay of their rows).
void drawAbout();
void drawCareerHelp();
void drawSoundOptions();
void drawGameplayOptions();
void drawShipPage(bool garage);
void drawTrackChoice();
void drawCareerResult();
void drawCareerResultPanel(); // under the highlight bar
