// Roadside sprites and posts: keyed pictures in the 100 x 100 block, standing
// on its bottom row; row 100 repeats row 99 for the enlarging scaler.
#include "art.h"

#include <cmath>

namespace {

void conifer(Canvas& c, Col dark, Col light, Col snow, bool snowy) {
    c.rect(46, 82, 8, 18, hex(0x4A3020));
    for (int tier = 0; tier < 4; ++tier) {
        float top = 4.0f + float(tier) * 18.0f, bottom = top + 32.0f;
        float half = 14.0f + float(tier) * 8.0f;
        fillPolygon(c, {{50, top}, {50 + half, bottom}, {50 - half, bottom}}, dark);
        fillPolygon(c, {{50, top}, {50 - half, bottom}, {50 - half * 0.3f, bottom}}, light);
        if (snowy) {
            fillPolygon(c, {{50, top}, {50 + half * 0.5f, top + 16}, {50 - half * 0.5f, top + 16}},
                        snow);
        }
    }
}

void roundTree(Canvas& c) {
    c.rect(45, 60, 10, 40, hex(0x5A3A22));
    fillEllipse(c, 50, 38, 38, 34, hex(0x2E6A24));
    fillEllipse(c, 42, 30, 24, 20, hex(0x4A9036));
    fillEllipse(c, 36, 24, 10, 8, hex(0x6CB24A));
}

void rock(Canvas& c, float height, Col base, uint32_t seed) {
    Rng rng(seed);
    std::vector<Pt> pts;
    int n = 9;
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        float x = 6 + 88 * t;
        float y = 99 - height * std::sin(t * 3.14159f) * rng.range(0.75f, 1.0f);
        pts.push_back({x, y});
    }
    pts.push_back({94, 100});
    pts.push_back({6, 100});
    fillPolygon(c, pts, base);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (c.at(x, y).a > 0.5f) {
                float n = fbm(float(x), float(y), 100, 100, 5, 5, 4, seed);
                float light = 0.7f + 0.6f * n - 0.3f * float(x) / 100.0f;
                c.at(x, y).r = base.r * light;
                c.at(x, y).g = base.g * light;
                c.at(x, y).b = base.b * light;
            }
        }
    }
}

void barn(Canvas& c) {
    fillPolygon(c, {{10, 45}, {50, 20}, {90, 45}, {90, 99}, {10, 99}}, hex(0xA03028));
    fillPolygon(c, {{4, 48}, {50, 14}, {96, 48}, {90, 50}, {50, 22}, {10, 50}}, hex(0xF0F4F8));
    c.rect(38, 62, 24, 37, hex(0x5A1A14));
    strokeLine(c, {38, 62}, {62, 99}, 2, hex(0xE8E0D0));
    strokeLine(c, {62, 62}, {38, 99}, 2, hex(0xE8E0D0));
}

void post(Canvas& c) {
    c.rect(30, 0, 40, 100, hex(0xF0F0F0));
    for (int y = 0; y < 100; y += 25) {
        c.rect(30, y, 40, 12, hex(0xD02820));
    }
}

} // namespace

Bitmap makeSprite(int number, int w, int h) {
    Canvas c(w, h);
    switch (number) {
    case 217:
        conifer(c, hex(0x1E5028), hex(0x347A3A), hex(0xFFFFFF), false);
        break;
    case 218:
        roundTree(c);
        break;
    case 269:
        rock(c, 95, hex(0x8A7A6A), 269);
        break;
    case 270:
        rock(c, 45, hex(0x7A6E64), 270);
        break;
    case 288:
        conifer(c, hex(0x1A4030), hex(0x2E6048), hex(0xF4F8FF), true);
        break;
    case 289:
        barn(c);
        break;
    case 238:
        post(c);
        break;
    default:
        break;
    }
    return finish(c, Finish::Keyed);
}
