// Panoramas: sky, far silhouettes and the ground down to the picture's last
// row. Every one wraps horizontally (features come from noise periodic over
// the width), so the scrolling ones show no seam.
#include "art.h"

#include <cmath>

namespace {

struct SkyLook {
    int wide;   // 240-wide picture
    int narrow; // 176 x 220 picture
    Col zenith, horizon, far, nearHill, ground;
    float farHeight, nearHeight;
};

const SkyLook looks[] = {
    {317, 337, hex(0x0C0A30), hex(0x8A4A8A), hex(0x3A2A5A), hex(0x1E3A48), hex(0x1A3038), 26, 12},
    {275, 334, hex(0x3A78D0), hex(0xC8E4F4), hex(0x7A9AB0), hex(0x4A8A3A), hex(0x3A7A2E), 22, 14},
    {267, 342, hex(0xD89A30), hex(0xF8E890), hex(0x8A5A30), hex(0x6A4020), hex(0xC8A030), 34, 10},
    {231, 340, hex(0x060A24), hex(0x3A5A8A), hex(0xB8C8E0), hex(0x5A6E90), hex(0xD8E4F0), 40, 16},
    {315, 339, hex(0x8AA8C8), hex(0xE8EEF4), hex(0xA0AABA), hex(0x6A7080), hex(0xE4EAF2), 8, 6},
    {291, 335, hex(0x0A0606), hex(0x5A2418), hex(0x2A1A18), hex(0x141010), hex(0x202020), 14, 20},
    {316, 336, hex(0x080418), hex(0x3A1A6A), hex(0x2A2A5A), hex(0x14142E), hex(0x101024), 30, 50},
    {318, 338, hex(0x9AB8D8), hex(0xF4ECE4), hex(0xE8E0E0), hex(0xC8BCBC), hex(0xEAE4DC), 30, 12},
};

// Height of a wrapping ridge line at column x.
float ridge(int x, int w, int cells, uint32_t seed) {
    return fbm(float(x), 0.0f, w, 1, cells, 0, 5, seed);
}

} // namespace

Bitmap makeSky(int number, int w, int h) {
    const SkyLook* look = &looks[0];
    bool narrow = false;
    for (const SkyLook& s : looks) {
        if (s.wide == number || s.narrow == number) {
            look = &s;
            narrow = s.narrow == number;
        }
    }
    float k = narrow ? 176.0f / 240.0f : 1.0f;
    int horizon = narrow ? 61 : 96;
    Canvas c(w, h, rgb(0, 0, 0));
    for (int y = 0; y < h; ++y) {
        float t = clamp01(float(y) / float(horizon));
        Col sky = mix(look->zenith, look->horizon, t * t);
        c.rect(0, y, w, 1, sky);
    }
    uint32_t seed = uint32_t(look->wide);
    for (int x = 0; x < w; ++x) {
        float far = look->farHeight * k * (0.4f + ridge(x, w, 5, seed));
        float nearH = look->nearHeight * k * (0.3f + ridge(x, w, 9, seed + 3));
        for (int y = 0; y < h; ++y) {
            float fy = float(y);
            if (fy > float(horizon) - far) {
                float d = clamp01((fy - (float(horizon) - far)) / (far + 1.0f));
                c.put(x, y, mix(look->far, look->horizon, 0.3f * (1.0f - d)));
            }
            if (fy > float(horizon) - nearH) {
                c.put(x, y, look->nearHill);
            }
            if (y >= horizon) {
                c.put(x, y, look->ground);
            }
        }
    }
    return finish(c, Finish::Opaque);
}
