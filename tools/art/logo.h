// The game's logo, shared by the intro, the menus and the exit picture.
#pragma once

#include "art.h"

// The logo at w x h, alpha outside the letters; streak adds the speed trail
// running in from the left.
Canvas logoArt(int w, int h, bool streak);
// The logo's letters (chrome face, orange edge, dark rim) at a text size in
// pixels, trimmed to the ink with a margin.
Canvas chromeText(const char* letters, int pixelSize);
