// Pictures the game loads (or lists) but never draws, and the two resident
// pictures our checkpoint board borrows as its plates (bmpLightPlate,
// bmpDarkPlate).
// The others keep their sizes and the game's style so the set stays complete.
#include "art.h"

#include <cmath>

namespace {

Bitmap icon(int w, int h, bool boost) {
    Canvas c(w, h);
    fillEllipse(c, 10.5f, 10.5f, 10, 10, hex(0x5A6A84));
    fillEllipse(c, 10.5f, 10.5f, 8.8f, 8.8f, hex(0x1C2434));
    if (boost) {
        fillPolygon(c, {{5, 15}, {10.5f, 4}, {16, 15}, {10.5f, 12}}, hex(0x60E0FF));
    } else {
        fillPolygon(c, {{9, 5}, {10.5f, 3}, {12, 5}, {12, 15}, {9, 15}}, hex(0xD8DCE4));
        fillPolygon(c, {{7, 17}, {9, 13}, {12, 13}, {14, 17}}, hex(0xD8302A));
    }
    return finish(c, Finish::Keyed);
}

// A prototype ship: the first ship's sheet with its trim in orange.
Bitmap prototype(int w, int h) {
    Bitmap b = makeShip(bmpShip1, w, h);
    for (size_t i = 0; i < b.rgb.size(); i += 3) {
        std::swap(b.rgb[i], b.rgb[i + 2]); // the key colour is symmetric
    }
    return b;
}

// The checkpoint board's plates, blended at three quarters over the view:
// plain, so any part of them can back a row of the board.
Bitmap boardPlate(int w, int h, bool light) {
    Canvas c(w, h);
    const Col col = light ? hex(0xDCE4EE) : hex(0x101622);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            c.put(x, y, col);
        }
    }
    return finish(c, Finish::Opaque);
}

// Courses of bricks, planks or a grating, for the unused wall pictures.
Bitmap pattern(int number, int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float n = fbm(float(x), float(y), w, h, 5, 5, 4, uint32_t(number));
            Col col;
            if (number == bmpLightPlate) { // red brick
                int row = y / 10, off = (row % 2) * 12;
                bool joint = y % 10 == 0 || (x + off) % 25 == 0;
                col = joint ? hex(0x5A5048) : mix(hex(0xA04A34), hex(0x7A3424), n);
            } else if (number == bmpSpare279) { // weathered planks
                bool seam = x % 20 == 0;
                col = seam ? hex(0x3A2A1C) : mix(hex(0x9A7A54), hex(0x6A4E34), n);
            } else if (number == bmpDarkPlate) { // steel grating over a dark pit
                bool bar = x % 10 < 2 || y % 10 < 2;
                col = bar ? mix(hex(0x8A92A0), hex(0x5A6270), n) : hex(0x101418);
            } else { // 206: wind-rippled sand
                float ripple = 0.5f + 0.5f * std::sin(float(y) * 0.9f + n * 6.0f);
                col = mix(hex(0xD8B878), hex(0xB08A50), ripple * 0.6f + n * 0.4f);
            }
            c.put(x, y, col);
        }
    }
    return finish(c, Finish::Opaque);
}

} // namespace

Bitmap makeSpare(int number, int w, int h) {
    switch (number) {
    case bmpSpare192:
        return prototype(w, h);
    case bmpSpare204:
    case bmpSpare215:
        return icon(w, h, number == bmpSpare204);
    case bmpSpare236:
        return makeSprite(bmpSpare236, w, h);
    case bmpLightPlate:
    case bmpDarkPlate:
        return boardPlate(w, h, number == bmpLightPlate);
    case bmpSpare263:
        return makeSky(bmpSpare263, w, h);
    default:
        return pattern(number, w, h);
    }
}
