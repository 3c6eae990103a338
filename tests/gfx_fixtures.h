// Fixtures of the graphics tests: images whose pixels name their own source
// position, and destinations with guard pixels around the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"

namespace gfxtest {

// Pixel value naming source position (x, y); never 0, never the colour key
// for images up to 128 x 255.
inline uint16_t sourceId(int x, int y) {
    return static_cast<uint16_t>(1 + x + y * 128);
}

struct TestImage {
    std::vector<uint16_t> store;
    Image image;

    TestImage(int w, int h, const std::function<uint16_t(int, int)>& pixel)
        : store(static_cast<size_t>(w) * h), image{nullptr, w, h} {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                store[static_cast<size_t>(y) * w + x] = pixel(x, y);
            }
        }
        image.pixels = store.data();
    }
    TestImage(int w, int h) : TestImage(w, h, sourceId) {}
    const Image* get() const { return &image; }
};

// A destination over its own memory: the display's whole frame plus guard
// pixels before and after it, all filled with one value.
struct Canvas {
    static constexpr int guard = 512;
    static constexpr uint16_t guardValue = 0x5A5A;
    Surface surface{DeferGeometry{}};
    std::vector<uint16_t> store;
    size_t frameStart = 0;
    size_t frameSize = 0;

    Canvas(const DisplayProperties& properties, int32_t rawWidth, uint16_t fill) {
        setDisplayGeometry(surface, properties, rawWidth);
        // Cover the whole display, which may be larger than the clip area.
        int64_t xs = surface.xStep, ys = surface.yStep;
        int64_t w = rawWidth == 240 ? 240 : properties.width;
        int64_t h = rawWidth == 240 ? 320 : properties.height;
        int64_t lo = (xs < 0 ? xs * (w - 1) : 0) + (ys < 0 ? ys * (h - 1) : 0);
        int64_t hi = (xs > 0 ? xs * (w - 1) : 0) + (ys > 0 ? ys * (h - 1) : 0);
        frameSize = static_cast<size_t>(hi - lo + 1);
        store.assign(frameSize + 2 * guard, guardValue);
        frameStart = guard;
        for (size_t i = 0; i < frameSize; ++i) {
            store[frameStart + i] = fill;
        }
        surface.pixels = store.data() + frameStart - lo;
    }
    // The device profile's display, read through the platform layer.
    static Canvas forDevice(const char* device, uint16_t fill);

    uint16_t at(int x, int y) const {
        return surface.pixels[static_cast<intptr_t>(x) * surface.xStep +
                              static_cast<intptr_t>(y) * surface.yStep];
    }
    bool guardsIntact() const {
        for (size_t i = 0; i < frameStart; ++i) {
            if (store[i] != guardValue || store[frameStart + frameSize + i] != guardValue) {
                return false;
            }
        }
        return true;
    }
    // Number of pixels in the w x h area that differ from fill.
    int changed(int w, int h, uint16_t fill) const {
        int count = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                count += at(x, y) != fill;
            }
        }
        return count;
    }
};

inline Canvas Canvas::forDevice(const char* device, uint16_t fill) {
    platformUseDevice(device);
    return Canvas(platformDisplayProperties(), platformRawFrameInfo().width, fill);
}

// Puts back what the tests change: the default device, its geometry in the
// global surfaces (without blocks), the clip limits and the step tables.
inline void restoreDefaults() {
    platformUseDevice("240x320");
    initSurfaces();
    initGraphics(0);
}

struct GfxTest : testing::Test {
    void SetUp() override { initGraphics(0); }
    void TearDown() override { restoreDefaults(); }
};

// Sets the clip limits for one test and puts the defaults back afterwards.
struct ClipLimits {
    ClipLimits(int32_t width, int32_t height, int32_t bottom) {
        clipWidth = width;
        clipHeight = height;
        spriteBottom = bottom;
    }
    ~ClipLimits() {
        clipWidth = 240;
        clipHeight = 320;
        spriteBottom = 257;
    }
};

// A 565 display of any size, rows in memory order.
inline DisplayProperties plainDisplay(uint32_t w, uint32_t h) {
    return DisplayProperties{w, h, 2, static_cast<int32_t>(2 * w), 16, 0x80};
}

// Source positions of a base-100 walk over `size` pixels that steps at
// once: pixels past every 100 repeat a single-pixel advance, as the
// walker does.
inline std::vector<int> walkPositions(int size) {
    const int16_t* row = stepTable100[size <= 100 ? size : size % 100 + 100];
    const int limit = size <= 100 ? 0 : size / 100 - 1;
    int repeat = limit;
    int index = 0;
    int position = 0;
    std::vector<int> out;
    for (int j = 0; j < size; ++j) {
        out.push_back(position);
        int advance = 0;
        if (repeat < limit) {
            ++repeat;
        } else {
            advance = index < 200 ? row[index] : 0;
            ++index;
            repeat = advance == 1 ? 0 : repeat;
        }
        position += advance;
    }
    return out;
}

inline int clampTo(int value, int size) {
    return value < 0 ? 0 : (value >= size ? size - 1 : value);
}

} // namespace gfxtest
