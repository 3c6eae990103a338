// Upright frames on a display whose rows are strided. Such a display keeps
// each screen column as a run of adjacent pixels, so every screen row the
// renderer writes is a chain of strided stores. A race frame is drawn instead
// into an upright scratch surface and moved into the back buffer with one
// blocked transpose, 8x8 pixels at a time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gfx/pixel.h"

bool uprightFrames = true;

namespace {

typedef uint16_t Lane __attribute__((vector_size(16)));

GFX_INLINE Lane load(const uint16_t* p) {
    Lane v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

GFX_INLINE void store(uint16_t* p, Lane v) {
    std::memcpy(p, &v, sizeof v);
}

// Rows r0..r7 of an 8x8 block become its columns, in place.
GFX_INLINE void transpose8(Lane& r0, Lane& r1, Lane& r2, Lane& r3, Lane& r4, Lane& r5, Lane& r6,
                           Lane& r7) {
    const Lane a0 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 2, 10, 3, 11);
    const Lane a1 = __builtin_shufflevector(r0, r1, 4, 12, 5, 13, 6, 14, 7, 15);
    const Lane a2 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 2, 10, 3, 11);
    const Lane a3 = __builtin_shufflevector(r2, r3, 4, 12, 5, 13, 6, 14, 7, 15);
    const Lane a4 = __builtin_shufflevector(r4, r5, 0, 8, 1, 9, 2, 10, 3, 11);
    const Lane a5 = __builtin_shufflevector(r4, r5, 4, 12, 5, 13, 6, 14, 7, 15);
    const Lane a6 = __builtin_shufflevector(r6, r7, 0, 8, 1, 9, 2, 10, 3, 11);
    const Lane a7 = __builtin_shufflevector(r6, r7, 4, 12, 5, 13, 6, 14, 7, 15);
    const Lane b0 = __builtin_shufflevector(a0, a2, 0, 1, 8, 9, 2, 3, 10, 11);
    const Lane b1 = __builtin_shufflevector(a0, a2, 4, 5, 12, 13, 6, 7, 14, 15);
    const Lane b2 = __builtin_shufflevector(a1, a3, 0, 1, 8, 9, 2, 3, 10, 11);
    const Lane b3 = __builtin_shufflevector(a1, a3, 4, 5, 12, 13, 6, 7, 14, 15);
    const Lane b4 = __builtin_shufflevector(a4, a6, 0, 1, 8, 9, 2, 3, 10, 11);
    const Lane b5 = __builtin_shufflevector(a4, a6, 4, 5, 12, 13, 6, 7, 14, 15);
    const Lane b6 = __builtin_shufflevector(a5, a7, 0, 1, 8, 9, 2, 3, 10, 11);
    const Lane b7 = __builtin_shufflevector(a5, a7, 4, 5, 12, 13, 6, 7, 14, 15);
    r0 = __builtin_shufflevector(b0, b4, 0, 1, 2, 3, 8, 9, 10, 11);
    r1 = __builtin_shufflevector(b0, b4, 4, 5, 6, 7, 12, 13, 14, 15);
    r2 = __builtin_shufflevector(b1, b5, 0, 1, 2, 3, 8, 9, 10, 11);
    r3 = __builtin_shufflevector(b1, b5, 4, 5, 6, 7, 12, 13, 14, 15);
    r4 = __builtin_shufflevector(b2, b6, 0, 1, 2, 3, 8, 9, 10, 11);
    r5 = __builtin_shufflevector(b2, b6, 4, 5, 6, 7, 12, 13, 14, 15);
    r6 = __builtin_shufflevector(b3, b7, 0, 1, 2, 3, 8, 9, 10, 11);
    r7 = __builtin_shufflevector(b3, b7, 4, 5, 6, 7, 12, 13, 14, 15);
}

// Eight runs of eight pixels.
struct Runs {
    Lane r0, r1, r2, r3, r4, r5, r6, r7;
};

// Eight column pointers held in locals: a store through one of them could
// otherwise be taken to change the array they came from.
template <class P> struct Band {
    P p0, p1, p2, p3, p4, p5, p6, p7;
    explicit Band(const P* p)
        : p0(p[0]), p1(p[1]), p2(p[2]), p3(p[3]), p4(p[4]), p5(p[5]), p6(p[6]), p7(p[7]) {}
};

GFX_INLINE Runs loadRuns(const Band<const uint16_t*>& b, ptrdiff_t y) {
    return {load(b.p0 + y), load(b.p1 + y), load(b.p2 + y), load(b.p3 + y),
            load(b.p4 + y), load(b.p5 + y), load(b.p6 + y), load(b.p7 + y)};
}

GFX_INLINE Runs loadRuns(const uint16_t* p, ptrdiff_t step) {
    return {load(p),
            load(p + step),
            load(p + 2 * step),
            load(p + 3 * step),
            load(p + 4 * step),
            load(p + 5 * step),
            load(p + 6 * step),
            load(p + 7 * step)};
}

GFX_INLINE void storeRuns(const Band<uint16_t*>& b, ptrdiff_t y, Runs& r) {
    transpose8(r.r0, r.r1, r.r2, r.r3, r.r4, r.r5, r.r6, r.r7);
    store(b.p0 + y, r.r0);
    store(b.p1 + y, r.r1);
    store(b.p2 + y, r.r2);
    store(b.p3 + y, r.r3);
    store(b.p4 + y, r.r4);
    store(b.p5 + y, r.r5);
    store(b.p6 + y, r.r6);
    store(b.p7 + y, r.r7);
}

GFX_INLINE void storeRuns(uint16_t* p, ptrdiff_t step, Runs& r) {
    transpose8(r.r0, r.r1, r.r2, r.r3, r.r4, r.r5, r.r6, r.r7);
    store(p, r.r0);
    store(p + step, r.r1);
    store(p + 2 * step, r.r2);
    store(p + 3 * step, r.r3);
    store(p + 4 * step, r.r4);
    store(p + 5 * step, r.r5);
    store(p + 6 * step, r.r6);
    store(p + 7 * step, r.r7);
}

// Upright rows from columns: row[y * rowStep + x] = columns[x][y]. Bands of
// eight columns are read top to bottom, which keeps both sides streaming.
GFX_VECTOR_CLONES void gatherColumns(uint16_t* row, ptrdiff_t rowStep,
                                     const uint16_t* const* columns, int32_t w, int32_t h) {
    int32_t x = 0;
    for (; x + 8 <= w; x += 8) {
        const uint16_t* const* band = columns + x;
        const Band<const uint16_t*> in(band);
        int32_t y = 0;
        for (; y + 8 <= h; y += 8) {
            Runs r = loadRuns(in, y);
            storeRuns(row + y * rowStep + x, rowStep, r);
        }
        for (; y < h; ++y) {
            for (int32_t i = 0; i < 8; ++i) {
                row[y * rowStep + x + i] = band[i][y];
            }
        }
    }
    for (; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            row[y * rowStep + x] = columns[x][y];
        }
    }
}

// Columns from upright rows: columns[x][y] = row[y * rowStep + x].
GFX_VECTOR_CLONES void scatterColumns(uint16_t* const* columns, const uint16_t* row,
                                      ptrdiff_t rowStep, int32_t w, int32_t h) {
    int32_t x = 0;
    for (; x + 8 <= w; x += 8) {
        uint16_t* const* band = columns + x;
        const Band<uint16_t*> out(band);
        int32_t y = 0;
        for (; y + 8 <= h; y += 8) {
            Runs r = loadRuns(row + y * rowStep + x, rowStep);
            storeRuns(out, y, r);
        }
        for (; y < h; ++y) {
            for (int32_t i = 0; i < 8; ++i) {
                band[i][y] = row[y * rowStep + x + i];
            }
        }
    }
    for (; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            columns[x][y] = row[y * rowStep + x];
        }
    }
}

// Where the frame's pixels come from, in memory order: offset m of the frame
// (from pixels + minOffset) holds base[m - shift] inside [lo, hi), base[m]
// elsewhere. A plain copy has an empty window.
struct FrameSource {
    const uint16_t* base;
    int64_t lo = 0;
    int64_t hi = 0;
    int64_t shift = 0;
};

// Where a surface's pixels are and how they are laid out.
struct Geometry {
    uint16_t* pixels;
    uint16_t* buffer;
    int32_t xPitch, yPitch;
    uint16_t* cursor;
    int32_t xStep, yStep;
    int32_t minOffset, maxOffset;

    static Geometry of(const Surface& s) {
        return {s.pixels, s.buffer, s.xPitch,    s.yPitch,   s.cursor,
                s.xStep,  s.yStep,  s.minOffset, s.maxOffset};
    }
    void applyTo(Surface& s) const {
        s.pixels = pixels;
        s.buffer = buffer;
        s.xPitch = xPitch;
        s.yPitch = yPitch;
        s.cursor = cursor;
        s.xStep = xStep;
        s.yStep = yStep;
        s.minOffset = minOffset;
        s.maxOffset = maxOffset;
    }
};

// The scratch surface and the back buffer's own geometry while a frame is
// drawn upright. Blocks are kept from frame to frame.
struct UprightFrame {
    std::unique_ptr<uint16_t[]> block;    // the upright frame, then two spare columns
    std::unique_ptr<uint16_t*[]> columns; // back buffer column x, row 0 first
    std::unique_ptr<const uint16_t*[]> sources;
    int64_t size = 0;
    int32_t width = 0; // columns the pointer blocks hold
    int32_t w = 0;     // the frame being drawn
    int32_t h = 0;
    Geometry saved;
    bool active = false;
};

UprightFrame upright;

int64_t framePixels(const Surface& s) {
    return static_cast<int64_t>(s.maxOffset) - s.minOffset + 1;
}

// Whether the frame is w x h pixels stored column by column, top first, with
// nothing between the columns.
bool columnFrame(const Surface& s, int32_t w, int32_t h) {
    if (s.yStep != 1 || s.xStep == 1 || w <= 0 || h <= 0 ||
        framePixels(s) != static_cast<int64_t>(w) * h) {
        return false;
    }
    const int64_t across = static_cast<int64_t>(s.xStep) * (w - 1);
    return s.minOffset == std::min<int64_t>(across, 0) &&
           s.maxOffset == std::max<int64_t>(across, 0) + h - 1;
}

bool reserve(int32_t w, int32_t h) {
    const int64_t size = static_cast<int64_t>(w) * h + 2 * static_cast<int64_t>(h);
    if (size <= upright.size && w <= upright.width) {
        return true;
    }
    upright.block.reset(new (std::nothrow) uint16_t[static_cast<size_t>(size)]);
    upright.columns.reset(new (std::nothrow) uint16_t*[static_cast<size_t>(w)]);
    upright.sources.reset(new (std::nothrow) const uint16_t*[static_cast<size_t>(w)]);
    const bool held = upright.block && upright.columns && upright.sources;
    upright.size = held ? size : 0;
    upright.width = held ? w : 0;
    return held;
}

// The scratch's rows from the frame `source` describes, taken column by
// column of the back buffer's layout. The (at most two) columns cut by the
// window's edges are put together in the spare columns first.
void fillUpright(const Surface& back, const FrameSource& source, int32_t w, int32_t h) {
    uint16_t* spare = upright.block.get() + static_cast<ptrdiff_t>(w) * h;
    for (int32_t x = 0; x < w; ++x) {
        const int64_t first = static_cast<int64_t>(x) * back.xStep - back.minOffset;
        const int64_t end = first + h;
        if (end <= source.lo || first >= source.hi) {
            upright.sources[x] = source.base + first;
        } else if (first >= source.lo && end <= source.hi) {
            upright.sources[x] = source.base + first - source.shift;
        } else {
            for (int64_t m = first; m < end; ++m) {
                spare[m - first] =
                    source.base[m >= source.lo && m < source.hi ? m - source.shift : m];
            }
            upright.sources[x] = spare;
            spare += h;
        }
    }
    gatherColumns(upright.block.get(), w, upright.sources.get(), w, h);
}

// The frame copy (copySurfaceScrolled when scrolled, else copySurface), then
// backBuffer stands for the upright scratch where the display's layout asks
// for it. Where the copy would take every pixel from `from`, the scratch is
// filled from `from` directly, the back buffer untouched until the end.
int beginFrame(const Surface& from, bool scrolled, int n) {
    endUprightFrame();
    Surface& back = backBuffer;
    const int32_t w = static_cast<int32_t>(back.displayWidth);
    const int32_t h = static_cast<int32_t>(back.displayHeight);
    auto copy = [&] {
        return scrolled ? copySurfaceScrolled(back, from, n) : copySurface(back, from);
    };
    if (!uprightFrames || back.bitsPerPixel != 16 || back.pixels == nullptr ||
        !columnFrame(back, w, h) || !reserve(w, h)) {
        return copy();
    }
    const int64_t frame = framePixels(back);
    const uint16_t* start = back.pixels + back.minOffset;
    FrameSource source{from.buffer};
    // Straight from `from` only where the copy would read nothing it writes.
    const uintptr_t lo = reinterpret_cast<uintptr_t>(start);
    const uintptr_t at = reinterpret_cast<uintptr_t>(from.buffer);
    bool direct = from.bitsPerPixel == 16 && from.buffer != nullptr && framePixels(from) >= frame &&
                  (at + 2 * static_cast<uintptr_t>(framePixels(from)) <= lo ||
                   at >= lo + 2 * static_cast<uintptr_t>(frame));
    if (scrolled) {
        const int64_t held = 100 * static_cast<int64_t>(clipWidth);
        source.lo = n;
        source.hi = n + frame - held;
        source.shift = n;
        direct = direct && n >= 0 && n <= held && frame > held;
    }
    int result = 1;
    if (!direct) {
        result = copy();
        source = FrameSource{start};
    }
    fillUpright(back, source, w, h);
    for (int32_t x = 0; x < w; ++x) {
        upright.columns[x] = back.pixels + static_cast<ptrdiff_t>(x) * back.xStep;
    }
    upright.saved = Geometry::of(back);
    uint16_t* const scratch = upright.block.get();
    Geometry{scratch, scratch, 2, 2 * w, nullptr, 1, w, 0, w * h - 1}.applyTo(back);
    upright.w = w;
    upright.h = h;
    upright.active = true;
    return result;
}

} // namespace

int beginUprightFrame(const Surface& from) {
    return beginFrame(from, false, 0);
}

int beginUprightFrameScrolled(const Surface& from, int n) {
    return beginFrame(from, true, n);
}

void endUprightFrame() {
    if (!upright.active) {
        return;
    }
    upright.active = false;
    upright.saved.applyTo(backBuffer);
    scatterColumns(upright.columns.get(), upright.block.get(), upright.w, upright.w, upright.h);
}

void copyPicture(uint16_t* dst, int32_t dstXStep, int32_t dstYStep, const uint16_t* src,
                 int32_t srcXStep, int32_t srcYStep, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    if (dstXStep == 1 && srcYStep == 1) {
        std::vector<const uint16_t*> columns(static_cast<size_t>(w));
        for (int32_t x = 0; x < w; ++x) {
            columns[x] = src + static_cast<ptrdiff_t>(x) * srcXStep;
        }
        gatherColumns(dst, dstYStep, columns.data(), w, h);
        return;
    }
    if (srcXStep == 1 && dstYStep == 1) {
        std::vector<uint16_t*> columns(static_cast<size_t>(w));
        for (int32_t x = 0; x < w; ++x) {
            columns[x] = dst + static_cast<ptrdiff_t>(x) * dstXStep;
        }
        scatterColumns(columns.data(), src, srcYStep, w, h);
        return;
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            dst[static_cast<ptrdiff_t>(x) * dstXStep + static_cast<ptrdiff_t>(y) * dstYStep] =
                src[static_cast<ptrdiff_t>(x) * srcXStep + static_cast<ptrdiff_t>(y) * srcYStep];
        }
    }
}
