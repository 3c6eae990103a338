// Roadside sprites and posts: keyed pictures in the 100 x 100 block,
// standing on its bottom row. Rocks, trees and the barn are small 3D models.
#include "raster.h"

#include <cmath>

namespace {

float rockShape(V3 d, uint32_t seed) {
    float n = vnoise(d.x * 2.2f + 5, d.y * 2.2f + d.z * 1.7f + 5, 0, 0, seed);
    float m = vnoise(d.x * 5.0f + 9, d.z * 5.0f + d.y * 3.0f + 9, 0, 0, seed + 3);
    return 0.78f + 0.35f * n + 0.12f * m;
}

Col rockPaint(V3 d, V3 pos, uint32_t seed) {
    // Strata: bands by height, weathered by noise.
    float band = 0.5f + 0.5f * std::sin(pos.y * 0.55f + vnoise(d.x * 3, d.z * 3, 0, 0, seed) * 2);
    Col col = mix(hex(0x8A7466), hex(0xB09A84), band);
    return mix(col, hex(0x5A4E50), clamp01(-d.y) * 0.5f);
}

float foliageShape(V3 d, uint32_t seed) {
    return 0.85f + 0.3f * vnoise(d.x * 3 + 7, d.y * 3 + d.z * 2 + 7, 0, 0, seed);
}

Col leafPaint(V3 d, V3, uint32_t seed) {
    float n = hash2(int(d.x * 50), int(d.z * 50 + d.y * 30), seed);
    return mix(hex(0x2E7028), hex(0x5AA03C), clamp01(0.3f + d.y * 0.4f + n * 0.4f));
}

Col pinePaint(V3, V3, uint32_t) {
    return hex(0x1E5A34);
}

Canvas renderSprite(const Mesh& m, float pitch, float yaw, float margin) {
    Camera cam;
    cam.pitch = pitch;
    cam.yaw = yaw;
    cam.light = {-0.6f, 0.65f, -0.45f};
    cam.ambient = 0.42f;
    fitCamera(cam, m, 100, 100, margin);
    Canvas c = render(m, cam, 100, 100, 4);
    Canvas out(100, 101);
    out.copyFrom(c, 0, 0, 100, 100, 0, 0);
    return out;
}

Bitmap rocks(bool large) {
    Mesh m;
    if (large) {
        // A balanced-rock hoodoo: a pillar with a wider cap and a crystal.
        blob(m, v3(0, 10, 0), v3(9, 12, 9), 2, rockShape, 11, rockPaint);
        blob(m, v3(0, 28, 0), v3(7, 12, 7), 2, rockShape, 12, rockPaint);
        blob(m, v3(1, 44, 0), v3(13, 8, 11), 2, rockShape, 13, rockPaint);
        blob(m, v3(-9, 4, 4), v3(6, 5, 6), 1, rockShape, 14, rockPaint);
    } else {
        blob(m, v3(0, 6, 0), v3(12, 8, 10), 2, rockShape, 21, rockPaint);
        blob(m, v3(11, 4, -3), v3(7, 5, 6), 2, rockShape, 22, rockPaint);
        blob(m, v3(-11, 3, 2), v3(6, 4, 5), 1, rockShape, 23, rockPaint);
    }
    return finish(renderSprite(m, 0.25f, 0.3f, large ? 10 : 4), Finish::Keyed);
}

Bitmap deciduous() {
    Mesh m;
    m.loft({ringY(v3(0, 0, 0), 3.2f, 3.2f, 7), ringY(v3(0, 16, 0), 2.2f, 2.2f, 7),
            ringY(v3(0.5f, 24, 0), 1.4f, 1.4f, 7)},
           hex(0x5A3C24), true, true, 0.1f);
    blob(m, v3(0, 32, 0), v3(15, 13, 15), 2, foliageShape, 31, leafPaint);
    blob(m, v3(-9, 26, 4), v3(9, 8, 9), 2, foliageShape, 32, leafPaint);
    blob(m, v3(9, 27, -3), v3(9, 8, 9), 2, foliageShape, 33, leafPaint);
    blob(m, v3(2, 41, 2), v3(9, 8, 9), 2, foliageShape, 34, leafPaint);
    return finish(renderSprite(m, 0.2f, 0.0f, 3), Finish::Keyed);
}

// A pine of ragged stacked cones; snowy ones get a dusting of white on some
// upper faces (light enough for Midwest in autumn as for Winter Park).
Bitmap pine(bool snowy) {
    Mesh m;
    m.loft({ringY(v3(0, 0, 0), 2, 2, 6), ringY(v3(0, 10, 0), 1.6f, 1.6f, 6)}, hex(0x4A3020), true,
           true, 0.1f);
    Rng rng(snowy ? 288 : 217);
    const int tiers = 5;
    for (int t = 0; t < tiers; ++t) {
        float y = 6.0f + float(t) * 9.0f, r = 16.0f - float(t) * 2.8f, h = 15.0f - float(t) * 1.2f;
        std::vector<V3> base = ringY(v3(0, y, 0), r, r, 12, float(t) * 0.4f);
        for (size_t i = 0; i < base.size(); ++i) {
            float jag = (i % 2 == 0) ? 1.0f : 0.72f;
            base[i] = v3(base[i].x * jag, y - (i % 2 == 0 ? 1.5f : 0.0f), base[i].z * jag);
        }
        V3 tip = v3(rng.range(-0.5f, 0.5f), y + h, 0);
        for (size_t i = 0; i < base.size(); ++i) {
            V3 a = base[i], b = base[(i + 1) % base.size()];
            V3 n = cross(b - a, tip - a);
            bool top = normalise(n).y > 0.2f || normalise(n * -1.0f).y > 0.2f;
            Col col = hex(0x1E5A30);
            if (snowy && top && rng.uni() < 0.3f) {
                col = hex(0xF2F6FC);
            } else if (rng.uni() < 0.35f) {
                col = hex(0x2C7040);
            }
            m.tri(a, b, tip, col, 0, 0.1f);
        }
    }
    (void)pinePaint;
    return finish(renderSprite(m, 0.18f, 0.0f, 3), Finish::Keyed);
}

// A red barn with a gambrel roof under snow (a chalet when stretched tall).
Bitmap barn() {
    Mesh m;
    Col red = hex(0xA8302A), white = hex(0xF0F2F6), roof = hex(0xF4F8FC), dark = hex(0x4A1A16);
    m.box(v3(0, 8, 0), v3(30, 16, 22), red, 0, 0.1f);
    // Gambrel roof, front and back faces and the four slopes.
    std::vector<Pt> prof = {{-16, 16}, {-12, 25}, {0, 30}, {12, 25}, {16, 16}};
    for (size_t i = 0; i + 1 < prof.size(); ++i) {
        Pt a = prof[i], b = prof[i + 1];
        m.quad(v3(a.x, a.y, -12), v3(b.x, b.y, -12), v3(b.x, b.y, 12), v3(a.x, a.y, 12), roof, 0,
               0.2f);
    }
    for (float z : {-11.0f, 11.0f}) {
        m.tri(v3(-15, 16, z), v3(-11.5f, 24.5f, z), v3(0, 16, z), red);
        m.tri(v3(-11.5f, 24.5f, z), v3(0, 29.5f, z), v3(0, 16, z), red);
        m.tri(v3(0, 16, z), v3(0, 29.5f, z), v3(11.5f, 24.5f, z), red);
        m.tri(v3(0, 16, z), v3(11.5f, 24.5f, z), v3(15, 16, z), red);
    }
    // Doors with white cross braces on the front.
    m.quad(v3(-6, 0, -11.1f), v3(6, 0, -11.1f), v3(6, 12, -11.1f), v3(-6, 12, -11.1f), dark);
    for (float s : {-1.0f, 1.0f}) {
        m.quad(v3(-6, 0.5f + (s > 0 ? 0 : 10.5f), -11.2f),
               v3(-5, 0.5f + (s > 0 ? 0 : 10.5f), -11.2f),
               v3(6, 11.5f - (s > 0 ? 0 : 10.5f), -11.2f),
               v3(5, 11.5f - (s > 0 ? 0 : 10.5f), -11.2f), white);
    }
    m.quad(v3(-6.5f, 11.5f, -11.2f), v3(6.5f, 11.5f, -11.2f), v3(6.5f, 12.5f, -11.2f),
           v3(-6.5f, 12.5f, -11.2f), white);
    m.quad(v3(-3, 18, -11.1f), v3(3, 18, -11.1f), v3(3, 23, -11.1f), v3(-3, 23, -11.1f),
           hex(0xFFD878), 0.8f);
    return finish(renderSprite(m, 0.2f, 0.55f, 3), Finish::Keyed);
}

// A marker post: white with red reflector bands, drawn fat because the game
// squeezes the block to about 2 : 7.
Bitmap post() {
    Canvas c(100, 100);
    for (int x = 12; x < 88; ++x) {
        float t = float(x - 12) / 75.0f;
        float light = 0.72f + 0.35f * std::sin(t * 3.14159f) - 0.12f * t;
        for (int y = 6; y < 100; ++y) {
            Col col = (y >= 14 && y < 30) || (y >= 40 && y < 48) ? hex(0xD8281E) : hex(0xF0F0EC);
            c.put(x, y, scale(col, light));
        }
    }
    fillEllipse(c, 50, 8, 38, 6, hex(0x303034));
    c.rect(12, 96, 76, 4, hex(0x5A5A5E));
    return finish(c, Finish::Keyed);
}

// A cluster of glassy crystals (never drawn by the game).
Bitmap crystalCluster() {
    Mesh m;
    Rng rng(236);
    for (int i = 0; i < 6; ++i) {
        float r = rng.range(2.5f, 4.5f), len = rng.range(14, 30);
        Mesh one;
        one.loft({ringY(v3(0, 0, 0), r, r, 6), ringY(v3(0, len, 0), r, r, 6),
                  ringY(v3(0, len + r * 1.8f, 0), 0.2f, 0.2f, 6)},
                 mix(hex(0x4AC8D0), hex(0x8A70F0), rng.uni()), true, true, 0.9f);
        // One random number per statement: the order of arguments is not fixed (clang++
        // and g++ differ); this is g++'s, which made the committed art.
        float shift = rng.range(-8, 8);
        float roll = rng.range(-0.6f, 0.6f);
        float yaw = rng.range(0, 3);
        one.transform(yaw, 0, roll, v3(shift, 0, 0));
        m.append(one);
    }
    return finish(renderSprite(m, 0.2f, 0.3f, 4), Finish::Keyed);
}

} // namespace

Bitmap makeSprite(int number, int, int) {
    switch (number) {
    case bmpHillSpriteA:
        return pine(false);
    case bmpHillSpriteB:
        return deciduous();
    case bmpRockLarge:
    case bmpRockSmall:
        return rocks(number == bmpRockLarge);
    case bmpFieldSpriteA:
        return pine(true);
    case bmpSpare236:
        return crystalCluster();
    case bmpFieldSpriteB:
        return barn();
    default:
        return post();
    }
}
