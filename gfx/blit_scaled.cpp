// The base-100 scaled blitters: whole sprites and single rows.
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "gfx/pixel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define GFX_SHUFFLE_GATHER 1
#endif

namespace {

// Gathering one source row through a column map. Where eight destination
// pixels come from eight consecutive source pixels (any enlargement), one
// load and one byte shuffle make all eight; elsewhere they are read one by
// one.
struct Gather {
    const uint16_t* map;
    int32_t count;
    int32_t chunks; // whole groups of eight
    bool anyShuffled;
    int32_t bases[gfx::maxRun / 8];
    bool shuffled[gfx::maxRun / 8];
    alignas(16) uint8_t masks[gfx::maxRun / 8][16];

    void prepare(const uint16_t* columns, int32_t n) {
        map = columns;
        count = n;
        chunks = n / 8;
        anyShuffled = false;
        for (int32_t c = 0; c < chunks; ++c) {
            const uint16_t* m = columns + 8 * c;
            bases[c] = m[0];
            shuffled[c] = m[7] - m[0] <= 7;
            anyShuffled = anyShuffled || shuffled[c];
            for (int i = 0; i < 8 && shuffled[c]; ++i) {
                masks[c][2 * i] = static_cast<uint8_t>(2 * (m[i] - m[0]));
                masks[c][2 * i + 1] = static_cast<uint8_t>(2 * (m[i] - m[0]) + 1);
            }
        }
    }
};

#ifdef GFX_SHUFFLE_GATHER
// Every whole group of eight: shuffled where the group allows it and its
// eight-pixel load stays inside the image (end: one past its last pixel).
__attribute__((target("ssse3"))) void shuffleGather(const Gather& g, uint16_t* out,
                                                    const uint16_t* source, const uint16_t* end) {
    for (int32_t c = 0; c < g.chunks; ++c) {
        const uint16_t* from = source + g.bases[c];
        if (g.shuffled[c] && from + 8 <= end) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(g.masks[c]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * c), _mm_shuffle_epi8(v, m));
        } else {
            for (int i = 0; i < 8; ++i) {
                out[8 * c + i] = source[g.map[8 * c + i]];
            }
        }
    }
}

bool hasShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
}
#endif

void gatherRow(const Gather& g, uint16_t* out, const uint16_t* source, const uint16_t* end) {
    int32_t j = 0;
#ifdef GFX_SHUFFLE_GATHER
    if (hasShuffle()) {
        shuffleGather(g, out, source, end);
        j = 8 * g.chunks;
    }
#else
    (void)end;
#endif
    for (; j < g.count; ++j) {
        out[j] = source[g.map[j]];
    }
}

#ifdef GFX_SHUFFLE_GATHER
// Groups c, c + 1, ... up to end of a row, eight pixels each (group c:
// pixels 8c..8c+7, at walk positions walk[8c..8c+7]), while their positions
// span at most eight source pixels: one load and one byte shuffle make the
// eight, the shuffle built from the eight positions. Positions past the
// row's last column read the last one, so a group at the walk's end loads
// the row's last eight pixels. Returns the first group not written.
__attribute__((target("ssse3"))) int32_t shuffleWalk(uint16_t* out, const uint16_t* source,
                                                     const uint8_t* walk, int32_t c, int32_t end,
                                                     int32_t last) {
    const __m128i highBytes = _mm_set1_epi16(0x0100);
    const __m128i lastColumn = _mm_set1_epi8(static_cast<char>(last < 255 ? last : 255));
    for (; c < end; ++c) {
        const uint8_t* m = walk + 8 * c;
        const int32_t from = m[0] + 7 <= last ? m[0] : last - 7;
        const int32_t top = m[7] < last ? m[7] : last;
        if (from < 0 || top - from > 7) {
            break;
        }
        __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m));
        p = _mm_sub_epi8(_mm_min_epu8(p, lastColumn), _mm_set1_epi8(static_cast<char>(from)));
        p = _mm_unpacklo_epi8(p, p);
        p = _mm_add_epi8(_mm_add_epi8(p, p), highBytes); // pixel k: bytes 2k, 2k + 1
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * c), _mm_shuffle_epi8(v, p));
    }
    return c;
}

// The same for groups c up to end that need no test: each spans at most
// eight source pixels and loads from its first position.
__attribute__((target("ssse3"))) void shuffleSteady(uint16_t* out, const uint16_t* source,
                                                    const uint8_t* walk, int32_t c, int32_t end) {
    const __m128i highBytes = _mm_set1_epi16(0x0100);
    for (; c < end; ++c) {
        const uint8_t* m = walk + 8 * c;
        __m128i p = _mm_sub_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)),
                                 _mm_set1_epi8(static_cast<char>(m[0])));
        p = _mm_unpacklo_epi8(p, p);
        p = _mm_add_epi8(_mm_add_epi8(p, p), highBytes);
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + m[0]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * c), _mm_shuffle_epi8(v, p));
    }
}

// The walk positions j below the returned one have table[j] + 7 <= last
// (positions never decrease), for a walk table of size w. Kept per size for
// the last column it was last asked with: a search per row cost more in
// mispredicted branches than the row's steady groups took.
int32_t steadyEnd(const uint8_t* table, int32_t w, int32_t last) {
    struct Entry {
        int32_t last = -1;
        int32_t end = 0;
    };
    static Entry entries[2049];
    Entry& e = entries[w];
    if (e.last != last) {
        int32_t low = 0, high = w;
        while (low < high) {
            int32_t mid = low + (high - low) / 2;
            if (table[mid] + 7 <= last) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        e = {last, low};
    }
    return e.end;
}
#endif

// Destination pixels j = 0..n-1 of a row of full width w are walk
// positions hidden + j, read from source columns up to last: groups of
// eight from pixel 0 are shuffled where they can be, the last pixels by one
// more group that ends at pixel n (a gather may write a pixel twice), the
// rest read one by one.
void gatherWalk(uint16_t* out, const uint16_t* source, const uint8_t* table, int32_t w,
                int32_t hidden, int32_t n, int32_t last) {
    const uint8_t* walk = table + hidden;
    int32_t j = 0;
    auto pixelsTo = [&](int32_t to) {
        for (; j < to; ++j) {
            int32_t m = walk[j];
            out[j] = source[m < last ? m : last];
        }
    };
#ifdef GFX_SHUFFLE_GATHER
    if (hasShuffle() && n >= 8) {
        const int32_t groups = n / 8;
        int32_t c = 0;
        if (w >= 100) {
            // An enlarging walk advances at most one position a pixel: its
            // groups need testing only near the row's last column, where
            // they start past last - 7 (positions never decrease).
            const int32_t steady = steadyEnd(table, w, last) - hidden;
            c = steady <= 0 ? 0 : (steady + 7) / 8;
            c = c < groups ? c : groups;
            shuffleSteady(out, source, walk, 0, c);
        }
        while (c < groups) {
            c = shuffleWalk(out, source, walk, c, groups, last);
            if (c < groups) {
                j = 8 * c;
                pixelsTo(j + 8);
                ++c;
            }
        }
        j = 8 * groups;
        if (j < n && shuffleWalk(out + (n - 8), source, walk + (n - 8), 0, 1, last) == 1) {
            j = n;
        }
    }
#else
    (void)w;
#endif
    pixelsTo(n);
}

// Walks the 100 x 100 block at the image's top-left onto w x h pixels.
template <class Op>
GFX_VECTOR_CLONES int scaledCore(Surface& dst, int x, int y, int w, int h, const Image* img,
                                 Op op) {
    if (w <= 0 || h <= 0) {
        return 0;
    }
    gfx::Walker across, down;
    across.start(w, true);
    down.start(h, false);
    int32_t column = 0;
    if (x < 0) {
        if (static_cast<int64_t>(w) + x <= 0) {
            return 0;
        }
        float t = (100.0f / static_cast<float>(w)) * static_cast<float>(x);
        column = static_cast<int32_t>(std::fabs(t));
        across.repeat =
            static_cast<int32_t>(std::fabs(t - std::trunc(t)) * static_cast<float>(across.limit));
        w += x;
        x = 0;
    }
    int32_t row = 0;
    if (y < 0) {
        if (static_cast<int64_t>(h) + y <= 0) {
            return 0;
        }
        row = static_cast<int32_t>(
            std::fabs((100.0f / static_cast<float>(h)) * static_cast<float>(y)));
        h += y;
        y = 0;
    }
    int32_t columns = w < clipWidth - x ? w : clipWidth - x;
    int32_t rows = h < spriteBottom - y ? h : spriteBottom - y;
    if (!gfx::drawable(dst) || !gfx::usable(img) || columns <= 0 || rows <= 0 ||
        dst.bitsPerPixel != 16) {
        return 0;
    }
    columns = columns < gfx::maxRun ? columns : gfx::maxRun;

    // Every row walks the same columns: the walker restarts with each row.
    uint16_t map[gfx::maxRun]; // narrow indices gather faster
    for (int32_t j = 0; j < columns; ++j) {
        map[j] = static_cast<uint16_t>(gfx::clampIndex(column, img->width));
        column += across.step();
    }
    // Enlarged sprites repeat source rows: each source row is gathered once
    // into a line, which the pixel operation then walks one to one. A plain
    // copy gathers straight into the destination and repeats that row.
    Gather gather;
    gather.prepare(map, columns);
    const uint16_t* end = img->pixels + static_cast<intptr_t>(img->width) * img->height;
    const bool direct = std::is_same_v<Op, gfx::Copy> && dst.xStep == 1;
    // Shrunk sprites gather pixel by pixel: the line's little stores would
    // hold up its vector loads, so the lookups go straight into windows.
    const bool lookups = dst.xStep == 1 && !gather.anyShuffled;
    uint16_t line[gfx::maxRun];
    int32_t lineRow = -1;
    uint16_t* d = gfx::pixelAt(dst, x, y);
    for (int32_t i = 0; i < rows; ++i) {
        int32_t sourceRow = gfx::clampIndex(row, img->height);
        const uint16_t* source = img->pixels + static_cast<intptr_t>(sourceRow) * img->width;
        if (direct) {
            if (sourceRow != lineRow) {
                gatherRow(gather, d, source, end);
            } else {
                std::memcpy(d, d - dst.yStep, static_cast<size_t>(columns) * sizeof(uint16_t));
            }
        } else if (lookups) {
            gfx::mappedWindows(d, source, map, columns, op);
        } else {
            if (sourceRow != lineRow) {
                gatherRow(gather, line, source, end);
            }
            gfx::runLoop(d, dst.xStep, line, columns, op);
        }
        lineRow = sourceRow;
        row += down.step();
        d += dst.yStep;
    }
    return 1;
}

// The pixel operation over a gathered line, one to one.
template <class Op>
GFX_VECTOR_CLONES void lineRun(uint16_t* d, const uint16_t* line, int n, const Op& op) {
    for (int i = 0; i < n; ++i) {
        d[i] = op(line[i], d[i]);
    }
}

template <class Op>
GFX_VECTOR_CLONES void columnRun(uint16_t* d, int32_t xStep, const uint16_t* s, const uint8_t* map,
                                 int n, int32_t last, const Op& op) {
    // Columns past a narrow image's last one read its last one.
    for (int i = 0; i < n; ++i) {
        uint16_t* p = d + static_cast<intptr_t>(i) * xStep;
        *p = op(s[map[i] < last ? map[i] : last], *p);
    }
}

// Whether source row r of the image (clamped) is nowhere its key.
bool keylessRow(const Image* img, int32_t r, uint16_t key) {
    const KeyRuns* runs = img->runs;
    return runs != nullptr && runs->key == key && runs->keyless[gfx::clampIndex(r, img->height)];
}

// The same operation without its key test.
inline gfx::Copy unkeyed(const gfx::KeyedCopy&) {
    return {};
}
template <int L> gfx::Blend<L> unkeyed(const gfx::KeyedBlend<L>& op) {
    return {op.sp, op.dp};
}

// One destination row from source row srcRow, scaled across.
template <class Op>
int scaledRowCore(Surface& dst, int x, int y, int w, int srcRow, const Image* img, const Op& op) {
    if (!gfx::drawable(dst) || !gfx::usable(img) || y < 0 || srcRow <= 0 || w <= 0 ||
        dst.bitsPerPixel != 16) {
        return 0;
    }
    if (y > spriteBottom) {
        return 0;
    }
    // Tunnel ceilings come mostly from rows without the key: those go
    // without the test (upright, straight into the frame).
    if constexpr (requires { unkeyed(op); }) {
        if (keylessRow(img, srcRow, op.key)) {
            return scaledRowCore(dst, x, y, w, srcRow, img, unkeyed(op));
        }
    }
    const int32_t fullWidth = w;
    int32_t hidden = 0;
    if (x < 0) {
        if (static_cast<int64_t>(w) + x < 0) {
            return 0;
        }
        hidden = -x;
        w += x;
        x = 0;
    }
    int32_t columns = w < clipWidth - x ? w : clipWidth - x;
    if (columns <= 0) {
        return 0;
    }
    columns = columns < gfx::maxRun ? columns : gfx::maxRun;
    const uint16_t* source =
        img->pixels + static_cast<intptr_t>(gfx::clampIndex(srcRow, img->height)) * img->width;
    uint16_t* d = gfx::pixelAt(dst, x, y);
    const uint8_t* table = gfx::walkTable(fullWidth);
    if (table != nullptr) {
        if (std::is_same_v<Op, gfx::Copy> && dst.xStep == 1) {
            gatherWalk(d, source, table, fullWidth, hidden, columns, img->width - 1);
        } else if (dst.xStep == 1) {
            // Keyed and blended rows (tunnel ceilings, faded road) gather
            // the same way into a line first: the operation then runs one
            // to one, in vectors.
            uint16_t line[gfx::maxRun];
            gatherWalk(line, source, table, fullWidth, hidden, columns, img->width - 1);
            lineRun(d, line, columns, op);
        } else {
            columnRun(d, dst.xStep, source, table + hidden, columns, img->width - 1, op);
        }
        return 1;
    }
    // Rows too wide for the tables: the walker itself.
    gfx::Walker across;
    across.start(fullWidth, false);
    int32_t column = 0;
    for (; hidden > 0; --hidden) {
        column += across.step();
    }
    uint16_t map[gfx::maxRun]; // narrow indices gather faster
    for (int32_t j = 0; j < columns; ++j) {
        map[j] = static_cast<uint16_t>(gfx::clampIndex(column, img->width));
        column += across.step();
    }
    gfx::mappedRunLoop(d, dst.xStep, source, map, columns, op);
    return 1;
}

} // namespace

const uint8_t* gfx::walkTable(int32_t size) {
    constexpr int32_t cachedSizes = 2048;
    static std::unique_ptr<uint8_t[]> tables[cachedSizes + 1];
    if (size <= 0 || size > cachedSizes) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]>& table = tables[size];
    if (!table) {
        table.reset(new uint8_t[static_cast<size_t>(size)]);
        Walker walker;
        walker.start(size, false);
        int32_t position = 0;
        for (int32_t j = 0; j < size; ++j) {
            // A base-100 walk never passes position 101.
            table[static_cast<size_t>(j)] = static_cast<uint8_t>(position);
            position += walker.step();
        }
    }
    return table.get();
}

int blitScaled(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key) {
    return gfx::withKey(key, [&](auto op) { return scaledCore(dst, x, y, w, h, img, op); });
}

int blitScaledTinted(Surface& dst, int x, int y, int w, int h, const Image* img, int r, int g,
                     int b) {
    return gfx::withTint(dst, r, g, b,
                         [&](auto op) { return scaledCore(dst, x, y, w, h, img, op); });
}

int blitScaledBlend(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key,
                    int p) {
    return gfx::withBlend(dst, key, p,
                          [&](auto op) { return scaledCore(dst, x, y, w, h, img, op); });
}

int blitScaledRow(Surface& dst, int x, int y, int w, int srcRow, const Image* img, uint16_t key) {
    return gfx::withKey(key, [&](auto op) { return scaledRowCore(dst, x, y, w, srcRow, img, op); });
}

int blitScaledRowBlend(Surface& dst, int x, int y, int w, int srcRow, const Image* img,
                       uint16_t key, int p) {
    return gfx::withBlend(dst, key, p,
                          [&](auto op) { return scaledRowCore(dst, x, y, w, srcRow, img, op); });
}
