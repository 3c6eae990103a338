// Tunnel and trackside structure parts: side walls (columns along the road),
// ceilings (rows along the road), portal faces and lintels, pillars, panels.
#include "art.h"

#include <algorithm>
#include <cmath>

namespace {

void noiseFill(Canvas& c, Col a, Col b, int cells, uint32_t seed, float contrast) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            float n = fbm(float(x), float(y), c.w, c.h, cells, cells, 5, seed);
            c.put(x, y, mix(a, b, clamp01((n - 0.5f) * contrast + 0.5f)));
        }
    }
}

// A frame with bevelled edges around a darker field.
void bevelFrame(Canvas& c, Col face, int border) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            int d = std::min(std::min(x, y), std::min(c.w - 1 - x, c.h - 1 - y));
            if (d < border) {
                float k = x < border || y < border ? 1.25f : 0.7f;
                c.put(x, y, scale(face, k), 0.9f);
            }
        }
    }
}

} // namespace

Bitmap makeTunnel(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    uint32_t seed = uint32_t(number) * 17u;
    switch (number) {
    case 202: // Dakhonhill tunnel walls: dark rock
        noiseFill(c, hex(0x5A5046), hex(0x2E2822), 6, seed, 2.4f);
        break;
    case 319: // Salthiem tunnel walls: salt rock
        noiseFill(c, hex(0xD8D0CC), hex(0x9A8C88), 6, seed, 2.4f);
        break;
    case 284: // Zeroxan / Zone 528 tunnel walls: concrete with a light strip
        noiseFill(c, hex(0x6A6E72), hex(0x3E4246), 6, seed, 2.0f);
        c.rect(0, 30, w, 4, hex(0xF0E8A0), 0.9f);
        break;
    case 310: // Scifloor tunnel and gate walls
        noiseFill(c, hex(0x3A4270), hex(0x222848), 6, seed, 1.6f);
        c.rect(0, 40, w, 3, hex(0x40D0FF), 0.9f);
        break;
    case 285: // ceiling: row 1 plain, rows 2..99 with lights
    case 320:
        noiseFill(c, number == 285 ? hex(0x505458) : hex(0xC8C0BC), hex(0x303438), 6, seed, 1.5f);
        for (int y = 30; y < 70; ++y) {
            c.rect(35, y, 30, 1, hex(0xFFF4D0), 0.9f);
        }
        break;
    case 207: // stone lintel (Dakhonhill, Salthiem)
        noiseFill(c, hex(0x8C8478), hex(0x5A544A), 6, seed, 2.0f);
        bevelFrame(c, hex(0x8C8478), 6);
        break;
    case 278: // portal faces, concrete
    case 286:
        noiseFill(c, hex(0x787C80), hex(0x4A4E52), 6, seed, 2.0f);
        bevelFrame(c, hex(0x787C80), 6);
        break;
    case 313: // Scifloor portal faces and lintel
    case 314:
        noiseFill(c, hex(0x404A80), hex(0x262C50), 6, seed, 1.6f);
        bevelFrame(c, hex(0x5060A0), 5);
        break;
    case 232: // dark view into the tunnel
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                c.put(x, y, hex(0x06060A));
            }
        }
        break;
    case 324: // Zone 528 side panel
        noiseFill(c, hex(0x5C6066), hex(0x3A3E44), 6, seed, 2.0f);
        bevelFrame(c, hex(0xF0C020), 4);
        break;
    case 325: // Zone 528 pillar
        noiseFill(c, hex(0x707478), hex(0x44484C), 6, seed, 2.0f);
        c.rect(0, 0, w, 12, hex(0xF0C020), 0.9f);
        break;
    default:
        break;
    }
    return finish(c, Finish::Opaque);
}
