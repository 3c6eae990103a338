// The one-to-one blitters: clipping, the key rule, smoothing, tint and blend,
// on row-major and rotated frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/bitmaps.h"
#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;
using gfxtest::sourceId;
using gfxtest::TestImage;

namespace {

constexpr uint16_t background = 0xF00F; // no source id has this value
constexpr uint16_t key = 0x8010;

struct ClipCase {
    const char* name;
    int x, y, w, h, sx, sy;
    int result;
    // Expected drawn rectangle on screen and the source pixel at its top-left.
    int left, top, columns, rows, srcLeft, srcTop;
};

// On a 64 x 48 source image and the 240 x 320 clip.
const ClipCase clipCases[] = {
    {"inside", 10, 20, 30, 15, 5, 2, 1, 10, 20, 30, 15, 5, 2},
    {"left edge", -10, 5, 30, 4, 0, 0, 1, 0, 5, 20, 4, 10, 0},
    {"left edge from an offset", -10, 5, 30, 4, 7, 3, 1, 0, 5, 20, 4, 17, 3},
    {"top edge", 3, -5, 8, 10, 0, 0, 1, 3, 0, 8, 5, 0, 5},
    {"right edge", 230, 0, 30, 2, 0, 0, 1, 230, 0, 10, 2, 0, 0},
    {"bottom edge", 0, 315, 4, 20, 0, 0, 1, 0, 315, 4, 5, 0, 0},
    {"wider than the image", 0, 0, 100, 2, 50, 0, 1, 0, 0, 14, 2, 50, 0},
    {"taller than the image", 0, 0, 2, 100, 0, 40, 1, 0, 0, 2, 8, 0, 40},
    {"left and wider", -5, 0, 100, 1, 60, 0, 1, 0, 0, 0, 0, 0, 0},
    {"x at the clip limit", 240, 0, 10, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0},
    {"y past the clip limit", 0, 321, 10, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0},
    {"entirely left", -40, 0, 30, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0},
    {"source past the image", 0, 0, 10, 10, 64, 0, 1, 0, 0, 0, 0, 0, 0},
    {"zero width", 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"negative height", 0, 0, 10, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"negative source x", 0, 0, 10, 10, -1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"negative source y", 0, 0, 10, 10, 0, -1, 0, 0, 0, 0, 0, 0, 0},
};

// Checks the whole screen: the expected rectangle shows the source, the rest
// keeps the background.
void expectRectangle(const Canvas& canvas, const ClipCase& c, const char* device) {
    int wrong = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            bool inside = x >= c.left && x < c.left + c.columns && y >= c.top && y < c.top + c.rows;
            uint16_t want =
                inside ? sourceId(c.srcLeft + x - c.left, c.srcTop + y - c.top) : background;
            if (canvas.at(x, y) != want && wrong++ < 3) {
                ADD_FAILURE() << device << " " << c.name << ": pixel (" << x << ", " << y << ") is "
                              << canvas.at(x, y) << ", expected " << want;
            }
        }
    }
    EXPECT_TRUE(canvas.guardsIntact()) << device << " " << c.name;
}

class GfxBlitDevices : public testing::TestWithParam<const char*> {
    void TearDown() override { gfxtest::restoreDefaults(); }
};

class GfxBlit : public gfxtest::GfxTest {};

TEST_P(GfxBlitDevices, ClippingOfTheOneToOneMembers) {
    TestImage image(64, 48);
    using Blitter = int (*)(Surface&, const ClipCase&, const Image*);
    struct Member {
        const char* name;
        Blitter draw;
    };
    const Member members[] = {
        {"blit", [](Surface& s, const ClipCase& c,
                    const Image* i) { return blit(s, c.x, c.y, c.w, c.h, i, c.sx, c.sy); }},
        {"blitKeyed",
         [](Surface& s, const ClipCase& c, const Image* i) {
             return blitKeyed(s, c.x, c.y, c.w, c.h, i, key, c.sx, c.sy);
         }},
        {"blitKeyedSmooth",
         [](Surface& s, const ClipCase& c, const Image* i) {
             return blitKeyedSmooth(s, c.x, c.y, c.w, c.h, i, key, c.sx, c.sy);
         }},
        {"blitBlend 0",
         [](Surface& s, const ClipCase& c, const Image* i) {
             return blitBlend(s, c.x, c.y, c.w, c.h, i, 0, 0xFFFF, c.sx, c.sy);
         }},
    };
    for (const Member& m : members) {
        for (const ClipCase& c : clipCases) {
            Canvas canvas = Canvas::forDevice(GetParam(), background);
            EXPECT_EQ(m.draw(canvas.surface, c, image.get()), c.result) << m.name << " " << c.name;
            expectRectangle(canvas, c, m.name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, GfxBlitDevices, testing::Values("240x320", "240x320-rotated"));

TEST_F(GfxBlit, RejectsMissingPixelsAndOtherFormats) {
    TestImage image(8, 8);
    Image empty{nullptr, 8, 8};
    Canvas canvas = Canvas::forDevice("240x320", background);
    EXPECT_EQ(blit(canvas.surface, 0, 0, 4, 4, nullptr, 0, 0), 0);
    EXPECT_EQ(blit(canvas.surface, 0, 0, 4, 4, &empty, 0, 0), 0);
    EXPECT_EQ(blitTinted(canvas.surface, 0, 0, 4, 4, &empty, 1, 2, 3, 0, 0), 0);
    Surface noPixels{DeferGeometry{}};
    setDisplayGeometry(noPixels, platformDisplayProperties(), 0);
    EXPECT_EQ(blitKeyed(noPixels, 0, 0, 4, 4, image.get(), key, 0, 0), 0);
    canvas.surface.bitsPerPixel = 8;
    EXPECT_EQ(blit(canvas.surface, 0, 0, 4, 4, image.get(), 0, 0), 0);
    EXPECT_EQ(canvas.changed(240, 320, background), 0);
}

TEST_F(GfxBlit, KeyRule) {
    // Checkerboard of key and opaque pixels, with one opaque pixel equal to
    // the key of another call.
    TestImage image(6, 4, [](int x, int y) { return (x + y) % 2 ? key : sourceId(x, y); });
    struct Case {
        uint16_t key;
        int drawn;
    };
    for (Case c : {Case{key, 12}, Case{0xFFFF, 24}, Case{sourceId(0, 0), 23}}) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", background);
        ASSERT_EQ(blitKeyed(canvas.surface, 5, 7, 6, 4, image.get(), c.key, 0, 0), 1);
        EXPECT_EQ(canvas.changed(240, 320, background), c.drawn) << c.key;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                uint16_t s = image.image.pixels[y * 6 + x];
                EXPECT_EQ(canvas.at(5 + x, 7 + y), s == c.key ? background : s);
            }
        }
    }
}

TEST_F(GfxBlit, SmoothingOverAFullyTransparentRegion) {
    TestImage image(5, 4, [](int, int) { return key; });
    const uint16_t dst = 0x1234; // green bit 0 set
    Canvas canvas = Canvas::forDevice("240x320", dst);
    ASSERT_EQ(blitKeyedSmooth(canvas.surface, 10, 10, 5, 4, image.get(), key, 0, 0), 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            bool corner = (x == 0 || x == 4) && (y == 0 || y == 3);
            EXPECT_EQ(canvas.at(10 + x, 10 + y), corner ? dst : 0x1214) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.at(9, 10), dst);
    EXPECT_EQ(canvas.at(15, 13), dst);
}

TEST_F(GfxBlit, SmoothingUsesOnlyNeighboursInsideTheRectangle) {
    // A white cross in a key image. The key pixels around it take a fifth of
    // each white neighbour (the destination 0x0020 loses its green bit), but the rectangle's border
    // counts outside neighbours as key, and clipping moves that border.
    const uint16_t white = 0xFFDF;
    TestImage image(5, 5, [&](int x, int y) { return x == 2 || y == 2 ? white : key; });
    struct Case {
        const char* name;
        int x, y, sx, sy, w, h;
        int probeX, probeY; // a key pixel on screen
        uint16_t want;
    };
    const Case cases[] = {
        // Interior key pixel (1, 1): right and lower neighbours white.
        {"interior", 20, 20, 0, 0, 5, 5, 21, 21, 0x630C},
        // Same source pixel in the first row of the rectangle: only the right one counts.
        {"first row", 20, 20, 0, 1, 5, 4, 21, 20, 0x3186},
        // In the first column: only the lower one counts.
        {"first column", 20, 20, 1, 0, 4, 5, 20, 21, 0x3186},
        // Clipped at the left edge of the screen: the new first column.
        {"clipped left", -1, 20, 0, 0, 5, 5, 0, 21, 0x3186},
        // Corner of the rectangle: left alone.
        {"corner", 20, 20, 1, 1, 4, 4, 20, 20, 0x0020},
    };
    for (const Case& c : cases) {
        Canvas canvas = Canvas::forDevice("240x320-rotated", 0x0020);
        blitKeyedSmooth(canvas.surface, c.x, c.y, c.w, c.h, image.get(), key, c.sx, c.sy);
        EXPECT_EQ(canvas.at(c.probeX, c.probeY), c.want) << c.name;
    }
}

// The smoothing rule pixel by pixel through smoothEdge, over the clipped
// rectangle: the border rows and columns take key for both neighbours across
// them, and a key corner stays.
void smoothByRule(Canvas& c, int x, int y, int w, int h, const Image& img, uint16_t k, int sx,
                  int sy) {
    w = std::min(w, img.width - sx);
    h = std::min(h, img.height - sy);
    int left = std::max(x, 0), top = std::max(y, 0);
    int columns = std::min(clipWidth - left, x < 0 ? w + x : w);
    int rows = std::min(clipHeight - top, y < 0 ? h + y : h);
    sx -= std::min(x, 0);
    sy -= std::min(y, 0);
    auto src = [&](int col, int row) { return img.pixels[(sy + row) * img.width + sx + col]; };
    for (int row = 0; row < rows; ++row) {
        bool edgeRow = row == 0 || row == rows - 1;
        for (int col = 0; col < columns; ++col) {
            uint16_t* d = c.surface.pixels + static_cast<intptr_t>(left + col) * c.surface.xStep +
                          static_cast<intptr_t>(top + row) * c.surface.yStep;
            bool edgeColumn = col == 0 || col == columns - 1;
            if (src(col, row) != k) {
                *d = src(col, row);
            } else if (!edgeRow || !edgeColumn) {
                *d = smoothEdge(c.surface, *d, edgeColumn ? k : src(col - 1, row),
                                edgeColumn ? k : src(col + 1, row), edgeRow ? k : src(col, row - 1),
                                edgeRow ? k : src(col, row + 1), k);
            }
        }
    }
}

TEST_F(GfxBlit, SmoothingFollowsTheRuleOnTheMenuBitmaps) {
    struct Display {
        const char* name;
        const char* device; // or null for 240 x 320 with `properties`
        DisplayProperties properties;
    };
    const Display displays[] = {
        {"565", "240x320", {}},
        {"555", nullptr, {240, 320, 2, 480, 16, 0x40}},
        {"rotated", "240x320-rotated", {}},
    };
    struct Place {
        const char* name;
        int x, y, w, h, sx, sy;
    };
    // Whole and clipped bitmaps, sub-rectangles, and rectangles one and two
    // pixels wide or high, where the borders meet.
    const Place places[] = {
        {"whole", 30, 6, 180, 40, 0, 0},
        {"left clip", -37, 50, 180, 40, 0, 0},
        {"right clip", 101, 90, 180, 40, 0, 0},
        {"top clip", 20, -9, 180, 40, 0, 0},
        {"bottom clip", 3, 301, 180, 40, 0, 0},
        {"inner part", 40, 140, 61, 17, 23, 5},
        {"one column", 7, 200, 1, 30, 40, 3},
        {"two columns", 9, 200, 2, 30, 41, 3},
        {"one row", 11, 240, 90, 1, 30, 11},
        {"two rows", 11, 250, 90, 2, 30, 11},
        {"three by three", 150, 260, 3, 3, 50, 12},
    };
    for (const Display& d : displays) {
        auto make = [&d] {
            return d.device ? Canvas::forDevice(d.device, 0) : Canvas(d.properties, 0, 0);
        };
        Canvas ours = make(), rule = make();
        uint32_t seed = 99;
        for (size_t i = 0; i < ours.frameSize; ++i) {
            seed = seed * 1664525u + 1013904223u;
            ours.store[ours.frameStart + i] = static_cast<uint16_t>(seed >> 8);
        }
        rule.store = ours.store;
        const uint16_t k = packColour(ours.surface, 0x800080);
        for (int bitmap : {int{bmpMenuLogo}, int{bmpMenuEmblem}}) {
            std::unique_ptr<Image, void (*)(Image*)> img(loadImage(ours.surface, bitmap),
                                                         freeImage);
            ASSERT_NE(img, nullptr);
            for (const Place& p : places) {
                ASSERT_EQ(
                    blitKeyedSmooth(ours.surface, p.x, p.y, p.w, p.h, img.get(), k, p.sx, p.sy), 1);
                smoothByRule(rule, p.x, p.y, p.w, p.h, *img, k, p.sx, p.sy);
                ASSERT_EQ(ours.store, rule.store) << d.name << " " << bitmap << " " << p.name;
            }
        }
    }
}

TEST_F(GfxBlit, TintAndBlendPerPixel) {
    // Coverage rises along the row; the tint colour is pure red.
    TestImage coverage(4, 1, [](int x, int) { return static_cast<uint16_t>(x * 8 + (x == 3)); });
    Canvas canvas = Canvas::forDevice("240x320-rotated", 0x001F);
    ASSERT_EQ(blitTinted(canvas.surface, 0, 0, 4, 1, coverage.get(), 255, 0, 0, 0, 0), 1);
    EXPECT_EQ(canvas.at(0, 0), 0x001F); // coverage 0: blue kept
    EXPECT_EQ(canvas.at(1, 0), 0x4017); // coverage 64
    EXPECT_EQ(canvas.at(2, 0), 0x800F); // coverage 128
    EXPECT_EQ(canvas.at(3, 0), 0xC806); // coverage 200
    EXPECT_EQ(canvas.at(4, 0), 0x001F);

    // Blend: the key pixel stays, the others mix by p.
    TestImage sprite(3, 1, [](int x, int) { return x == 1 ? key : static_cast<uint16_t>(0xFFDF); });
    for (auto [p, want] : {std::pair{50, 0x7BCF}, {100, 0x0000}, {0, 0xFFDF}, {75, 0x39C7}}) {
        Canvas black = Canvas::forDevice("240x320", 0);
        ASSERT_EQ(blitBlend(black.surface, 100, 100, 3, 1, sprite.get(), p, key, 0, 0), 1);
        EXPECT_EQ(black.at(100, 100), want) << p;
        EXPECT_EQ(black.at(101, 100), 0) << p;
        EXPECT_EQ(black.at(102, 100), want) << p;
    }
}

// Tinted rectangles of every width up to past two vectors, at the left edge,
// inside and clipped by the right edge, a few rows (rows one by one, or in
// pairs and a last one) and a column's worth (a rotated column in windows:
// 14 the two halves of one, 44 whole ones and a last overlapping one), on
// 565, rotated 565 and 555 frames: each pixel of the rectangle is blendTint
// of its source over what was there, every other pixel of those rows is kept.
TEST_F(GfxBlit, TintedRectanglesOfEveryWidth) {
    TestImage coverage(64, 44, [](int x, int y) { return static_cast<uint16_t>(x * 37 + y * 11); });
    constexpr int top = 10, sx = 5;
    const DisplayProperties frame555{240, 320, 2, 480, 16, 0x40};
    for (int device = 0; device < 3; ++device) {
        const char* name = device == 0 ? "565" : device == 1 ? "565 rotated" : "555";
        for (int rows : {3, 14, 44}) {
            for (int w = 1; w <= 40; ++w) {
                for (int x : {0, 101, 243 - w}) {
                    Canvas canvas =
                        device == 2
                            ? Canvas(frame555, 0, 0)
                            : Canvas::forDevice(device == 0 ? "240x320" : "240x320-rotated", 0);
                    // The rows around the rectangle hold a pattern; `was` keeps it.
                    std::vector<uint16_t> was;
                    for (int py = top - 1; py <= top + rows; ++py) {
                        for (int px = 0; px < 240; ++px) {
                            auto v = static_cast<uint16_t>((px * 2654435761u >> 7) ^ py);
                            canvas.surface
                                .pixels[static_cast<intptr_t>(px) * canvas.surface.xStep +
                                        static_cast<intptr_t>(py) * canvas.surface.yStep] = v;
                            was.push_back(v);
                        }
                    }
                    ASSERT_EQ(blitTinted(canvas.surface, x, top, w, rows, coverage.get(), 255, 200,
                                         40, sx, 0),
                              1);
                    int wrong = 0;
                    for (int py = top - 1, i = 0; py <= top + rows; ++py) {
                        for (int px = 0; px < 240; ++px, ++i) {
                            const bool inside =
                                px >= x && px < x + w && py >= top && py < top + rows;
                            uint16_t want = was[i];
                            if (inside) {
                                const uint16_t s = coverage.store[(py - top) * 64 + sx + px - x];
                                want = blendTint(canvas.surface, s, was[i], 255, 200, 40);
                            }
                            if (canvas.at(px, py) != want && wrong++ < 3) {
                                ADD_FAILURE() << name << " " << w << " x " << rows << " at " << x
                                              << ": pixel (" << px << ", " << py << ")";
                            }
                        }
                    }
                    EXPECT_TRUE(canvas.guardsIntact()) << name << " " << w << " x " << rows;
                }
            }
        }
    }
}

} // namespace
