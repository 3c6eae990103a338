// Ground, verge and wall textures. Flat verges are read one row per road row
// (rows run along the road, columns across the screen at 1:1); walls are read
// one column per road row (columns run along the road, rows are the height).
#include "art.h"

#include <cmath>

namespace {

// Tileable two-colour noise over the whole picture.
void noiseFill(Canvas& c, Col a, Col b, int cellsX, int cellsY, uint32_t seed, float contrast) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            float n = fbm(float(x), float(y), c.w, c.h, cellsX, cellsY, 5, seed);
            float t = clamp01((n - 0.5f) * contrast + 0.5f);
            c.put(x, y, mix(a, b, t));
        }
    }
}

void speckle(Canvas& c, Col col, float density, float alpha, uint32_t seed) {
    Rng rng(seed);
    int n = int(float(c.w * c.h) * density);
    for (int i = 0; i < n; ++i) {
        c.put(rng.below(c.w), rng.below(c.h), col, alpha * rng.range(0.5f, 1.0f));
    }
}

// Stone blocks in courses; columns along the road, rows up the wall.
void blocks(Canvas& c, Col stone, Col mortar, int bw, int bh, uint32_t seed) {
    noiseFill(c, stone, scale(stone, 0.8f), c.w / 25, 4, seed, 2.0f);
    for (int y = 0; y < c.h; ++y) {
        int course = y / bh;
        int off = (course % 2) * bw / 2;
        for (int x = 0; x < c.w; ++x) {
            bool joint = (y % bh) == 0 || ((x + off) % bw) == 0;
            if (joint) {
                c.put(x, y, mortar, 0.85f);
            } else if ((y % bh) == 1 || ((x + off) % bw) == 1) {
                c.put(x, y, rgb(255, 255, 255), 0.12f);
            }
        }
    }
}

// Metal panels with a bolt row and an optional light band.
void panels(Canvas& c, Col metal, Col seam, int pw, Col light, float lightY, uint32_t seed) {
    noiseFill(c, metal, scale(metal, 0.85f), c.w / 20, 4, seed, 1.5f);
    for (int y = 0; y < c.h; ++y) {
        Col shade = scale(metal, 0.9f + 0.25f * std::sin(float(y) / float(c.h) * 3.14159f));
        for (int x = 0; x < c.w; ++x) {
            c.put(x, y, shade, 0.5f);
            if (x % pw == 0) {
                c.put(x, y, seam, 0.9f);
            }
        }
    }
    if (lightY >= 0) {
        int ly = int(lightY * float(c.h));
        c.rect(0, ly - 3, c.w, 7, light, 0.35f);
        c.rect(0, ly - 1, c.w, 3, light, 0.9f);
    }
}

void hazard(Canvas& c, int y0, int y1, Col a, Col b) {
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < c.w; ++x) {
            c.put(x, y, ((x + y) / 10) % 2 == 0 ? a : b, 0.95f);
        }
    }
}

} // namespace

Bitmap makeGround(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    uint32_t seed = uint32_t(number) * 31u;
    switch (number) {
    case 201: // grass and earth: raised verges, terraces, The Earth's banks
        noiseFill(c, hex(0x3E8A2E), hex(0x2A5E20), 16, 4, seed, 2.2f);
        speckle(c, hex(0x7CC04A), 0.08f, 0.6f, seed + 1);
        speckle(c, hex(0x1E4016), 0.06f, 0.6f, seed + 2);
        break;
    case 322: // Ornixan: dark teal crystal plain
        noiseFill(c, hex(0x245A60), hex(0x15303C), 20, 4, seed, 2.0f);
        speckle(c, hex(0x8CF0E8), 0.01f, 0.8f, seed + 1);
        break;
    case 268: // Sulfonys: sulphur crust
        noiseFill(c, hex(0xD8B830), hex(0x9A6E1E), 20, 4, seed, 2.2f);
        speckle(c, hex(0xF8E870), 0.03f, 0.7f, seed + 1);
        break;
    case 290: // snowy fields (Midwest verges, Winter Park snow banks)
        noiseFill(c, hex(0xEEF2F8), hex(0xB8C6DA), 16, 4, seed, 1.6f);
        speckle(c, hex(0x8A8070), 0.01f, 0.5f, seed + 1);
        break;
    case 205: // stone blocks: barrier, lower wall, portal faces
        blocks(c, hex(0x8C8478), hex(0x4A443C), 25, 20, seed);
        break;
    case 244: // Salthiem: white salt-stone barrier
        blocks(c, hex(0xE4DCD4), hex(0x9C8C84), 50, 25, seed);
        break;
    case 281: // Zeroxan upper wall: icy steel panels with a light band
        panels(c, hex(0x5A6E84), hex(0x2A3442), 25, hex(0x80E8FF), 0.3f, seed);
        break;
    case 311: // Scifloor upper wall
        panels(c, hex(0x3C4470), hex(0x1C2040), 20, hex(0xB070FF), 0.5f, seed);
        break;
    case 329: // Scifloor lower wall
        panels(c, hex(0x30385A), hex(0x181C30), 20, hex(0x40D0FF), 0.2f, seed);
        break;
    case 326: // Zone 528 barrier: concrete with hazard stripes
        noiseFill(c, hex(0x8A8A86), hex(0x606060), 8, 4, seed, 2.0f);
        hazard(c, 10, 40, hex(0xF0C020), hex(0x202020));
        break;
    default:
        noiseFill(c, hex(0x808080), hex(0x404040), 8, 4, seed, 2.0f);
        break;
    }
    return finish(c, Finish::Opaque);
}
