// Menu frame parts, HUD pieces, the intro and exit pictures and the title
// picture behind the race view.
#include "art.h"
#include "logo.h"

#include <cmath>

namespace {

const Col steelLight = hex(0x8A9AB4);
const Col steelDark = hex(0x1C2434);
const Col accent = hex(0xFF8A20);
const Col cyan = hex(0x40C8FF);

void roundRect(Canvas& c, float x, float y, float w, float h, float r, Col col, float a = 1) {
    std::vector<Pt> pts;
    const float cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const float cy[4] = {y + r, y + h - r, y + h - r, y + r};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 6; ++i) {
            float ang = (float(k) - 1.0f + float(i) / 6.0f) * 1.5708f;
            pts.push_back({cx[k] + r * std::cos(ang), cy[k] + r * std::sin(ang)});
        }
    }
    fillPolygon(c, pts, col, a);
}

// A metal bar with a bright top edge and a dark bottom edge.
void metalBar(Canvas& c, int y, int h, Col top, Col bottom) {
    c.vgrad(0, y, c.w, h, top, bottom);
    c.rect(0, y, c.w, 1, add(top, rgb(40, 40, 40)));
    c.rect(0, y + h - 1, c.w, 1, scale(bottom, 0.6f));
}

Canvas textIn(const char* text, int px, Col col) {
    Canvas m = textMask(text, "DejaVuSans-Bold.ttf", px);
    for (Px& q : m.p) {
        q.r = col.r;
        q.g = col.g;
        q.b = col.b;
    }
    return m;
}

void centreText(Canvas& c, const char* text, int px, Col col, int cx, int top) {
    Canvas t = textIn(text, px, col);
    c.draw(t, cx - (t.w - px / 2) / 2, top);
}

Bitmap titlePicture() {
    Canvas c(240, 320);
    c.vgrad(0, 0, 240, 150, hex(0x04061A), hex(0x2A1C4A));
    Rng rng(157);
    for (int i = 0; i < 120; ++i) {
        c.put(rng.below(240), rng.below(140), rgb(255, 255, 255), rng.range(0.2f, 0.9f));
    }
    c.draw(logoArt(220, 52, true), 10, 40);
    // Ground beside the road: dark plating, seen in curves and at the sides.
    for (int y = 150; y < 257; ++y) {
        for (int x = 0; x < 240; ++x) {
            float n = fbm(float(x), float(y), 240, 320, 12, 16, 3, 157);
            c.put(x, y, mix(hex(0x1A2030), hex(0x2C3444), n));
        }
    }
    // Dashboard behind the HUD.
    metalBar(c, 257, 63, hex(0x2A3446), hex(0x0C1018));
    c.rect(0, 258, 240, 12, hex(0x080A10));
    roundRect(c, 72, 274, 96, 42, 6, hex(0x06080C));
    return finish(c, Finish::Opaque);
}

Bitmap gauge(int w, int h, bool fill, bool speed) {
    Canvas c(w, h);
    roundRect(c, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 8, steelDark);
    roundRect(c, 3, 3, float(w) - 6, float(h) - 6, 6, speed ? hex(0xC8D0DC) : hex(0x2A3040));
    if (fill) {
        for (int x = 0; x < w; ++x) {
            Col col = speed ? mix(hex(0x70F0A0), hex(0xFFB040), float(x) / float(w))
                            : mix(hex(0xFFE040), hex(0xE02818), 0.5f);
            for (int y = 0; y < h; ++y) {
                if (c.at(x, y).a > 0.5f && x >= 3 && x < w - 3 && y >= 3 && y < h - 3) {
                    c.put(x, y, col);
                }
            }
        }
    }
    return finish(c, Finish::Keyed);
}

Bitmap panel(int w, int h, bool titleBand, const char* const* labels, int labelTop) {
    Canvas c(w, h);
    c.vgrad(0, 0, w, h, hex(0x1A2438), hex(0x0A0E18));
    for (int i = 0; i < 2; ++i) {
        c.rect(i, i, w - 2 * i, 1, steelLight);
        c.rect(i, h - 1 - i, w - 2 * i, 1, steelDark);
        c.rect(i, i, 1, h - 2 * i, steelLight);
        c.rect(w - 1 - i, i, 1, h - 2 * i, steelDark);
    }
    if (titleBand) {
        c.vgrad(4, 4, w - 8, 22, hex(0xE8EEF6), hex(0xA8B8CC));
    }
    for (int i = 0; labels != nullptr && labels[i] != nullptr; ++i) {
        c.draw(textIn(labels[i], 10, hex(0x8AA8D0)), 12, labelTop + i * 15);
    }
    return finish(c, Finish::Opaque);
}

} // namespace

Bitmap makeUi(int number, int w, int h) {
    Canvas c(w, h);
    switch (number) {
    case 157:
        return titlePicture();
    case 225:
    case 226:
        return gauge(w, h, number == 225, false);
    case 227:
    case 228:
        return gauge(w, h, number == 227, true);
    case 272:
        return panel(w, h, true, nullptr, 0);
    case 300: {
        static const char* const labels[] = {"SPEED", "ACCEL", "HANDLING", nullptr};
        return panel(w, h, false, labels, 107);
    }
    case 301:
        return panel(w, h, false, nullptr, 0);
    case 247:
        c.vgrad(0, 0, w, h, hex(0x0A0E1C), hex(0x060810));
        c.rect(0, 9, w, 1, hex(0x141C30));
        return finish(c, Finish::Opaque);
    case 248:
    case 249:
        metalBar(c, 0, h, hex(0x4A5670), hex(0x1A2234));
        c.rect(0, number == 249 ? h - 3 : 2, w, 1, accent, 0.6f);
        return finish(c, Finish::Opaque);
    case 250:
        roundRect(c, 0.5f, 0.5f, 139, 23, 6, hex(0x3A5078));
        roundRect(c, 2, 2, 136, 20, 5, hex(0x22324E));
        return finish(c, Finish::Keyed);
    case 251:
        roundRect(c, 0.5f, 0.5f, 141, 25, 7, accent);
        roundRect(c, 3, 3, 136, 20, 5, hex(0x3A2410));
        return finish(c, Finish::Keyed);
    case 252:
        c.draw(logoArt(176, 38, false), 2, 1);
        return finish(c, Finish::Keyed);
    case 253:
        centreText(c, "HOVER RACING LEAGUE", 11, cyan, 88, 4);
        return finish(c, Finish::Keyed);
    case 222:
        c.fill(rgb(0, 0, 0));
        centreText(c, "HOVER RACING", 16, cyan, 88, 1);
        return finish(c, Finish::Opaque);
    case 223: {
        c.fill(rgb(0, 0, 0));
        Canvas l = logoArt(400, 100, false);
        c.draw(resize(l, 100, 100), 0, 0);
        return finish(c, Finish::Opaque);
    }
    case 224:
        c.fill(rgb(0, 0, 0));
        c.draw(logoArt(230, 57, false), 4, 1);
        return finish(c, Finish::Opaque);
    case 302:
        c.fill(rgb(0, 0, 0));
        c.draw(logoArt(170, 42, true), 3, 30);
        centreText(c, "Thanks for playing", 13, steelLight, 88, 90);
        return finish(c, Finish::Opaque);
    case 271:
        c.rect(0, 0, w, 2, hex(0xFF5030));
        c.rect(0, 2, w, 2, hex(0x60FF80));
        return finish(c, Finish::Keyed);
    case 292:
        metalBar(c, 0, h, hex(0x2A3446), hex(0x0C1018));
        c.rect(0, 1, 124, 5, hex(0x080A10));
        c.rect(9, 7, 30, 18, hex(0x080A10));
        return finish(c, Finish::Opaque);
    case 293:
        c.vgrad(0, 0, w, h, hex(0xFFD040), hex(0xE02818));
        return finish(c, Finish::Keyed);
    case 294:
        for (int x = 0; x < w; ++x) {
            c.rect(x, 0, 1, h, mix(hex(0x1A6AD0), hex(0x70E8FF), float(x) / float(w)));
        }
        c.rect(0, 0, w, 1, rgb(255, 255, 255), 0.4f);
        return finish(c, Finish::Keyed);
    default:
        return finish(c, Finish::Keyed);
    }
}
