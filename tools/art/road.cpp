// Road textures: 100 wide, one texture row per road row, rows 1..99 from the
// far end of a segment to its near end; variants sit 100 rows further down.
// Column 0 is the road's left edge and 99 its right edge. Every texture
// repeats once a segment, so a joint across the road gives the feel of speed.
#include "art.h"

#include <cmath>

namespace {

struct Surface {
    Col base, grain; // surface colour and the colour noise mixes in
    float noise;     // grain strength
    float cells;     // grain size (noise cells across)
};

// Paints the surface of one 100-row block with tileable grain.
void surface(Canvas& c, int top, const Surface& s, uint32_t seed) {
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            float n = fbm(float(x), float(y), 100, 100, int(s.cells), int(s.cells), 4, seed);
            float fine = hash2(x, y, seed + 9);
            float t = clamp01((n - 0.5f) * 2.2f * s.noise + 0.5f + (fine - 0.5f) * 0.25f);
            c.put(x, top + y, mix(s.base, s.grain, t));
        }
    }
}

void band(Canvas& c, int top, int x0, int x1, Col col, float a = 1.0f) {
    c.rect(x0, top, x1 - x0, 100, col, a);
}

// A line along the road, worn by a little noise.
void line(Canvas& c, int top, int x0, int x1, int y0, int y1, Col col, uint32_t seed) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            c.put(x, top + y, col, 0.8f + 0.2f * hash2(x, y, seed));
        }
    }
}

// A joint across the road near the segment's end.
void joint(Canvas& c, int top, int y, Col col, float a) {
    c.rect(0, top + y, 100, 1, col, a);
    c.rect(0, top + y + 1, 100, 1, rgb(255, 255, 255), a * 0.25f);
}

void kerb(Canvas& c, int top, int x0, int x1, Col a, Col b) {
    for (int y = 0; y < 100; ++y) {
        Col k = (y / 25) % 2 == 0 ? a : b;
        c.rect(x0, top + y, x1 - x0, 1, k);
    }
}

void glowLine(Canvas& c, int top, float cx, float width, Col col, float a) {
    for (int x = 0; x < 100; ++x) {
        float d = std::fabs(float(x) + 0.5f - cx) / width;
        c.rect(x, top, 1, 100, col, a * std::exp(-d * d * 2.0f));
    }
}

void paintRoad(Canvas& c, int number, int top, int variant) {
    uint32_t seed = uint32_t(number) * 7u;
    switch (number) {
    case bmpRoadOrnixan: // Ornixan: slate-blue alien causeway with glowing edges
        surface(c, top, {hex(0x343A52), hex(0x22263A), 0.6f, 6}, seed);
        joint(c, top, 97, hex(0x181A28), 0.8f);
        band(c, top, 0, 3, hex(0x161824));
        band(c, top, 97, 100, hex(0x161824));
        glowLine(c, top, 4.5f, 1.6f, hex(0x70F0F0), 0.9f);
        glowLine(c, top, 95.5f, 1.6f, hex(0x70F0F0), 0.9f);
        line(c, top, 49, 51, 10, 40, hex(0x9080E0), seed);
        break;
    case bmpRoadDakhonhill: // Dakhonhill and Zeroxan: asphalt, white lines
        surface(c, top, {hex(0x4A4A4E), hex(0x333336), 0.55f, 10}, seed);
        band(c, top, 0, 3, hex(0x2A2A2C));
        band(c, top, 97, 100, hex(0x2A2A2C));
        line(c, top, 4, 7, 0, 100, hex(0xECECE4), seed);
        line(c, top, 93, 96, 0, 100, hex(0xECECE4), seed);
        line(c, top, 48, 52, 2, 52, hex(0xECECE4), seed);
        joint(c, top, 98, hex(0x262628), 0.5f);
        if (variant == 1) {
            // Zeroxan's light pulse: the road floods with ice-blue light.
            for (int y = 0; y < 100; ++y) {
                c.rect(0, top + y, 100, 1, hex(0x3AB8F0), 0.28f);
            }
            glowLine(c, top, 5.5f, 3.0f, hex(0x90F0FF), 0.9f);
            glowLine(c, top, 94.5f, 3.0f, hex(0x90F0FF), 0.9f);
            glowLine(c, top, 50.0f, 3.0f, hex(0x90F0FF), 0.7f);
        }
        break;
    case bmpRoadSulfonys: // Sulfonys and Salthiem: pale concrete slabs
        surface(c, top, {hex(0xC4BAA8), hex(0xA49A86), 0.5f, 8}, seed);
        joint(c, top, 49, hex(0x7A705E), 0.7f);
        joint(c, top, 98, hex(0x7A705E), 0.7f);
        band(c, top, 33, 34, hex(0x8A806C), 0.6f);
        band(c, top, 66, 67, hex(0x8A806C), 0.6f);
        kerb(c, top, 0, 4, hex(0xB83A22), hex(0xE8E0D4));
        kerb(c, top, 96, 100, hex(0xB83A22), hex(0xE8E0D4));
        break;
    case bmpRoadMidwest: // Midwest: county asphalt, yellow centre lines, gravel shoulders, leaves
        surface(c, top, {hex(0x55575C), hex(0x404246), 0.5f, 10}, seed);
        if (variant == 1) {
            for (int y = 0; y < 100; ++y) {
                c.rect(0, top + y, 100, 1, hex(0xC8A878), 0.14f);
            }
        }
        for (int y = 0; y < 100; ++y) {
            int l = 2 + int(3 * fbm(0, float(y), 100, 100, 1, 5, 3, seed + 3));
            int r = 2 + int(3 * fbm(60, float(y), 100, 100, 1, 5, 3, seed + 4));
            c.rect(0, top + y, l, 1, hex(0x8A7A5E));
            c.rect(100 - r, top + y, r, 1, hex(0x8A7A5E));
        }
        line(c, top, 5, 7, 0, 100, hex(0xE8E8E4), seed);
        line(c, top, 93, 95, 0, 100, hex(0xE8E8E4), seed);
        line(c, top, 46, 48, 0, 100, hex(0xF0C830), seed);
        line(c, top, 52, 54, 0, 100, hex(0xF0C830), seed);
        for (int i = 0; i < 40; ++i) {
            const int x = int(hash2(i, 1, seed + 7) * 100.0f),
                      y = int(hash2(i, 2, seed + 7) * 100.0f);
            c.put(x, top + y, i % 3 == 0 ? hex(0xC8501E) : hex(0xD89A2A), 0.85f);
        }
        joint(c, top, 98, hex(0x303236), 0.6f);
        break;
    case bmpRoadZone528: // Zone 528: worn concrete slabs with hazard kerbs
        surface(c, top, {hex(0x5E6062), hex(0x46484A), 0.65f, 7}, seed);
        for (int i = 0; i < 3; ++i) {
            float ox = 20.0f + 30.0f * float(i), oy = 20.0f + 25.0f * float(i % 2);
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 100; ++x) {
                    float d = std::hypot(float(x) - ox, (float(y) - oy) * 0.7f);
                    c.put(x, top + y, hex(0x2A2A2C), 0.35f * clamp01(1.0f - d / 8.0f));
                }
            }
        }
        joint(c, top, 98, hex(0x2E2E30), 0.8f);
        band(c, top, 50, 51, hex(0x3A3A3C), 0.6f);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 5; ++x) {
                Col k = ((x + y / 4) / 3) % 2 == 0 ? hex(0xF0C020) : hex(0x202020);
                c.put(x, top + y, k);
                c.put(99 - x, top + y, k);
            }
        }
        break;
    case bmpRoadScifloor: // Scifloor: dark tech floor with a glowing grid
        surface(c, top, {hex(0x262C46), hex(0x1A1E34), 0.35f, 5}, seed);
        for (int y = 0; y < 100; y += 50) {
            c.rect(0, top + y, 100, 2, hex(0x40D0FF), 0.55f);
        }
        for (int x = 20; x < 100; x += 20) {
            band(c, top, x, x + 1, hex(0x40D0FF), 0.3f);
        }
        c.rect(44, top + 20, 12, 10, hex(0x8060FF), 0.35f);
        c.rect(44, top + 70, 12, 10, hex(0x8060FF), 0.35f);
        glowLine(c, top, 2.0f, 2.0f, hex(0x60E8FF), 1.0f);
        glowLine(c, top, 98.0f, 2.0f, hex(0x60E8FF), 1.0f);
        break;
    case bmpRoadEarth: // The Earth: race circuit asphalt with red and white kerbs
        surface(c, top, {hex(0x4E4E52), hex(0x38383C), 0.5f, 10}, seed);
        kerb(c, top, 0, 5, hex(0xD02A22), hex(0xF2F2EE));
        kerb(c, top, 95, 100, hex(0xD02A22), hex(0xF2F2EE));
        line(c, top, 6, 8, 0, 100, hex(0xF2F2EE), seed);
        line(c, top, 92, 94, 0, 100, hex(0xF2F2EE), seed);
        line(c, top, 49, 51, 5, 45, hex(0xF2F2EE), seed);
        break;
    default: // 287 Winter Park: packed snow in the blue of the night, darker than its banks
        surface(c, top, {hex(0x4C5872), hex(0x3A465E), 0.6f, 8}, seed);
        for (int t : {28, 34, 64, 70}) {
            band(c, top, t, t + 3, hex(0x323C52), 0.5f); // packed ruts
        }
        // Loose snow blown across in bands, one light and one shaded half per
        // segment, so the road visibly streams past.
        for (int y = 0; y < 100; ++y) {
            c.rect(8, top + y, 84, 1, y < 50 ? hex(0xB8C4D6) : hex(0x46526A), 0.14f);
        }
        // Flecks of loose snow on the packed surface.
        for (int i = 0; i < 70; ++i) {
            const int x = 9 + int(hash2(i, 1, seed + 5) * 82.0f),
                      y = int(hash2(i, 2, seed + 5) * 100.0f);
            c.put(x, top + y, hex(0xDCE4F0), 0.7f);
        }
        // Edge markings: a white and a red line inside a dark kerb of ice; the
        // white carries the edge where the red is as dark as the snow.
        band(c, top, 0, 3, hex(0x3A4458));
        band(c, top, 97, 100, hex(0x3A4458));
        line(c, top, 3, 6, 0, 100, hex(0xE8EEF6), seed);
        line(c, top, 94, 97, 0, 100, hex(0xE8EEF6), seed);
        line(c, top, 6, 9, 0, 100, hex(0xE0382C), seed);
        line(c, top, 91, 94, 0, 100, hex(0xE0382C), seed);
        line(c, top, 49, 51, 8, 42, hex(0xE8EEF6), seed);
        break;
    }
}

// Checkpoint and finish stripes: a chequered band across the segment.
void marking(Canvas& c, int top) {
    for (int y = 36; y < 64; ++y) {
        for (int x = 0; x < 100; ++x) {
            bool white = ((x / 7) + ((y - 36) / 7)) % 2 == 0;
            c.put(x, top + y, white ? hex(0xF4F4F4) : hex(0x161616), 0.95f);
        }
    }
    c.rect(0, top + 35, 100, 1, hex(0x101010), 0.5f);
    c.rect(0, top + 64, 100, 1, hex(0x101010), 0.5f);
}

} // namespace

Bitmap makeRoad(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    for (int top = 0; top < h; top += 100) {
        int variant = top / 100;
        bool marked = top == h - 100;
        paintRoad(c, number, top, marked ? 0 : variant);
        if (marked) {
            marking(c, top);
        }
    }
    return finish(c, Finish::Opaque);
}
