// The one-to-one blitters: plain, keyed, smoothed, tinted and blended copies.
#include <cstring>

#include "gfx/pixel.h"

namespace {

// A clipped one-to-one rectangle.
struct Span {
    uint16_t* dst;       // first destination pixel
    const uint16_t* src; // first source pixel
    int32_t srcPitch;    // image width
    int32_t columns;
    int32_t rows;
};

enum Clip { Rejected, Hidden, Visible };

Clip clipSpan(const Surface& dst, int x, int y, int w, int h, const Image* img, int sx, int sy,
              Span* span) {
    if (!gfx::drawable(dst) || !gfx::usable(img) || w <= 0 || h <= 0 || sx < 0 || sy < 0) {
        return Rejected;
    }
    if (sx + static_cast<int64_t>(w) > img->width) {
        w = img->width - sx;
    }
    if (sy + static_cast<int64_t>(h) > img->height) {
        h = img->height - sy;
    }
    if (x > clipWidth || y > clipHeight) {
        return Hidden;
    }
    if (dst.bitsPerPixel != 16) {
        return Rejected;
    }
    int32_t left = x > 0 ? x : 0;
    int32_t top = y > 0 ? y : 0;
    int64_t wide = x < 0 ? static_cast<int64_t>(w) + x : w;
    int64_t high = y < 0 ? static_cast<int64_t>(h) + y : h;
    span->columns = static_cast<int32_t>(clipWidth - left < wide ? clipWidth - left : wide);
    span->rows = static_cast<int32_t>(clipHeight - top < high ? clipHeight - top : high);
    if (span->columns <= 0 || span->rows <= 0) {
        return Hidden;
    }
    span->dst = gfx::pixelAt(dst, left, top);
    span->srcPitch = img->width;
    span->src = img->pixels + static_cast<intptr_t>(sy - (y < 0 ? y : 0)) * img->width +
                (sx - (x < 0 ? x : 0));
    return Visible;
}

template <class Op> GFX_VECTOR_CLONES int drawSpan(const Surface& dst, const Span& span, Op op) {
    uint16_t* d = span.dst;
    const uint16_t* s = span.src;
    for (int32_t row = 0; row < span.rows; ++row) {
        gfx::runLoop(d, dst.xStep, s, span.columns, op);
        d += dst.yStep;
        s += span.srcPitch;
    }
    return 1;
}

int copySpan(const Surface& dst, const Span& span) {
    if (dst.xStep != 1) {
        return drawSpan(dst, span, [](uint16_t s, uint16_t) { return s; });
    }
    uint16_t* d = span.dst;
    const uint16_t* s = span.src;
    for (int32_t row = 0; row < span.rows; ++row) {
        std::memcpy(d, s, static_cast<size_t>(span.columns) * sizeof(uint16_t));
        d += dst.yStep;
        s += span.srcPitch;
    }
    return 1;
}

// Key pixels of an outline take the average of their own destination pixel
// and the source neighbours that are not key; the rectangle's border rows and
// columns count their outside neighbours as key.
int smoothSpan(const Surface& dst, const Span& span, uint16_t key) {
    const int32_t last = span.columns - 1, bottom = span.rows - 1;
    for (int32_t row = 0; row < span.rows; ++row) {
        const uint16_t* s = span.src + static_cast<intptr_t>(row) * span.srcPitch;
        uint16_t* d = span.dst + static_cast<intptr_t>(row) * dst.yStep;
        bool edgeRow = row == 0 || row == bottom;
        for (int32_t col = 0; col < span.columns; ++col, d += dst.xStep) {
            if (s[col] != key) {
                *d = s[col];
                continue;
            }
            bool edgeColumn = col == 0 || col == last;
            if (edgeRow && edgeColumn) {
                continue;
            }
            uint16_t l = edgeColumn ? key : s[col - 1];
            uint16_t r = edgeColumn ? key : s[col + 1];
            uint16_t u = edgeRow ? key : s[col - span.srcPitch];
            uint16_t w = edgeRow ? key : s[col + span.srcPitch];
            *d = smoothEdge(dst, *d, l, r, u, w, key);
        }
    }
    return 1;
}

} // namespace

int blitKeyed(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key, int sx,
              int sy) {
    Span span;
    Clip clip = clipSpan(dst, x, y, w, h, img, sx, sy, &span);
    if (clip != Visible) {
        return clip == Hidden ? 1 : 0;
    }
    if (key == gfx::noKey) {
        return copySpan(dst, span);
    }
    return drawSpan(dst, span, gfx::KeyedCopy{key});
}

int blit(Surface& dst, int x, int y, int w, int h, const Image* img, int sx, int sy) {
    return blitKeyed(dst, x, y, w, h, img, gfx::noKey, sx, sy);
}

int blitKeyedSmooth(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key,
                    int sx, int sy) {
    Span span;
    Clip clip = clipSpan(dst, x, y, w, h, img, sx, sy, &span);
    if (clip != Visible) {
        return clip == Hidden ? 1 : 0;
    }
    if (key == gfx::noKey) {
        return copySpan(dst, span);
    }
    return smoothSpan(dst, span, key);
}

int blitTinted(Surface& dst, int x, int y, int w, int h, const Image* img, int r, int g, int b,
               int sx, int sy) {
    Span span;
    Clip clip = clipSpan(dst, x, y, w, h, img, sx, sy, &span);
    if (clip != Visible) {
        return clip == Hidden ? 1 : 0;
    }
    return gfx::withTint(dst, r, g, b, [&](auto op) { return drawSpan(dst, span, op); });
}

int blitBlend(Surface& dst, int x, int y, int w, int h, const Image* img, int p, uint16_t key,
              int sx, int sy) {
    Span span;
    Clip clip = clipSpan(dst, x, y, w, h, img, sx, sy, &span);
    if (clip != Visible) {
        return clip == Hidden ? 1 : 0;
    }
    return gfx::withBlend(dst, key, p, [&](auto op) { return drawSpan(dst, span, op); });
}
