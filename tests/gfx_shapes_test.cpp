// Ship frames through the 64 and 44 step tables, and trapezoid panels.
#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;
using gfxtest::sourceId;
using gfxtest::TestImage;

namespace {

constexpr uint16_t background = 0xF00F; // no source id has this value
constexpr uint16_t key = 0x8010;
constexpr uint16_t white = 0xFFDF;

int sourceX(uint16_t v) {
    return (v - 1) % 128;
}
int sourceY(uint16_t v) {
    return (v - 1) / 128;
}

struct Box {
    int left, top, right, bottom; // inclusive; left > right when empty
};

Box changedBox(const Canvas& c) {
    Box box{1000, 1000, -1, -1};
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (c.at(x, y) != background) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

class GfxShapes : public gfxtest::GfxTest {};

TEST_F(GfxShapes, ShipFrameSizesAndClipping) {
    // Three 64 x 44 frames side by side.
    TestImage frames(192, 44, [](int x, int y) { return sourceId(x % 64, y + 50 * (x / 64)); });
    struct Case {
        const char* name;
        int x, y, w, sx;
        int result;
        Box box;
    };
    const Case cases[] = {
        // Sizes of 64 and more are drawn 63 wide, centred.
        {"w 100", 50, 60, 100, 64, 1, {68, 60, 130, 102}},
        {"w 64", 50, 60, 64, 0, 1, {50, 60, 112, 102}},
        {"w 32", 50, 60, 32, 128, 1, {50, 60, 81, 81}},
        {"left clip", -10, 60, 32, 0, 1, {0, 60, 21, 81}},
        {"top clip", 10, -5, 32, 0, 1, {10, 0, 41, 16}},
        {"sprite bottom", 10, 250, 32, 0, 1, {10, 250, 41, 256}},
        {"right clip", 230, 10, 32, 0, 1, {230, 10, 239, 31}},
        {"too small for a row", 10, 10, 1, 0, 0, {1000, 1000, -1, -1}},
        {"negative source", 10, 10, 32, -1, 0, {1000, 1000, -1, -1}},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        EXPECT_EQ(blitScaled64(canvas.surface, c.x, c.y, c.w, 0, frames.get(), key, c.sx), c.result)
            << c.name;
        Box box = changedBox(canvas);
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.right, c.box.right) << c.name;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
        EXPECT_TRUE(canvas.guardsIntact()) << c.name;
        if (c.result == 1) {
            // Every drawn pixel comes from the chosen frame.
            int frame = c.sx / 64;
            for (int y = box.top; y <= box.bottom; ++y) {
                for (int x = box.left; x <= box.right; ++x) {
                    EXPECT_EQ(sourceY(canvas.at(x, y)) / 50, frame) << c.name;
                }
            }
        }
    }
}

TEST_F(GfxShapes, ShipFrameStepsAtHalfSize) {
    TestImage frames(192, 44);
    struct Case {
        const char* name;
        int x, y;
        int screenX, screenY; // a pixel to look at
        int srcX, srcY;
    };
    // Width 32: rows 32 of the 64 table and 22 of the 44 table step by 2.
    const Case cases[] = {
        {"origin", 20, 20, 20, 20, 64, 0},
        {"inside", 20, 20, 25, 23, 74, 6},
        // Left clip: sx = 64 - 2 x (-10); the table restarts at its first entry.
        {"left clip", -10, 20, 0, 20, 84, 0},
        {"top clip", 20, -3, 20, 0, 64, 6},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320", background);
        ASSERT_EQ(blitScaled64(canvas.surface, c.x, c.y, 32, 0, frames.get(), key, 64), 1);
        EXPECT_EQ(sourceX(canvas.at(c.screenX, c.screenY)), c.srcX) << c.name;
        EXPECT_EQ(sourceY(canvas.at(c.screenX, c.screenY)), c.srcY) << c.name;
    }
}

TEST_F(GfxShapes, ShipOutlineBlendsHalfOfEachDrawnNeighbour) {
    // Key frame with white source columns; at width 32 screen column j shows
    // source column 2j.
    struct Case {
        const char* name;
        std::vector<int> whiteColumns;
        int screenColumn;
        uint16_t want;
    };
    const Case cases[] = {
        {"right neighbour", {11}, 5, 0x7BCF},        {"left neighbour", {11}, 6, 0x7BCF},
        {"both neighbours", {9, 11}, 5, 0xBDD7},     {"no neighbour", {11}, 4, 0x0000},
        {"first column left alone", {1}, 0, 0x0000}, {"drawn pixel", {10}, 5, white},
    };
    for (const Case& c : cases) {
        TestImage frame(64, 44, [&](int x, int) {
            for (int w : c.whiteColumns) {
                if (x == w) {
                    return white;
                }
            }
            return key;
        });
        Canvas canvas = Canvas::forDevice("240x320-rotated", 0);
        ASSERT_EQ(blitScaled64(canvas.surface, 0, 0, 32, 0, frame.get(), key, 0), 1);
        EXPECT_EQ(canvas.at(c.screenColumn, 3), c.want) << c.name;
    }
    // The last source column has no right neighbour to read.
    TestImage edge(64, 44, [](int x, int) { return x == 62 ? white : key; });
    Canvas canvas = Canvas::forDevice("240x320", 0);
    ASSERT_EQ(blitScaled64(canvas.surface, 0, 0, 63, 0, edge.get(), key, 0), 1);
    EXPECT_TRUE(canvas.guardsIntact());
}

TEST_F(GfxShapes, ShipTintCoversEveryPixel) {
    TestImage frame(64, 44, [](int x, int) { return x < 32 ? key : uint16_t{0x001F}; });
    Canvas canvas = Canvas::forDevice("240x320", 0);
    ASSERT_EQ(blitScaled64Tinted(canvas.surface, 0, 0, 32, 0, frame.get(), 0, 255, 0, 0), 1);
    // Key pixels are tinted by their blue field too (0x10: coverage 128).
    EXPECT_EQ(canvas.at(0, 0), 0x0400);
    EXPECT_EQ(canvas.at(20, 0), 0x07C0);
    EXPECT_EQ(canvas.at(32, 0), 0);
}

TEST_F(GfxShapes, PanelColumns) {
    TestImage image(101, 101);
    // A square panel is the block one to one.
    {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        ASSERT_EQ(blitPanel(canvas.surface, 20, 10, 10, 100, 100, 100, image.get(), 0xFFFF), 1);
        EXPECT_EQ(changedBox(canvas).left, 20);
        EXPECT_EQ(changedBox(canvas).right, 119);
        EXPECT_EQ(changedBox(canvas).top, 10);
        EXPECT_EQ(changedBox(canvas).bottom, 109);
        EXPECT_EQ(canvas.at(20, 10), sourceId(0, 0));
        EXPECT_EQ(canvas.at(57, 81), sourceId(37, 71));
    }
    // A trapezoid: the top falls one row and the height shrinks two rows per
    // column, both applied before the column is drawn; 50 columns take every
    // second source column.
    {
        Canvas canvas = Canvas::forDevice("240x320", background);
        ASSERT_EQ(blitPanel(canvas.surface, 10, 0, 50, 50, 100, 0, image.get(), 0xFFFF), 1);
        for (int i : {0, 1, 17, 48}) {
            int top = i + 1, height = 100 - 2 * (i + 1);
            EXPECT_EQ(canvas.at(10 + i, top - 1), background) << i;
            EXPECT_EQ(canvas.at(10 + i, top), sourceId(2 * i, 0)) << i;
            EXPECT_NE(canvas.at(10 + i, top + height - 1), background) << i;
            EXPECT_EQ(canvas.at(10 + i, top + height), background) << i;
        }
        EXPECT_EQ(canvas.at(59, 50), background); // the last column has height 0
    }
    // A negative count draws the same panel from its other end.
    {
        Canvas forward = Canvas::forDevice("240x320", background);
        Canvas backward = Canvas::forDevice("240x320", background);
        blitPanel(forward.surface, 10, 0, 50, 50, 100, 0, image.get(), 0xFFFF);
        blitPanel(backward.surface, 60, 50, 0, -50, 0, 100, image.get(), 0xFFFF);
        EXPECT_EQ(forward.store, backward.store);
    }
}

TEST_F(GfxShapes, PanelLimitsAndRejections) {
    TestImage image(101, 101);
    struct Case {
        const char* name;
        int x, yA, yB, count, hA, hB;
        uint16_t key;
        int result;
        Box box;
    };
    const Case cases[] = {
        // The row on the sprite bottom is drawn, the next one is not.
        {"sprite bottom", 0, 200, 200, 10, 100, 100, 0xFFFF, 1, {0, 200, 9, 257}},
        {"above the screen", 0, -50, -50, 10, 100, 100, 0xFFFF, 1, {0, 0, 9, 49}},
        {"left of the screen", -5, 0, 0, 10, 10, 10, 0xFFFF, 1, {0, 0, 4, 9}},
        {"right clip", 235, 0, 0, 10, 10, 10, 0xFFFF, 1, {235, 0, 239, 9}},
        {"keyed panels are not drawn", 0, 0, 0, 10, 10, 10, key, 1, {1000, 1000, -1, -1}},
        {"no height", 0, 0, 0, 10, 0, 0, 0xFFFF, 0, {1000, 1000, -1, -1}},
        {"no columns", 0, 0, 0, 0, 10, 10, 0xFFFF, 0, {1000, 1000, -1, -1}},
        // Wide and tall panels use divisors; they stay inside the clip area.
        {"wide and tall", -100, -300, 0, 450, 700, 300, 0xFFFF, 1, {0, 0, 239, 257}},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        EXPECT_EQ(
            blitPanel(canvas.surface, c.x, c.yA, c.yB, c.count, c.hA, c.hB, image.get(), c.key),
            c.result)
            << c.name;
        Box box = changedBox(canvas);
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.right, c.box.right) << c.name;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
        EXPECT_TRUE(canvas.guardsIntact()) << c.name;
    }
}

} // namespace

namespace {

// The panel as a plain per-pixel rule: every column and row visited, the
// walks stepped by division, each pixel placed through the steps.
void referencePanel(Canvas& canvas, int x, int yA, int yB, int count, int hA, int hB,
                    const Image* img) {
    if (count < 0) {
        x += count;
        std::swap(yA, yB);
        std::swap(hA, hB);
        count = -count;
    }
    int dc = count >= 200 ? count / 100 : 1;
    int l = count / dc;
    float dy = static_cast<float>(yB - yA) / static_cast<float>(count);
    float dh = static_cast<float>(hB - hA) / static_cast<float>(count);
    float top = 0.0f;
    float height = static_cast<float>(hA);
    int sourceColumn = 0;
    for (int i = 0; i < count && static_cast<int64_t>(x) + i < clipWidth; ++i) {
        top += dy;
        height += dh;
        int t = static_cast<int>(top);
        int n = static_cast<int>(height);
        if (x + i >= 0 && n > 0) {
            int dr = n >= 200 ? n / 100 : 1;
            const int16_t* down = stepTable100[n / dr];
            int column = std::clamp(sourceColumn, 0, img->width - 1);
            int row = 0;
            for (int j = 0; j < n; ++j) {
                int64_t destRow = static_cast<int64_t>(yA) + t + j;
                if (destRow > spriteBottom) {
                    break;
                }
                if (destRow >= 0) {
                    canvas.surface.pixels[static_cast<intptr_t>(x + i) * canvas.surface.xStep +
                                          destRow * canvas.surface.yStep] =
                        img->pixels[std::clamp(row, 0, img->height - 1) * img->width + column];
                }
                if (j % dr == 0) {
                    row += j / dr < 200 ? down[j / dr] : 0;
                }
            }
        }
        if (i % dc == 0) {
            sourceColumn += i / dc < 200 ? stepTable100[l][i / dc] : 0;
        }
    }
}

TEST_F(GfxShapes, PanelsMatchThePerPixelRule) {
    struct Case {
        int x, yA, yB, count, hA, hB;
    };
    // Zone 528's panels lean both ways and run off every side; tall and wide
    // ones walk with divisors; a short image clamps its rows.
    const Case cases[] = {
        {10, 0, 50, 50, 100, 0},       {60, 50, 0, -50, 0, 100},   {-30, -40, 20, 90, 160, 20},
        {200, 150, 100, 80, 30, 140},  {5, 180, 240, 40, 120, 90}, {-100, -300, 0, 450, 700, 300},
        {0, -250, -10, 230, 260, 420}, {17, 3, 3, 1, 1, 1},        {100, 250, 300, 60, 10, 99},
        {-5, 120, 60, 250, 199, 201},  {230, 0, 200, 30, 400, 50}, {40, -10, 90, -120, 80, 220},
    };
    TestImage images[] = {TestImage(101, 101), TestImage(64, 37)};
    for (const char* device : {"240x320", "240x320-rotated"}) {
        for (const TestImage& image : images) {
            for (const Case& c : cases) {
                Canvas fast = Canvas::forDevice(device, background);
                Canvas slow = Canvas::forDevice(device, background);
                blitPanel(fast.surface, c.x, c.yA, c.yB, c.count, c.hA, c.hB, image.get(), 0xFFFF);
                referencePanel(slow, c.x, c.yA, c.yB, c.count, c.hA, c.hB, image.get());
                EXPECT_EQ(fast.store, slow.store)
                    << device << " " << image.get()->width << " x " << c.x << " yA " << c.yA
                    << " count " << c.count << " hA " << c.hA << " hB " << c.hB;
                EXPECT_TRUE(fast.guardsIntact());
            }
        }
    }
}

} // namespace
