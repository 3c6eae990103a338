// Strips: columns copied one to one, rows scaled from the image's first 100
// rows; the slanted forms shear the rows sideways.
#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "gfx/pixel.h"

// Lambdas that must be inlined into each build of their caller.
#define GFX_INLINE_LAMBDA __attribute__((always_inline))

#if defined(__x86_64__) && defined(__GNUC__)
#include <emmintrin.h>
#define GFX_STRIP_BLEND_WINDOWS 1
#endif

namespace {

// Source rows of a strip: a vertical walk that starts stepping, read from
// its table where there is one, past the rows hidden above the screen.
struct RowWalk {
    const uint8_t* table;
    int32_t next; // index into the table
    gfx::Walker down;
    int32_t row; // the walker's position, without a table

    int32_t take() {
        if (table != nullptr) {
            return table[next++];
        }
        int32_t current = row;
        row += down.step();
        return current;
    }

    void skip(int32_t k) {
        if (table != nullptr) {
            next += k;
            return;
        }
        for (; k > 0; --k) {
            row += down.step();
        }
    }
};

// The rows of a strip of height h at row y that are drawn: from screen row
// max(y, 0) down to the clip height and the sprite bottom.
GFX_INLINE int64_t visibleRows(int y, int h) {
    const int64_t top = y > 0 ? y : 0;
    const int64_t rows = static_cast<int64_t>(h) + (y < 0 ? y : 0);
    return std::min({rows, clipHeight - top, spriteBottom - top});
}

// Starts the walk of a strip of height h at row y; returns the number of
// rows to draw.
int32_t stripRows(int y, int h, RowWalk* walk) {
    int32_t hidden = y < 0 ? -y : 0;
    walk->table = gfx::walkTable(h);
    walk->next = hidden;
    walk->down.start(h, false);
    walk->row = 0;
    if (walk->table == nullptr) {
        for (int32_t i = hidden; i > 0; --i) {
            walk->row += walk->down.step();
        }
    }
    return static_cast<int32_t>(visibleRows(y, h));
}

// a / d rounded up, for d > 0.
int64_t ceilDiv(int64_t a, int64_t d) {
    if ((d & (d - 1)) == 0) {
        // The wall strips lean one or two columns a row: no division (the
        // shift floors, for negative a too).
        return (a + d - 1) >> std::countr_zero(static_cast<uint64_t>(d));
    }
    return a >= 0 ? (a + d - 1) / d : -((-a) / d);
}

// The rows i of a slanted strip whose columns left + i * shift to
// left + i * shift + n - 1 reach into 0 to clip - 1: the others write
// nothing.
struct RowRange {
    int32_t first, end;
};

RowRange rowsOnScreen(int64_t left, int32_t n, int32_t shift, int64_t clip, int32_t rows) {
    int64_t first = 0;
    int64_t end = rows;
    if (shift == 0) {
        end = left + n > 0 && left < clip ? rows : 0;
    } else if (shift > 0) {
        // left + i * shift > -n and < clip
        first = ceilDiv(1 - n - left, shift);
        end = ceilDiv(clip - left, shift);
    } else {
        // left - i * |shift| < clip and > -n
        first = ceilDiv(left - clip + 1, -shift);
        end = ceilDiv(left + n, -shift);
    }
    first = std::clamp<int64_t>(first, 0, rows);
    end = std::clamp<int64_t>(end, first, rows);
    return RowRange{static_cast<int32_t>(first), static_cast<int32_t>(end)};
}

// The rows i whose whole run left + i * shift .. + n - 1 lies inside 0 to
// clip - 1; empty (first == end) where none does.
RowRange rowsInside(int64_t left, int32_t n, int32_t shift, int64_t clip, int32_t rows) {
    int64_t first = 0;
    int64_t end = rows;
    if (shift == 0) {
        end = left >= 0 && left + n <= clip ? rows : 0;
    } else if (shift > 0) {
        // left + i * shift >= 0 and <= clip - n
        first = ceilDiv(-left, shift);
        end = ceilDiv(clip - n - left + 1, shift);
    } else {
        // left - i * |shift| <= clip - n and >= 0
        first = ceilDiv(left + n - clip, -shift);
        end = ceilDiv(left + 1, -shift);
    }
    first = std::clamp<int64_t>(first, 0, rows);
    end = std::clamp<int64_t>(end, first, rows);
    return RowRange{static_cast<int32_t>(first), static_cast<int32_t>(end)};
}

// Rows of a strip that are each one run of consecutive source pixels: row i
// starts at d + i * stride and reads source row rows[i], clamped to lastRow.
// The walk never steps back, so the clamped rows are the last ones and the
// loop needs no per-row test.
struct StraightRows {
    uint16_t* d;
    intptr_t stride;
    const uint16_t* source; // the strip's first column in source row 0
    intptr_t width;
    const uint8_t* rows;
    int32_t count;
    int32_t lastRow;

    // How many rows, from the first, read a row inside the image.
    int32_t unclamped() const {
        int32_t inside = count;
        while (inside > 0 && rows[inside - 1] > lastRow) {
            --inside;
        }
        return inside;
    }

    // The fields in locals: the stores through `to` may alias this struct,
    // which would reload them on every row. Rows two at a time (putTwo)
    // where both read inside the image, the others one by one.
    template <class Put, class PutTwo> void eachPaired(const Put& put, const PutTwo& putTwo) const {
        const intptr_t step = stride;
        const uint16_t* const from = source;
        const intptr_t w = width;
        const uint8_t* const index = rows;
        const int32_t n = count;
        const int32_t inside = unclamped();
        uint16_t* to = d;
        int32_t i = 0;
        for (; i + 1 < inside; i += 2, to += 2 * step) {
            putTwo(to, from + index[i] * w, to + step, from + index[i + 1] * w);
        }
        const uint16_t* last = from + static_cast<intptr_t>(lastRow) * w;
        for (; i < n; ++i, to += step) {
            put(to, i < inside ? from + index[i] * w : last);
        }
    }
    template <class Put> void each(const Put& put) const {
        const intptr_t step = stride;
        const uint16_t* const from = source;
        const intptr_t w = width;
        const uint8_t* const index = rows;
        const int32_t n = count;
        const int32_t inside = unclamped();
        uint16_t* to = d;
        for (int32_t i = 0; i < inside; ++i, to += step) {
            put(to, from + index[i] * w);
        }
        const uint16_t* last = from + static_cast<intptr_t>(lastRow) * w;
        for (int32_t i = inside; i < n; ++i, to += step) {
            put(to, last);
        }
    }
};

template <int N> struct FixedStridedCopy {
    intptr_t xStep;
    void operator()(uint16_t* d, const uint16_t* s) const {
        for (int j = 0; j < N; ++j) {
            d[j * xStep] = s[j];
        }
    }
};

// Wall strips are a few pixels wide: plain copies of up to eight pixels get
// a loop without a call. Upright, two overlapping moves of four or of two
// pixels: one loop for widths 4 to 8 and one for 2 to 4, so the width of
// the strip before need not be guessed right. Strided, a loop of the
// strip's own width.
template <int... Ns>
bool fixedCopies(const StraightRows& r, int n, int32_t xStep, std::integer_sequence<int, Ns...>) {
    if (xStep != 1) {
        return ((n == Ns + 1 && (r.each(FixedStridedCopy<Ns + 1>{xStep}), true)) || ...);
    }
    if (n >= 4 && n <= 8) {
        r.each([n](uint16_t* d, const uint16_t* s) { gfx::copyEnds<uint64_t>(d, s, n); });
    } else if (n >= 2 && n < 4) {
        r.each([n](uint16_t* d, const uint16_t* s) { gfx::copyEnds<uint32_t>(d, s, n); });
    } else if (n == 1) {
        r.each([](uint16_t* d, const uint16_t* s) { d[0] = s[0]; });
    } else {
        return false;
    }
    return true;
}

template <class Op> void straightRows(const StraightRows& r, int n, int32_t xStep, const Op& op) {
    if constexpr (std::is_same_v<Op, gfx::Copy>) {
        if (fixedCopies(r, n, xStep, std::make_integer_sequence<int, 8>{})) {
            return;
        }
    }
    r.each([&](uint16_t* d, const uint16_t* s) { gfx::runLoop(d, xStep, s, n, op); });
}

#if GFX_STRIP_BLEND_WINDOWS
// blendPercentT on eight pixels at once: the same 16-bit field sums and
// multiply-high divisions, lane by lane.
template <int L> GFX_INLINE __m128i blendEight(__m128i s, __m128i d, __m128i sp, __m128i dp) {
    constexpr int redShift = L == gfx::Layout565 ? 11 : 10;
    constexpr int greenShift = L == gfx::Layout565 ? 6 : 5;
    const __m128i field = _mm_set1_epi16(31);
    const __m128i greenField = _mm_set1_epi16(L == gfx::Layout565 ? 63 : 31);
    const __m128i scale = _mm_set1_epi16(5243);
    auto mix = [&](__m128i a, __m128i b) {
        return _mm_add_epi16(_mm_mullo_epi16(a, sp), _mm_mullo_epi16(b, dp));
    };
    __m128i r = mix(_mm_and_si128(_mm_srli_epi16(s, redShift), field),
                    _mm_and_si128(_mm_srli_epi16(d, redShift), field));
    __m128i g = mix(_mm_and_si128(_mm_srli_epi16(s, 5), greenField),
                    _mm_and_si128(_mm_srli_epi16(d, 5), greenField));
    __m128i b = mix(_mm_and_si128(s, field), _mm_and_si128(d, field));
    r = _mm_srli_epi16(_mm_mulhi_epu16(r, scale), 3);
    g = _mm_srli_epi16(_mm_mulhi_epu16(g, scale), L == gfx::Layout565 ? 4 : 3);
    b = _mm_srli_epi16(_mm_mulhi_epu16(b, scale), 3);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, redShift), _mm_slli_epi16(g, greenShift)),
                        b);
}

inline __m128i loadFour(const uint16_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline void storeFour(uint16_t* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i loadTwo(const uint16_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return _mm_cvtsi32_si128(v);
}
inline void storeTwo(uint16_t* p, __m128i v) {
    int32_t lane = _mm_cvtsi128_si32(v);
    std::memcpy(p, &lane, sizeof lane);
}

// Faded wall rows of 2 to 8 pixels in one vector each, no scalar loop: a
// row of 5 to 8 as its first and its last four pixels, rows of 2 to 4 two at
// a time, each as its first and its last two. The overlapping parts get the
// same values twice; everything is loaded before anything is stored.
template <int L> void blendedRows(const StraightRows& r, int n, const gfx::Blend<L>& op) {
    const __m128i sp = _mm_set1_epi16(static_cast<int16_t>(op.sp));
    const __m128i dp = _mm_set1_epi16(static_cast<int16_t>(op.dp));
    if (n > 4) {
        r.each([&](uint16_t* d, const uint16_t* s) {
            __m128i sv = _mm_unpacklo_epi64(loadFour(s), loadFour(s + n - 4));
            __m128i dv = _mm_unpacklo_epi64(loadFour(d), loadFour(d + n - 4));
            __m128i out = blendEight<L>(sv, dv, sp, dp);
            storeFour(d, out);
            storeFour(d + n - 4, _mm_unpackhi_epi64(out, out));
        });
        return;
    }
    auto ends = [n](const uint16_t* p) {
        return _mm_unpacklo_epi32(loadTwo(p), loadTwo(p + n - 2));
    };
    r.eachPaired(
        [&](uint16_t* d, const uint16_t* s) {
            __m128i out = blendEight<L>(ends(s), ends(d), sp, dp);
            storeTwo(d, out);
            storeTwo(d + n - 2, _mm_srli_si128(out, 4));
        },
        [&](uint16_t* d0, const uint16_t* s0, uint16_t* d1, const uint16_t* s1) {
            __m128i out = blendEight<L>(_mm_unpacklo_epi64(ends(s0), ends(s1)),
                                        _mm_unpacklo_epi64(ends(d0), ends(d1)), sp, dp);
            storeTwo(d0, out);
            storeTwo(d0 + n - 2, _mm_srli_si128(out, 4));
            storeTwo(d1, _mm_srli_si128(out, 8));
            storeTwo(d1 + n - 2, _mm_srli_si128(out, 12));
        });
}

// Faded rows wider than 8 pixels (tunnel faces, near walls): whole 8-pixel
// windows from the start and one last window that ends with the row, worked
// out first, so that the windows overlapping it do not feed it.
template <int L> void wideBlendedRows(const StraightRows& r, int n, const gfx::Blend<L>& op) {
    const __m128i sp = _mm_set1_epi16(static_cast<int16_t>(op.sp));
    const __m128i dp = _mm_set1_epi16(static_cast<int16_t>(op.dp));
    auto load = [](const uint16_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    auto store = [](uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    r.each([&](uint16_t* d, const uint16_t* s) {
        const __m128i tail = blendEight<L>(load(s + n - 8), load(d + n - 8), sp, dp);
        for (int i = 0; i < n - 8; i += 8) {
            store(d + i, blendEight<L>(load(s + i), load(d + i), sp, dp));
        }
        store(d + n - 8, tail);
    });
}

// Pixels p[J * step] as lanes J of a vector, and back.
template <size_t... J>
GFX_INLINE __m128i gatherLanes(const uint16_t* p, intptr_t step, std::index_sequence<J...>) {
    __m128i v = _mm_setzero_si128();
    ((v = _mm_insert_epi16(v, p[static_cast<intptr_t>(J) * step], J)), ...);
    return v;
}
template <size_t... J>
GFX_INLINE void scatterLanes(uint16_t* p, intptr_t step, __m128i v, std::index_sequence<J...>) {
    ((p[static_cast<intptr_t>(J) * step] = static_cast<uint16_t>(_mm_extract_epi16(v, J))), ...);
}

// Faded rows of N pixels along a stride (the rotated frame): gathered lane
// by lane, blended as one vector, put back lane by lane.
template <int L, size_t... J>
void stridedBlendedRows(const StraightRows& r, intptr_t xStep, const gfx::Blend<L>& op,
                        std::index_sequence<J...> lanes) {
    const __m128i sp = _mm_set1_epi16(static_cast<int16_t>(op.sp));
    const __m128i dp = _mm_set1_epi16(static_cast<int16_t>(op.dp));
    r.each([&](uint16_t* d, const uint16_t* s) {
        __m128i out = blendEight<L>(gatherLanes(s, 1, lanes), gatherLanes(d, xStep, lanes), sp, dp);
        scatterLanes(d, xStep, out, lanes);
    });
}

template <int L, int... Ns>
bool stridedBlends(const StraightRows& r, int n, int32_t xStep, const gfx::Blend<L>& op,
                   std::integer_sequence<int, Ns...>) {
    return ((n == Ns + 1 &&
             (stridedBlendedRows(r, xStep, op, std::make_index_sequence<Ns + 1>{}), true)) ||
            ...);
}
#endif

// Blended rows of up to eight pixels, where they fit the vector forms.
template <int L>
void straightRows(const StraightRows& r, int n, int32_t xStep, const gfx::Blend<L>& op) {
#if GFX_STRIP_BLEND_WINDOWS
    if (L != gfx::LayoutNone && xStep == 1 && n >= 2) {
        if (n <= 8) {
            blendedRows(r, n, op);
        } else {
            wideBlendedRows(r, n, op);
        }
        return;
    }
    if (L != gfx::LayoutNone && xStep != 1 && n >= 2 &&
        stridedBlends(r, n, xStep, op, std::make_integer_sequence<int, 8>{})) {
        return;
    }
#endif
    straightRows<gfx::Blend<L>>(r, n, xStep, op);
}

template <class Op>
int stripCore(Surface& dst, int x, int y, int srcX, int h, const Image* img, int n, const Op& op) {
    if (x < 0) {
        if (-static_cast<int64_t>(x) >= n) {
            return 0;
        }
        srcX -= x;
        n += x;
        x = 0;
    }
    if (!gfx::drawable(dst) || !gfx::usable(img) || srcX < 1 || h < 1 || dst.bitsPerPixel != 16) {
        return 0;
    }
    if (x > clipWidth) {
        return 0;
    }
    if (n > clipWidth - x) {
        n = clipWidth - x;
    }
    // Columns past the image are not drawn: nothing there to read.
    if (n > img->width - srcX) {
        n = img->width - srcX;
    }
    if (n <= 0) {
        return 0;
    }
    const int64_t rows = visibleRows(y, h);
    if (rows <= 0) {
        return 0;
    }
    uint16_t* d = gfx::pixelAt(dst, x, y > 0 ? y : 0);
    // Locals, as in slantedCore below: the copies may alias anything.
    const int32_t xStep = dst.xStep;
    const int32_t yStep = dst.yStep;
    const uint16_t* const pixels = img->pixels + srcX;
    const int32_t width = img->width;
    const int32_t height = img->height;
    if (const uint8_t* table = gfx::walkTable(h)) {
        straightRows(StraightRows{d, yStep, pixels, width, table + (y < 0 ? -int64_t{y} : 0),
                                  static_cast<int32_t>(rows), height - 1},
                     n, xStep, op);
        return 1;
    }
    // Strips too tall for the tables: the walker itself.
    RowWalk walk;
    stripRows(y, h, &walk);
    RowWalk rowWalk = walk;
    for (int64_t i = 0; i < rows; ++i) {
        const uint16_t* source =
            pixels + static_cast<intptr_t>(gfx::clampIndex(rowWalk.take(), height)) * width;
        gfx::runLoop(d, xStep, source, n, op);
        d += yStep;
    }
    return 1;
}

// Each pixel is tested against the clip width on its own; the source column
// advances by the entries of one step-table row (steps null: one to one).
// Walls pass a row of ones, so the columns up to the first other entry are a
// straight run: each row copies its visible part of that run in one go.
template <class Op>
__attribute__((noinline)) int anySlantedCore(Surface& dst, int x, int y, int srcX, int h,
                                             const Image* img, int n, int shift,
                                             const int16_t* steps, int stored, const Op& op) {
    RowWalk walk;
    int32_t rows = stripRows(y, h, &walk);
    if (n <= 0 || rows <= 0) {
        return 0;
    }
    // Strip column j reads srcX + j while every earlier entry is 1, and only
    // inside the image.
    int32_t straight = 0;
    int32_t column = srcX; // the source column of strip column `straight`
    while (straight < n && column < img->width) {
        ++straight;
        if (straight == n) {
            break;
        }
        int32_t advance = steps != nullptr ? gfx::stepEntry(steps, stored, straight - 1) : 1;
        if (advance != 1) {
            column += advance;
            break;
        }
        ++column;
    }
    int64_t left = x;
    int32_t top = y > 0 ? y : 0;
    // Rows wholly left or right of the clip (a strip sheared off the side of
    // the screen) are walked past, not visited.
    const RowRange shown = rowsOnScreen(left, n, shift, clipWidth, rows);
    walk.skip(shown.first);
    top += shown.first;
    left += static_cast<int64_t>(shown.first) * shift;
    rows = shown.end - shown.first;
    // The loop's state in locals: the row copies may alias any memory, so
    // globals and the walk behind a pointer would be stored and reloaded on
    // every row.
    RowWalk rowWalk = walk;
    const int64_t clip = clipWidth;
    const int32_t xStep = dst.xStep;
    const int32_t yStep = dst.yStep;
    const uint16_t* const pixels = img->pixels;
    const int32_t width = img->width;
    const int32_t height = img->height;
    // Rows wholly inside the clip width and the straight run (most rows of
    // the wall strips on screen) are short copies along one stride; the
    // rows above and below them are clipped pixel by pixel.
    const RowRange inside = straight == n && rowWalk.table != nullptr
                                ? rowsInside(left, n, shift, clip, rows)
                                : RowRange{rows, rows};
    uint16_t* const firstRow = gfx::pixelAt(dst, 0, top);
    auto clippedRows = [&](int32_t from, int32_t to) {
        uint16_t* rowStart = firstRow + static_cast<intptr_t>(from) * yStep;
        int64_t rowLeft = left + static_cast<int64_t>(from) * shift;
        for (int32_t i = from; i < to; ++i, rowStart += yStep, rowLeft += shift) {
            const uint16_t* source =
                pixels + static_cast<intptr_t>(gfx::clampIndex(rowWalk.take(), height)) * width;
            if (straight == n && rowLeft >= 0 && rowLeft + n <= clip) {
                gfx::runLoop(rowStart + rowLeft * xStep, xStep, source + srcX, n, op);
                continue;
            }
            int64_t first = rowLeft < 0 ? -rowLeft : 0;
            int64_t end = clip - rowLeft < n ? clip - rowLeft : n;
            int64_t runEnd = end < straight ? end : straight;
            if (first < runEnd) {
                gfx::runLoop(rowStart + (rowLeft + first) * xStep, xStep, source + srcX + first,
                             static_cast<int>(runEnd - first), op);
            }
            int32_t c = column;
            for (int32_t j = straight; j < end; ++j) {
                if (j >= first) {
                    uint16_t* p = rowStart + (rowLeft + j) * xStep;
                    *p = op(source[gfx::clampIndex(c, width)], *p);
                }
                c += steps != nullptr ? gfx::stepEntry(steps, stored, j) : 1;
            }
        }
    };
    if (inside.first > 0) {
        clippedRows(0, inside.first);
    }
    if (inside.first < inside.end) {
        const int64_t from = left + static_cast<int64_t>(inside.first) * shift;
        uint16_t* d = firstRow + static_cast<intptr_t>(inside.first) * yStep + from * xStep;
        const intptr_t stride = yStep + static_cast<intptr_t>(shift) * xStep;
        straightRows(StraightRows{d, stride, pixels + srcX, width, rowWalk.table + rowWalk.next,
                                  inside.end - inside.first, height - 1},
                     n, xStep, op);
        rowWalk.skip(inside.end - inside.first);
    }
    if (inside.end < rows) {
        clippedRows(inside.end, rows);
    }
    return 1;
}

// The rows of a strip that leans shift columns a row, row i starting at column
// left + i * shift: [first, end) reach into the clip width, [inFirst,
// inEnd) of them lie wholly inside it, the others cross one of its sides.
struct LeanRows {
    int64_t first, inFirst, inEnd, end;
};

GFX_INLINE LeanRows leanRows(int64_t left, int64_t n, int32_t shift, int64_t clip, int64_t rows) {
    LeanRows r;
    if (shift > 0) {
        r = LeanRows{ceilDiv(1 - n - left, shift), ceilDiv(-left, shift),
                     ceilDiv(clip - n - left + 1, shift), ceilDiv(clip - left, shift)};
    } else {
        r = LeanRows{ceilDiv(left - clip + 1, -shift), ceilDiv(left + n - clip, -shift),
                     ceilDiv(left + 1, -shift), ceilDiv(left + n, -shift)};
    }
    r.first = std::clamp<int64_t>(r.first, 0, rows);
    r.end = std::clamp<int64_t>(r.end, r.first, rows);
    r.inFirst = std::clamp<int64_t>(r.inFirst, r.first, r.end);
    r.inEnd = std::clamp<int64_t>(r.inEnd, r.inFirst, r.end);
    return r;
}

// The wall strips: columns one to one and inside the image, rows from a
// walk table, leaning some columns a row. Everything is worked out in
// registers up front; any other strip takes anySlantedCore.
template <class Op>
GFX_VECTOR_CLONES int slantedCore(Surface& dst, int x, int y, int srcX, int h, const Image* img,
                                  int n, int shift, const int16_t* steps, int stored,
                                  const Op& op) {
    if (!gfx::drawable(dst) || !gfx::usable(img) || srcX < 1 || h < 1 || dst.bitsPerPixel != 16) {
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    const int32_t width = img->width;
    const uint8_t* const table =
        steps == nullptr && shift != 0 && static_cast<int64_t>(srcX) + n <= width
            ? gfx::walkTable(h)
            : nullptr;
    if (table == nullptr) {
        return anySlantedCore(dst, x, y, srcX, h, img, n, shift, steps, stored, op);
    }
    const int64_t top = y > 0 ? y : 0;
    const int64_t rows = visibleRows(y, h);
    if (rows <= 0) {
        return 0;
    }
    const LeanRows lean = leanRows(x, n, shift, clipWidth, rows);
    const int64_t clip = clipWidth;
    const int32_t xStep = dst.xStep;
    const int32_t yStep = dst.yStep;
    const uint16_t* const pixels = img->pixels + srcX;
    const int32_t lastRow = img->height - 1;
    const uint8_t* const walk = table + (y < 0 ? -static_cast<int64_t>(y) : 0);
    uint16_t* const firstRow = gfx::pixelAt(dst, 0, static_cast<int32_t>(top));
    // Rows across a side: at most n - 1 of them at each. By value: the
    // row copies may alias anything behind a reference.
    auto sideRows = [=](int64_t from, int64_t to) GFX_INLINE_LAMBDA {
        for (int64_t i = from; i < to; ++i) {
            const int64_t rowLeft = x + i * shift;
            const int64_t first = rowLeft < 0 ? -rowLeft : 0;
            const int64_t end = clip - rowLeft < n ? clip - rowLeft : n;
            const uint16_t* source =
                pixels + static_cast<intptr_t>(std::min<int32_t>(walk[i], lastRow)) * width;
            gfx::runLoop(firstRow + i * yStep + (rowLeft + first) * xStep, xStep, source + first,
                         static_cast<int>(end - first), op);
        }
    };
    if (lean.first < lean.inFirst) {
        sideRows(lean.first, lean.inFirst);
    }
    if (lean.inFirst < lean.inEnd) {
        const int64_t i = lean.inFirst;
        uint16_t* d = firstRow + i * yStep + (x + i * shift) * xStep;
        const intptr_t stride = yStep + static_cast<intptr_t>(shift) * xStep;
        straightRows(StraightRows{d, stride, pixels, width, walk + i,
                                  static_cast<int32_t>(lean.inEnd - i), lastRow},
                     n, xStep, op);
    }
    if (lean.inEnd < lean.end) {
        sideRows(lean.inEnd, lean.end);
    }
    return 1;
}

} // namespace

int blitScaledStrip(Surface& dst, int x, int y, int srcX, int h, const Image* img, uint16_t key,
                    int n) {
    return gfx::withKey(key, [&](auto op) { return stripCore(dst, x, y, srcX, h, img, n, op); });
}

int blitScaledStripBlend(Surface& dst, int x, int y, int srcX, int h, const Image* img,
                         uint16_t key, int n, int p) {
    return gfx::withBlend(dst, key, p,
                          [&](auto op) { return stripCore(dst, x, y, srcX, h, img, n, op); });
}

int blitSlantedStrip(Surface& dst, int x, int y, int srcX, int h, const Image* img, uint16_t key,
                     int n, int shift, int stepRow, int stepStart) {
    // Only rows and starts inside the table have entries to walk.
    if (stepRow < 0 || stepRow > 199 || stepStart < 0 || stepStart > 199) {
        return 0;
    }
    // Row 100 from its start is one to one through its first 100 entries:
    // strips of up to 101 columns walk no table.
    const bool oneToOne = stepRow == 100 && stepStart == 0 && n <= 101;
    const int16_t* steps = oneToOne ? nullptr : stepTable100[stepRow] + stepStart;
    int stored = 200 - stepStart;
    return gfx::withKey(key, [&](auto op) {
        return slantedCore(dst, x, y, srcX, h, img, n, shift, steps, stored, op);
    });
}

int blitSlantedStripBlend(Surface& dst, int x, int y, int srcX, int h, const Image* img,
                          uint16_t key, int n, int shift, int p) {
    return gfx::withBlend(dst, key, p, [&](auto op) {
        return slantedCore(dst, x, y, srcX, h, img, n, shift, nullptr, 0, op);
    });
}
