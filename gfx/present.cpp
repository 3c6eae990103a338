// Whole-frame copies and presenting. Every surface shares the display's
// layout, so a frame is one run of pixels starting at pixels + minOffset.
#include <cstdint>
#include <cstring>

#include "gfx/pixel.h"

namespace {

// glibc's copy of large blocks runs several times slower on some processors
// (AMD Zen here: 51 us for a 240x320 frame instead of 3) when the destination
// starts 1..63 bytes past the source modulo 4 KB: each load waits on a store
// that only looks like the same address. Frame blocks come from different
// allocators (ours, the display's, SDL's texture), so any distance can occur.
// Those copies run from the end down, where no load follows a store to its
// look-alike address.
bool slowApart(const void* d, const void* s) {
    const uintptr_t apart =
        (reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s)) & 4095;
    return apart != 0 && apart < 64;
}

typedef uint16_t Block __attribute__((vector_size(32)));

GFX_VECTOR_CLONES void copyDown(uint16_t* d, const uint16_t* s, size_t n) {
    constexpr size_t step = sizeof(Block) / sizeof(uint16_t);
    size_t i = n;
    for (; i % step != 0; --i) {
        d[i - 1] = s[i - 1];
    }
    for (; i != 0; i -= step) {
        Block b;
        std::memcpy(&b, s + i - step, sizeof b);
        std::memcpy(d + i - step, &b, sizeof b);
    }
}

// n pixels from s to d (overlapping blocks too).
void copyPixels(uint16_t* d, const uint16_t* s, size_t n) {
    const bool apart = d + n <= s || s + n <= d;
    if (apart && slowApart(d, s)) {
        copyDown(d, s, n);
    } else {
        std::memmove(d, s, n * sizeof(uint16_t));
    }
}

size_t framePixels(const Surface& surface) {
    return static_cast<size_t>(surface.maxOffset - surface.minOffset) + 1;
}

bool copyable(const Surface& dst, const Surface& src) {
    return dst.bitsPerPixel == 16 && src.bitsPerPixel == 16 && src.buffer != nullptr &&
           dst.pixels != nullptr;
}

} // namespace

int copySurface(Surface& dst, const Surface& src) {
    if (!copyable(dst, src)) {
        return 0;
    }
    // Both frames have one geometry in the game; the smaller size keeps a
    // mismatched pair from reading past the source block.
    size_t count = framePixels(dst) < framePixels(src) ? framePixels(dst) : framePixels(src);
    copyPixels(dst.pixels + dst.minOffset, src.buffer, count);
    return 1;
}

int copySurfaceShifted(Surface& dst, const Surface& src, int n) {
    if (!copyable(dst, src)) {
        return 0;
    }
    // 100 rows' worth of pixels stay behind, so any shift up to that keeps
    // the copy inside the frame.
    int64_t frame = static_cast<int64_t>(framePixels(dst));
    int64_t held = 100 * static_cast<int64_t>(clipWidth);
    int64_t count = frame - held;
    if (n < 0 || n > held || count > static_cast<int64_t>(framePixels(src))) {
        return 0;
    }
    if (count > 0) {
        copyPixels(dst.pixels + dst.minOffset + n, src.buffer, static_cast<size_t>(count));
    }
    return 1;
}

int copySurfaceScrolled(Surface& dst, const Surface& src, int n) {
    if (!copyable(dst, src)) {
        return 0;
    }
    const size_t count = framePixels(dst) < framePixels(src) ? framePixels(dst) : framePixels(src);
    const int64_t held = 100 * static_cast<int64_t>(clipWidth);
    const int64_t moved = static_cast<int64_t>(framePixels(dst)) - held;
    uint16_t* d = dst.pixels + dst.minOffset;
    // A shift the shifted copy refuses leaves the plain copy.
    if (n < 0 || n > held || moved > static_cast<int64_t>(framePixels(src)) || moved <= 0 ||
        d == src.buffer) {
        copySurface(dst, src);
        return copySurfaceShifted(dst, src, n);
    }
    // Pixels [n, n + moved) come from the shifted copy; the plain copy shows
    // only before and after them.
    const size_t shift = static_cast<size_t>(n);
    const size_t end = shift + static_cast<size_t>(moved);
    copyPixels(d, src.buffer, shift < count ? shift : count);
    copyPixels(d + shift, src.buffer, static_cast<size_t>(moved));
    if (end < count) {
        copyPixels(d + end, src.buffer + end, count - end);
    }
    return 1;
}

int presentFrame() {
    if (gfx::rawMode) {
        screenSurface.pixels = gfx::rawFrame;
        int copied = copySurface(screenSurface, backBuffer);
        if (copied) {
            platformRawFrameWritten();
        }
        return copied;
    }
    // Without a frame pointer this frame's copy is skipped; the display keeps
    // its previous picture.
    screenSurface.pixels = platformBeginDraw();
    if (screenSurface.pixels != nullptr) {
        copySurface(screenSurface, backBuffer);
    }
    return platformEndDraw();
}
