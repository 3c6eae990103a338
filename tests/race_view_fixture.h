// Race frames drawn in-process by the game's own renderer from the committed
// bitmaps, on the 240x320 and 176x220 layouts, and the luminance the eye
// sees in their pixels. Shared by the tests that judge how frames look.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "render/render.h"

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

} // namespace raceview
