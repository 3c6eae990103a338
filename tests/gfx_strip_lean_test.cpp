// Slanted strips against a plain per-pixel rule, on the frames the game
// draws walls on (565 upright and rotated, 555, the 176 x 220 clip): both
// leans, both sides of the clip, rows hidden above and past the bottom, walks
// with and without a table, columns past the image's edge and stepped
// columns, copied, keyed and blended. The blitter takes shortcuts for the
// leaning wall strips that this rule does not.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;
using gfxtest::TestImage;

namespace {

using gfxtest::clampTo;
using gfxtest::walkPositions;

constexpr uint16_t background = 0xF00F; // no source id has this value
constexpr uint16_t noKey = 0xFFFF;

struct Frame {
    const char* name;
    DisplayProperties display;
    int graphicsLayout; // sets the clip limits
};

const Frame frames[] = {
    {"565", {240, 320, 2, 480, 16, 0x80}, 0},
    {"565 rotated", {240, 320, -640, 2, 16, 0x80}, 0},
    {"555", {240, 320, 2, 480, 16, 0x40}, 0},
    {"176x220", {176, 220, 2, 352, 16, 0x80}, 1},
};

struct Strip {
    int x, y, srcX, h, n, shift;
    int stepRow = 100, stepStart = 0;
};

// What the strip's operation does to one pixel.
struct Paint {
    uint16_t key; // noKey: none
    int p;        // 0: copied
};

std::string describe(const Frame& f, const Paint& paint, const Strip& c) {
    return std::string(f.name) + " key " + std::to_string(paint.key) + " p " +
           std::to_string(paint.p) + " x " + std::to_string(c.x) + " y " + std::to_string(c.y) +
           " srcX " + std::to_string(c.srcX) + " h " + std::to_string(c.h) + " n " +
           std::to_string(c.n) + " shift " + std::to_string(c.shift) + " steps " +
           std::to_string(c.stepRow) + "/" + std::to_string(c.stepStart);
}

// Strip row i sits at screen row y + i and reads walk position i (clamped
// to the image); it starts at column x + shift * (its row - the top row on
// screen). Strip column j reads source column srcX plus the first j entries
// of the step row (faded strips: one to one), clamped to the image. Pixels
// outside the clip area are not drawn.
void referenceStrip(Canvas& canvas, const Strip& c, const Image* img, const Paint& paint,
                    bool stepped) {
    if (c.srcX < 1 || c.h < 1) {
        return;
    }
    const std::vector<int> walk = walkPositions(c.h);
    const int bottom = clipHeight < spriteBottom ? clipHeight : spriteBottom;
    const int top = c.y > 0 ? c.y : 0;
    const int16_t* steps = stepTable100[c.stepRow] + c.stepStart;
    for (int i = 0; i < c.h; ++i) {
        const int y = c.y + i;
        if (y < 0 || y >= bottom) {
            continue;
        }
        const uint16_t* source = img->pixels + clampTo(walk[i], img->height) * img->width;
        int column = c.srcX;
        for (int j = 0; j < c.n; ++j) {
            const int x = c.x + (y - top) * c.shift + j;
            const uint16_t s = source[clampTo(column, img->width)];
            column += !stepped ? 1 : (j < 200 - c.stepStart ? steps[j] : 0);
            if (x < 0 || x >= clipWidth || s == paint.key) {
                continue;
            }
            uint16_t* d = canvas.surface.pixels + static_cast<intptr_t>(x) * canvas.surface.xStep +
                          static_cast<intptr_t>(y) * canvas.surface.yStep;
            *d = paint.p == 0 ? s : blendPercent(canvas.surface, s, *d, paint.p);
        }
    }
}

// Widths from one pixel to past the fixed copies and the vector windows;
// both leans from off the left, on screen and over the right side; short
// walks, rows hidden above, rows past the bottom, a walk too long for the
// tables.
std::vector<Strip> leaningStrips() {
    std::vector<Strip> strips;
    for (int n : {1, 3, 4, 6, 8, 9, 20}) {
        for (int shift : {1, -1, 2, -2, 3}) {
            for (int x : {-7, 40, 170, 236}) {
                for (Strip s : {Strip{0, 12, 0, 9, 0, 0}, Strip{0, -20, 0, 57, 0, 0},
                                Strip{0, 180, 0, 150, 0, 0}, Strip{0, -1930, 0, 2100, 0, 0}}) {
                    s.x = x;
                    s.n = n;
                    s.shift = shift;
                    s.srcX = 1 + n % 10; // all inside the image's 40 columns
                    strips.push_back(s);
                }
            }
        }
    }
    return strips;
}

// The strips the wall path leaves to the general one.
std::vector<Strip> otherStrips() {
    return {
        {30, 10, 35, 57, 8, 1},           // runs past the image's last column
        {230, -5, 39, 150, 4, -1},        // starts on its last column
        {100, 10, 0, 57, 4, 1},           // source column 0: nothing
        {100, 10, 3, 0, 4, 1},            // no rows: nothing
        {-20, 10, 3, 57, 5, 0},           // upright
        {250, 10, 3, 57, 5, -2},          // leaning two columns a row
        {20, 10, 1, 57, 12, 1, 50, 0},    // every second column
        {20, 10, 1, 57, 12, -1, 100, 95}, // one to one, then one column repeated
        {-50, 0, 1, 120, 110, 1},         // past the row of ones
    };
}

class GfxStripLean : public gfxtest::GfxTest {};

TEST_F(GfxStripLean, SlantedStripsFollowThePerPixelRule) {
    TestImage image(40, 60);
    const uint16_t key = gfxtest::sourceId(5, 3);
    const Paint paints[] = {{noKey, 0}, {key, 0}, {noKey, 30}, {key, 50}};
    std::vector<Strip> strips = leaningStrips();
    for (const Strip& s : otherStrips()) {
        strips.push_back(s);
    }
    for (const Frame& f : frames) {
        initGraphics(f.graphicsLayout);
        for (const Paint& paint : paints) {
            for (const Strip& c : strips) {
                Canvas got(f.display, 0, background);
                Canvas want(f.display, 0, background);
                // The faded form has no step row: its columns are one to one.
                const bool stepped = paint.p == 0;
                if (!stepped && (c.stepRow != 100 || c.stepStart != 0)) {
                    continue;
                }
                if (stepped) {
                    blitSlantedStrip(got.surface, c.x, c.y, c.srcX, c.h, image.get(), paint.key,
                                     c.n, c.shift, c.stepRow, c.stepStart);
                } else {
                    blitSlantedStripBlend(got.surface, c.x, c.y, c.srcX, c.h, image.get(),
                                          paint.key, c.n, c.shift, paint.p);
                }
                referenceStrip(want, c, image.get(), paint, stepped);
                if (got.store == want.store) {
                    continue;
                }
                int differing = 0;
                for (size_t i = 0; i < got.store.size(); ++i) {
                    differing += got.store[i] != want.store[i];
                }
                ADD_FAILURE() << describe(f, paint, c) << ": " << differing << " pixels differ";
            }
        }
    }
}

// What a drawn strip returns: 1 once it has rows and columns to walk, drawn
// or not (a strip wholly off the side still counts), 0 otherwise.
TEST_F(GfxStripLean, SlantedStripsSayWhetherTheyHadAnythingToWalk) {
    TestImage image(40, 60);
    struct Case {
        const char* name;
        Strip strip;
        int result;
    };
    const Case cases[] = {
        {"on screen", {10, 10, 3, 20, 4, 1}, 1},
        {"off the left", {-100, 10, 3, 20, 4, -1}, 1},
        {"off the right", {300, 10, 3, 20, 4, 1}, 1},
        {"all rows hidden above", {10, -20, 3, 20, 4, 1}, 0},
        {"below the sprite bottom", {10, 257, 3, 20, 4, 1}, 0},
        {"no columns", {10, 10, 3, 20, 0, 1}, 0},
        {"source column 0", {10, 10, 0, 20, 4, 1}, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas(frames[0].display, 0, background);
        const Strip& s = c.strip;
        EXPECT_EQ(blitSlantedStrip(canvas.surface, s.x, s.y, s.srcX, s.h, image.get(), noKey, s.n,
                                   s.shift, 100, 0),
                  c.result)
            << c.name;
        EXPECT_EQ(blitSlantedStripBlend(canvas.surface, s.x, s.y, s.srcX, s.h, image.get(), noKey,
                                        s.n, s.shift, 40),
                  c.result)
            << c.name;
        EXPECT_TRUE(canvas.guardsIntact()) << c.name;
    }
}

} // namespace
