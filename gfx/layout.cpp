// The screen layout chosen at start-up.
#include "gfx/layout.h"

Layout layout;
