// Pictures moved between layouts, and frames drawn upright on a display whose
// screen columns are runs of adjacent pixels.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

namespace {

// A layout of a w x h picture inside a block with guard pixels on both sides:
// pixel (x, y) at origin + x * xStep + y * yStep.
struct Layout {
    const char* name;
    int32_t xStep;
    int32_t yStep;
    int64_t origin; // offset of pixel (0, 0) from the block's frame start
};

Layout upright(int w, int) {
    return {"upright", 1, w, 0};
}
Layout padded(int w, int) {
    return {"padded rows", 1, w + 3, 0};
}
// Right column first, as on the rotated display.
Layout rotated(int w, int h) {
    return {"rotated", -h, 1, static_cast<int64_t>(h) * (w - 1)};
}
Layout columns(int, int h) {
    return {"columns", h, 1, 0};
}

constexpr int guard = 64;
constexpr uint16_t guardValue = 0x5A5A;

struct Picture {
    Layout layout;
    int w, h;
    std::vector<uint16_t> store;
    Picture(const Layout& l, int width, int height)
        : layout(l), w(width), h(height),
          store(static_cast<size_t>(width + 3) * height + 2 * guard, guardValue) {}
    uint16_t* origin() { return store.data() + guard + layout.origin; }
    uint16_t& at(int x, int y) {
        return origin()[static_cast<int64_t>(x) * layout.xStep +
                        static_cast<int64_t>(y) * layout.yStep];
    }
    bool guardsIntact() const {
        for (int i = 0; i < guard; ++i) {
            if (store[i] != guardValue || store[store.size() - 1 - i] != guardValue) {
                return false;
            }
        }
        return true;
    }
};

uint16_t value(int x, int y) {
    return static_cast<uint16_t>(0x1000 + x * 613 + y * 37);
}

TEST(GfxUpright, CopyPictureIsExactOnEverySizeAndLayout) {
    struct Size {
        int w, h;
    };
    // Whole blocks, odd tails on either side, single rows and columns, the
    // display's own frame.
    const Size sizes[] = {{1, 1},  {7, 9},  {8, 8},  {13, 21}, {17, 8},
                          {8, 17}, {1, 30}, {30, 1}, {65, 39}, {240, 320}};
    using Make = Layout (*)(int, int);
    struct Pair {
        Make from, to;
    };
    const Pair pairs[] = {{rotated, upright}, {upright, rotated}, {columns, upright},
                          {upright, columns}, {rotated, padded},  {padded, rotated},
                          {upright, padded},  {rotated, columns}};
    for (const Size& s : sizes) {
        for (const Pair& p : pairs) {
            Picture from(p.from(s.w, s.h), s.w, s.h);
            Picture to(p.to(s.w, s.h), s.w, s.h);
            for (int y = 0; y < s.h; ++y) {
                for (int x = 0; x < s.w; ++x) {
                    from.at(x, y) = value(x, y);
                }
            }
            copyPicture(to.origin(), to.layout.xStep, to.layout.yStep, from.origin(),
                        from.layout.xStep, from.layout.yStep, s.w, s.h);
            int wrong = 0;
            for (int y = 0; y < s.h; ++y) {
                for (int x = 0; x < s.w; ++x) {
                    wrong += to.at(x, y) != value(x, y);
                }
            }
            const std::string what = std::string(from.layout.name) + " to " + to.layout.name + " " +
                                     std::to_string(s.w) + "x" + std::to_string(s.h);
            EXPECT_EQ(wrong, 0) << what;
            EXPECT_TRUE(to.guardsIntact()) << what;
        }
    }
}

struct GfxUprightFrame : gfxtest::GfxTest {
    void TearDown() override {
        endUprightFrame();
        uprightFrames = true;
        gfxtest::GfxTest::TearDown();
    }
    // The device's back buffer and backdrop, both with blocks and patterns.
    static void useDevice(const char* device, int graphicsLayout) {
        platformUseDevice(device);
        initSurfaces();
        initGraphics(graphicsLayout);
        ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
        ASSERT_EQ(allocSurfaceBuffer(backdrop), 1);
        for (int64_t i = 0; i < framePixels(backdrop); ++i) {
            backdrop.buffer[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
            backBuffer.buffer[i] = static_cast<uint16_t>(0x8000 + i);
        }
    }
    static int64_t framePixels(const Surface& s) { return int64_t{s.maxOffset} - s.minOffset + 1; }
    // Pixels of the two frames' blocks that differ.
    static int64_t differences(const Surface& a, const Surface& b) {
        int64_t n = 0;
        for (int64_t i = 0; i < framePixels(a); ++i) {
            n += a.pixels[a.minOffset + i] != b.pixels[b.minOffset + i];
        }
        return n;
    }
};

// What the frame copies and a blit leave in the display's layout, drawn
// straight there and drawn upright then moved back: the same pixels, for
// every shift the scrolled copy takes or refuses, on the rotated display at
// full width and with the narrower clip of the 176x220 layout.
TEST_F(GfxUprightFrame, UprightFrameEndsAsTheDirectFrame) {
    const gfxtest::TestImage sprite(19, 13);
    for (int graphicsLayout : {0, 1}) {
        useDevice("240x320-rotated", graphicsLayout);
        ASSERT_NE(backBuffer.xStep, 1);
        const int32_t xStep = backBuffer.xStep;
        uint16_t* const pixels = backBuffer.pixels;
        const std::vector<uint16_t> before(backBuffer.buffer,
                                           backBuffer.buffer + framePixels(backBuffer));
        const int held = 100 * clipWidth;
        for (int n : {-2, -1, 0, 1, 7, 319, 320, 321, 4321, held - 1, held, held + 1}) {
            std::copy(before.begin(), before.end(), backBuffer.buffer);
            Surface direct;
            ASSERT_EQ(allocSurfaceBuffer(direct), 1);
            std::copy(before.begin(), before.end(), direct.buffer);
            // -2: the plain copy.
            const int want =
                n < -1 ? copySurface(direct, backdrop) : copySurfaceScrolled(direct, backdrop, n);
            const int got =
                n < -1 ? beginUprightFrame(backdrop) : beginUprightFrameScrolled(backdrop, n);
            EXPECT_EQ(got, want) << graphicsLayout << " shift " << n;
            ASSERT_EQ(backBuffer.xStep, 1);
            ASSERT_EQ(backBuffer.yStep, 240);
            int wrong = 0;
            for (int y = 0; y < 320; ++y) {
                for (int x = 0; x < 240; ++x) {
                    wrong += backBuffer.pixels[y * 240 + x] !=
                             direct.pixels[x * direct.xStep + y * direct.yStep];
                }
            }
            EXPECT_EQ(wrong, 0) << graphicsLayout << " shift " << n;
            for (Surface* s : {&direct, &backBuffer}) {
                blit(*s, -5, 3, 19, 13, sprite.get(), 0, 0);
                blit(*s, clipWidth - 7, 300, 19, 13, sprite.get(), 0, 0);
            }
            endUprightFrame();
            EXPECT_EQ(backBuffer.xStep, xStep);
            EXPECT_EQ(backBuffer.pixels, pixels);
            EXPECT_EQ(differences(backBuffer, direct), 0) << graphicsLayout << " shift " << n;
        }
    }
}

// Off, or on a display whose rows are runs already, the frame is drawn
// where it always was.
TEST_F(GfxUprightFrame, DrawnInPlaceWhereTheLayoutNeedsNoScratch) {
    struct Case {
        const char* device;
        bool on;
    };
    for (const Case& c : {Case{"240x320-rotated", false}, Case{"240x320", true},
                          Case{"176x220", true}, Case{"raw", true}}) {
        useDevice(c.device, 0);
        uprightFrames = c.on;
        const int32_t xStep = backBuffer.xStep;
        uint16_t* const pixels = backBuffer.pixels;
        Surface direct;
        ASSERT_EQ(allocSurfaceBuffer(direct), 1);
        std::copy(backBuffer.buffer, backBuffer.buffer + framePixels(backBuffer), direct.buffer);
        copySurfaceScrolled(direct, backdrop, 9);
        EXPECT_EQ(beginUprightFrameScrolled(backdrop, 9), 1) << c.device;
        EXPECT_EQ(backBuffer.xStep, xStep) << c.device;
        EXPECT_EQ(backBuffer.pixels, pixels) << c.device;
        EXPECT_EQ(differences(backBuffer, direct), 0) << c.device;
        endUprightFrame();
        EXPECT_EQ(differences(backBuffer, direct), 0) << c.device;
    }
}

} // namespace
