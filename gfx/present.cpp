// Whole-frame copies and presenting. Every surface shares the display's
// layout, so a frame is one run of pixels starting at pixels + minOffset.
#include <cstring>

#include "gfx/pixel.h"

namespace {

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
    std::memcpy(dst.pixels + dst.minOffset, src.buffer, count * sizeof(uint16_t));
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
        std::memmove(dst.pixels + dst.minOffset + n, src.buffer,
                     static_cast<size_t>(count) * sizeof(uint16_t));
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
    std::memcpy(d, src.buffer, (shift < count ? shift : count) * sizeof(uint16_t));
    std::memcpy(d + shift, src.buffer, static_cast<size_t>(moved) * sizeof(uint16_t));
    if (end < count) {
        std::memcpy(d + end, src.buffer + end, (count - end) * sizeof(uint16_t));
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
