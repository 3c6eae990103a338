// The strip and row blitters against plain per-pixel references: every
// screen pixel computed on its own from the base-100 walk, on the upright
// and the rotated layouts, copied and blended. The blitters take shortcuts
// (fixed-width copies, unclamped row runs, strided gathers) that these
// references do not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_bmp_fixture.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;
using gfxtest::TestImage;

namespace {

using gfxtest::clampTo;
using gfxtest::walkPositions;

constexpr uint16_t background = 0xF00F; // no source id has this value

struct StripCase {
    int x, y, srcX, h, n, shift;
};

std::string describe(const char* layout, int p, const StripCase& c) {
    return std::string(layout) + " p " + std::to_string(p) + " x " + std::to_string(c.x) + " y " +
           std::to_string(c.y) + " h " + std::to_string(c.h) + " n " + std::to_string(c.n) +
           " shift " + std::to_string(c.shift);
}

// What a strip shows: row i of the strip (hidden rows counted) at screen
// row y + i reads source row walk[i] clamped to the image; the shear starts
// at the top screen row; columns srcX + j one to one, those on screen drawn.
void referenceStrip(Canvas& canvas, const StripCase& c, const Image* img, int p) {
    const std::vector<int> walk = walkPositions(c.h);
    const int bottom = clipHeight < spriteBottom ? clipHeight : spriteBottom;
    const int top = c.y > 0 ? c.y : 0;
    for (int i = 0; i < c.h; ++i) {
        const int y = c.y + i;
        if (y < 0 || y >= bottom) {
            continue;
        }
        const uint16_t* source = img->pixels + clampTo(walk[i], img->height) * img->width;
        for (int j = 0; j < c.n; ++j) {
            const int x = c.x + (y - top) * c.shift + j;
            if (x < 0 || x >= clipWidth) {
                continue;
            }
            uint16_t* d = canvas.surface.pixels + static_cast<intptr_t>(x) * canvas.surface.xStep +
                          static_cast<intptr_t>(y) * canvas.surface.yStep;
            const uint16_t s = source[c.srcX + j];
            *d = p == 0 ? s : blendPercent(canvas.surface, s, *d, p);
        }
    }
}

void expectSame(const Canvas& got, const Canvas& want, const std::string& name) {
    int differing = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            differing += got.at(x, y) != want.at(x, y);
        }
    }
    EXPECT_EQ(differing, 0) << name;
    EXPECT_TRUE(got.guardsIntact()) << name;
}

// Widths 1 to 9 and 13 (the short copies and past them), walks that
// shrink, stay near one to one and enlarge past the image's 60 rows (the
// last rows clamp), rows hidden above, strips across both sides.
std::vector<StripCase> stripCases() {
    std::vector<StripCase> cases;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13}) {
        for (int h : {9, 57, 150}) {
            for (int shift : {0, 2, -1}) {
                for (int x : {-6, 30, 233}) {
                    cases.push_back(StripCase{x, h == 150 ? -25 : 12, 3 + n, h, n, shift});
                }
            }
        }
    }
    return cases;
}

class GfxReference : public gfxtest::GfxTest {};

TEST_F(GfxReference, SlantedStripsMatchThePerPixelReference) {
    TestImage image(40, 60);
    for (const char* layout : {"240x320", "240x320-rotated"}) {
        for (int p : {0, 50}) {
            for (const StripCase& c : stripCases()) {
                Canvas got = Canvas::forDevice(layout, background);
                Canvas want = Canvas::forDevice(layout, background);
                if (p == 0) {
                    blitSlantedStrip(got.surface, c.x, c.y, c.srcX, c.h, image.get(), 0xFFFF, c.n,
                                     c.shift, 100, 0);
                } else {
                    blitSlantedStripBlend(got.surface, c.x, c.y, c.srcX, c.h, image.get(), 0xFFFF,
                                          c.n, c.shift, p);
                }
                referenceStrip(want, c, image.get(), p);
                expectSame(got, want, describe(layout, p, c));
            }
        }
    }
}

TEST_F(GfxReference, StripsMatchThePerPixelReference) {
    TestImage image(40, 60);
    for (const char* layout : {"240x320", "240x320-rotated"}) {
        for (int p : {0, 50}) {
            for (StripCase c : stripCases()) {
                if (c.shift != 0) {
                    continue;
                }
                Canvas got = Canvas::forDevice(layout, background);
                Canvas want = Canvas::forDevice(layout, background);
                if (p == 0) {
                    blitScaledStrip(got.surface, c.x, c.y, c.srcX, c.h, image.get(), 0xFFFF, c.n);
                } else {
                    blitScaledStripBlend(got.surface, c.x, c.y, c.srcX, c.h, image.get(), 0xFFFF,
                                         c.n, p);
                }
                referenceStrip(want, c, image.get(), p);
                expectSame(got, want, describe(layout, p, c));
            }
        }
    }
}

// What a scaled row shows: screen column x0 + j (x0 = max(x, 0)) is walk
// position j + hidden of a walk over the row's full width, its source
// column clamped to the image; keyed pixels leave the screen as it was.
void referenceRow(Canvas& canvas, int x, int y, int w, int srcRow, const Image* img, uint16_t key,
                  int p) {
    const std::vector<int> walk = walkPositions(w);
    const int hidden = x < 0 ? -x : 0;
    const uint16_t* source = img->pixels + clampTo(srcRow, img->height) * img->width;
    for (int j = 0; hidden + j < w && x + hidden + j < clipWidth; ++j) {
        const int screenX = x + hidden + j;
        uint16_t* d = canvas.surface.pixels +
                      static_cast<intptr_t>(screenX) * canvas.surface.xStep +
                      static_cast<intptr_t>(y) * canvas.surface.yStep;
        const uint16_t s = source[clampTo(walk[hidden + j], img->width)];
        if (s != key) {
            *d = p == 0 ? s : blendPercent(canvas.surface, s, *d, p);
        }
    }
}

// Rows narrower and wider than 100 (shrinking, enlarging, past the walk
// tables), starting on and off screen, from images narrower than the walk
// and exactly as wide (its last positions clamp), copied, keyed, blended;
// wider images before narrower ones at the same row widths.
TEST_F(GfxReference, ScaledRowsMatchThePerPixelReference) {
    const uint16_t key = gfxtest::sourceId(5, 3);
    for (int imageWidth : {128, 7, 12, 101, 100}) {
        TestImage image(imageWidth, 9);
        for (const char* layout : {"240x320", "240x320-rotated"}) {
            for (int w : {1, 9, 40, 63, 91, 98, 99, 100, 133, 240, 251, 617, 1024, 1500, 2100}) {
                for (int x : {0, 3, -1, -7, -(w / 3), 120 - w / 2}) {
                    for (uint16_t k : {uint16_t{0xFFFF}, key}) {
                        for (int p : {0, 25}) {
                            Canvas got = Canvas::forDevice(layout, background);
                            Canvas want = Canvas::forDevice(layout, background);
                            if (p == 0) {
                                blitScaledRow(got.surface, x, 40, w, 8, image.get(), k);
                            } else {
                                blitScaledRowBlend(got.surface, x, 40, w, 8, image.get(), k, p);
                            }
                            referenceRow(want, x, 40, w, 8, image.get(), k, p);
                            expectSame(got, want,
                                       std::string(layout) + " image " +
                                           std::to_string(imageWidth) + " w " + std::to_string(w) +
                                           " x " + std::to_string(x) + " key " + std::to_string(k) +
                                           " p " + std::to_string(p));
                        }
                    }
                }
            }
        }
    }
}

// A decoded image carries its opaque runs, and a keyed row from a source row
// without the key goes without the key test. Rows 1 and 4 hold the key, the
// others do not; keyed by the runs' key, by another colour and by none.
TEST_F(GfxReference, ScaledRowsOfImagesWithRunsMatchThePerPixelReference) {
    constexpr uint32_t magenta = 0x800080;
    gfxtest::BmpShape shape;
    shape.width = 40;
    shape.height = -6;
    const gfxtest::Bytes file = gfxtest::makeBmp(shape, [](int x, int y) {
        if ((y == 1 || y == 4) && x % 7 == 3) {
            return magenta;
        }
        return 0x102030u + static_cast<uint32_t>(x * 0x0205 + y * 0x070000);
    });
    for (const char* layout : {"240x320", "240x320-rotated"}) {
        Canvas probe = Canvas::forDevice(layout, background);
        std::unique_ptr<Image, void (*)(Image*)> img(
            decodeImage(probe.surface, file.data(), file.size()), freeImage);
        ASSERT_NE(img->runs, nullptr);
        const uint16_t key = packColour(probe.surface, magenta);
        const uint16_t other = img->pixels[2 * 40 + 2];
        for (int srcRow = 1; srcRow <= 6; ++srcRow) {
            for (int w : {9, 40, 133, 251}) {
                for (int x : {0, -7, 120 - w / 2}) {
                    for (uint16_t k : {key, other, uint16_t{0xFFFF}}) {
                        for (int p : {0, 25}) {
                            Canvas got = Canvas::forDevice(layout, background);
                            Canvas want = Canvas::forDevice(layout, background);
                            if (p == 0) {
                                blitScaledRow(got.surface, x, 40, w, srcRow, img.get(), k);
                            } else {
                                blitScaledRowBlend(got.surface, x, 40, w, srcRow, img.get(), k, p);
                            }
                            referenceRow(want, x, 40, w, srcRow, img.get(), k, p);
                            expectSame(got, want,
                                       std::string(layout) + " row " + std::to_string(srcRow) +
                                           " w " + std::to_string(w) + " x " + std::to_string(x) +
                                           " key " + std::to_string(k) + " p " + std::to_string(p));
                        }
                    }
                }
            }
        }
    }
}

} // namespace
