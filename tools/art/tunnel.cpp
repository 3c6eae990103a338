// Tunnel and trackside structure parts. Side walls: columns along the road,
// rows up the wall. Ceilings: one row per road row, stretched across. Portal
// faces: columns copied 1:1 from column 1, rows scaled. Lintels, pillars and
// panels: the 100 x 100 block scaled. None of them uses the transparent
// colour: several are drawn without a key.
#include "art.h"

#include <cmath>

namespace {

void noiseFill(Canvas& c, Col a, Col b, int cells, uint32_t seed, float contrast, int y0 = 0,
               int y1 = -1) {
    for (int y = y0; y < (y1 < 0 ? c.h : y1); ++y) {
        for (int x = 0; x < c.w; ++x) {
            float n = fbm(float(x), float(y), c.w, c.h, cells, cells, 5, seed);
            c.put(x, y, mix(a, b, clamp01((n - 0.5f) * contrast + 0.5f)));
        }
    }
}

void glow(Canvas& c, float cx, float cy, float rx, float ry, Col col, float a) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            float d = dx * dx + dy * dy;
            if (d < 1.0f) {
                c.put(x, y, col, a * (1.0f - d) * (1.0f - d));
            }
        }
    }
}

// Rough-hewn stone: blocks in courses with dark joints.
void stoneWall(Canvas& c, Col light, Col dark, int bw, int bh, uint32_t seed) {
    noiseFill(c, light, dark, 6, seed, 2.2f);
    Rng rng(seed);
    for (int course = 0; course * bh < c.h; ++course) {
        int off = (course % 2) * bw / 2;
        for (int b = -1; b * bw < c.w + bw; ++b) {
            float tone = rng.range(0.85f, 1.12f);
            for (int y = course * bh; y < std::min(c.h, course * bh + bh); ++y) {
                for (int x = std::max(0, b * bw + off); x < std::min(c.w, b * bw + off + bw); ++x) {
                    Px& q = c.at(x, y);
                    int ly = y - course * bh, lx = x - (b * bw + off);
                    float k =
                        tone * (ly == 0 || lx == 0 ? 0.45f : (ly == 1 || lx == 1 ? 1.2f : 1.0f));
                    q.r *= k;
                    q.g *= k;
                    q.b *= k;
                }
            }
        }
    }
}

void chevrons(Canvas& c, int x0, int x1, int y0, int y1, Col a, Col b) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            c.put(x, y, ((x + std::abs(y - (y0 + y1) / 2)) / 8) % 2 == 0 ? a : b, 0.95f);
        }
    }
}

void frame(Canvas& c, int border, Col col) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            int d = std::min(std::min(x, y), std::min(c.w - 1 - x, c.h - 1 - y));
            if (d < border) {
                bool lit = x < border || y < border;
                c.put(x, y, scale(col, d == 0 ? 0.5f : (lit ? 1.25f : 0.75f)));
            }
        }
    }
}

void wallLamps(Canvas& c, int y, Col col) {
    for (int x = 0; x < c.w; x += 50) {
        glow(c, float(x + 25), float(y), 22, 14, col, 0.5f);
        c.rect(x + 20, y - 3, 10, 6, scale(col, 0.6f));
        c.rect(x + 21, y - 2, 8, 4, mix(col, rgb(255, 255, 255), 0.6f));
    }
}

// Ceiling lamp: a bright tube across the middle, glowing on the concrete.
void ceilingLamp(Canvas& c, int y0, int y1, Col col) {
    glow(c, 50, float(y0 + y1) / 2, 40, float(y1 - y0), col, 0.55f);
    c.rect(36, y0, 28, y1 - y0, mix(col, rgb(255, 255, 255), 0.7f));
    c.rect(35, y0 - 1, 30, 1, hex(0x303236));
    c.rect(35, y1, 30, 1, hex(0x303236));
}

} // namespace

Bitmap makeTunnel(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    uint32_t seed = uint32_t(number) * 17u;
    switch (number) {
    case bmpTunnelWallDakhonhill: // Dakhonhill tunnel walls: dark stone with warm lamps
        stoneWall(c, hex(0x6A6054), hex(0x3A342C), 34, 24, seed);
        wallLamps(c, 30, hex(0xFFB050));
        columnBands(c, 0.22f);
        break;
    case bmpTunnelWallSalthiem: // Salthiem tunnel walls: rock salt, pink and white
        noiseFill(c, hex(0xF0E6E6), hex(0xB8A0A8), 5, seed, 2.6f);
        for (int i = 0; i < 40; ++i) {
            Rng rng(seed + uint32_t(i));
            float x = rng.range(0, 100), y = rng.range(0, 100), s = rng.range(3, 8);
            fillPolygon(c, {{x, y - s}, {x + s * 0.6f, y}, {x, y + s}, {x - s * 0.6f, y}},
                        hex(0xFFFFFF), 0.35f);
        }
        wallLamps(c, 28, hex(0xFFD8A0));
        columnBands(c, 0.15f);
        break;
    case bmpTunnelWall: // Zeroxan / Zone 528 tunnel walls: concrete panels, light strip
        noiseFill(c, hex(0x70747A), hex(0x44484E), 6, seed, 2.0f);
        for (int x = 0; x < w; x += 25) {
            c.rect(x, 0, 1, h, hex(0x2A2C30));
        }
        c.rect(0, 26, w, 6, hex(0x2A2C30));
        c.rect(0, 27, w, 4, hex(0xFFE8A0));
        glow(c, 50, 29, 60, 12, hex(0xFFE8A0), 0.3f);
        c.rect(0, 80, w, 20, hex(0x3A3C40), 0.6f);
        columnBands(c, 0.22f);
        break;
    case bmpTunnelWallScifloor: // Scifloor tunnel and gate walls (also the gate ceiling)
        noiseFill(c, hex(0x363E6C), hex(0x20264A), 5, seed, 1.5f);
        for (int x = 0; x < w; x += 20) {
            c.rect(x, 0, 1, h, hex(0x14182E));
            c.rect(x + 1, 0, 1, h, hex(0x5060A0));
        }
        c.rect(0, 36, w, 3, hex(0x60E8FF));
        glow(c, 50, 37, 70, 10, hex(0x60E8FF), 0.35f);
        c.rect(0, 70, w, 2, hex(0xB080FF));
        // Two glowing ribs per segment stream past on the walls; on the gate
        // ceiling, which reads rows, they are two rails along the road, so
        // the ceiling keeps its look (light and dark halves would split it).
        for (int x = 0; x < w; x += 50) {
            for (int d = -3; d <= 3; ++d) {
                const float a = d == 0 ? 0.9f : 0.45f / float(std::abs(d));
                c.rect((x + d + w) % w, 0, 1, h, hex(0x9CA8FF), a);
            }
        }
        break;
    case bmpTunnelCeiling: // ceiling: row 1 plain concrete, rows 2..99 a lamp
        noiseFill(c, hex(0x585C62), hex(0x34383C), 6, seed, 1.6f);
        for (int x = 0; x < w; ++x) {
            c.at(x, 1) = c.at(x, 60);
        }
        ceilingLamp(c, 30, 62, hex(0xFFF0C8));
        for (int x = 0; x < w; ++x) {
            c.at(x, 0) = c.at(x, 1); // never read; kept plain
        }
        break;
    case bmpCeilingSalthiem: // Salthiem ceiling: rock salt with a hanging lamp
        noiseFill(c, hex(0xE4D8D8), hex(0xA8969C), 5, seed, 2.2f);
        ceilingLamp(c, 40, 58, hex(0xFFE0B0));
        break;
    case bmpLintelDakhonhill: // Dakhonhill / Salthiem lintel: dressed stone with a keystone
        stoneWall(c, hex(0x9C9488), hex(0x6A6258), 25, 50, seed);
        fillPolygon(c, {{38, 0}, {62, 0}, {58, 100}, {42, 100}}, hex(0xB0A898));
        fillPolygon(c, {{38, 0}, {42, 0}, {44, 100}, {42, 100}}, hex(0xD0C8B8));
        c.rect(0, 88, w, 12, hex(0x3A342C), 0.8f);
        c.rect(0, 0, w, 6, hex(0xC8C0B0), 0.8f);
        break;
    case bmpPortal: // Zeroxan / Zone 528 portal faces: concrete with chevrons
        noiseFill(c, hex(0x7C8086), hex(0x4E5258), 6, seed, 2.0f);
        chevrons(c, 0, w, 0, 22, hex(0xF0C020), hex(0x1E1E1E));
        c.rect(0, 22, w, 2, hex(0x1E1E1E));
        break;
    case bmpLintel: // Zeroxan / Zone 528 lintel: concrete beam with lamps
        noiseFill(c, hex(0x80848A), hex(0x54585E), 6, seed, 2.0f);
        chevrons(c, 0, w, 78, 100, hex(0xF0C020), hex(0x1E1E1E));
        for (int x = 8; x < 100; x += 21) {
            c.rect(x, 30, 10, 24, hex(0x26282C));
            c.rect(x + 2, 32, 6, 20, hex(0xFFE8A0));
        }
        frame(c, 3, hex(0x90949A));
        break;
    case bmpPortalScifloor: // Scifloor portal faces: dark metal with neon edges
        noiseFill(c, hex(0x2E3560), hex(0x1A1E3C), 5, seed, 1.5f);
        for (int x = 0; x < w; x += 12) {
            c.rect(x, 0, 1, h, hex(0x4A56A0));
        }
        c.rect(0, 0, w, 4, hex(0x60E8FF));
        c.rect(0, h - 4, w, 4, hex(0xB080FF));
        break;
    case bmpLintelScifloor: // Scifloor lintel: a glowing band with arrows
        noiseFill(c, hex(0x2E3560), hex(0x1A1E3C), 5, seed, 1.5f);
        c.rect(0, 38, w, 24, hex(0x0C0E20));
        for (int x = 6; x < 100; x += 16) {
            fillPolygon(c, {{float(x), 42}, {float(x + 8), 50}, {float(x), 58}, {float(x + 4), 50}},
                        hex(0x60E8FF));
        }
        frame(c, 4, hex(0x4A56A0));
        c.rect(0, 0, w, 3, hex(0x60E8FF));
        break;
    case bmpTunnelView: // dark view into a tunnel ahead
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float d = std::hypot(float(x) - 50, float(y) - 50) / 70.0f;
                c.put(x, y, mix(hex(0x020204), hex(0x141418), clamp01(d)));
            }
        }
        break;
    case bmpPanels: { // Zone 528 side panel: a restricted-area board
        noiseFill(c, hex(0x3A3E44), hex(0x26282C), 5, seed, 1.6f);
        chevrons(c, 0, w, 0, 14, hex(0xF0C020), hex(0x1E1E1E));
        chevrons(c, 0, w, 86, 100, hex(0xF0C020), hex(0x1E1E1E));
        Canvas t = textMask("ZONE 528", "DejaVuSans-Bold.ttf", 22);
        for (Px& q : t.p) {
            q.r = 240;
            q.g = 192;
            q.b = 32;
        }
        c.draw(resize(t, 92, 38), 5, 30);
        break;
    }
    case bmpPillars: // Zone 528 pillar: a round concrete pylon with a red beacon
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float t = (float(x) + 0.5f) / 100.0f;
                float light = 0.45f + 0.75f * std::sin(t * 3.14159f) - 0.25f * t;
                float n = fbm(float(x), float(y), 100, 101, 6, 6, 4, seed);
                c.put(x, y, scale(hex(0x8A8E94), light * (0.85f + 0.3f * n)));
            }
        }
        chevrons(c, 0, w, 84, 101, hex(0xF0C020), hex(0x1E1E1E));
        c.rect(0, 14, w, 8, hex(0xC02018));
        c.rect(0, 16, w, 3, hex(0xFF6040));
        c.rect(0, 0, w, 4, hex(0x3A3C40));
        break;
    default:
        break;
    }
    return finish(c, Finish::Opaque);
}
