// Race frames drawn in-process by the game's own renderer from the committed
// bitmaps, on the 240x320 and 176x220 layouts, and the luminance the eye
// sees in their pixels. Shared by the tests that judge how frames look.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "render/render.h"
#include "tests/gfx_fixtures.h"

namespace raceview {

struct Device {
    const char* name;
    int graphicsLayout;
    int width, height, viewBottom, centerX, shift;
};
inline constexpr Device devices[] = {
    {"240x320", 0, 240, 320, 256, 120, 0},
    {"176x220", 1, 176, 220, 219, 88, 20},
};

inline constexpr const char* environmentNames[] = {
    "Ornixan",  "Dakhonhill", "Sulfonys",  "Zeroxan",  "Midwest",
    "Zone 528", "Scifloor",   "The Earth", "Salthiem", "Winter Park"};
inline constexpr int environmentTotal = 10;

inline uint16_t& pixel(int x, int y) {
    return backBuffer.pixels[static_cast<intptr_t>(x) * backBuffer.xStep +
                             static_cast<intptr_t>(y) * backBuffer.yStep];
}

// Relative luminance (0..1) of a back-buffer pixel, as sRGB.
inline double luminanceOf(uint16_t p) {
    auto linear = [](int v5) {
        const double c = ((v5 << 3) | (v5 >> 2)) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((p >> 11) & 31) + 0.7152 * linear((p >> 6) & 31) +
           0.0722 * linear(p & 31);
}

// Contrast as a screen reader's checker measures it, of two relative
// luminances: (lighter + 0.05) / (darker + 0.05).
inline double contrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What `draw` paints in white over black, pixel by pixel: 2 where it covers
// at least half (the glyphs' own shape), 1 on its fainter fringe, 0 where it
// paints nothing. The frame is put back afterwards.
template <class Draw> std::vector<uint8_t> maskOf(Draw draw) {
    const int w = layout.screenWidth, h = layout.screenHeight;
    std::vector<uint16_t> frame(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            frame[static_cast<size_t>(y * w + x)] = pixel(x, y);
            pixel(x, y) = 0;
        }
    }
    draw();
    std::vector<uint8_t> mask(frame.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cover = pixel(x, y) & 31;
            mask[static_cast<size_t>(y * w + x)] = cover >= 16 ? 2 : (cover > 0 ? 1 : 0);
            pixel(x, y) = frame[static_cast<size_t>(y * w + x)];
        }
    }
    return mask;
}

// Contrast of glyph luminance `glyph` against the frame within two pixels
// of the glyphs' shape, where the eye tells letter from ground: against the
// mean luminance there, or with `share` below 1 against the mean of that
// share of the ground nearest the glyph's own luminance (what passes right
// behind a letter on a busy ground). That share leaves out the glyphs' own
// faint fringe, which alone would make it up; the mean takes it in.
inline double edgeContrast(const std::vector<uint8_t>& mask, double glyph, double share = 1.0) {
    const int w = layout.screenWidth, h = layout.screenHeight;
    std::vector<double> ground;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t m = mask[static_cast<size_t>(y * w + x)];
            if (m == 2 || (m == 1 && share < 1.0)) {
                continue;
            }
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy) {
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && nx < w && ny >= 0 && ny < h &&
                           mask[static_cast<size_t>(ny * w + nx)] == 2;
                }
            }
            if (near) {
                ground.push_back(luminanceOf(pixel(x, y)));
            }
        }
    }
    if (ground.empty()) {
        return 0.0;
    }
    std::sort(ground.begin(), ground.end(),
              [glyph](double a, double b) { return std::fabs(a - glyph) < std::fabs(b - glyph); });
    const size_t n = std::max<size_t>(1, static_cast<size_t>(share * ground.size()));
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += ground[i];
    }
    return contrastRatio(sum / n, glyph);
}

// Writes the back buffer as a PNG, to look at a frame a test judged.
inline bool saveFrame(const std::string& path, int width, int height) {
    std::vector<uint16_t> upright(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            upright[static_cast<size_t>(y * width + x)] = pixel(x, y);
        }
    }
    return writePng(path.c_str(), upright, width, height, (backBuffer.formatFlags & 0x80) != 0);
}

// Every resident bitmap loaded from the game's resources; the images the
// test found are put back afterwards.
class RealBitmaps : public ::testing::Test {
  protected:
    Image* saved[344] = {};
    std::vector<Image*> mine;

    void SetUp() override {
        for (int i = 0; i < 344; ++i) {
            saved[i] = residentImages[i];
        }
    }
    void TearDown() override {
        for (int i = 0; i < 344; ++i) {
            residentImages[i] = saved[i];
        }
        for (Image* image : mine) {
            freeImage(image);
        }
    }

    void useDevice(const Device& d) {
        ASSERT_TRUE(platformUseDevice(d.name));
        initSurfaces();
        initGraphics(d.graphicsLayout);
        layout.screenWidth = d.width;
        layout.screenHeight = d.height;
        layout.viewBottom = d.viewBottom;
        layout.centerX = d.centerX;
        layout.layoutShift = d.shift;
        layout.rawFrameBuffer = 0;
        ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
        ASSERT_EQ(allocSurfaceBuffer(backdrop), 1);
        colourKey = packColour(backBuffer, 0x800080);
        buildRenderTables();
        for (int id = 157; id < 344; ++id) {
            residentImages[id] = loadImage(backBuffer, id);
            if (residentImages[id] != nullptr) {
                mine.push_back(residentImages[id]);
            }
        }
        ASSERT_NE(residentImages[157], nullptr);
        blit(backdrop, 0, 0, d.width, d.height, residentImages[157], 0, 0);
    }
};

// Tests that draw frames both upright and in place: the switch back on and
// the default device again afterwards.
class UprightSwitch : public RealBitmaps {
  protected:
    void TearDown() override {
        uprightFrames = true;
        RealBitmaps::TearDown();
        gfxtest::restoreDefaults();
    }
};

} // namespace raceview
