// The game's logo, shared by the intro, the menus and the exit picture.
#pragma once

#include "art.h"

// The logo at w x h, alpha outside the letters; streak adds the speed trail
// running in from the left.
Canvas logoArt(int w, int h, bool streak);
