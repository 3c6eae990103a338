// Ship frames (64 x 44 frames scaled through their own step tables) and the
// trapezoid panels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/pixel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define SHIP_SHUFFLE 1
#endif

namespace {

// Ship rows are at most 63 pixels: lines of 64 run as whole 16-pixel chunks
// without scalar leftovers.
constexpr int32_t lineSize = 64;
constexpr int32_t chunk = 16;
constexpr int32_t groups = lineSize / 8;

// Eight columns of a shrinking ship and their neighbours lie in a window of
// up to 32 source pixels: a load and a byte shuffle of each quarter of it
// make each of the three lines (left neighbour, pixel, right neighbour) of
// those eight. The shuffles follow from the width's step-table row alone, so
// they are built once per width: for each group of eight, each line and
// each quarter.
// Built again if the table row is not the one they were built from.
struct Shuffles {
    bool built;
    int16_t steps[70];
    // Entry `groups`: the first group with its window one pixel later, for
    // rows that start on source column 0. That column's left neighbour is
    // left out (the first column is never outlined).
    int32_t quarters[groups + 1]; // quarters of the group's window, 2 or 4; 0: too wide
    alignas(16) uint8_t masks[groups + 1][3][4][16];
};

const Shuffles& shufflesFor(int32_t w) {
    static Shuffles cache[64];
    Shuffles& s = cache[w];
    if (!s.built || std::memcmp(s.steps, stepTable64[w], sizeof s.steps) != 0) {
        s.built = true;
        std::memcpy(s.steps, stepTable64[w], sizeof s.steps);
        int32_t offset[lineSize + 8];
        offset[0] = 0;
        for (int32_t j = 1; j < lineSize + 8; ++j) {
            offset[j] = offset[j - 1] + (j - 1 < w ? gfx::stepEntry(stepTable64[w], 70, j - 1) : 0);
        }
        for (int32_t g = 0; g <= groups; ++g) {
            int32_t first = g < groups ? 8 * g : 0;
            int32_t later = g < groups ? 0 : 1;
            int32_t span = offset[first + 7] - offset[first] + 3 - later; // pixels read
            s.quarters[g] = span <= 16 ? 2 : (span <= 32 ? 4 : 0);
            for (int32_t k = 0; k < 8; ++k) {
                for (int32_t line = 0; line < 3; ++line) {
                    int32_t o = (offset[first + k] - offset[first] + line - later) & 31;
                    bool read = offset[first + k] - offset[first] + line - later >= 0;
                    for (int32_t quarter = 0; quarter < 4; ++quarter) {
                        bool inside = read && o / 8 == quarter;
                        uint8_t byte = static_cast<uint8_t>(2 * (o % 8));
                        s.masks[g][line][quarter][2 * k] = inside ? byte : 0x80;
                        s.masks[g][line][quarter][2 * k + 1] = inside ? byte + 1 : 0x80;
                    }
                }
            }
        }
    }
    return s;
}

#ifdef SHIP_SHUFFLE
bool hasShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
}
#endif

// The source columns of every row of one blit, and which groups of eight
// take their lines from a window (window[g]: its first source column, -1
// for none).
struct Columns {
    int32_t n;
    int32_t padded; // n rounded up to whole chunks
    uint16_t at[lineSize];
    int32_t window[groups];
    int32_t firstSet; // the shuffles of group 0: 0, or `groups` for the later window
    bool anyWindow;
    const Shuffles* shuffles;

    // raw: the columns before clamping to the image.
    void prepare(int32_t w, const int32_t* raw, int32_t width) {
        shuffles = &shufflesFor(w);
        anyWindow = false;
#ifdef SHIP_SHUFFLE
        const bool can = hasShuffle();
#else
        const bool can = false;
#endif
        for (int32_t g = 0; g < groups; ++g) {
            int32_t first = 8 * g;
            int32_t last = first + 7 < n ? first + 7 : n - 1;
            // Windows need both neighbours inside the row (but for the first
            // column's left one), no clamped column and all their pixels
            // inside the row.
            int32_t later = g == 0 && raw[0] == 0 ? 1 : 0;
            int32_t quarters = shuffles->quarters[later == 1 ? groups : g];
            // Groups past the last column have no raw entry to read.
            int32_t start = first < n ? raw[first] - 1 + later : -1;
            bool fits = can && first < n && quarters > 0 && start >= 0 &&
                        raw[last] + 1 <= width - 1 && start + 8 * quarters <= width;
            window[g] = fits ? start : -1;
            anyWindow = anyWindow || fits;
            if (g == 0) {
                firstSet = later == 1 ? groups : 0;
            }
        }
    }
};

#ifdef SHIP_SHUFFLE
// Lines `from` to `to` - 1 (0 left neighbour, 1 pixel, 2 right neighbour) of
// every group with a window.
__attribute__((target("ssse3"), always_inline)) inline void
shuffleBody(const Columns& c, const uint16_t* source, uint16_t* const out[3], int from, int to) {
    for (int32_t g = 0; g < groups && 8 * g < c.n; ++g) {
        if (c.window[g] < 0) {
            continue;
        }
        const __m128i* w = reinterpret_cast<const __m128i*>(source + c.window[g]);
        const int32_t set = g == 0 ? c.firstSet : g;
        const __m128i* m = reinterpret_cast<const __m128i*>(c.shuffles->masks[set][0]);
        __m128i q0 = _mm_loadu_si128(w), q1 = _mm_loadu_si128(w + 1);
        if (c.shuffles->quarters[set] == 2) {
            for (int line = from; line < to; ++line) {
                const __m128i* l = m + 4 * line;
                __m128i v = _mm_or_si128(_mm_shuffle_epi8(q0, _mm_load_si128(l)),
                                         _mm_shuffle_epi8(q1, _mm_load_si128(l + 1)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out[line] + 8 * g), v);
            }
        } else {
            __m128i q2 = _mm_loadu_si128(w + 2), q3 = _mm_loadu_si128(w + 3);
            for (int line = from; line < to; ++line) {
                const __m128i* l = m + 4 * line;
                __m128i v = _mm_or_si128(_mm_shuffle_epi8(q0, _mm_load_si128(l)),
                                         _mm_shuffle_epi8(q1, _mm_load_si128(l + 1)));
                __m128i u = _mm_or_si128(_mm_shuffle_epi8(q2, _mm_load_si128(l + 2)),
                                         _mm_shuffle_epi8(q3, _mm_load_si128(l + 3)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out[line] + 8 * g), _mm_or_si128(v, u));
            }
        }
    }
}

// The same shuffles in the AVX encoding where the processor has AVX2: the
// drawing code around them is then in AVX2, and mixing in the older encoding
// stalls.
__attribute__((target("ssse3"))) void shuffleSsse3(const Columns& c, const uint16_t* source,
                                                   uint16_t* const out[3], int from, int to) {
    shuffleBody(c, source, out, from, to);
}
__attribute__((target("avx2"))) void shuffleAvx2(const Columns& c, const uint16_t* source,
                                                 uint16_t* const out[3], int from, int to) {
    shuffleBody(c, source, out, from, to);
}

void shuffleGroups(const Columns& c, const uint16_t* source, uint16_t* const out[3], int from,
                   int to) {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    (avx2 ? shuffleAvx2 : shuffleSsse3)(c, source, out, from, to);
}
#endif

#ifdef SHIP_SHUFFLE
// Where rows lie next to each other in memory (the rotated display), four
// rows of a column are one 8-byte load: eight of them and a transpose make
// eight columns of the four row lines, and the reverse puts them back.
// Columns past the n drawn read the last one and are not stored.
__attribute__((always_inline)) inline void loadBlock(const uint16_t* d, intptr_t xStep, int32_t n,
                                                     uint16_t (*rows)[lineSize]) {
    for (int32_t c = 0; c < n; c += 8) {
        __m128i q[4];
        for (int32_t k = 0; k < 4; ++k) {
            intptr_t j0 = c + 2 * k < n ? c + 2 * k : n - 1;
            intptr_t j1 = c + 2 * k + 1 < n ? c + 2 * k + 1 : n - 1;
            q[k] = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + j0 * xStep)),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + j1 * xStep)));
        }
        __m128i e = _mm_unpacklo_epi16(q[0], q[1]), f = _mm_unpackhi_epi16(q[0], q[1]);
        __m128i g = _mm_unpacklo_epi16(q[2], q[3]), h = _mm_unpackhi_epi16(q[2], q[3]);
        __m128i ef0 = _mm_unpacklo_epi16(e, f), ef1 = _mm_unpackhi_epi16(e, f);
        __m128i gh0 = _mm_unpacklo_epi16(g, h), gh1 = _mm_unpackhi_epi16(g, h);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[0] + c), _mm_unpacklo_epi64(ef0, gh0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[1] + c), _mm_unpackhi_epi64(ef0, gh0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2] + c), _mm_unpacklo_epi64(ef1, gh1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[3] + c), _mm_unpackhi_epi64(ef1, gh1));
    }
}

__attribute__((always_inline)) inline void storeBlock(uint16_t* d, intptr_t xStep, int32_t n,
                                                      const uint16_t (*rows)[lineSize]) {
    for (int32_t c = 0; c < n; c += 8) {
        __m128i r[4];
        for (int32_t k = 0; k < 4; ++k) {
            r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + c));
        }
        __m128i p = _mm_unpacklo_epi16(r[0], r[1]), q = _mm_unpacklo_epi16(r[2], r[3]);
        __m128i u = _mm_unpackhi_epi16(r[0], r[1]), v = _mm_unpackhi_epi16(r[2], r[3]);
        const __m128i pairs[4] = {_mm_unpacklo_epi32(p, q), _mm_unpackhi_epi32(p, q),
                                  _mm_unpacklo_epi32(u, v), _mm_unpackhi_epi32(u, v)};
        for (int32_t k = 0; k < 4 && c + 2 * k < n; ++k) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + (c + 2 * k) * xStep), pairs[k]);
            if (c + 2 * k + 1 < n) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d + (c + 2 * k + 1) * xStep),
                                 _mm_unpackhi_epi64(pairs[k], pairs[k]));
            }
        }
    }
}
#endif

// Calls f(j) for every column no window covers.
template <class F> void eachUnshuffled(const Columns& c, F&& f) {
    for (int32_t g = 0; 8 * g < c.n; ++g) {
        if (c.window[g] < 0) {
            int32_t end = 8 * g + 8 < c.n ? 8 * g + 8 : c.n;
            for (int32_t j = 8 * g; j < end; ++j) {
                f(j);
            }
        }
    }
}

// Lines from .. to - 1 of the groups with a window.
void shuffled(const Columns& c, const uint16_t* source, uint16_t* const out[3], int from, int to) {
#ifdef SHIP_SHUFFLE
    if (c.anyWindow) {
        shuffleGroups(c, source, out, from, to);
    }
#else
    (void)c, (void)source, (void)out, (void)from, (void)to;
#endif
}

// The lanes past the drawn columns are worked on too, and thrown away.
inline void clearTail(uint16_t* line, int32_t n, int32_t padded) {
    for (int32_t j = n; j < padded; ++j) {
        line[j] = 0;
    }
}

inline uint16_t maskOf(bool b) {
    return static_cast<uint16_t>(-static_cast<int>(b));
}

// A key pixel next to a drawn pixel takes half of each drawn neighbour, so
// scaled ships get a soft outline. Neighbours past the image count as key;
// the first column is never outlined.
template <int L> struct Outline {
    uint16_t key;

    struct Lines {
        alignas(32) uint16_t left[lineSize];
        alignas(32) uint16_t s[lineSize];
        alignas(32) uint16_t right[lineSize];
    };

    void gather(const Columns& c, const uint16_t* source, int32_t width, Lines& lines) const {
        uint16_t* const out[3] = {lines.left, lines.s, lines.right};
        shuffled(c, source, out, 0, 3);
        const uint16_t k = key;
        uint16_t* __restrict left = lines.left;
        uint16_t* __restrict s = lines.s;
        uint16_t* __restrict right = lines.right;
        eachUnshuffled(c, [&](int32_t j) {
            int32_t m = c.at[j];
            left[j] = m > 0 ? source[m - 1] : k;
            s[j] = source[m];
            right[j] = m + 1 < width ? source[m + 1] : k;
        });
    }
    // count pixels (whole chunks) from `in` to `out`, from line position
    // `from` on.
    void apply(const uint16_t* in, uint16_t* out, const Lines& lines, int32_t from,
               int32_t count) const {
        for (int32_t c = 0; c < count; c += chunk) {
            const uint16_t* ls = lines.left + from + c;
            const uint16_t* ss = lines.s + from + c;
            const uint16_t* rs = lines.right + from + c;
            const uint16_t* p = in + c;
            uint16_t* q = out + c;
            for (int32_t j = 0; j < chunk; ++j) {
                uint16_t l = ls[j], s = ss[j], r = rs[j];
                uint16_t old = p[j];
                uint16_t lm = maskOf(l != key);
                uint16_t t = static_cast<uint16_t>((gfx::blendHalfT<L>(l, old) & lm) | (old & ~lm));
                uint16_t rm = maskOf(r != key);
                uint16_t u = static_cast<uint16_t>((gfx::blendHalfT<L>(r, t) & rm) | (t & ~rm));
                uint16_t sm = maskOf(s != key);
                q[j] = static_cast<uint16_t>((s & sm) | (u & ~sm));
            }
        }
    }
    static void clearPadding(Lines& lines, int32_t n, int32_t padded) {
        clearTail(lines.left, n, padded);
        clearTail(lines.s, n, padded);
        clearTail(lines.right, n, padded);
    }
    void keepFirst(uint16_t* d, const Lines& lines, uint16_t old) const {
        if (lines.s[0] == key) {
            *d = old;
        }
    }
};

template <class Op> struct Plain {
    Op op;

    struct Lines {
        alignas(32) uint16_t s[lineSize];
    };

    void gather(const Columns& c, const uint16_t* source, int32_t, Lines& lines) const {
        uint16_t* const out[3] = {nullptr, lines.s, nullptr};
        shuffled(c, source, out, 1, 2);
        eachUnshuffled(c, [&](int32_t j) { lines.s[j] = source[c.at[j]]; });
    }
    void apply(const uint16_t* in, uint16_t* out, const Lines& lines, int32_t from,
               int32_t count) const {
        for (int32_t c = 0; c < count; c += chunk) {
            const uint16_t* s = lines.s + from + c;
            const uint16_t* p = in + c;
            uint16_t* q = out + c;
            for (int32_t j = 0; j < chunk; ++j) {
                q[j] = op(s[j], p[j]);
            }
        }
    }
    static void clearPadding(Lines& lines, int32_t n, int32_t padded) {
        clearTail(lines.s, n, padded);
    }
    void keepFirst(uint16_t*, const Lines&, uint16_t) const {}
};

// Each source row is gathered into lines; the pixel operation then runs over
// them in vectors, on the destination row itself where it is upright and
// through a line where it is strided.
template <class Pixel>
GFX_VECTOR_CLONES int scaled64Core(Surface& dst, int x, int y, int w, const Image* img, int sx,
                                   Pixel pixel) {
    if (!gfx::drawable(dst) || !gfx::usable(img) || sx < 0 || dst.bitsPerPixel != 16) {
        return 0;
    }
    if (w >= 64) {
        x += (w - 64) / 2;
        w = 63;
    }
    int32_t hh = static_cast<int32_t>(static_cast<int64_t>(w) * 44 / 64);
    if (w <= 0 || hh <= 0) {
        return 0;
    }
    const int32_t tableRow = w;
    const int16_t* across = stepTable64[w];
    const int16_t* down = stepTable44[hh];
    if (x < 0) {
        if (w + x <= 0) {
            return 0;
        }
        sx = static_cast<int32_t>(static_cast<float>(sx) -
                                  (64.0f / static_cast<float>(w)) * static_cast<float>(x));
        w += x;
        x = 0;
    }
    int32_t row = 0;
    if (y < 0) {
        if (static_cast<int64_t>(hh) + y <= 0) {
            return 0;
        }
        row = static_cast<int32_t>(
            std::fabs((44.0f / static_cast<float>(hh)) * static_cast<float>(y)));
        hh += y;
        y = 0;
    }
    int32_t columns = w < clipWidth - x ? w : clipWidth - x;
    int32_t rows = hh < spriteBottom - y ? hh : spriteBottom - y;
    if (columns <= 0 || rows <= 0) {
        return 0;
    }
    const int32_t width = img->width;
    Columns c;
    c.n = columns;
    c.padded = (columns + chunk - 1) / chunk * chunk;
    int32_t raw[lineSize];
    int32_t column = sx;
    for (int32_t j = 0; j < columns; ++j) {
        raw[j] = column;
        c.at[j] = static_cast<uint16_t>(gfx::clampIndex(column, width));
        column += gfx::stepEntry(across, 70, j);
    }
    c.prepare(tableRow, raw, width);
    // Row i + 1 is gathered before row i is drawn: by then the narrow stores
    // that built row i's lines have left the store buffer, and its wide loads
    // do not wait for them. Upright rows of a chunk or more are drawn in
    // place; their last chunk, which overlaps the whole ones, goes through a
    // line first, from the pixels as they were.
    typename Pixel::Lines lines[2];
    alignas(32) uint16_t line[2][lineSize];
    for (int32_t k = 0; k < 2; ++k) {
        Pixel::clearPadding(lines[k], columns, c.padded);
        clearTail(line[k], columns, c.padded);
    }
    const int32_t xStep = dst.xStep;
    const bool direct = xStep == 1 && columns >= chunk;
    const int32_t whole = direct ? columns / chunk * chunk : 0;
    const int32_t rest = columns - whole;
    auto gatherRow = [&](int32_t i, typename Pixel::Lines& into) {
        const int32_t sourceRow = gfx::clampIndex(row, img->height);
        pixel.gather(c, img->pixels + static_cast<intptr_t>(sourceRow) * width, width, into);
        row += gfx::stepEntry(down, 50, i);
    };
    auto prepare = [&](int32_t i, const uint16_t* from) {
        gatherRow(i, lines[i & 1]);
        for (int32_t k = 0; k < columns && !direct; ++k) {
            line[i & 1][k] = from[static_cast<intptr_t>(k) * xStep];
        }
    };
    uint16_t* d = gfx::pixelAt(dst, x, y);
    int32_t i = 0;
#ifdef SHIP_SHUFFLE
    if (dst.yStep == 1 && !direct && rows >= 4) {
        // Four rows at a time, the next four gathered before these are drawn.
        const int32_t blocks = rows / 4;
        typename Pixel::Lines four[2][4];
        alignas(32) uint16_t block[2][4][lineSize];
        for (int32_t k = 0; k < 8; ++k) {
            Pixel::clearPadding(four[k / 4][k % 4], columns, c.padded);
            clearTail(block[k / 4][k % 4], columns, c.padded);
        }
        auto prepareBlock = [&](int32_t b, const uint16_t* from) {
            for (int32_t r = 0; r < 4; ++r) {
                gatherRow(4 * b + r, four[b & 1][r]);
            }
            loadBlock(from, xStep, columns, block[b & 1]);
        };
        prepareBlock(0, d);
        for (int32_t b = 0; b < blocks; ++b) {
            if (b + 1 < blocks) {
                prepareBlock(b + 1, d + 4);
            }
            for (int32_t r = 0; r < 4; ++r) {
                uint16_t* own = block[b & 1][r];
                uint16_t first = own[0];
                pixel.apply(own, own, four[b & 1][r], 0, c.padded);
                pixel.keepFirst(own, four[b & 1][r], first);
            }
            storeBlock(d, xStep, columns, block[b & 1]);
            d += 4;
        }
        i = 4 * blocks;
    }
#endif
    if (i < rows) {
        prepare(i, d);
    }
    for (; i < rows; ++i) {
        if (i + 1 < rows) {
            prepare(i + 1, d + dst.yStep);
        }
        const auto& gathered = lines[i & 1];
        uint16_t* own = line[i & 1];
        uint16_t first = *d;
        if (direct) {
            if (rest > 0) {
                pixel.apply(d + columns - chunk, own, gathered, columns - chunk, chunk);
            }
            pixel.apply(d, d, gathered, 0, whole);
            gfx::copyRun(d + whole, own + chunk - rest, rest);
        } else {
            pixel.apply(own, own, gathered, 0, c.padded);
            for (int32_t k = 0; k < columns; ++k) {
                d[static_cast<intptr_t>(k) * xStep] = own[k];
            }
        }
        pixel.keepFirst(d, gathered, first);
        d += dst.yStep;
    }
    return 1;
}

} // namespace

int blitScaled64(Surface& dst, int x, int y, int w, int, const Image* img, uint16_t key, int sx) {
    switch (gfx::layoutOf(dst)) {
    case gfx::Layout565:
        return scaled64Core(dst, x, y, w, img, sx, Outline<gfx::Layout565>{key});
    case gfx::Layout555:
        return scaled64Core(dst, x, y, w, img, sx, Outline<gfx::Layout555>{key});
    default:
        return scaled64Core(dst, x, y, w, img, sx, Outline<gfx::LayoutNone>{key});
    }
}

int blitScaled64Tinted(Surface& dst, int x, int y, int w, int, const Image* img, int r, int g,
                       int b, int sx) {
    return gfx::withTint(dst, r, g, b, [&](auto op) {
        return scaled64Core(dst, x, y, w, img, sx, Plain<decltype(op)>{op});
    });
}

namespace {

// One panel column: n rows from destination row base down, source rows
// walked through the step table (every dr-th row steps once the column is
// 200 rows or more); rows above the screen only step the walk, and the
// column stops past the sprite bottom.
void panelColumn(Surface& dst, int32_t x, int64_t base, int32_t n, const uint16_t* source,
                 int32_t width, int32_t height) {
    const int32_t dr = n >= 200 ? n / 100 : 1;
    const int16_t* down = stepTable100[n / dr];
    const int64_t end64 = std::min<int64_t>(n, static_cast<int64_t>(spriteBottom) - base + 1);
    if (end64 <= 0) {
        return;
    }
    const int32_t end = static_cast<int32_t>(end64);
    const int32_t first = static_cast<int32_t>(std::clamp<int64_t>(-base, 0, end));
    int32_t row = 0;
    int32_t phase = 0; // j % dr
    int32_t entry = 0; // j / dr where phase is 0
    auto advance = [&] {
        if (phase == 0) {
            row += gfx::stepEntry(down, 200, entry++);
        }
        phase = phase + 1 == dr ? 0 : phase + 1;
    };
    if (dr == 1) {
        // Rows above the screen: under 200 rows each steps by its own entry.
        for (int32_t j = 0; j < first; ++j) {
            row += down[j];
        }
    } else {
        for (int32_t j = 0; j < first; ++j) {
            advance();
        }
    }
    uint16_t* d = gfx::pixelAt(dst, x, static_cast<int32_t>(base + first));
    const intptr_t yStep = dst.yStep;
    if (dr == 1) {
        // Under 200 rows every row steps, by its own entry.
        for (int32_t j = first; j < end; ++j, d += yStep) {
            *d = source[static_cast<intptr_t>(gfx::clampIndex(row, height)) * width];
            row += down[j];
        }
        return;
    }
    for (int32_t j = first; j < end; ++j, d += yStep) {
        *d = source[static_cast<intptr_t>(gfx::clampIndex(row, height)) * width];
        advance();
    }
}

} // namespace

int blitPanel(Surface& dst, int x, int yA, int yB, int count, int hA, int hB, const Image* img,
              uint16_t key) {
    if (count < 0) {
        x += count;
        int swap = yA;
        yA = yB;
        yB = swap;
        swap = hA;
        hA = hB;
        hB = swap;
        count = -count;
    }
    int32_t dc = count >= 200 ? count / 100 : 1;
    int32_t l = count / dc;
    if ((hA == 0 && hB == 0) || count == 0 || !gfx::drawable(dst) || !gfx::usable(img) ||
        dst.bitsPerPixel != 16) {
        return 0;
    }
    if (key != gfx::noKey) {
        return 1;
    }
    float dy = static_cast<float>(yB - yA) / static_cast<float>(count);
    float dh = static_cast<float>(hB - hA) / static_cast<float>(count);
    float top = 0.0f;
    float height = static_cast<float>(hA);
    int32_t sourceColumn = 0;
    const int32_t imgWidth = img->width;
    const int32_t imgHeight = img->height;
    const int32_t dcStep = dc; // columns per source step, counted, not divided
    int32_t dcPhase = 0;
    for (int32_t i = 0; i < count && static_cast<int64_t>(x) + i < clipWidth; ++i) {
        top = top + dy;
        height = height + dh;
        int32_t t = static_cast<int32_t>(top);
        int32_t n = static_cast<int32_t>(height);
        if (static_cast<int64_t>(x) + i >= 0 && n > 0) {
            panelColumn(dst, x + i, static_cast<int64_t>(yA) + t, n,
                        img->pixels + gfx::clampIndex(sourceColumn, imgWidth), imgWidth, imgHeight);
        }
        if (dcPhase == 0) {
            sourceColumn += gfx::stepEntry(stepTable100[l], 200, i / dcStep);
        }
        dcPhase = dcPhase + 1 == dcStep ? 0 : dcPhase + 1;
    }
    return 1;
}
