// Ship frames and their shadows, blitted over noise and compared pixel by
// pixel with the rule worked out one pixel at a time: every width, clipped
// on each side, on each pixel layout and on the rotated display.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/bitmaps.h"
#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;

namespace {

// Where each drawn pixel of a ship blit reads: w >= 64 is drawn 63 wide
// and centred, h = w * 44 / 64, each column steps the source by row w of
// the 64 table and each row by row h of the 44 table. A hidden left part
// moves the first column 64 / w source columns per hidden column and a
// hidden top 44 / h rows per hidden row; the walks then start at the
// tables' first entries.
struct Footprint {
    int left = 0, top = 0;
    std::vector<int> columns, rows; // source column / row of each drawn one
};

bool footprint(int x, int y, int w, int sx, const Image& img, Footprint& f) {
    if (sx < 0) {
        return false;
    }
    if (w >= 64) {
        x += (w - 64) / 2;
        w = 63;
    }
    const int h = w * 44 / 64;
    if (w <= 0 || h <= 0 || x + w <= 0 || y + h <= 0) {
        return false;
    }
    int column = sx;
    int row = 0;
    if (x < 0) {
        column = static_cast<int>(static_cast<float>(sx) -
                                  (64.0f / static_cast<float>(w)) * static_cast<float>(x));
    }
    if (y < 0) {
        row = static_cast<int>(std::fabs((44.0f / static_cast<float>(h)) * static_cast<float>(y)));
    }
    f.left = x < 0 ? 0 : x;
    f.top = y < 0 ? 0 : y;
    const int shownW = x < 0 ? w + x : w;
    const int shownH = y < 0 ? h + y : h;
    f.columns.clear();
    f.rows.clear();
    for (int j = 0; j < shownW && f.left + j < clipWidth; ++j) {
        f.columns.push_back(std::clamp(column, 0, img.width - 1));
        column += stepTable64[w][j];
    }
    for (int i = 0; i < shownH && f.top + i < spriteBottom; ++i) {
        f.rows.push_back(std::clamp(row, 0, img.height - 1));
        row += stepTable44[h][i];
    }
    return !f.columns.empty() && !f.rows.empty();
}

uint16_t& pixel(Canvas& c, int x, int y) {
    return c.surface.pixels[static_cast<intptr_t>(x) * c.surface.xStep +
                            static_cast<intptr_t>(y) * c.surface.yStep];
}

// Every drawn pixel of the footprint from rule(source line, source column,
// destination column, destination pixel).
template <class Rule>
int byRule(Canvas& c, int x, int y, int w, const Image& img, int sx, Rule rule) {
    Footprint f;
    if (!footprint(x, y, w, sx, img, f)) {
        return 0;
    }
    for (size_t i = 0; i < f.rows.size(); ++i) {
        const uint16_t* line = img.pixels + static_cast<size_t>(f.rows[i]) * img.width;
        for (size_t j = 0; j < f.columns.size(); ++j) {
            uint16_t& d = pixel(c, f.left + static_cast<int>(j), f.top + static_cast<int>(i));
            d = rule(line, f.columns[j], j, d);
        }
    }
    return 1;
}

// A key pixel takes half of its drawn left and then of its drawn right
// source neighbour; drawn pixels are copied; the first column keeps what is
// under its key pixels.
int outlineByRule(Canvas& c, int x, int y, int w, const Image& img, uint16_t key, int sx) {
    return byRule(c, x, y, w, img, sx, [&](const uint16_t* line, int m, size_t j, uint16_t d) {
        if (line[m] != key) {
            return line[m];
        }
        if (j > 0 && m > 0 && line[m - 1] != key) {
            d = blendPercent(c.surface, line[m - 1], d, 50);
        }
        if (j > 0 && m + 1 < img.width && line[m + 1] != key) {
            d = blendPercent(c.surface, line[m + 1], d, 50);
        }
        return d;
    });
}

int tintByRule(Canvas& c, int x, int y, int w, const Image& img, int r, int g, int b, int sx) {
    return byRule(c, x, y, w, img, sx, [&](const uint16_t* line, int m, size_t, uint16_t d) {
        return blendTint(c.surface, line[m], d, r, g, b);
    });
}

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void fillNoise(Canvas& c, uint32_t seed) {
    for (size_t i = 0; i < c.frameSize; ++i) {
        c.store[c.frameStart + i] = static_cast<uint16_t>(nextRandom(seed));
    }
}

// Drawn pixels of random colours among runs of key pixels, so that every
// mix of drawn and key neighbours meets many destination colours.
gfxtest::TestImage speckled(int w, int h, uint16_t key, uint32_t seed) {
    return gfxtest::TestImage(w, h, [key, seed](int x, int y) {
        uint32_t state = seed + static_cast<uint32_t>(x * 7919 + y * 104729);
        nextRandom(state);
        uint32_t v = nextRandom(state);
        return v % 3 == 0 ? key : static_cast<uint16_t>(v >> 3);
    });
}

struct Placement {
    const char* name;
    int (*x)(int w);
    int (*y)(int w);
};

const Placement placements[] = {
    {"inside", [](int) { return 17; }, [](int) { return 23; }},
    {"left part hidden", [](int w) { return -w / 3 - 1; }, [](int) { return 40; }},
    {"one column left", [](int w) { return w >= 64 ? -62 - (w - 64) / 2 : 1 - w; },
     [](int) { return 60; }},
    {"top part hidden", [](int) { return 90; }, [](int w) { return -w / 4 - 1; }},
    {"top left hidden", [](int w) { return -w / 2; }, [](int w) { return -w / 3; }},
    {"right clip", [](int w) { return clipWidth - w / 2 - 1; }, [](int) { return 120; }},
    {"bottom clip", [](int) { return 70; }, [](int w) { return spriteBottom - w / 3 - 1; }},
    {"bottom right", [](int w) { return clipWidth - w / 3; }, [](int) { return spriteBottom - 5; }},
    {"wholly left", [](int w) { return -w - 40; }, [](int) { return 10; }},
    {"below the sprites", [](int) { return 10; }, [](int) { return spriteBottom; }},
};

struct Display {
    const char* name;
    const char* device;           // a device profile, or null for `properties`
    DisplayProperties properties; // 240 x 320 with the given pixel layout
    int32_t clipW, clipH, bottom;
};

const Display displays[] = {
    {"565", "240x320", {}, 240, 320, 257},
    {"555", nullptr, {240, 320, 2, 480, 16, 0x40}, 240, 320, 257},
    {"no pixel layout", nullptr, {240, 320, 2, 480, 16, 0}, 240, 320, 257},
    {"rotated", "240x320-rotated", {}, 240, 320, 257},
    {"176 x 220 clip", "240x320", {}, 176, 220, 195},
};

class GfxShips : public gfxtest::GfxTest {
  protected:
    Canvas canvasFor(const Display& d) {
        if (d.device != nullptr) {
            return Canvas::forDevice(d.device, 0);
        }
        return Canvas(d.properties, 0, 0);
    }
};

// One sheet drawn at every width from 1 to 80 in every placement, by the
// blitter on one canvas and by the rule on another.
template <class Blit, class Rule>
void compareSheet(const char* what, Canvas& ours, Canvas& rule, const Image& img, int frames,
                  Blit blit, Rule byRule) {
    int n = 0;
    for (int w = 1; w <= 80; ++w) {
        for (const Placement& p : placements) {
            // Whole frames, and starts between frames and near the sheet's end.
            const int sx = n % 4 == 3 ? (n * 37) % img.width : 64 * (n % frames);
            ++n;
            const int x = p.x(w), y = p.y(w);
            EXPECT_EQ(blit(ours, x, y, w, sx), byRule(rule, x, y, w, sx))
                << what << " " << p.name << " w " << w << " sx " << sx;
            if (ours.store != rule.store) {
                ADD_FAILURE() << what << " " << p.name << " w " << w << " sx " << sx;
                return;
            }
        }
    }
    EXPECT_TRUE(ours.guardsIntact()) << what;
}

TEST_F(GfxShips, OutlinedAndTintedFramesFollowTheRule) {
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        Canvas ours = canvasFor(d);
        Canvas rule = canvasFor(d);
        gfxtest::ClipLimits limits(d.clipW, d.clipH, d.bottom);
        fillNoise(ours, 12345);
        rule.store = ours.store;
        const uint16_t key = packColour(ours.surface, 0x800080);
        struct Sheet {
            const char* name;
            int bitmap;
            int frames;
        };
        const Sheet sheets[] = {
            {"ship 1", bmpShip1, 3},    {"ship 2", bmpShip2, 3}, {"ship 3", bmpShip3, 3},
            {"ship 4", bmpShip4, 3},    {"ship 5", bmpShip5, 3}, {"ship 6", bmpShip6, 3},
            {"missile", bmpMissile, 1},
        };
        for (const Sheet& s : sheets) {
            std::unique_ptr<Image, void (*)(Image*)> img(loadImage(ours.surface, s.bitmap),
                                                         freeImage);
            ASSERT_NE(img, nullptr) << s.name;
            compareSheet(
                s.name, ours, rule, *img, s.frames,
                [&](Canvas& c, int x, int y, int w, int sx) {
                    return blitScaled64(c.surface, x, y, w, 0, img.get(), key, sx);
                },
                [&](Canvas& c, int x, int y, int w, int sx) {
                    return outlineByRule(c, x, y, w, *img, key, sx);
                });
        }
        // Random drawn and key pixels, and images narrower than a frame.
        struct Made {
            const char* name;
            int w, h;
        };
        const Made made[] = {{"speckled", 192, 44}, {"one pixel", 1, 1}, {"two columns", 2, 3}};
        for (const Made& m : made) {
            gfxtest::TestImage img = speckled(m.w, m.h, key, 99);
            compareSheet(
                m.name, ours, rule, *img.get(), 3,
                [&](Canvas& c, int x, int y, int w, int sx) {
                    return blitScaled64(c.surface, x, y, w, 0, img.get(), key, sx);
                },
                [&](Canvas& c, int x, int y, int w, int sx) {
                    return outlineByRule(c, x, y, w, *img.get(), key, sx);
                });
        }
        // Shadows from the masks, in the race's grey and in a colour.
        std::unique_ptr<Image, void (*)(Image*)> masks(loadImage(ours.surface, bmpShipMasks),
                                                       freeImage);
        ASSERT_NE(masks, nullptr);
        struct Tint {
            int r, g, b;
        };
        for (const Tint& t : {Tint{20, 20, 20}, Tint{255, 0, 128}}) {
            compareSheet(
                "masks", ours, rule, *masks, 6,
                [&](Canvas& c, int x, int y, int w, int sx) {
                    return blitScaled64Tinted(c.surface, x, y, w, 0, masks.get(), t.r, t.g, t.b,
                                              sx);
                },
                [&](Canvas& c, int x, int y, int w, int sx) {
                    return tintByRule(c, x, y, w, *masks, t.r, t.g, t.b, sx);
                });
        }
    }
}

} // namespace
