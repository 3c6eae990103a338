// The one-to-one blitters: plain, keyed, smoothed, tinted and blended copies.
#include <cstring>
#include <new>
#include <utility>

#include "gfx/pixel.h"

namespace {

// A clipped one-to-one rectangle.
struct Span {
    uint16_t* dst;       // first destination pixel
    const uint16_t* src; // first source pixel
    int32_t srcPitch;    // image width
    int32_t columns;
    int32_t rows;
    int32_t srcX; // image column and row of src
    int32_t srcY;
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
    span->srcX = sx - (x < 0 ? x : 0);
    span->srcY = sy - (y < 0 ? y : 0);
    span->src = img->pixels + static_cast<intptr_t>(span->srcY) * img->width + span->srcX;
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

// The tint is a few dozen operations a pixel: narrow rows (text glyphs) and
// rotated spans (whose rows are strided but whose columns are contiguous)
// still fill whole sixteen-pixel windows.
using gfx::Window16;
using gfx::Window8;
typedef uint64_t Quarters __attribute__((vector_size(32)));

using gfx::loadHalves;
using gfx::mixInto;
using gfx::storeHalves;

// Four lanes each from a, b, c and e; and back.
GFX_INLINE void loadQuarters(Window16& v, const uint16_t* a, const uint16_t* b, const uint16_t* c,
                             const uint16_t* e) {
    uint64_t q[4];
    std::memcpy(&q[0], a, 8);
    std::memcpy(&q[1], b, 8);
    std::memcpy(&q[2], c, 8);
    std::memcpy(&q[3], e, 8);
    v = reinterpret_cast<Window16>(Quarters{q[0], q[1], q[2], q[3]});
}
GFX_INLINE void storeQuarters(const Window16& v, uint16_t* a, uint16_t* b, uint16_t* c,
                              uint16_t* e) {
    Quarters q = reinterpret_cast<Quarters>(v);
    uint64_t part[4] = {q[0], q[1], q[2], q[3]};
    std::memcpy(a, &part[0], 8);
    std::memcpy(b, &part[1], 8);
    std::memcpy(c, &part[2], 8);
    std::memcpy(e, &part[3], 8);
}

// A source column of stride pitch as the lanes of a column of n = 8..16
// pixels: lanes 0..7 its first eight, 8..15 its last eight.
template <size_t... I>
GFX_INLINE void loadColumn(Window16& v, const uint16_t* s, intptr_t pitch, int n,
                           std::index_sequence<I...>) {
    v = Window16{
        s[(I < 8 ? static_cast<intptr_t>(I) : n - 16 + static_cast<intptr_t>(I)) * pitch]...};
}
GFX_INLINE void loadColumn(Window16& v, const uint16_t* s, intptr_t pitch, int n) {
    loadColumn(v, s, pitch, n, std::make_index_sequence<16>{});
}

// Upright rows of 4..15 pixels: 8 as two rows, 9..15 (and a last row of 8)
// as a row's first and last eight, 4..7 as two rows' first and last four.
// Overlapping lanes get the same values, so the order of the stores does
// not matter.
template <class Op>
GFX_INLINE void narrowRows(uint16_t* d, intptr_t yStep, const uint16_t* s, intptr_t pitch, int n,
                           int rows, const Op& op) {
    Window16 sv, dv;
    int row = 0;
    if (n == 8) {
        for (; row + 2 <= rows; row += 2, d += 2 * yStep, s += 2 * pitch) {
            loadHalves(sv, s, s + pitch);
            loadHalves(dv, d, d + yStep);
            mixInto(dv, sv, op);
            storeHalves(dv, d, d + yStep);
        }
    }
    if (n >= 8) {
        for (; row < rows; ++row, d += yStep, s += pitch) {
            loadHalves(sv, s, s + (n - 8));
            loadHalves(dv, d, d + (n - 8));
            mixInto(dv, sv, op);
            storeHalves(dv, d, d + (n - 8));
        }
        return;
    }
    for (; row + 2 <= rows; row += 2, d += 2 * yStep, s += 2 * pitch) {
        uint16_t* e = d + yStep;
        const uint16_t* t = s + pitch;
        loadQuarters(sv, s, s + (n - 4), t, t + (n - 4));
        loadQuarters(dv, d, d + (n - 4), e, e + (n - 4));
        mixInto(dv, sv, op);
        storeQuarters(dv, d, d + (n - 4), e, e + (n - 4));
    }
    if (row < rows) {
        gfx::pairedEnds(d, s, n, op);
    }
}

// A rotated column of n >= 8 pixels, contiguous on screen, from a source
// column: whole windows from the top and one last window that ends the
// column, worked out before the others are stored.
template <class Op>
GFX_INLINE void columnWindows(uint16_t* d, const uint16_t* s, intptr_t pitch, int n, const Op& op) {
    Window16 sv, tail;
    if (n < 16) {
        loadColumn(sv, s, pitch, n);
        loadHalves(tail, d, d + (n - 8));
        mixInto(tail, sv, op);
        storeHalves(tail, d, d + (n - 8));
        return;
    }
    loadColumn(sv, s + (n - 16) * pitch, pitch, 16);
    std::memcpy(&tail, d + (n - 16), sizeof tail);
    mixInto(tail, sv, op);
    for (int i = 0; i < n - 16; i += 16) {
        Window16 dv;
        loadColumn(sv, s + i * pitch, pitch, 16);
        std::memcpy(&dv, d + i, sizeof dv);
        mixInto(dv, sv, op);
        std::memcpy(d + i, &dv, sizeof dv);
    }
    std::memcpy(d + (n - 16), &tail, sizeof tail);
}

template <int L>
GFX_VECTOR_CLONES int drawSpan(const Surface& dst, const Span& span, gfx::Tint<L> op) {
    const intptr_t pitch = span.srcPitch;
    if (dst.xStep == 1 && span.columns >= 4 && span.columns < 16) {
        narrowRows(span.dst, dst.yStep, span.src, pitch, span.columns, span.rows, op);
        return 1;
    }
    if (dst.yStep == 1 && span.rows >= 8) {
        for (int32_t col = 0; col < span.columns; ++col) {
            columnWindows(span.dst + static_cast<intptr_t>(col) * dst.xStep, span.src + col, pitch,
                          span.rows, op);
        }
        return 1;
    }
    uint16_t* d = span.dst;
    const uint16_t* s = span.src;
    for (int32_t row = 0; row < span.rows; ++row) {
        gfx::runLoop(d, dst.xStep, s, span.columns, op);
        d += dst.yStep;
        s += pitch;
    }
    return 1;
}

// Sixteen pixels as one vector (the compiler's own vector type: one AVX2
// register, or two SSE2 ones in the default build).
constexpr int lanes = 16;
typedef uint16_t Lanes __attribute__((vector_size(2 * lanes)));

// Operations with mix(d, s), written once for a pixel and for Lanes, run a
// whole window at a time; the lanes whose keep is 0xFFFF are left as they are.
template <class Op>
concept Mixes = requires(const Op& op, Lanes& d, const Lanes& s) {
    op.mix(d, s);
};

template <class Op>
inline void mixWindow(Lanes& out, const uint16_t* d, const uint16_t* s, const uint16_t* keepLow,
                      const uint16_t* keepHigh, const Op& op) {
    Lanes sv, low, high;
    std::memcpy(&sv, s, sizeof sv);
    std::memcpy(&out, d, sizeof out);
    std::memcpy(&low, keepLow, sizeof low);
    std::memcpy(&high, keepHigh, sizeof high);
    Lanes keep = low | high;
    Lanes mixed = out;
    op.mix(mixed, sv);
    out = (out & keep) | (mixed & ~keep);
}

// Window masks: keepBelow(k) keeps the lanes below k, keepFrom(m) those
// from m on.
struct KeepTable {
    uint16_t lane[3 * lanes];
};
constexpr KeepTable makeKeepTable() {
    KeepTable t{};
    for (int i = 0; i < 3 * lanes; ++i) {
        t.lane[i] = i < lanes || i >= 2 * lanes ? 0xFFFF : 0;
    }
    return t;
}
alignas(64) constexpr KeepTable keepTable = makeKeepTable();
inline const uint16_t* keepBelow(int32_t k) {
    return keepTable.lane + lanes - k;
}
inline const uint16_t* keepFrom(int32_t m) {
    return keepTable.lane + 2 * lanes - m;
}

// The columns from..to of a row whose columns first..last are visible (at
// least sixteen): whole windows from the start, and one last window that
// ends the run inside the visible columns, masked to the run. That one is
// worked out before the others are stored: a load across a fresh store at
// another offset waits for it.
template <class Op>
inline void windowRun(uint16_t* d, const uint16_t* s, int32_t first, int32_t from, int32_t to,
                      const Op& op) {
    from -= first;
    to -= first;
    int32_t tail = to > lanes ? to - lanes : 0;
    Lanes tailMix;
    mixWindow(tailMix, d + tail, s + tail, keepBelow(from > tail ? from - tail : 0),
              keepFrom(to - tail), op);
    for (; to - from > lanes; from += lanes) {
        Lanes whole;
        mixWindow(whole, d + from, s + from, keepBelow(0), keepFrom(lanes), op);
        std::memcpy(d + from, &whole, sizeof whole);
    }
    std::memcpy(d + tail, &tailMix, sizeof tailMix);
}

// The same over the opaque runs only: the key pixels are never read.
template <class Op>
GFX_VECTOR_CLONES int drawRuns(const Surface& dst, const Span& span, const KeyRuns& runs, Op op) {
    uint16_t* d = span.dst;
    const uint16_t* s = span.src;
    const int32_t first = span.srcX, last = span.srcX + span.columns;
    const uint32_t* rowStart = runs.rowStart + span.srcY;
    const bool windows = dst.xStep == 1 && span.columns >= lanes;
    for (int32_t row = 0; row < span.rows; ++row) {
        const uint16_t* run = runs.bounds + 2 * static_cast<size_t>(rowStart[row]);
        const uint16_t* end = runs.bounds + 2 * static_cast<size_t>(rowStart[row + 1]);
        for (; run != end && run[0] < last; run += 2) {
            int32_t from = run[0] > first ? run[0] : first;
            int32_t to = run[1] < last ? run[1] : last;
            if (from >= to) {
                continue;
            }
            if constexpr (Mixes<Op>) {
                if (windows) {
                    windowRun(d, s, first, from, to, op);
                    continue;
                }
            }
            gfx::runLoop(d + static_cast<intptr_t>(from - first) * dst.xStep, dst.xStep,
                         s + (from - first), to - from, op);
        }
        d += dst.yStep;
        s += span.srcPitch;
    }
    return 1;
}

// Half through: blendPercentT at p = 50, as the field mean.
template <int L> struct HalfBlend {
    template <class T> void mix(T& d, const T& s) const { gfx::blendHalfInto<L>(d, s); }
    uint16_t operator()(uint16_t s, uint16_t d) const {
        mix(d, s);
        return d;
    }
};

// The plain copy of the opaque runs.
struct RunCopy {
    template <class T> void mix(T& d, const T& s) const { d = s; }
    uint16_t operator()(uint16_t s, uint16_t) const { return s; }
};

template <int L> struct KeyedHalfBlend {
    uint16_t key;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        uint16_t keep = static_cast<uint16_t>(-static_cast<int>(s == key));
        return static_cast<uint16_t>((d & keep) | (HalfBlend<L>{}(s, d) & ~keep));
    }
};

// Keyed operations run over the image's opaque runs where it has them for
// this key; Plain is the same operation without the key test.
template <class Keyed, class Plain>
int drawKeyed(const Surface& dst, const Span& span, const Image* img, uint16_t key, Keyed keyed,
              Plain plain) {
    if (img->runs != nullptr && img->runs->key == key) {
        return drawRuns(dst, span, *img->runs, plain);
    }
    return drawSpan(dst, span, keyed);
}

// A blend with p in 1..100 on a 565 or 555 surface.
template <int L>
int blendSpan(const Surface& dst, const Span& span, const Image* img, uint16_t key, int p) {
    uint16_t sp = static_cast<uint16_t>(100 - p), dp = static_cast<uint16_t>(p);
    if (key == gfx::noKey) {
        return p == 50 ? drawSpan(dst, span, HalfBlend<L>{})
                       : drawSpan(dst, span, gfx::Blend<L>{sp, dp});
    }
    if (p == 50) {
        return drawKeyed(dst, span, img, key, KeyedHalfBlend<L>{key}, HalfBlend<L>{});
    }
    return drawKeyed(dst, span, img, key, gfx::KeyedBlend<L>{key, sp, dp}, gfx::Blend<L>{sp, dp});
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

int keyedSpan(const Surface& dst, const Span& span, const Image* img, uint16_t key) {
    if (key == gfx::noKey) {
        return copySpan(dst, span);
    }
    // Upright, the vector key test of whole rows streams faster than a visit
    // per run (measured on the ship and explosion sheets); rotated rows go
    // pixel by pixel, and there skipping the key pays.
    if (dst.xStep == 1) {
        return drawSpan(dst, span, gfx::KeyedCopy{key});
    }
    return drawKeyed(dst, span, img, key, gfx::KeyedCopy{key}, RunCopy{});
}

// Key pixels of an outline take the average of their own destination pixel
// and the source neighbours that are not key; the rectangle's border rows and
// columns count their outside neighbours as key. Only 565 frames smooth (the
// others get 0, as from smoothEdge). Each field is (c8 * (5 - n) + the n
// neighbours' c8) / 40 with every sum under 1261: a multiply-high for the
// fifth, so a vector loop keeps 16-bit lanes.
template <int L> struct Smooth {
    uint16_t key;
    GFX_INLINE void part(uint16_t p, uint16_t& n, uint16_t& r, uint16_t& g, uint16_t& b) const {
        bool drawn = p != key;
        n = static_cast<uint16_t>(n - drawn);
        r = static_cast<uint16_t>(r + (drawn ? gfx::red8<gfx::Layout565>(p) : 0));
        g = static_cast<uint16_t>(g + (drawn ? gfx::green8<gfx::Layout565>(p) : 0));
        b = static_cast<uint16_t>(b + (drawn ? gfx::blue8(p) : 0));
    }
    static GFX_INLINE uint16_t div40(uint16_t x) {
        return static_cast<uint16_t>(static_cast<uint16_t>((uint32_t{x} * 52429u) >> 16) >> 5);
    }
    GFX_INLINE uint16_t operator()(uint16_t s, uint16_t l, uint16_t rt, uint16_t u, uint16_t w,
                                   uint16_t c) const {
        if (L != gfx::Layout565) {
            return s != key ? s : 0;
        }
        uint16_t n = 5, r = 0, g = 0, b = 0;
        part(l, n, r, g, b);
        part(rt, n, r, g, b);
        part(u, n, r, g, b);
        part(w, n, r, g, b);
        r = static_cast<uint16_t>(r + gfx::red8<gfx::Layout565>(c) * n);
        g = static_cast<uint16_t>(g + gfx::green8<gfx::Layout565>(c) * n);
        b = static_cast<uint16_t>(b + gfx::blue8(c) * n);
        uint16_t smooth = static_cast<uint16_t>((div40(r) << 11) | (div40(g) << 6) | div40(b));
        return s != key ? s : smooth;
    }
};

// One border pixel: l / r and u / w already replaced by key where the border
// says so; a key corner is left alone.
template <int L>
GFX_INLINE void smoothBorder(uint16_t* d, const uint16_t* s, intptr_t pitch, bool column, bool row,
                             const Smooth<L>& op) {
    uint16_t k = op.key;
    if (*s == k && column && row) {
        return;
    }
    *d = op(*s, column ? k : s[-1], column ? k : s[1], row ? k : s[-pitch], row ? k : s[pitch], *d);
}

template <int L>
GFX_VECTOR_CLONES int smoothSpan(const Surface& dst, const Span& span, uint16_t key) {
    const Smooth<L> op{key};
    const int32_t last = span.columns - 1, bottom = span.rows - 1;
    const intptr_t pitch = span.srcPitch, xStep = dst.xStep;
    for (int32_t row = 0; row < span.rows; ++row) {
        const uint16_t* s = span.src + row * pitch;
        uint16_t* d = span.dst + static_cast<intptr_t>(row) * dst.yStep;
        bool edgeRow = row == 0 || row == bottom;
        smoothBorder(d, s, pitch, true, edgeRow, op);
        if (last > 0) {
            smoothBorder(d + last * xStep, s + last, pitch, true, edgeRow, op);
        }
        if (edgeRow) {
            for (int32_t col = 1; col < last; ++col) {
                smoothBorder(d + col * xStep, s + col, pitch, false, true, op);
            }
        } else if (xStep == 1) {
            for (int32_t col = 1; col < last; ++col) {
                d[col] = op(s[col], s[col - 1], s[col + 1], s[col - pitch], s[col + pitch], d[col]);
            }
        } else {
            for (int32_t col = 1; col < last; ++col) {
                uint16_t* p = d + col * xStep;
                *p = op(s[col], s[col - 1], s[col + 1], s[col - pitch], s[col + pitch], *p);
            }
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
    return keyedSpan(dst, span, img, key);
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
    switch (gfx::layoutOf(dst)) {
    case gfx::Layout565:
        return smoothSpan<gfx::Layout565>(dst, span, key);
    default:
        return smoothSpan<gfx::LayoutNone>(dst, span, key);
    }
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
    if (p == 0) {
        return keyedSpan(dst, span, img, key);
    }
    switch (gfx::layoutOf(dst)) {
    case gfx::Layout565:
        return blendSpan<gfx::Layout565>(dst, span, img, key, p);
    case gfx::Layout555:
        return blendSpan<gfx::Layout555>(dst, span, img, key, p);
    default:
        return gfx::withBlend(dst, key, p, [&](auto op) { return drawSpan(dst, span, op); });
    }
}

namespace gfx {

const KeyRuns* buildKeyRuns(const Image& img, uint16_t key) {
    if (img.pixels == nullptr || img.width < 1 || img.height < 1 || img.width > 65535) {
        return nullptr;
    }
    const size_t w = static_cast<size_t>(img.width), h = static_cast<size_t>(img.height);
    size_t count = 0;
    for (size_t i = 0; i < w * h; ++i) {
        count += img.pixels[i] != key && (i % w == 0 || img.pixels[i - 1] == key);
    }
    // Runs shorter than about eight pixels on average cost more one by one
    // than the key test of the whole row.
    if (count > w * h / 8) {
        return nullptr;
    }
    KeyRuns* runs = new (std::nothrow) KeyRuns{key, nullptr, nullptr, nullptr};
    if (runs != nullptr) {
        runs->rowStart = new (std::nothrow) uint32_t[h + 1];
        runs->bounds = new (std::nothrow) uint16_t[2 * count + 1];
        runs->keyless = new (std::nothrow) uint8_t[h];
    }
    if (runs == nullptr || runs->rowStart == nullptr || runs->bounds == nullptr ||
        runs->keyless == nullptr) {
        freeKeyRuns(runs);
        return nullptr;
    }
    uint16_t* out = runs->bounds;
    for (size_t y = 0; y < h; ++y) {
        runs->rowStart[y] = static_cast<uint32_t>((out - runs->bounds) / 2);
        const uint16_t* row = img.pixels + y * w;
        for (size_t x = 0; x < w;) {
            if (row[x] == key) {
                ++x;
                continue;
            }
            size_t end = x + 1;
            while (end < w && row[end] != key) {
                ++end;
            }
            *out++ = static_cast<uint16_t>(x);
            *out++ = static_cast<uint16_t>(end);
            x = end;
        }
        const size_t ends = static_cast<size_t>(out - runs->bounds);
        runs->keyless[y] =
            ends == 2 * size_t{runs->rowStart[y]} + 2 && out[-2] == 0 && out[-1] == w;
    }
    runs->rowStart[h] = static_cast<uint32_t>(count);
    return runs;
}

void freeKeyRuns(const KeyRuns* runs) {
    if (runs != nullptr) {
        delete[] runs->rowStart;
        delete[] runs->bounds;
        delete[] runs->keyless;
        delete runs;
    }
}

} // namespace gfx
