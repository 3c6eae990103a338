// Whole-frame copies and presenting, on row-major and rotated frames and in
// both display modes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::Canvas;

namespace {

uint16_t pattern(int x, int y, int seed) {
    return static_cast<uint16_t>(y * 240 + x + seed * 977);
}

void paint(Surface& s, int seed) {
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            s.pixels[x * s.xStep + y * s.yStep] = pattern(x, y, seed);
        }
    }
}

// Number of screen pixels of s that differ from the pattern.
int mismatches(const Surface& s, int seed) {
    int wrong = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            wrong += s.pixels[x * s.xStep + y * s.yStep] != pattern(x, y, seed);
        }
    }
    return wrong;
}

int frameMismatches(const uint16_t* frame, int seed) {
    int wrong = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            wrong += frame[y * 240 + x] != pattern(x, y, seed);
        }
    }
    return wrong;
}

struct GfxPresent : gfxtest::GfxTest {
    void TearDown() override {
        platformCloseDisplay();
        gfxtest::restoreDefaults();
    }
};

TEST_F(GfxPresent, CopySurfaceCopiesTheWholeFrameOnEveryLayout) {
    for (const char* device : {"240x320", "240x320-rotated"}) {
        Canvas dst = Canvas::forDevice(device, 0);
        Surface src;
        ASSERT_EQ(allocSurfaceBuffer(src), 1);
        paint(src, 1);
        EXPECT_EQ(copySurface(dst.surface, src), 1) << device;
        EXPECT_EQ(mismatches(dst.surface, 1), 0) << device;
        EXPECT_TRUE(dst.guardsIntact()) << device;
    }
    // Sources without a block and surfaces of another depth copy nothing.
    Canvas dst = Canvas::forDevice("240x320", 0);
    Surface noBlock;
    EXPECT_EQ(copySurface(dst.surface, noBlock), 0);
    Surface src;
    ASSERT_EQ(allocSurfaceBuffer(src), 1);
    dst.surface.bitsPerPixel = 8;
    EXPECT_EQ(copySurface(dst.surface, src), 0);
    EXPECT_EQ(dst.changed(240, 320, 0), 0);
}

TEST_F(GfxPresent, ShiftedCopyMovesRowsAlongMemory) {
    Surface src;
    ASSERT_EQ(allocSurfaceBuffer(src), 1);
    paint(src, 2);
    const uint16_t marker = 0xABCD;
    for (int n : {0, 1, 120, 239}) {
        Canvas dst = Canvas::forDevice("240x320", marker);
        ASSERT_EQ(copySurfaceShifted(dst.surface, src, n), 1) << n;
        EXPECT_TRUE(dst.guardsIntact()) << n;
        // 220 rows' worth of pixels land n pixels further on.
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                int offset = y * 240 + x - n;
                uint16_t want = offset >= 0 && offset < 220 * 240
                                    ? pattern(offset % 240, offset / 240, 2)
                                    : marker;
                if (dst.at(x, y) != want) {
                    ADD_FAILURE() << "shift " << n << " pixel " << x << "," << y;
                    y = 320;
                    break;
                }
            }
        }
    }
    // A shift of 0 over the plain copy leaves the plain copy.
    Canvas plain = Canvas::forDevice("240x320", marker);
    Canvas shifted = Canvas::forDevice("240x320", marker);
    copySurface(plain.surface, src);
    copySurface(shifted.surface, src);
    copySurfaceShifted(shifted.surface, src, 0);
    EXPECT_EQ(plain.store, shifted.store);

    // Shifts that would leave the frame are refused.
    Canvas dst = Canvas::forDevice("240x320", marker);
    EXPECT_EQ(copySurfaceShifted(dst.surface, src, -1), 0);
    EXPECT_EQ(copySurfaceShifted(dst.surface, src, 100 * 240 + 1), 0);
    EXPECT_EQ(dst.changed(240, 320, marker), 0);
}

// The scrolled copy writes what the plain copy and then the shifted copy
// leave, refused shifts included, on every layout.
TEST_F(GfxPresent, ScrolledCopyEqualsPlainThenShiftedCopy) {
    const uint16_t marker = 0x5A5A;
    for (const char* device : {"240x320", "240x240", "176x220", "240x320-rotated"}) {
        Canvas geometry = Canvas::forDevice(device, marker);
        Surface src;
        ASSERT_EQ(allocSurfaceBuffer(src), 1);
        const size_t pixels = static_cast<size_t>(src.maxOffset - src.minOffset) + 1;
        for (size_t i = 0; i < pixels; ++i) {
            src.buffer[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
        }
        const int held = 100 * clipWidth;
        for (int n : {0, 1, 119, 239, held - 1, held, held + 1, -1}) {
            Canvas twice = Canvas::forDevice(device, marker);
            Canvas once = Canvas::forDevice(device, marker);
            copySurface(twice.surface, src);
            int shifted = copySurfaceShifted(twice.surface, src, n);
            EXPECT_EQ(copySurfaceScrolled(once.surface, src, n), shifted) << device << " " << n;
            EXPECT_EQ(once.store, twice.store) << device << " shift " << n;
        }
    }
    // Nothing to copy from: nothing written.
    Canvas dst = Canvas::forDevice("240x320", marker);
    Surface noBlock;
    EXPECT_EQ(copySurfaceScrolled(dst.surface, noBlock, 5), 0);
    EXPECT_EQ(dst.changed(240, 320, marker), 0);
}

// Frame copies take another way for destinations 1..63 bytes past the
// source modulo 4 KB; every distance near there gives the same whole frame,
// plain and scrolled, and nothing outside it.
TEST_F(GfxPresent, CopiesAreWholeAtEveryDistanceFromTheSource) {
    platformUseDevice("240x320");
    Surface src;
    ASSERT_EQ(allocSurfaceBuffer(src), 1);
    const size_t pixels = static_cast<size_t>(src.maxOffset - src.minOffset) + 1;
    for (size_t i = 0; i < pixels; ++i) {
        src.buffer[i] = static_cast<uint16_t>(i * 2654435761u >> 9);
    }
    const uint16_t guard = 0x5A5A;
    const int n = 7; // a scroll whose three pieces all start apart from their sources
    const size_t held = 100 * static_cast<size_t>(clipWidth);
    for (int distance : {0, 2, 4, 14, 16, 30, 32, 34, 48, 62, 64, 66, 80, 4094}) {
        std::vector<uint16_t> store(pixels + 4096 + 64, guard);
        const uintptr_t from = reinterpret_cast<uintptr_t>(src.buffer);
        uintptr_t at = reinterpret_cast<uintptr_t>(store.data() + 32);
        at += (from + static_cast<uintptr_t>(distance) - at) & 4095;
        uint16_t* frame = reinterpret_cast<uint16_t*>(at);
        const size_t before = static_cast<size_t>(frame - store.data());
        Surface dst;
        dst.pixels = frame - dst.minOffset;
        for (int scrolled = 0; scrolled < 2; ++scrolled) {
            std::fill(store.begin(), store.end(), guard);
            ASSERT_EQ(scrolled ? copySurfaceScrolled(dst, src, n) : copySurface(dst, src), 1);
            int wrong = 0;
            for (size_t i = 0; i < pixels; ++i) {
                const bool moved = scrolled && i >= static_cast<size_t>(n) && i < n + pixels - held;
                wrong += frame[i] != src.buffer[moved ? i - n : i];
            }
            EXPECT_EQ(wrong, 0) << "distance " << distance << " scrolled " << scrolled;
            for (size_t i = 0; i < store.size(); ++i) {
                if (i < before || i >= before + pixels) {
                    ASSERT_EQ(store[i], guard) << "distance " << distance << " at " << i;
                }
            }
        }
    }
}

TEST_F(GfxPresent, ShiftedCopyOnARotatedFrameStaysInside) {
    platformUseDevice("240x320-rotated");
    Surface src;
    ASSERT_EQ(allocSurfaceBuffer(src), 1);
    paint(src, 3);
    Canvas dst = Canvas::forDevice("240x320-rotated", 0);
    EXPECT_EQ(copySurfaceShifted(dst.surface, src, 239), 1);
    EXPECT_TRUE(dst.guardsIntact());
    // Memory order runs up the screen's columns: the frame's first pixel
    // (screen 239, 0) moves 239 pixels down that column.
    EXPECT_EQ(dst.at(239, 239), pattern(239, 0, 3));
}

TEST_F(GfxPresent, PresentingThroughTheDisplay) {
    for (const char* device : {"240x320-rotated", "240x320"}) {
        platformUseDevice(device);
        initSurfaces();
        initGraphics(0);
        ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
        ASSERT_NE(platformOpenDisplay(), 0);
        paint(backBuffer, 4);
        EXPECT_EQ(presentFrame(), 1) << device;
        int w = 0, h = 0;
        const uint16_t* frame = platformLastFrame(&w, &h);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(w, 240);
        ASSERT_EQ(h, 320);
        EXPECT_EQ(frameMismatches(frame, 4), 0) << device;

        // Without a frame pointer the copy is skipped.
        platformCloseDisplay();
        paint(backBuffer, 5);
        EXPECT_EQ(presentFrame(), 0) << device;

        // A back buffer without a block leaves the display as it was.
        ASSERT_NE(platformOpenDisplay(), 0);
        initSurfaces();
        presentFrame();
        frame = platformLastFrame(&w, &h);
        EXPECT_EQ(frameMismatches(frame, 4), 0) << device;
        platformCloseDisplay();
    }
}

TEST_F(GfxPresent, RawFrameBufferModeNeverUsesTheDisplay) {
    platformUseDevice("raw");
    platformCloseDisplay();
    initSurfaces();
    initGraphics(3);
    ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
    ASSERT_EQ(backBuffer.maxOffset - backBuffer.minOffset + 1, 240 * 320);
    paint(backBuffer, 6);
    // The display is closed: only the raw copy can deliver this frame.
    EXPECT_EQ(presentFrame(), 1);
    int w = 0, h = 0;
    const uint16_t* frame = platformLastFrame(&w, &h);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 320);
    EXPECT_EQ(frameMismatches(frame, 6), 0);
}

} // namespace
