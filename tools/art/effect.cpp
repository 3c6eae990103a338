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
    return finish(c, Finish::Coverage);
}

// Eight frames from the first white flash through the fireball to thinning
// smoke. Density is a radial falloff broken up by noise; its heat picks the
// colour, and where it is thin the key shows through.
Bitmap explosion() {
    Canvas c(56, 448);
    const float radius[8] = {13, 17, 20, 22, 24, 25, 26, 26};
    const float heat[8] = {1.6f, 1.3f, 1.05f, 0.85f, 0.6f, 0.4f, 0.22f, 0.1f};
    const float cut[8] = {0.05f, 0.08f, 0.1f, 0.14f, 0.2f, 0.28f, 0.36f, 0.44f};
    for (int f = 0; f < 8; ++f) {
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 56; ++x) {
                float dx = float(x) + 0.5f - 28.0f, dy = float(y) + 0.5f - 28.0f;
                float r = std::sqrt(dx * dx + dy * dy) / radius[f];
                float n = fbm(float(x) + float(f) * 3.0f, float(y) - float(f) * 4.0f, 56, 56, 4, 4,
                              4, 216);
                float ang = std::atan2(dy, dx);
                float rays = f == 0 ? 0.35f * std::pow(std::fabs(std::cos(ang * 4.0f)), 8.0f) : 0;
                float d = 1.0f - r + (n - 0.5f) * (0.6f + 0.1f * float(f)) + rays;
                if (d < cut[f]) {
                    continue;
                }
                float t = clamp01((d - cut[f]) * heat[f] * 1.6f);
                Col col;
                if (t > 0.75f) {
                    col = mix(hex(0xFFD860), hex(0xFFFFF0), (t - 0.75f) / 0.25f);
                } else if (t > 0.45f) {
                    col = mix(hex(0xF07818), hex(0xFFD860), (t - 0.45f) / 0.3f);
                } else if (t > 0.2f) {
                    col = mix(hex(0x8A2A14), hex(0xF07818), (t - 0.2f) / 0.25f);
                } else {
                    col = mix(hex(0x3A3432), hex(0x8A2A14), t / 0.2f);
                }
                if (f >= 5) {
                    // Smoke takes over: grey, lit from above.
                    float smoke = clamp01(float(f - 4) / 3.0f) * (1.0f - t);
                    Col grey =
                        mix(hex(0x2E2C2C), hex(0x8A8680), clamp01(0.5f - dy / 40.0f + n * 0.5f));
                    col = mix(col, grey, smoke);
                }
                c.at(x, f * 56 + y) = {col.r, col.g, col.b, 1.0f};
            }
        }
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
    case bmpExplosion:
        return explosion();
    case bmpCountdown:
        return countdown();
    case bmpStartBanner:
        return banner();
    case bmpArrows:
        return arrows();
    default:
        return glow();
    }
}
