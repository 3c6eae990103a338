// Shared look of the menu and HUD pictures: steel frames, plates and labels.
#pragma once

#include "art.h"

namespace ui {

const Col steelLight = hex(0x9AAAC4);
const Col steelMid = hex(0x56657E);
const Col steelDark = hex(0x1C2434);
const Col accent = hex(0xFF8A20);
const Col cyan = hex(0x40C8FF);

void roundRect(Canvas& c, float x, float y, float w, float h, float r, Col col, float a = 1);
// A bevelled steel frame of the given border width around the whole canvas.
void bevel(Canvas& c, int border, Col light, Col dark);
// Text in a colour; px is the font's pixel size.
Canvas text(const char* s, int px, Col col, const char* font = "DejaVuSans-Bold.ttf");
void centreText(Canvas& c, const char* s, int px, Col col, int cx, int top,
                const char* font = "DejaVuSans-Bold.ttf");
// A metal bar with a bright top edge and a dark bottom edge.
void metalBar(Canvas& c, int y, int h, Col top, Col bottom);

} // namespace ui

Bitmap makeHud(int number, int w, int h); // gauges, HUD bar, markers, panels
