// Road textures: 100 wide, one texture row per road row, rows 1..99 from the
// far end of a segment to its near end; variants sit 100 rows further down.
// Column 0 is the road's left edge and 99 its right edge.
#include "art.h"

#include <cmath>

namespace {

enum class Lines { Dashed, Double, Grid, Kerb, Snow, Glow };

struct RoadLook {
    int number;
    Col base;  // surface colour
    Col grain; // second colour mixed in by noise
    Col line;  // painted lines
    Col edge;  // edge band colour
    Lines lines;
    float noise; // grain strength
};

const RoadLook looks[] = {
    {321, hex(0x3A3F55), hex(0x262A3C), hex(0x6FE8F0), hex(0x1A1D2A), Lines::Glow, 0.55f},
    {196, hex(0x4A4A4E), hex(0x36363A), hex(0xE8E8E0), hex(0x2C2C2E), Lines::Dashed, 0.5f},
    {264, hex(0xB8AE9C), hex(0x9C927E), hex(0x6A4E2E), hex(0x8A7C66), Lines::Double, 0.45f},
    {327, hex(0x5A5A5C), hex(0x4A4A4C), hex(0xF0D040), hex(0x3A3A3C), Lines::Double, 0.5f},
    {323, hex(0x56585A), hex(0x44464A), hex(0xF0C020), hex(0x2E2E30), Lines::Kerb, 0.6f},
    {328, hex(0x283048), hex(0x1C2236), hex(0x40D0FF), hex(0x161A2A), Lines::Grid, 0.3f},
    {240, hex(0x505054), hex(0x3C3C40), hex(0xF4F4F0), hex(0xC83028), Lines::Kerb, 0.5f},
    {287, hex(0x6A7078), hex(0x585E66), hex(0xF0F4FA), hex(0xE8EEF6), Lines::Snow, 0.5f},
};

// Grain tiles every 100 rows so the road repeats once per segment.
float grain(int x, int y, uint32_t seed) {
    return fbm(float(x), float(y), 100, 100, 8, 8, 4, seed) * 0.7f + hash2(x, y, seed) * 0.3f;
}

void paintNormal(Canvas& c, const RoadLook& r, int top, uint32_t seed) {
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            float n = grain(x, y, seed);
            Col col = mix(r.base, r.grain, clamp01((n - 0.5f) * 2.0f * r.noise + 0.5f));
            c.put(x, top + y, col);
        }
    }
    auto band = [&](int x0, int x1, Col col, float a) { c.rect(x0, top, x1 - x0, 100, col, a); };
    switch (r.lines) {
    case Lines::Dashed:
        band(0, 4, r.edge, 1);
        band(96, 100, r.edge, 1);
        band(5, 7, r.line, 0.9f);
        band(93, 95, r.line, 0.9f);
        c.rect(48, top + 1, 4, 55, r.line, 0.9f);
        break;
    case Lines::Double:
        band(0, 3, r.edge, 1);
        band(97, 100, r.edge, 1);
        band(4, 6, r.line, 0.85f);
        band(94, 96, r.line, 0.85f);
        band(47, 49, r.line, 0.85f);
        band(51, 53, r.line, 0.85f);
        break;
    case Lines::Grid:
        for (int y = 0; y < 100; y += 25) {
            c.rect(0, top + y, 100, 1, r.line, 0.35f);
        }
        for (int x = 0; x < 100; x += 20) {
            band(x, x + 1, r.line, 0.35f);
        }
        band(0, 3, r.line, 0.9f);
        band(97, 100, r.line, 0.9f);
        break;
    case Lines::Kerb:
        for (int y = 0; y < 100; ++y) {
            Col k = (y / 25) % 2 == 0 ? r.edge : hex(0xF0F0F0);
            c.rect(0, top + y, 5, 1, k);
            c.rect(95, top + y, 5, 1, k);
        }
        c.rect(48, top + 1, 4, 45, r.line, 0.9f);
        break;
    case Lines::Snow:
        for (int y = 0; y < 100; ++y) {
            int wl = 6 + int(4 * fbm(0, float(y), 100, 100, 1, 6, 3, seed + 5));
            int wr = 6 + int(4 * fbm(50, float(y), 100, 100, 1, 6, 3, seed + 6));
            c.rect(0, top + y, wl, 1, r.edge);
            c.rect(100 - wr, top + y, wr, 1, r.edge);
        }
        c.rect(49, top + 1, 2, 50, r.line, 0.6f);
        break;
    case Lines::Glow:
        band(0, 2, r.edge, 1);
        band(98, 100, r.edge, 1);
        band(2, 4, r.line, 0.9f);
        band(96, 98, r.line, 0.9f);
        band(1, 5, r.line, 0.25f);
        band(95, 99, r.line, 0.25f);
        break;
    }
}

// Checkpoint and finish stripes: a chequered band across the segment.
void paintMarking(Canvas& c, int top) {
    for (int y = 38; y < 62; ++y) {
        for (int x = 0; x < 100; ++x) {
            bool white = ((x / 6) + ((y - 38) / 6)) % 2 == 0;
            c.put(x, top + y, white ? hex(0xF4F4F4) : hex(0x181818), 0.92f);
        }
    }
}

} // namespace

Bitmap makeRoad(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    const RoadLook* look = &looks[0];
    for (const RoadLook& r : looks) {
        if (r.number == number) {
            look = &r;
        }
    }
    uint32_t seed = uint32_t(number);
    for (int top = 0; top < h; top += 100) {
        paintNormal(c, *look, top, seed);
    }
    if (number == 196) {
        // Zeroxan's light pulse: the lines glow ice blue.
        for (int y = 100; y < 200; ++y) {
            for (int x = 0; x < 100; ++x) {
                float d = std::min(std::abs(x - 6), std::abs(x - 93));
                d = std::min(d, float(std::abs(x - 50)));
                c.put(x, y, hex(0x60E0FF), 0.9f * std::exp(-d * d / 18.0f));
            }
        }
    }
    if (number == 327) {
        // Midwest's alternate segments: a lighter shade, like tyre-worn lanes.
        for (int y = 100; y < 200; ++y) {
            for (int x = 0; x < 100; ++x) {
                c.put(x, y, hex(0xA0A0A4), 0.18f);
            }
        }
    }
    paintMarking(c, h - 100);
    return finish(c, Finish::Opaque);
}
