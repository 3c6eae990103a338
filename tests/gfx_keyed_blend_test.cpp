// Keyed and blended one-to-one blits of loaded images, which skip their key
// pixels run by run, against a pixel-by-pixel reference: the game's sprites
// and hostile shapes, clipped at every edge, on 565 and 555 frames, upright
// and rotated.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_bmp_fixture.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;

namespace {

constexpr uint32_t magenta = 0x800080; // the sprites' key colour

enum Frame { Upright565, Rotated565, Upright555 };
const char* const frameNames[] = {"565", "565 rotated", "555"};

Canvas makeCanvas(Frame frame) {
    switch (frame) {
    case Upright565:
        return Canvas::forDevice("240x320", 0);
    case Rotated565:
        return Canvas::forDevice("240x320-rotated", 0);
    default:
        return Canvas(DisplayProperties{240, 320, 2, 480, 16, 0x40}, 0, 0);
    }
}

// The blend as defined per channel at 8-bit scale: (s * (100 - p) + d * p) /
// 100, packed again.
uint16_t mixReference(bool is565, uint16_t s, uint16_t d, int p) {
    auto channels = [&](uint16_t c, int out[3]) {
        out[0] = is565 ? (c >> 8) & 0xF8 : (c >> 7) & 0xF8;
        out[1] = is565 ? (c >> 3) & 0xFC : (c >> 2) & 0xF8;
        out[2] = (c & 0x1F) << 3;
    };
    int sc[3], dc[3], m[3];
    channels(s, sc);
    channels(d, dc);
    for (int i = 0; i < 3; ++i) {
        m[i] = (sc[i] * (100 - p) + dc[i] * p) / 100;
    }
    if (is565) {
        return static_cast<uint16_t>(((m[0] & 0xF8) << 8) | ((m[1] & 0xF8) << 3) | (m[2] >> 3));
    }
    return static_cast<uint16_t>(((m[0] & 0xF8) << 7) | ((m[1] & 0xF8) << 2) | (m[2] >> 3));
}

struct Placement {
    int x, y, w, h, sx, sy;
};

// The call draws the image's (sx + i, sy + j) at (x + i, y + j) wherever both
// exist; key pixels leave the frame alone, the others are mixed by p.
void drawReference(Surface& s, const Placement& c, const Image& img, uint16_t key, int p) {
    bool is565 = (s.formatFlags & 0x80) != 0;
    for (int j = 0; j < c.h; ++j) {
        for (int i = 0; i < c.w; ++i) {
            int x = c.x + i, y = c.y + j, sx = c.sx + i, sy = c.sy + j;
            if (x < 0 || y < 0 || x >= clipWidth || y >= clipHeight || sx >= img.width ||
                sy >= img.height) {
                continue;
            }
            uint16_t source = img.pixels[sy * img.width + sx];
            uint16_t* d =
                s.pixels + static_cast<intptr_t>(x) * s.xStep + static_cast<intptr_t>(y) * s.yStep;
            if (source != key) {
                *d = p == 0 ? source : mixReference(is565, source, *d, p);
            }
        }
    }
}

// Where the image lands: inside, over each edge and corner by one pixel, by
// half and by all but one, wholly outside, and sub-rectangles of it.
std::vector<Placement> placements(int w, int h, int sx, int sy) {
    std::vector<Placement> out = {
        {10, 20, w, h, sx, sy},
        {-w, 40, w, h, sx, sy},
        {240, 40, w, h, sx, sy},
        {7, 9, w / 2 + 1, h / 2 + 1, sx + w / 3, sy + h / 3},
        {3, 4, w + 10, h + 5, sx + w / 2, sy},
        {-w / 2, -h / 2, w, h, sx, sy},
        {240 - w / 2, 320 - h / 2, w, h, sx, sy},
    };
    for (int in : {1, (w + 1) / 2, w - 1}) {
        out.push_back({in - w, 30, w, h, sx, sy});
        out.push_back({240 - in, 30, w, h, sx, sy});
    }
    for (int in : {1, (h + 1) / 2, h - 1}) {
        out.push_back({50, in - h, w, h, sx, sy});
        out.push_back({50, 320 - in, w, h, sx, sy});
    }
    return out;
}

// Row patterns of the made-up images: all key, all opaque, opaque only at the
// ends, key only at the ends, runs and gaps of 1..23 pixels, single key
// pixels, runs a window long with two key pixels between.
bool opaqueAt(int x, int y, int w) {
    switch (y) {
    case 0:
        return false;
    case 1:
        return true;
    case 2:
        return x == 0 || x == w - 1;
    case 3:
        return x != 0 && x != w - 1;
    case 4: {
        uint32_t seed = 12345;
        bool opaque = true;
        for (int at = 0;; opaque = !opaque) {
            seed = seed * 1103515245u + 12345u;
            at += 1 + static_cast<int>((seed >> 16) % 23);
            if (x < at) {
                return opaque;
            }
        }
    }
    case 5:
        return x % 5 != 4;
    default:
        return x % 18 < 16;
    }
}

std::unique_ptr<Image, void (*)(Image*)> decode(const Surface& reference,
                                                const gfxtest::Bytes& file) {
    return {decodeImage(reference, file.data(), file.size()), freeImage};
}

std::unique_ptr<Image, void (*)(Image*)> madeUp(const Surface& reference, int w) {
    gfxtest::BmpShape shape;
    shape.width = w;
    shape.height = -7;
    return decode(
        reference, gfxtest::makeBmp(shape, [w](int x, int y) {
            uint32_t colour = (static_cast<uint32_t>(x * 40503 + y * 9973) * 2654435761u) >> 8;
            return opaqueAt(x, y, w) ? (colour == magenta ? colour ^ 1 : colour) : magenta;
        }));
}

struct KeyedBlend : gfxtest::GfxTest {
    // Every member and key over every placement, each on a frame of varied
    // pixels, the whole frame and its guards compared with the reference.
    void check(Frame frame, const Image& img, const std::vector<Placement>& cases,
               const std::string& name) {
        Canvas actual = makeCanvas(frame), expected = makeCanvas(frame);
        for (size_t i = 0; i < actual.frameSize; ++i) {
            actual.store[actual.frameStart + i] = static_cast<uint16_t>(i * 2654435761u >> 7);
        }
        const std::vector<uint16_t> pattern = actual.store;
        const uint16_t spriteKey = packColour(actual.surface, magenta);
        const uint16_t otherKey = img.pixels[img.width * img.height / 2];
        for (const Placement& c : cases) {
            for (uint16_t key : {spriteKey, uint16_t{0xFFFF}, otherKey}) {
                for (int p : {-1, 0, 25, 50, 100}) {
                    actual.store = pattern;
                    expected.store = pattern;
                    int result =
                        p < 0 ? blitKeyed(actual.surface, c.x, c.y, c.w, c.h, &img, key, c.sx, c.sy)
                              : blitBlend(actual.surface, c.x, c.y, c.w, c.h, &img, p, key, c.sx,
                                          c.sy);
                    drawReference(expected.surface, c, img, key, p < 0 ? 0 : p);
                    ASSERT_EQ(result, 1);
                    if (actual.store == expected.store) {
                        continue;
                    }
                    size_t at = 0;
                    while (actual.store[at] == expected.store[at]) {
                        ++at;
                    }
                    FAIL() << name << " on " << frameNames[frame] << " at (" << c.x << ", " << c.y
                           << ") " << c.w << "x" << c.h << " from (" << c.sx << ", " << c.sy
                           << "), key " << key << ", p " << p << ": store pixel " << at << " is "
                           << actual.store[at] << ", expected " << expected.store[at];
                }
            }
        }
    }
};

TEST_F(KeyedBlend, MadeUpShapesOfEveryWidth) {
    std::vector<int> widths;
    for (int w = 1; w <= 20; ++w) {
        widths.push_back(w);
    }
    for (int w : {31, 32, 33, 47, 48, 49, 64, 65, 200}) {
        widths.push_back(w);
    }
    // Every width where the vector windows work (upright 565); on the other
    // frames the widths about one window.
    for (Frame frame : {Upright565, Rotated565, Upright555}) {
        Canvas reference = makeCanvas(frame);
        for (int w : widths) {
            if (frame != Upright565 && w > 2 && (w < 15 || w > 17) && w != 33 && w != 200) {
                continue;
            }
            auto img = madeUp(reference.surface, w);
            ASSERT_NE(img->pixels, nullptr);
            check(frame, *img, placements(w, 7, 0, 0), "width " + std::to_string(w));
        }
    }
}

TEST_F(KeyedBlend, GameSprites) {
    struct Sheet {
        int bitmap;
        int w, h, frames, stepX, stepY;
    };
    // The ship sheet, the explosion, a roadside sprite.
    const Sheet sheets[] = {
        {211, 64, 44, 3, 64, 0}, {216, 56, 56, 8, 0, 56}, {217, 100, 101, 1, 0, 0}};
    for (Frame frame : {Upright565, Rotated565, Upright555}) {
        Canvas reference = makeCanvas(frame);
        for (const Sheet& sheet : sheets) {
            std::unique_ptr<Image, void (*)(Image*)> img(loadImage(reference.surface, sheet.bitmap),
                                                         freeImage);
            ASSERT_NE(img, nullptr) << sheet.bitmap;
            ASSERT_NE(img->pixels, nullptr) << sheet.bitmap;
            for (int f = 0; f<sheet.frames; f += sheet.frames> 3 ? 3 : 1) {
                check(frame, *img, placements(sheet.w, sheet.h, f * sheet.stepX, f * sheet.stepY),
                      "bitmap " + std::to_string(sheet.bitmap) + " frame " + std::to_string(f));
            }
        }
    }
}

TEST_F(KeyedBlend, SpritesCarryTheirRuns) {
    // The fast path is what the tests above exercise.
    for (Frame frame : {Upright565, Upright555}) {
        Canvas reference = makeCanvas(frame);
        for (int bitmap : {211, 216}) {
            std::unique_ptr<Image, void (*)(Image*)> img(loadImage(reference.surface, bitmap),
                                                         freeImage);
            ASSERT_NE(img, nullptr);
            EXPECT_NE(img->runs, nullptr) << bitmap << " on " << frameNames[frame];
        }
        EXPECT_NE(madeUp(reference.surface, 33)->runs, nullptr);
    }
}

TEST_F(KeyedBlend, ImagesWithoutPixelsAreRefused) {
    Canvas canvas = makeCanvas(Upright565);
    const gfxtest::Bytes notABitmap = {'B', 'M', 0, 0, 0, 0};
    auto img = decode(canvas.surface, notABitmap);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixels, nullptr);
    EXPECT_EQ(img->runs, nullptr);
    const uint16_t key = packColour(canvas.surface, magenta);
    EXPECT_EQ(blitKeyed(canvas.surface, 0, 0, 8, 8, img.get(), key, 0, 0), 0);
    EXPECT_EQ(blitBlend(canvas.surface, 0, 0, 8, 8, img.get(), 50, key, 0, 0), 0);
    EXPECT_EQ(canvas.changed(240, 320, 0), 0);
}

} // namespace
