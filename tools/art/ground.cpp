// Ground, verge and wall textures. Flat verges are read one row per road row
// (rows run along the road, columns across the screen at 1:1, so they carry
// no vertical streaks); walls are read one column per road row (columns run
// along the road, rows up the wall, the last rows where the wall stands on
// the road). A light and a dark half per segment, strong enough to see from
// the cockpit, give the sides the same sense of speed as the road.
#include "art.h"

#include <cmath>

namespace {

// Tileable noise between two colours; cells across and down.
void noiseFill(Canvas& c, Col a, Col b, int cellsX, int cellsY, uint32_t seed, float contrast) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            float n = fbm(float(x), float(y), c.w, c.h, cellsX, cellsY, 5, seed);
            c.put(x, y, mix(a, b, clamp01((n - 0.5f) * contrast + 0.5f)));
        }
    }
}

void speckle(Canvas& c, Col col, float density, float alpha, uint32_t seed) {
    Rng rng(seed);
    int n = int(float(c.w * c.h) * density);
    for (int i = 0; i < n; ++i) {
        // One random number per statement: the order of arguments is not fixed (clang++
        // and g++ differ); this is g++'s, which made the committed art.
        float strength = alpha * rng.range(0.5f, 1.0f);
        int y = rng.below(c.h);
        int x = rng.below(c.w);
        c.put(x, y, col, strength);
    }
}

// Light first half of each segment, darker second half (rows).
void segmentBands(Canvas& c, float strength) {
    for (int y = 0; y < c.h; ++y) {
        float k = (y % 100) < 50 ? 1.0f + strength : 1.0f - strength;
        for (int x = 0; x < c.w; ++x) {
            Px& q = c.at(x, y);
            q.r = std::min(255.0f, q.r * k);
            q.g = std::min(255.0f, q.g * k);
            q.b = std::min(255.0f, q.b * k);
        }
    }
}

// The columns of a flat verge that touch the road (0.. on the right side,
// ..399 on the left) shade into the road's edge colour, so the row-by-row
// steps of the road edge read as a soft border instead of a saw-tooth.
void softRoadEdge(Canvas& c, Col edge) {
    const float weights[] = {0.65f, 0.4f, 0.18f};
    for (int i = 0; i < 3; ++i) {
        for (int y = 0; y < c.h; ++y) {
            c.put(i, y, edge, weights[i]);
            c.put(399 - i, y, edge, weights[i]);
        }
    }
}

// A wall's last rows stand on the road: they shade into the road's edge
// colour, so the row-by-row steps where wall meets road read as a soft
// border instead of a saw-tooth.
void wallFoot(Canvas& c, Col road, float weight) {
    for (int y = c.h - 7; y < c.h; ++y) {
        const float t = float(y - (c.h - 8)) / 7.0f;
        for (int x = 0; x < c.w; ++x) {
            c.put(x, y, road, weight * t);
        }
    }
}

// Harvested stubble in furrows running along the road (columns): straw-gold
// ridges and brown earth between, every furrow 10 columns wide, in strips of
// 50 columns lighter and darker, and the pale swath the harvester left at
// the head of every segment (rows). Midwest reads the rows along its verges
// and sees a field with its swaths streaming past; Winter Park reads the
// columns along its banks and sees bales in blocks with a pale frosted top.
void stubble(Canvas& c, uint32_t seed) {
    noiseFill(c, hex(0xD8B868), hex(0xA07A38), 40, 5, seed, 2.0f);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const float phase = float(x % 10) / 10.0f;
            const float trough = 0.5f + 0.5f * std::cos(phase * 6.2831853f);
            c.put(x, y, hex(0x5A3E22), 0.55f * trough * trough);
        }
    }
    speckle(c, hex(0xF0DCA0), 0.04f, 0.7f, seed + 1);
    speckle(c, hex(0xB0421E), 0.01f, 0.8f, seed + 2); // fallen leaves
    columnBands(c, 0.3f);
    // The swath: pale bleached straw, an uneven edge, its first rows lightest.
    for (int x = 0; x < c.w; ++x) {
        const float edge = 9.0f + 3.0f * fbm(float(x), 0.0f, c.w, c.h, 50, 1, 3, seed + 3);
        for (int y = 0; y < c.h; ++y) {
            const float a = 0.7f * (1.0f - smooth(edge - 3.0f, edge, float(y)));
            c.put(x, y, hex(0xEEE2BC), a);
        }
    }
}

// Stone blocks in courses; columns along the road, rows up the wall.
void blocks(Canvas& c, Col stone, Col mortar, int bw, int bh, uint32_t seed) {
    noiseFill(c, stone, scale(stone, 0.78f), std::max(1, c.w / 20), 5, seed, 2.0f);
    Rng rng(seed);
    for (int course = 0; course * bh < c.h; ++course) {
        int off = (course % 2) * bw / 2;
        for (int b = -1; b * bw < c.w; ++b) {
            float tone = rng.range(0.88f, 1.1f);
            for (int y = course * bh; y < std::min(c.h, course * bh + bh); ++y) {
                for (int x = std::max(0, b * bw + off); x < std::min(c.w, b * bw + off + bw); ++x) {
                    Px& q = c.at(x, y);
                    q.r *= tone;
                    q.g *= tone;
                    q.b *= tone;
                    int ly = y - course * bh, lx = x - (b * bw + off);
                    if (ly == 0 || lx == 0) {
                        c.put(x, y, mortar, 0.9f);
                    } else if (ly == 1 || lx == 1) {
                        c.put(x, y, rgb(255, 255, 255), 0.15f);
                    } else if (ly == bh - 1 || lx == bw - 1) {
                        c.put(x, y, rgb(0, 0, 0), 0.15f);
                    }
                }
            }
        }
    }
}

// Metal panels: seams every pw columns, a bevel, and an optional light band.
void panels(Canvas& c, Col metal, Col seam, int pw, Col light, float lightY, int lightH,
            uint32_t seed) {
    noiseFill(c, metal, scale(metal, 0.86f), std::max(1, c.w / 25), 4, seed, 1.2f);
    for (int y = 0; y < c.h; ++y) {
        float shade = 1.08f - 0.25f * float(y) / float(c.h);
        for (int x = 0; x < c.w; ++x) {
            Px& q = c.at(x, y);
            q.r *= shade;
            q.g *= shade;
            q.b *= shade;
            int lx = x % pw;
            if (lx == 0) {
                c.put(x, y, seam, 0.95f);
            } else if (lx == 1) {
                c.put(x, y, rgb(255, 255, 255), 0.18f);
            } else if (lx == pw - 1) {
                c.put(x, y, rgb(0, 0, 0), 0.2f);
            }
        }
    }
    for (int x = 0; x < c.w; x += pw) {
        c.rect(x + pw / 2 - 1, 6, 2, 2, scale(metal, 1.4f));
        c.rect(x + pw / 2 - 1, c.h - 8, 2, 2, scale(metal, 1.4f));
    }
    if (lightY >= 0) {
        int ly = int(lightY * float(c.h));
        for (int d = -lightH - 4; d <= lightH + 4; ++d) {
            float a =
                std::abs(d) <= lightH ? 0.95f : 0.4f * (1.0f - float(std::abs(d) - lightH) / 5.0f);
            c.rect(0, ly + d, c.w, 1, light, a);
        }
    }
}

void hazard(Canvas& c, int x0, int x1, int y0, int y1, Col a, Col b) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            c.put(x, y, ((x + y) / 9) % 2 == 0 ? a : b, 0.95f);
        }
    }
}

void grass(Canvas& c, uint32_t seed) {
    noiseFill(c, hex(0x58A23C), hex(0x2A5C20), 16, 4, seed, 2.4f);
    Canvas fine(c.w, c.h);
    noiseFill(fine, hex(0x4A9434), hex(0x2C6222), 80, 20, seed + 3, 1.6f);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            c.put(x, y, fine.col(x, y), 0.4f);
        }
    }
    speckle(c, hex(0x8ACC58), 0.07f, 0.7f, seed + 1);
    speckle(c, hex(0x1C3E14), 0.07f, 0.6f, seed + 2);
    speckle(c, hex(0x6A5030), 0.01f, 0.7f, seed + 4);
    speckle(c, hex(0xF0E070), 0.002f, 0.9f, seed + 5);
}

} // namespace

Bitmap makeGround(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    uint32_t seed = uint32_t(number) * 31u;
    switch (number) {
    case bmpGround: // grass and earth: raised verges, terraces, The Earth's banks
        grass(c, seed);
        // Mown in a chequer: stripes across the road where it is a flat
        // verge, stripes along the road where it stands as a bank.
        segmentBands(c, 0.18f);
        columnBands(c, 0.2f);
        break;
    case bmpVergeOrnixan: // Ornixan: dark teal crystal plain
        noiseFill(c, hex(0x25585E), hex(0x142E3A), 30, 5, seed, 2.2f);
        speckle(c, hex(0x3A2E5A), 0.05f, 0.7f, seed + 2);
        speckle(c, hex(0x90F4EC), 0.008f, 0.9f, seed + 1);
        segmentBands(c, 0.3f);
        softRoadEdge(c, hex(0x161824));
        break;
    case bmpVergeSulfonys: // Sulfonys: sulphur crust with ochre patches and vents
        noiseFill(c, hex(0xE0C038), hex(0xA87A20), 30, 5, seed, 2.4f);
        speckle(c, hex(0xFAEC7A), 0.04f, 0.7f, seed + 1);
        speckle(c, hex(0x6A4A18), 0.015f, 0.8f, seed + 2);
        segmentBands(c, 0.2f);
        softRoadEdge(c, hex(0xB83A22));
        break;
    case bmpVergeMidwest: // stubble in furrows: Midwest's autumn fields, Winter Park's snowy bales
        stubble(c, seed);
        segmentBands(c, 0.16f);
        wallFoot(c, hex(0x42424A), 0.65f); // as dark as Winter Park's icy kerb
        softRoadEdge(c, hex(0x8A7A5E));
        break;
    case bmpBarrier: // grey stone blocks: barrier, Zeroxan lower wall, portal faces
        blocks(c, hex(0x948C80), hex(0x443E38), 25, 20, seed);
        columnBands(c, 0.3f);
        wallFoot(c, hex(0x2B2B2D), 0.7f); // Dakhonhill's and Zeroxan's asphalt
        break;
    case bmpBarrierSalthiem: // Salthiem: white salt-stone barrier
        blocks(c, hex(0xEAE2DC), hex(0x9C8C88), 50, 25, seed);
        c.rect(0, 0, w, 8, hex(0xC83A2A), 0.85f);
        for (int x = 0; x < w; x += 25) {
            c.rect(x, 0, 12, 8, hex(0xF4F0EC), 0.9f);
        }
        columnBands(c, 0.22f);
        wallFoot(c, hex(0xD6917E), 0.6f); // Salthiem's pink kerb
        break;
    case bmpUpperWallZeroxan: // Zeroxan upper wall: frosted steel panels with a light band
        panels(c, hex(0x5C7088), hex(0x263040), 25, hex(0x80E8FF), 0.32f, 2, seed);
        speckle(c, hex(0xE8F4FF), 0.05f, 0.5f, seed + 1);
        columnBands(c, 0.2f);
        break;
    case bmpUpperWallScifloor: // Scifloor upper wall: violet panels with window slits
        panels(c, hex(0x3C4474), hex(0x161A38), 20, hex(0xB080FF), 0.55f, 1, seed);
        for (int x = 0; x < w; x += 20) {
            c.rect(x + 5, 18, 10, 14, hex(0x0A0C1E));
            c.rect(x + 6, 19, 8, 12, hex(0x60E0FF), 0.35f);
        }
        columnBands(c, 0.45f);
        break;
    case bmpLowerWallScifloor: // Scifloor lower wall: dark tech panels with a cyan line
        panels(c, hex(0x30385C), hex(0x14182E), 25, hex(0x40D0FF), 0.2f, 1, seed);
        columnBands(c, 0.55f);
        wallFoot(c, hex(0x47A0B9), 0.6f); // the glow of Scifloor's edge line
        break;
    case bmpBarrierZone528: // Zone 528 barrier: the two halves alternate segment by segment
        noiseFill(c, hex(0x94948E), hex(0x64645E), 10, 5, seed, 2.2f);
        hazard(c, 0, 100, 8, 44, hex(0xF0C020), hex(0x1E1E1E));
        for (int x = 100; x < 200; x += 50) {
            c.rect(x + 20, 12, 10, 10, hex(0x1E1E1E));
            c.rect(x + 22, 14, 6, 6, hex(0xFF4020));
        }
        c.rect(0, 0, w, 3, hex(0xB8B8B0));
        c.rect(0, h - 12, w, 12, hex(0x4A4A46), 0.7f);
        columnBands(c, 0.3f);
        wallFoot(c, hex(0x907621), 0.6f); // Zone 528's ochre kerb
        break;
    default:
        noiseFill(c, hex(0x808080), hex(0x404040), 8, 4, seed, 2.0f);
        break;
    }
    return finish(c, Finish::Opaque);
}

// Walls read one column per position along the road: a lighter and a
// darker half per segment there makes the walls stream past.
void columnBands(Canvas& c, float strength) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            float k = (x % 100) < 50 ? 1.0f + strength : 1.0f - strength;
            Px& q = c.at(x, y);
            q.r = std::min(255.0f, q.r * k);
            q.g = std::min(255.0f, q.g * k);
            q.b = std::min(255.0f, q.b * k);
        }
    }
}
