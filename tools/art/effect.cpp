// Effects: engine glow, explosion frames, countdown digits, start banner and
// the track-choice arrows. Coverage pictures are light on black.
#include "art.h"

#include <algorithm>
#include <cmath>

namespace {

// Places a coverage mask centred in a box of the canvas.
void stamp(Canvas& c, const Canvas& m, int bx, int by, int bw, int bh) {
    int minX = m.w, maxX = -1, minY = m.h, maxY = -1;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.at(x, y).a > 0.02f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    int ox = bx + (bw - (maxX - minX + 1)) / 2 - minX;
    int oy = by + (bh - (maxY - minY + 1)) / 2 - minY;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            c.put(ox + x, oy + y, rgb(255, 255, 255), m.at(x, y).a);
        }
    }
}

Bitmap glow() {
    Canvas c(100, 101);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            float dx = (float(x) + 0.5f - 50.0f) / 50.0f, dy = (float(y) + 0.5f - 50.0f) / 50.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = clamp01(1.0f - r);
            c.at(x, y) = {255, 255, 255, a * a * (0.6f + 0.4f * a) + (r < 0.25f ? 0.2f : 0)};
        }
    }
    continueLastRow(c);
    return finish(c, Finish::Coverage);
}

Bitmap explosion() {
    Canvas c(56, 448);
    Rng rng(216);
    for (int f = 0; f < 8; ++f) {
        float t = float(f) / 7.0f;
        float radius = 8.0f + 18.0f * std::sqrt(t);
        Col hot = mix(hex(0xFFF8D0), hex(0x503028), t);
        Col edge = mix(hex(0xFF8020), hex(0x302420), t);
        for (int i = 0; i < 14; ++i) {
            float ang = rng.range(0, 6.2832f), d = rng.range(0, radius * 0.6f);
            float r = rng.range(radius * 0.3f, radius * 0.55f);
            fillEllipse(c, 28 + std::cos(ang) * d, float(f * 56) + 28 + std::sin(ang) * d, r, r,
                        edge);
        }
        fillEllipse(c, 28, float(f * 56) + 28, radius * 0.5f, radius * 0.5f, hot, 1.0f - t * 0.6f);
    }
    return finish(c, Finish::Keyed);
}

Bitmap countdown() {
    Canvas c(300, 100);
    const char* digits[3] = {"3", "2", "1"};
    for (int i = 0; i < 3; ++i) {
        Canvas m = textMask(digits[i], "DejaVuSans-Bold.ttf", 110);
        stamp(c, m, i * 100, 0, 100, 100);
    }
    return finish(c, Finish::Coverage);
}

Bitmap banner() {
    Canvas c(150, 50);
    Canvas m = textMask("GO!", "DejaVuSans-BoldOblique.ttf", 52);
    stamp(c, m, 0, 0, 150, 50);
    return finish(c, Finish::Coverage);
}

Bitmap arrows() {
    Canvas c(48, 32);
    Col white = rgb(255, 255, 255);
    fillPolygon(c, {{24, 1}, {44, 15}, {4, 15}}, white);
    fillPolygon(c, {{4, 17}, {44, 17}, {24, 31}}, white);
    return finish(c, Finish::Coverage);
}

} // namespace

Bitmap makeEffect(int number, int, int) {
    switch (number) {
    case 216:
        return explosion();
    case 273:
        return countdown();
    case 274:
        return banner();
    case 303:
        return arrows();
    default:
        return glow();
    }
}
