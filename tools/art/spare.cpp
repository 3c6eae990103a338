// Pictures the game loads (or lists) but never draws. They keep their sizes
// and the game's style so the set stays complete.
#include "art.h"

#include <cmath>

namespace {

Bitmap icon(int w, int h, bool boost) {
    Canvas c(w, h);
    fillEllipse(c, 10.5f, 10.5f, 10, 10, hex(0x1C2434));
    if (boost) {
        fillPolygon(c, {{5, 15}, {10.5f, 4}, {16, 15}, {10.5f, 12}}, hex(0x60E0FF));
    } else {
        fillPolygon(c, {{9, 4}, {12, 4}, {12, 16}, {9, 16}}, hex(0xD8DCE4));
        fillPolygon(c, {{7, 16}, {14, 16}, {10.5f, 19}}, hex(0xFF8A20));
    }
    return finish(c, Finish::Keyed);
}

} // namespace

Bitmap makeSpare(int number, int w, int h) {
    switch (number) {
    case 192:
        return makeShip(211, w, h);
    case 204:
    case 215:
        return icon(w, h, number == 204);
    case 236:
        return makeSprite(218, w, h);
    case 263:
        return makeSky(263, w, h);
    default: {
        Canvas c(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float n = fbm(float(x), float(y), w, h, 6, 6, 4, uint32_t(number));
                c.put(x, y, mix(hex(0x3A4460), hex(0x1A2030), n));
            }
        }
        return finish(c, Finish::Opaque);
    }
    }
}
