// The screen layout, chosen once at start-up: one global instance, `layout`.
// Data only.
#pragma once

#include "platform/platform.h"

struct Layout {
    int screenWidth = 240;
    int screenHeight = 320;
    int viewBottom = 256;
    int centerX = 120;
    int layoutShift = 0; // 0, or 20 on the 176x220 layout
    int rawFrameBuffer = 0;
    RawFrameInfo rawFrameInfo = {};
};

extern Layout layout;
