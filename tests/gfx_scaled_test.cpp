// The scaled blitters: the step walkers (repeat and step starts, clipping),
// the clip and sprite-bottom limits, and samples past small images.
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;
using gfxtest::ClipLimits;
using gfxtest::plainDisplay;
using gfxtest::sourceId;
using gfxtest::TestImage;

namespace {

constexpr uint16_t background = 0xF00F; // no source id has this value
constexpr uint16_t key = 0x8010;

int sourceX(uint16_t v) {
    return (v - 1) % 128;
}
int sourceY(uint16_t v) {
    return (v - 1) / 128;
}

// Source columns shown along screen row y from x, n pixels.
std::vector<int> columnsAt(const Canvas& c, int x, int y, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(sourceX(c.at(x + i, y)));
    }
    return out;
}

std::vector<int> rowsAt(const Canvas& c, int x, int y, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(sourceY(c.at(x, y + i)));
    }
    return out;
}

class GfxScaled : public gfxtest::GfxTest {};

TEST_F(GfxScaled, EnlargingPast100RepeatsAcrossAndStepsDown) {
    TestImage image(101, 101);
    Canvas canvas(plainDisplay(400, 400), 0, background);
    ClipLimits limits(400, 400, 400);
    ASSERT_EQ(blitScaled(canvas.surface, 0, 0, 250, 250, image.get(), 0xFFFF), 1);
    // Exactly 250 x 250.
    EXPECT_EQ(canvas.changed(400, 400, background), 250 * 250);
    EXPECT_NE(canvas.at(249, 249), background);
    // Across, the first source pixel is repeated once before the table
    // (row 150: 0, 1, 1, ...) is used; down, the first row steps at once.
    EXPECT_EQ(columnsAt(canvas, 0, 0, 10), (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(rowsAt(canvas, 0, 0, 10), (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 3, 3, 4}));
    // The walk never skips a source pixel and ends inside the 101 x 101 sprite.
    std::vector<int> across = columnsAt(canvas, 0, 0, 250);
    for (int i = 1; i < 250; ++i) {
        EXPECT_TRUE(across[i] == across[i - 1] || across[i] == across[i - 1] + 1) << i;
    }
    EXPECT_GE(across[249], 99);
    EXPECT_TRUE(canvas.guardsIntact());
}

TEST_F(GfxScaled, ClippedStartsOfTheWalkers) {
    TestImage image(101, 101);
    struct Case {
        const char* name;
        int x, y, w, h;
        std::vector<int> columns; // from screen column 0 of the top visible row
        std::vector<int> rows;    // down screen column 0
    };
    const Case cases[] = {
        {"shrinking", 0, 0, 50, 50, {0, 2, 4, 6}, {0, 2, 4, 6}},
        {"left clip, no repeat carried", -50, 0, 200, 10, {25, 25, 26, 26}, {0, 10, 20, 30}},
        // t = -25.5: the column offset truncates and the walker restarts its
        // table, so the clipped row is one pixel out of phase.
        {"left clip, half pixel", -51, 0, 200, 10, {25, 25, 26, 26}, {0, 10, 20, 30}},
        {"left clip, repeat carried", -11, 0, 300, 10, {3, 3, 4, 4, 4, 5}, {0, 10, 20, 30}},
        {"top clip", 0, -50, 10, 200, {0, 10, 20, 30}, {25, 26, 26, 27, 27}},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320", background);
        ASSERT_EQ(blitScaled(canvas.surface, c.x, c.y, c.w, c.h, image.get(), 0xFFFF), 1) << c.name;
        EXPECT_EQ(columnsAt(canvas, 0, c.y > 0 ? c.y : 0, static_cast<int>(c.columns.size())),
                  c.columns)
            << c.name;
        EXPECT_EQ(rowsAt(canvas, 0, 0, static_cast<int>(c.rows.size())), c.rows) << c.name;
    }
}

TEST_F(GfxScaled, LimitsAndRejections) {
    TestImage image(101, 101);
    struct Case {
        const char* name;
        int x, y, w, h;
        int result;
        int changed;
    };
    const Case cases[] = {
        {"rows stop above the sprite bottom", 0, 200, 10, 100, 1, 10 * 57},
        {"columns stop at the clip width", 230, 0, 20, 10, 1, 10 * 10},
        {"starts on the sprite bottom", 0, 257, 10, 10, 0, 0},
        {"entirely left", -20, 0, 20, 10, 0, 0},
        {"entirely above", 0, -20, 10, 20, 0, 0},
        {"zero width", 0, 0, 0, 10, 0, 0},
        {"negative height", 0, 0, 10, -5, 0, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        EXPECT_EQ(blitScaled(canvas.surface, c.x, c.y, c.w, c.h, image.get(), 0xFFFF), c.result)
            << c.name;
        EXPECT_EQ(canvas.changed(240, 320, background), c.changed) << c.name;
        EXPECT_TRUE(canvas.guardsIntact()) << c.name;
    }
    Canvas canvas = Canvas::forDevice("240x320", background);
    EXPECT_EQ(blitScaled(canvas.surface, 0, 0, 10, 10, nullptr, 0xFFFF), 0);
    Image empty{nullptr, 101, 101};
    EXPECT_EQ(blitScaledTinted(canvas.surface, 0, 0, 10, 10, &empty, 1, 2, 3), 0);
}

TEST_F(GfxScaled, SamplesPastASmallImageStayInside) {
    // The walk covers a 100 x 100 block; a smaller image is sampled at its
    // last row and column instead of past its pixels.
    TestImage image(10, 10);
    Canvas canvas = Canvas::forDevice("240x320", background);
    ASSERT_EQ(blitScaled(canvas.surface, 0, 0, 100, 150, image.get(), 0xFFFF), 1);
    EXPECT_EQ(canvas.at(5, 5), sourceId(5, 3)); // rows through row 150: 0, 0, 1, 2, 2, 3
    EXPECT_EQ(canvas.at(99, 0), sourceId(9, 0));
    EXPECT_EQ(canvas.at(0, 149), sourceId(0, 9));
    ASSERT_EQ(blitScaled64(canvas.surface, 0, 160, 63, 0, image.get(), key, 0), 1);
    EXPECT_EQ(canvas.at(62, 160), sourceId(9, 0));
    ASSERT_EQ(blitPanel(canvas.surface, 100, 0, 0, 100, 100, 100, image.get(), 0xFFFF), 1);
    EXPECT_EQ(canvas.at(199, 99), sourceId(9, 9));
    ASSERT_EQ(blitScaledRow(canvas.surface, 0, 200, 150, 50, image.get(), 0xFFFF), 1);
    EXPECT_EQ(canvas.at(149, 200), sourceId(9, 9));
}

TEST_F(GfxScaled, PixelOperationsOfTheScaledMembers) {
    // A key column and a coverage value in every pixel.
    TestImage image(101, 101, [](int x, int) { return x == 1 ? key : uint16_t{0x0010}; });
    Canvas canvas = Canvas::forDevice("240x320", 0);
    // Keyed: column 1 stays black.
    blitScaled(canvas.surface, 0, 0, 100, 1, image.get(), key);
    EXPECT_EQ(canvas.at(0, 0), 0x0010);
    EXPECT_EQ(canvas.at(1, 0), 0);
    // Tinted: no key, coverage 128 of red.
    blitScaledTinted(canvas.surface, 0, 10, 100, 1, image.get(), 255, 0, 0);
    EXPECT_EQ(canvas.at(0, 10), 0x8000);
    EXPECT_EQ(canvas.at(1, 10), 0x8000);
    // Blended 50 over white: key kept out.
    for (int x = 0; x < 4; ++x) {
        canvas.surface.pixels[20 * 240 + x] = 0xFFDF;
    }
    blitScaledBlend(canvas.surface, 0, 20, 100, 1, image.get(), key, 50);
    EXPECT_EQ(canvas.at(0, 20), 0x7BD7);
    EXPECT_EQ(canvas.at(1, 20), 0xFFDF);
}

TEST_F(GfxScaled, ScaledRow) {
    TestImage image(101, 101);
    struct Case {
        const char* name;
        int x, y, w, srcRow;
        int result;
        std::vector<int> columns; // from screen column 0 of row y
    };
    const int bottom = 257;
    const Case cases[] = {
        {"steps at once", 0, 10, 200, 7, 1, {0, 1, 1, 2, 2}},
        {"walks the hidden pixels", -3, 10, 200, 7, 1, {2, 2, 3, 3}},
        {"shrinking", 0, 10, 25, 7, 1, {0, 4, 8, 12}},
        {"on the sprite bottom", 0, bottom, 100, 7, 1, {0, 1, 2}},
        {"below the sprite bottom", 0, bottom + 1, 100, 7, 0, {}},
        {"source row 0", 0, 10, 100, 0, 0, {}},
        {"above the screen", 0, -1, 100, 7, 0, {}},
        {"hidden left", -201, 10, 200, 7, 0, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        EXPECT_EQ(blitScaledRow(canvas.surface, c.x, c.y, c.w, c.srcRow, image.get(), 0xFFFF),
                  c.result)
            << c.name;
        EXPECT_EQ(canvas.changed(240, 320, background),
                  c.result ? std::min(c.w + std::min(c.x, 0), 240) : 0)
            << c.name;
        if (!c.columns.empty()) {
            EXPECT_EQ(columnsAt(canvas, 0, c.y, static_cast<int>(c.columns.size())), c.columns)
                << c.name;
            EXPECT_EQ(sourceY(canvas.at(0, c.y)), c.srcRow) << c.name;
        }
    }
    Canvas canvas = Canvas::forDevice("240x320", 0xFFDF);
    TestImage grey(101, 101, [](int, int) { return uint16_t{0}; });
    blitScaledRowBlend(canvas.surface, 0, 5, 10, 3, grey.get(), key, 50);
    EXPECT_EQ(canvas.at(9, 5), 0x7BCF);
    EXPECT_EQ(canvas.at(10, 5), 0xFFDF);
}

// The upright layout copies scaled rows in groups; the rotated one walks
// them pixel by pixel. Both must show the same source pixels, for rows that
// enlarge, shrink, start off screen, run past the clip width, outgrow the
// walk tables, and sample one past a 100-pixel-wide image.
TEST_F(GfxScaled, UprightAndRotatedLayoutsShowTheSameScaledPixels) {
    struct Case {
        int x, y, w, h, imageWidth;
    };
    const Case cases[] = {
        {0, 10, 100, 40, 101},   {0, 10, 137, 40, 101},    {-3, 10, 200, 70, 101},
        {-50, 10, 777, 90, 100}, {5, 10, 64, 30, 100},     {-17, 10, 1500, 120, 101},
        {0, 10, 2500, 20, 100},  {-9, -20, 231, 260, 101}, {3, 4, 37, 61, 100},
        {-300, 0, 1024, 5, 101},
    };
    for (const Case& c : cases) {
        TestImage image(c.imageWidth, 101);
        Canvas upright = Canvas::forDevice("240x320", background);
        Canvas rotated = Canvas::forDevice("240x320-rotated", background);
        for (Canvas* canvas : {&upright, &rotated}) {
            blitScaledRow(canvas->surface, c.x, 300, c.w, 1 + c.w % 99, image.get(), 0xFFFF);
            blitScaled(canvas->surface, c.x, c.y, c.w, c.h, image.get(), 0xFFFF);
        }
        for (int y : {300, c.y < 0 ? 0 : c.y, c.y + c.h / 2, 256}) {
            EXPECT_EQ(columnsAt(upright, 0, y, 240), columnsAt(rotated, 0, y, 240))
                << "x " << c.x << " w " << c.w << " row " << y;
            EXPECT_EQ(rowsAt(upright, 0, y, 1), rowsAt(rotated, 0, y, 1));
        }
    }
}

// Shrunk sprites read their columns one by one: upright they go in windows,
// rotated pixel by pixel through a line. Keyed, tinted and blended, under
// eight columns, between eight and sixteen, past sixteen, clipped on either
// side, both frames must show the same pixels over the same background.
TEST_F(GfxScaled, ShrunkSpritesShowTheSamePixelsUprightAndRotated) {
    TestImage image(101, 101, [](int x, int y) { return x % 5 == 2 ? key : sourceId(x, y); });
    auto fill = [](Canvas& c) {
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                c.surface.pixels[static_cast<intptr_t>(x) * c.surface.xStep +
                                 static_cast<intptr_t>(y) * c.surface.yStep] =
                    static_cast<uint16_t>((x * 2654435761u >> 9) ^ (y * 40503u));
            }
        }
    };
    for (int w : {3, 7, 8, 9, 13, 16, 17, 31, 45, 62, 99}) {
        for (int x : {-5, 10, 236 - w / 2}) {
            for (int op = 0; op < 4; ++op) {
                Canvas upright = Canvas::forDevice("240x320", background);
                Canvas rotated = Canvas::forDevice("240x320-rotated", background);
                for (Canvas* c : {&upright, &rotated}) {
                    fill(*c);
                    if (op == 0) {
                        blitScaled(c->surface, x, 20, w, w, image.get(), key);
                    } else if (op == 1) {
                        blitScaledTinted(c->surface, x, 20, w, w, image.get(), 255, 200, 40);
                    } else {
                        blitScaledBlend(c->surface, x, 20, w, w, image.get(), key,
                                        op == 2 ? 25 : 50);
                    }
                }
                int differing = 0;
                for (int y = 0; y < 320; ++y) {
                    for (int px = 0; px < 240; ++px) {
                        differing += upright.at(px, y) != rotated.at(px, y);
                    }
                }
                EXPECT_EQ(differing, 0) << "w " << w << " x " << x << " op " << op;
                EXPECT_TRUE(upright.guardsIntact()) << "w " << w << " x " << x << " op " << op;
            }
        }
    }
}

TEST_F(GfxScaled, Strips) {
    TestImage image(101, 101, [](int x, int y) { return x == 6 ? key : sourceId(x, y); });
    struct Case {
        const char* name;
        int x, y, srcX, h, n;
        int result;
        int left, width, rows; // drawn area on screen
        int firstColumn;       // source column at the left edge
        std::vector<int> sourceRows;
    };
    const Case cases[] = {
        {"one to one across, steps down", 10, 10, 3, 200, 5, 1, 10, 5, 200, 3, {0, 1, 1, 2, 2}},
        {"left clip", -2, 10, 3, 100, 5, 1, 0, 3, 100, 5, {0, 1, 2}},
        {"hidden rows walked", 10, -3, 3, 200, 5, 1, 10, 5, 197, 3, {2, 2, 3, 3}},
        {"sprite bottom", 10, 250, 3, 100, 5, 1, 10, 5, 7, 3, {0, 1, 2}},
        {"right clip", 238, 10, 3, 50, 5, 1, 238, 2, 50, 3, {0, 2, 4}},
        {"source column 0", 10, 10, 0, 100, 5, 0, 0, 0, 0, 0, {}},
        {"hidden left", -5, 10, 3, 100, 5, 0, 0, 0, 0, 0, {}},
        {"no height", 10, 10, 3, 0, 5, 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        EXPECT_EQ(blitScaledStrip(canvas.surface, c.x, c.y, c.srcX, c.h, image.get(), key, c.n),
                  c.result)
            << c.name;
        // Source column 6 is key: one column of the strip may stay empty.
        int keyed = c.firstColumn <= 6 && 6 < c.firstColumn + c.width ? c.rows : 0;
        EXPECT_EQ(canvas.changed(240, 320, background), c.width * c.rows - keyed) << c.name;
        if (c.result == 1) {
            int top = c.y > 0 ? c.y : 0;
            EXPECT_EQ(sourceX(canvas.at(c.left, top)), c.firstColumn) << c.name;
            EXPECT_EQ(rowsAt(canvas, c.left, top, static_cast<int>(c.sourceRows.size())),
                      c.sourceRows)
                << c.name;
        }
        EXPECT_TRUE(canvas.guardsIntact()) << c.name;
    }
}

TEST_F(GfxScaled, SlantedStrips) {
    TestImage image(101, 101, [](int x, int y) { return x == 12 ? key : sourceId(x, y); });
    Canvas canvas = Canvas::forDevice("240x320-rotated", background);
    // Rows lean one column right per row; columns one to one through row 100.
    ASSERT_EQ(blitSlantedStrip(canvas.surface, -2, 0, 10, 100, image.get(), key, 5, 1, 100, 0), 1);
    EXPECT_EQ(canvas.at(0, 0), background); // source column 12 is key
    EXPECT_EQ(canvas.at(1, 0), sourceId(13, 0));
    EXPECT_EQ(canvas.at(2, 0), sourceId(14, 0));
    EXPECT_EQ(canvas.at(3, 0), background); // past the strip
    EXPECT_EQ(columnsAt(canvas, 0, 2, 5), (std::vector<int>{10, 11, sourceX(background), 13, 14}));
    EXPECT_EQ(sourceX(canvas.at(98, 99)), 11);
    EXPECT_EQ(sourceY(canvas.at(98, 99)), 99);

    // Columns through row 50 of the step table: every second source column.
    Canvas wide = Canvas::forDevice("240x320", background);
    ASSERT_EQ(blitSlantedStrip(wide.surface, 236, 0, 1, 50, image.get(), 0xFFFF, 10, -2, 50, 0), 1);
    EXPECT_EQ(columnsAt(wide, 236, 0, 4), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(columnsAt(wide, 234, 1, 6), (std::vector<int>{1, 3, 5, 7, 9, 11}));
    EXPECT_TRUE(wide.guardsIntact());
    EXPECT_EQ(blitSlantedStrip(wide.surface, 0, 0, 0, 50, image.get(), key, 10, 1, 100, 0), 0);

    Canvas white = Canvas::forDevice("240x320", 0xFFDF);
    TestImage black(101, 101, [](int x, int) { return x == 2 ? key : uint16_t{0}; });
    ASSERT_EQ(blitSlantedStripBlend(white.surface, 0, 0, 1, 100, black.get(), key, 3, 1, 50), 1);
    EXPECT_EQ(white.at(0, 0), 0x7BCF);
    EXPECT_EQ(white.at(1, 0), 0xFFDF);
    EXPECT_EQ(white.at(1, 1), 0x7BCF);
}

// Strips sheared in or out across the screen's sides: each row must be what
// an unsheared strip drawn at that row's column gives, so rows off the side
// draw nothing and the walk down the source still counts them.
TEST_F(GfxScaled, SlantedStripsAcrossTheSides) {
    TestImage image(101, 101);
    struct Case {
        const char* name;
        int x, y, h, n, shift;
    };
    const Case cases[] = {
        {"leaves on the left", 30, 0, 120, 6, -1},
        {"enters from the left", -90, 5, 150, 4, 2},
        {"leaves on the right", 200, 0, 100, 7, 3},
        {"enters from the right", 330, -20, 200, 5, -2},
        {"off the left, unsheared", -10, 0, 50, 8, 0},
        {"off the right, unsheared", 240, 0, 50, 8, 0},
        {"crosses the screen", -50, -40, 400, 3, 1},
        {"walked without a table", 250, -2600, 3000, 4, -1},
        {"never on screen", -300, 0, 100, 5, -2},
    };
    for (const Case& c : cases) {
        Canvas slanted = Canvas::forDevice("240x320", background);
        ASSERT_EQ(blitSlantedStrip(slanted.surface, c.x, c.y, 1, c.h, image.get(), 0xFFFF, c.n,
                                   c.shift, 100, 0),
                  1)
            << c.name;
        const int top = c.y > 0 ? c.y : 0;
        for (int row = 0; row < 320; ++row) {
            Canvas upright = Canvas::forDevice("240x320", background);
            const int i = row - top;
            if (i >= 0) {
                // The same walk from the same top, so the row reads the same
                // source row.
                blitSlantedStrip(upright.surface, c.x + i * c.shift, c.y, 1, c.h, image.get(),
                                 0xFFFF, c.n, 0, 100, 0);
            }
            for (int x = 0; x < 240; ++x) {
                ASSERT_EQ(slanted.at(x, row), upright.at(x, row)) << c.name << " row " << row;
            }
        }
        EXPECT_TRUE(slanted.guardsIntact()) << c.name;
    }
}

} // namespace
