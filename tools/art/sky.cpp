// Panoramas: sky, far scenery and the distant ground down to the last row.
// The 240-wide pictures put the horizon just above row 96 (where the road's
// rows converge); the 176-wide ones just above row 61.
#include "sky_features.h"
#include "sky_tools.h"

#include <cmath>
#include <iterator>

#include "race/environments.h"

namespace {

struct View {
    float hz; // horizon row
    float k;  // size factor: 1 for 240 wide
    uint32_t seed;
};

void ornixan(Canvas& c, const View& v) {
    gradient(c, 0, int(v.hz),
             {{0, hex(0x4A3C8E)},
              {0.45f, hex(0x5A4496)},
              {0.75f, hex(0x7A4A98)},
              {0.92f, hex(0xC06A98)},
              {1, hex(0xF0A080)}});
    stars(c, int(v.hz * 0.7f), int(110 * v.k), v.seed);
    ringedPlanet(c, 62 * v.k, 34 * v.k, 19 * v.k);
    wrapGlow(c, 190 * v.k, 16 * v.k, 9 * v.k, hex(0xE8E0F0), 0.5f);
    wrapDisc(c, 190 * v.k, 16 * v.k, 3.5f * v.k, hex(0xF0ECF4));
    ridge(c,
          {v.hz - 2,
           30 * v.k,
           6,
           true,
           hex(0x3A2C6A),
           hex(0x2A2452),
           hex(0xFFA0C8),
           0.6f,
           0,
           {},
           0.25f},
          v.seed + 1);
    crystals(c, v.hz + 1, 26 * v.k, v.seed + 2);
    ridge(c,
          {v.hz + 1,
           7 * v.k,
           11,
           false,
           hex(0x1C3A4A),
           hex(0x1A3440),
           hex(0x80E8E0),
           0.4f,
           0,
           {},
           0.2f},
          v.seed + 3);
    groundBand(c, int(v.hz) + 1, hex(0x5A4A78), hex(0x1E4A50), hex(0x15303C), v.seed + 4);
}

void dakhonhill(Canvas& c, const View& v) {
    gradient(c, 0, int(v.hz), {{0, hex(0x2A66C4)}, {0.7f, hex(0x5E9CE4)}, {1, hex(0xC8E2F4)}});
    clouds(c, int(4 * v.k), int(44 * v.k), 0.42f, hex(0xFAFCFF), hex(0xA8BCD8), v.seed);
    ridge(c,
          {v.hz - 3, 24 * v.k, 5, true, hex(0x8AA4C8), hex(0x9CB6D2), hex(0xFFFFFF), 0.5f, 0.3f,
           hex(0xEEF2FA), 0.15f},
          v.seed + 1);
    ridge(
        c,
        {v.hz, 15 * v.k, 6, false, hex(0x62A04A), hex(0x4A8A3A), hex(0xC0F090), 0.6f, 0, {}, 0.3f},
        v.seed + 2);
    treeLine(c, v.hz + 1, 9 * v.k, hex(0x2A5A26), v.seed + 3);
    ridge(c,
          {v.hz + 2,
           6 * v.k,
           10,
           false,
           hex(0x4A9038),
           hex(0x3A7A2E),
           hex(0xB0E080),
           0.4f,
           0,
           {},
           0.3f},
          v.seed + 4);
    groundBand(c, int(v.hz) + 2, hex(0x6A9A5A), hex(0x3A7A2E), hex(0x2A5E20), v.seed + 5);
}

void sulfonys(Canvas& c, const View& v) {
    gradient(
        c, 0, int(v.hz),
        {{0, hex(0xB86E18)}, {0.5f, hex(0xE4A430)}, {0.85f, hex(0xF6D46C)}, {1, hex(0xFFF0B0)}});
    wrapGlow(c, 172 * v.k, 34 * v.k, 34 * v.k, hex(0xFFF8D0), 0.6f);
    wrapDisc(c, 172 * v.k, 34 * v.k, 10 * v.k, hex(0xFFFCEC));
    clouds(c, int(20 * v.k), int(50 * v.k), 0.3f, hex(0xF8D890), hex(0xC89040), v.seed);
    volcano(c, 58 * v.k, v.hz, 46 * v.k, 70 * v.k, v.seed + 1);
    volcano(c, 150 * v.k, v.hz, 30 * v.k, 50 * v.k, v.seed + 2);
    ridge(c,
          {v.hz + 1,
           12 * v.k,
           7,
           true,
           hex(0x8A5A2A),
           hex(0x7A4A22),
           hex(0xFFD080),
           0.5f,
           0,
           {},
           0.3f},
          v.seed + 3);
    ridge(c,
          {v.hz + 2,
           5 * v.k,
           12,
           false,
           hex(0xC8A030),
           hex(0xB08A2A),
           hex(0xFFF0A0),
           0.5f,
           0,
           {},
           0.3f},
          v.seed + 4);
    groundBand(c, int(v.hz) + 2, hex(0xE8C870), hex(0xD0B030), hex(0x9A6E1E), v.seed + 5);
}

void zeroxan(Canvas& c, const View& v) {
    gradient(
        c, 0, int(v.hz),
        {{0, hex(0x34488A)}, {0.5f, hex(0x3C5494)}, {0.85f, hex(0x4A6AA4)}, {1, hex(0x7A94C0)}});
    stars(c, int(v.hz * 0.8f), int(150 * v.k), v.seed);
    aurora(c, 30 * v.k, 16 * v.k, v.seed + 1);
    ridge(c,
          {v.hz - 2, 42 * v.k, 5, true, hex(0xB8CAE4), hex(0x6A80A8), hex(0xFFFFFF), 0.7f, 0.55f,
           hex(0xDCE8F8), 0.2f},
          v.seed + 2);
    ridge(c,
          {v.hz, 20 * v.k, 8, true, hex(0x4A5E84), hex(0x34466A), hex(0xC0D8FF), 0.4f, 0.35f,
           hex(0xB8C8E0), 0.2f},
          v.seed + 3);
    pineLine(c, v.hz + 2, 8 * v.k, hex(0x101C2C), v.seed + 4);
    groundBand(c, int(v.hz) + 2, hex(0x8AA0C4), hex(0xD8E2F0), hex(0xB0C0D8), v.seed + 5);
}

void midwest(Canvas& c, const View& v) {
    // Autumn farmland late in the afternoon: warm haze, rust tree lines,
    // harvested fields.
    gradient(c, 0, int(v.hz), {{0, hex(0x5C84B8)}, {0.6f, hex(0xA8BCD4)}, {1, hex(0xF0D8A8)}});
    wrapGlow(c, 56 * v.k, v.hz - 16 * v.k, 40 * v.k, hex(0xFFD890), 0.6f);
    clouds(c, int(10 * v.k), int(30 * v.k), 0.28f, hex(0xFAEEDC), hex(0xC4B4A4), v.seed);
    ridge(c, {v.hz, 4 * v.k, 30, false, hex(0x8A5A34), hex(0xA0683A), {}, 0, 0, {}, 0.3f},
          v.seed + 1);
    farms(c, v.hz + 1, v.k, v.seed + 2);
    groundBand(c, int(v.hz) + 1, hex(0xC8B08A), hex(0xC8A050), hex(0x8A6A34), v.seed + 3);
}

void zone528(Canvas& c, const View& v) {
    gradient(
        c, 0, int(v.hz),
        {{0, hex(0x4A3A48)}, {0.55f, hex(0x52363E)}, {0.88f, hex(0x7A3A26)}, {1, hex(0xA04A1E)}});
    stars(c, int(v.hz * 0.4f), int(30 * v.k), v.seed);
    searchlights(c, v.hz, v.k, v.seed + 1);
    industry(c, v.hz + 1, v.k, v.seed + 2);
    groundBand(c, int(v.hz) + 1, hex(0x3A2420), hex(0x222222), hex(0x303030), v.seed + 3);
}

void scifloor(Canvas& c, const View& v) {
    gradient(
        c, 0, int(v.hz),
        {{0, hex(0x40307A)}, {0.5f, hex(0x483484)}, {0.85f, hex(0x5A3A90)}, {1, hex(0x8A50B0)}});
    stars(c, int(v.hz * 0.5f), int(40 * v.k), v.seed);
    skyline(c, v.hz + 1, v.k, v.seed + 1);
    groundBand(c, int(v.hz) + 1, hex(0x3A2A6A), hex(0x0E0E22), hex(0x1A1A3A), v.seed + 2);
    floorGrid(c, int(v.hz) + 1, hex(0x40D0FF));
}

void salthiem(Canvas& c, const View& v) {
    gradient(c, 0, int(v.hz), {{0, hex(0x7EA6D4)}, {0.6f, hex(0xB8D0EA)}, {1, hex(0xF4EEE8)}});
    clouds(c, int(6 * v.k), int(34 * v.k), 0.3f, hex(0xFFFFFF), hex(0xC0CCDC), v.seed);
    ridge(c,
          {v.hz - 2,
           32 * v.k,
           5,
           true,
           hex(0xF6EEEE),
           hex(0xC4B4C0),
           hex(0xFFFFFF),
           0.7f,
           0,
           {},
           0.15f},
          v.seed + 1);
    ridge(
        c,
        {v.hz, 12 * v.k, 9, false, hex(0xE4D6D2), hex(0xCEBEBC), hex(0xFFFFFF), 0.5f, 0, {}, 0.15f},
        v.seed + 2);
    groundBand(c, int(v.hz) + 1, hex(0xF0ECEA), hex(0xF0EAE2), hex(0xD4C8C0), v.seed + 3);
}

using Paint = void (*)(Canvas&, const View&);

// One painter per environment, in registry order; null where the environment
// shares an earlier one's panoramas (The Earth: Dakhonhill's, Winter Park:
// Zeroxan's).
const Paint painters[] = {ornixan, dakhonhill, sulfonys, zeroxan,  midwest,
                          zone528, scifloor,   nullptr,  salthiem, nullptr};
static_assert(std::size(painters) == environmentCount, "a painter per environment");

} // namespace

Bitmap makeSky(int number, int w, int h) {
    Canvas c(w, h, rgb(0, 0, 0));
    if (number == bmpSpare263) {
        // The spare panorama-wide picture, never drawn: Ornixan's sky, lower.
        View v{140.0f, float(w) / 240.0f, 263u * 101u};
        ornixan(c, v);
        return finish(c, Finish::Opaque);
    }
    // The first environment showing the picture paints it.
    for (int e = 0; e < environmentCount; ++e) {
        const Environment& row = environments[e];
        if (row.picture == number || row.smallPicture == number) {
            bool narrow = row.smallPicture == number;
            View v{narrow ? 62.0f : 97.0f, float(w) / 240.0f, uint32_t(row.picture) * 101u};
            if (painters[e] != nullptr) {
                painters[e](c, v);
            }
            break;
        }
    }
    return finish(c, Finish::Opaque);
}
