// Colour packing, the pixel operations, the step tables and the display
// geometry of surfaces.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

namespace {

class GfxPixel : public gfxtest::GfxTest {};

// A 240 x 320 surface geometry with the given layout flags.
void setFlags(Surface& s, uint32_t flags, int32_t bits = 16) {
    setDisplayGeometry(s, DisplayProperties{240, 320, 2, 480, bits, flags}, 0);
}

} // namespace

TEST_F(GfxPixel, PackColourByLayout) {
    struct Case {
        uint32_t flags;
        int32_t bits;
        uint32_t colour;
        uint16_t packed;
    };
    const Case cases[] = {
        {0x80, 16, 0x00FFFFFF, 0xFFDF}, // green packed from five bits: never 0xFFFF
        {0x80, 16, 0x00800080, 0x8010}, // the colour key
        {0x40, 16, 0x00800080, 0x4010},
        {0x80, 16, 0x000000FF, 0xF800}, // red in the low byte
        {0x80, 16, 0x00FF0000, 0x001F}, // blue in bits 16-23
        {0x80, 16, 0x0000FF00, 0x07C0},
        {0x40, 16, 0x0000FF00, 0x03E0},
        {0x40, 16, 0x00FFFFFF, 0x7FFF},
        {0xC0, 16, 0x000000FF, 0xF800}, // 565 wins when both flags are set
        {0x80, 16, 0xFF000000, 0x0000}, // the top byte is ignored
        {0x00, 16, 0x00FFFFFF, 0x0000}, // neither layout
        {0x80, 8, 0x00FFFFFF, 0x0000},  // not a 16-bit surface
    };
    for (const Case& c : cases) {
        Surface s{DeferGeometry{}};
        setFlags(s, c.flags, c.bits);
        EXPECT_EQ(packColour(s, c.colour), c.packed)
            << std::hex << "flags " << c.flags << " colour " << c.colour;
    }
}

TEST_F(GfxPixel, BlendPercentValues) {
    struct Case {
        uint32_t flags;
        uint16_t s, d;
        int p;
        uint16_t result;
    };
    const Case cases[] = {
        {0x80, 0xFFDF, 0x0000, 50, 0x7BCF},
        {0x80, 0xFFFF, 0x0000, 0, 0xFFFF},   // p 0: the source untouched
        {0x80, 0x1234, 0x0020, 100, 0x0000}, // p 100: destination requantised
        {0x80, 0x0000, 0xFFDF, 100, 0xFFDF},
        {0x80, 0xF800, 0x001F, 25, 0xB807}, // red 186 -> 184, blue 62 -> 56
        {0x40, 0x7FFF, 0x0000, 50, 0x3DEF},
        {0x00, 0x7FFF, 0x0000, 50, 0x0000}, // no layout: every blend is 0
    };
    for (const Case& c : cases) {
        Surface s{DeferGeometry{}};
        setFlags(s, c.flags);
        EXPECT_EQ(blendPercent(s, c.s, c.d, c.p), c.result)
            << std::hex << c.s << " over " << c.d << " p " << std::dec << c.p;
    }
}

// blendPercent against the per-channel formula at 8-bit scale, for every pair
// of channel values and every percentage, in both layouts.
TEST_F(GfxPixel, BlendPercentMatchesTheChannelFormula) {
    struct Layout {
        uint32_t flags;
        int redShift, greenShift, greenBits;
    };
    for (Layout l : {Layout{0x80, 11, 5, 6}, Layout{0x40, 10, 5, 5}}) {
        Surface surface{DeferGeometry{}};
        setFlags(surface, l.flags);
        const int greenMax = (1 << l.greenBits) - 1;
        auto pixel = [&](int v) {
            return static_cast<uint16_t>(((v & 31) << l.redShift) |
                                         ((v & greenMax) << l.greenShift) | (v & 31));
        };
        // 8-bit channels as the layout table unpacks them, packed back the same way.
        auto unpack = [&](uint16_t p, int channel) {
            if (channel == 0) {
                return (p >> (l.redShift - 3)) & 0xF8;
            }
            if (channel == 1) {
                return (p >> (l.greenShift + l.greenBits - 8)) & (l.greenBits == 6 ? 0xFC : 0xF8);
            }
            return (p & 0x1F) << 3;
        };
        int wrong = 0;
        for (int p = 1; p <= 100; ++p) {
            for (int a = 0; a <= greenMax; ++a) {
                for (int b = 0; b <= greenMax; ++b) {
                    uint16_t s = pixel(a), d = pixel(b);
                    int c[3];
                    for (int ch = 0; ch < 3; ++ch) {
                        c[ch] = (unpack(s, ch) * (100 - p) + unpack(d, ch) * p) / 100;
                    }
                    uint32_t colour = static_cast<uint32_t>(c[0] | c[1] << 8 | c[2] << 16);
                    if (blendPercent(surface, s, d, p) != packColour(surface, colour) &&
                        wrong++ < 3) {
                        ADD_FAILURE() << std::hex << s << " over " << d << std::dec << " p " << p;
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << l.flags;
    }
}

TEST_F(GfxPixel, BlendTintValues) {
    struct Case {
        uint32_t flags;
        uint16_t s, d;
        int r, g, b;
        uint16_t result;
    };
    const Case cases[] = {
        {0x80, 0x001F, 0x0000, 255, 255, 255, 0xFFDF}, // full coverage: the colour
        {0x80, 0x0000, 0x0020, 255, 255, 255, 0x0000}, // no coverage: dst, requantised
        {0x80, 0x0010, 0x0000, 255, 0, 0, 0x8000},     // coverage 128 of red
        {0x80, 0xFFE0, 0x1234, 0, 0, 0, 0x1214},       // only the blue field counts
        {0x80, 0x0008, 0xFFDF, 0, 0, 0, 0xBDD7},       // coverage 64 of black over white
        {0x40, 0x001F, 0x0000, 255, 255, 255, 0x7FFF},
        {0x00, 0x001F, 0x0000, 255, 255, 255, 0x0000},
    };
    for (const Case& c : cases) {
        Surface s{DeferGeometry{}};
        setFlags(s, c.flags);
        EXPECT_EQ(blendTint(s, c.s, c.d, c.r, c.g, c.b), c.result)
            << std::hex << c.s << " over " << c.d;
    }
}

// blendTint against the plain formula: per channel the 16-bit sum
// d8 * (255 - a) + colour * a divided by 255, repacked to the top five bits.
// Every destination pixel under every coverage for a table of colours (text,
// shadow, banner and ring greys, and colours past 255, whose sums wrap), then
// every channel value under every coverage for every colour 0..255, which
// reaches every sum those colours can make.
TEST_F(GfxPixel, BlendTintMatchesTheChannelFormula) {
    struct Layout {
        uint32_t flags;
        int redShift, greenShift, greenBits;
    };
    for (Layout l : {Layout{0x80, 11, 5, 6}, Layout{0x40, 10, 5, 5}}) {
        Surface surface{DeferGeometry{}};
        setFlags(surface, l.flags);
        auto channel8 = [&](uint16_t p, int channel) {
            if (channel == 0) {
                return (p >> (l.redShift - 3)) & 0xF8;
            }
            if (channel == 1) {
                return (p >> (l.greenShift + l.greenBits - 8)) & (l.greenBits == 6 ? 0xFC : 0xF8);
            }
            return (p & 0x1F) << 3;
        };
        auto expected = [&](uint16_t s, uint16_t d, const int(&colour)[3]) {
            const int a = (s & 0x1F) << 3;
            int out[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int c = static_cast<uint16_t>(colour[ch]);
                out[ch] = (static_cast<uint16_t>(channel8(d, ch) * (255 - a) + c * a) / 255) & 0xF8;
            }
            const int greenPlace = l.greenShift + l.greenBits - 8;
            return static_cast<uint16_t>((out[0] << (l.redShift - 3)) | (out[1] << greenPlace) |
                                         (out[2] >> 3));
        };
        int wrong = 0;
        auto check = [&](uint16_t s, uint16_t d, const int(&colour)[3]) {
            uint16_t seen = blendTint(surface, s, d, colour[0], colour[1], colour[2]);
            if (seen != expected(s, d, colour) && wrong++ < 3) {
                ADD_FAILURE() << std::hex << s << " over " << d << std::dec << " colour "
                              << colour[0] << " " << colour[1] << " " << colour[2];
            }
        };
        const int colours[][3] = {{0, 0, 0},       {255, 255, 255},  {20, 20, 20},
                                  {255, 200, 40},  {120, 160, 210},  {1, 254, 128},
                                  {256, 300, 511}, {-1, 1000, 65535}};
        for (const auto& colour : colours) {
            for (int d = 0; d <= 0xFFFF; ++d) {
                for (int a = 0; a < 32; ++a) {
                    // Only the blue field is coverage: the other bits vary too.
                    check(static_cast<uint16_t>(a | ((d * 7) & 0xFFE0)), static_cast<uint16_t>(d),
                          colour);
                }
            }
        }
        const int greenMax = (1 << l.greenBits) - 1;
        for (int v = 0; v <= 255; ++v) {
            const int colour[3] = {v, v, v};
            for (int k = 0; k <= greenMax; ++k) {
                const auto d = static_cast<uint16_t>(((k & 31) << l.redShift) |
                                                     (k << l.greenShift) | (k & 31));
                for (int a = 0; a < 32; ++a) {
                    check(static_cast<uint16_t>(a), d, colour);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << l.flags;
    }
}

TEST_F(GfxPixel, SmoothEdgeAveragesNeighboursThatAreNotKey) {
    const uint16_t key = 0x8010;
    struct Case {
        uint32_t flags;
        uint16_t c, l, r, u, w;
        uint16_t result;
    };
    const Case cases[] = {
        {0x80, 0x1234, key, key, key, key, 0x1214},    // five equal values: green bit 0 lost
        {0x80, 0x0000, 0xFFDF, key, key, key, 0x3186}, // one white neighbour: 49 each
        {0x80, 0x0000, 0xFFDF, 0xFFDF, 0xFFDF, 0xFFDF, 0xC618}, // 198 each
        {0x40, 0x1234, key, key, key, key, 0x0000},             // 565 only
    };
    for (const Case& c : cases) {
        Surface s{DeferGeometry{}};
        setFlags(s, c.flags);
        EXPECT_EQ(smoothEdge(s, c.c, c.l, c.r, c.u, c.w, key), c.result) << std::hex << c.c;
    }
}

TEST_F(GfxPixel, StepTableRows) {
    initGraphics(0);
    auto sum = [](const int16_t* row, int n) {
        int total = 0;
        for (int k = 0; k < n; ++k) {
            total += row[k];
        }
        return total;
    };
    // Row 1: one destination pixel covers the whole block.
    EXPECT_EQ(stepTable100[1][0], 100);
    EXPECT_EQ(sum(stepTable100[1], 200), 100);
    // Row 100: one to one.
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(stepTable100[100][k], 1) << k;
    }
    // Row 150: 100 ones and 50 zeros, nothing stored past entry 149.
    int ones = 0, zeros = 0;
    for (int k = 0; k < 150; ++k) {
        ones += stepTable100[150][k] == 1;
        zeros += stepTable100[150][k] == 0;
    }
    EXPECT_EQ(ones, 100);
    EXPECT_EQ(zeros, 50);
    EXPECT_EQ(sum(stepTable100[150] + 150, 50), 0);
    EXPECT_EQ(stepTable100[150][0], 0);
    EXPECT_EQ(stepTable100[150][1], 1);
    // The single-precision rounding shows in a few rows.
    EXPECT_EQ(sum(stepTable100[6], 6), 99);
    EXPECT_EQ(sum(stepTable100[75], 75), 101);
    EXPECT_EQ(sum(stepTable64[24], 24), 65);
    EXPECT_EQ(stepTable100[6][0], 16);

    struct Table {
        const int16_t* data;
        int rows, stored, base;
        int overRow; // the one row that sums to base + 1
    };
    const Table tables[] = {{&stepTable100[0][0], 200, 200, 100, 75},
                            {&stepTable64[0][0], 64, 70, 64, 24},
                            {&stepTable44[0][0], 50, 50, 44, -1}};
    for (const Table& t : tables) {
        EXPECT_EQ(sum(t.data, t.stored), 0) << "row 0 is unused";
        for (int n = 1; n < t.rows; ++n) {
            const int16_t* row = t.data + n * t.stored;
            int total = sum(row, n);
            if (n == t.overRow) {
                EXPECT_EQ(total, t.base + 1);
            } else {
                EXPECT_TRUE(total == t.base || total == t.base - 1)
                    << "base " << t.base << " row " << n << " sums to " << total;
            }
            EXPECT_EQ(sum(row + n, t.stored - n), 0) << "row " << n;
            for (int k = 0; k < n; ++k) {
                // Shrinking rows step at least one pixel, enlarging rows at most one.
                if (n < t.base) {
                    EXPECT_GE(row[k], 1);
                } else {
                    EXPECT_LE(row[k], 1);
                    EXPECT_GE(row[k], 0);
                }
            }
        }
    }
}

TEST_F(GfxPixel, DisplayGeometryPerDevice) {
    struct Case {
        const char* device;
        int32_t clipWidth, clipHeight, spriteBottom;
        int32_t xStep, yStep, minOffset, maxOffset;
    };
    const Case cases[] = {
        {"240x320", 240, 320, 257, 1, 240, 0, 76799},
        {"240x240", 240, 240, 239, 1, 240, 0, 57599},
        {"176x220", 176, 220, 195, 1, 176, 0, 38719},
        // GAPI says 176 wide but the raw frame is 240: a fixed 240-pixel stride.
        {"raw", 240, 320, 257, 1, 240, 0, 76799},
        // A step right is a row up in memory: pixel (0, 0) sits inside the frame.
        {"240x320-rotated", 240, 320, 257, -320, 1, -76480, 319},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platformUseDevice(c.device));
        Surface s;
        DisplayProperties p = platformDisplayProperties();
        EXPECT_EQ(s.displayWidth, p.width) << c.device;
        EXPECT_EQ(s.xPitch, p.xPitch) << c.device;
        EXPECT_EQ(s.formatFlags, p.formatFlags) << c.device;
        EXPECT_EQ(clipWidth, c.clipWidth) << c.device;
        EXPECT_EQ(clipHeight, c.clipHeight) << c.device;
        EXPECT_EQ(spriteBottom, c.spriteBottom) << c.device;
        EXPECT_EQ(s.xStep, c.xStep) << c.device;
        EXPECT_EQ(s.yStep, c.yStep) << c.device;
        EXPECT_EQ(s.minOffset, c.minOffset) << c.device;
        EXPECT_EQ(s.maxOffset, c.maxOffset) << c.device;
        EXPECT_EQ(s.pixels, nullptr);
        EXPECT_EQ(s.buffer, nullptr);
    }
    // Displays stored bottom-up, and turned half round.
    struct Pitches {
        int32_t xPitch, yPitch, minOffset, maxOffset;
    };
    for (Pitches c : {Pitches{2, -480, -76560, 239}, Pitches{-2, -480, -76799, 0}}) {
        Surface s{DeferGeometry{}};
        setDisplayGeometry(s, DisplayProperties{240, 320, c.xPitch, c.yPitch, 16, 0x80}, 0);
        EXPECT_EQ(s.minOffset, c.minOffset) << c.xPitch << " " << c.yPitch;
        EXPECT_EQ(s.maxOffset, c.maxOffset) << c.xPitch << " " << c.yPitch;
    }
}

TEST_F(GfxPixel, AllocSurfaceBufferPlacesOriginInsideTheBlock) {
    platformUseDevice("240x320-rotated");
    Surface s;
    ASSERT_EQ(allocSurfaceBuffer(s), 1);
    ASSERT_NE(s.buffer, nullptr);
    EXPECT_EQ(s.pixels, s.buffer + 76480);
    // Every corner of the screen lies inside the block.
    for (auto [x, y] : {std::pair{0, 0}, {239, 0}, {0, 319}, {239, 319}}) {
        intptr_t offset = (s.pixels + x * s.xStep + y * s.yStep) - s.buffer;
        EXPECT_GE(offset, 0);
        EXPECT_LT(offset, 76800);
    }
    // A second call keeps the block and its content.
    s.pixels[0] = 0x1234;
    uint16_t* block = s.buffer;
    EXPECT_EQ(allocSurfaceBuffer(s), 0);
    EXPECT_EQ(s.buffer, block);
    EXPECT_EQ(s.pixels[0], 0x1234);

    DisplayProperties eightBit{240, 320, 2, 480, 8, 0x80};
    Surface other{DeferGeometry{}};
    setDisplayGeometry(other, eightBit, 0);
    EXPECT_EQ(allocSurfaceBuffer(other), 0);
    EXPECT_EQ(other.pixels, nullptr);
}

TEST_F(GfxPixel, ClearBackBufferBlacksTheLayoutScreen) {
    struct Case {
        const char* device;
        int layout, width, height;
    };
    const Case cases[] = {{"240x320-rotated", 0, 240, 320},
                          {"176x220", 1, 176, 220},
                          {"240x240", 2, 240, 240},
                          {"raw", 3, 240, 320}};
    for (const Case& c : cases) {
        platformUseDevice(c.device);
        initSurfaces();
        initGraphics(c.layout);
        ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
        size_t frame = static_cast<size_t>(backBuffer.maxOffset - backBuffer.minOffset + 1);
        for (size_t i = 0; i < frame; ++i) {
            backBuffer.buffer[i] = 0xFFFF;
        }
        clearBackBuffer();
        size_t black = 0;
        for (size_t i = 0; i < frame; ++i) {
            black += backBuffer.buffer[i] == 0;
        }
        EXPECT_EQ(black, static_cast<size_t>(c.width * c.height)) << c.device;
        EXPECT_EQ(
            backBuffer.pixels[(c.width - 1) * backBuffer.xStep + (c.height - 1) * backBuffer.yStep],
            0)
            << c.device;
    }
}
