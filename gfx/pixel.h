// Graphics library internals: pixel layouts, the pixel operations as inline
// kernels, and the step walker. Only gfx/*.cpp include this.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "gfx/gfx.h"

namespace gfx {

enum Layout : int { Layout565 = 0, Layout555 = 1, LayoutNone = 2 };

inline Layout layoutOf(const Surface& surface) {
    if (surface.formatFlags & 0x80) {
        return Layout565;
    }
    if (surface.formatFlags & 0x40) {
        return Layout555;
    }
    return LayoutNone;
}

constexpr uint16_t noKey = 0xFFFF;

// Helpers of the hot loops that must be inlined into each build of them: a
// call out would run the helper's one plain build.
#define GFX_INLINE __attribute__((always_inline)) inline

// Hot loops get a second build for AVX2, picked at run time where the
// processor has it. Not under ThreadSanitizer: its runtime is not up yet when
// the loader runs the resolvers. Not with clang either: it cannot clone
// function templates.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define GFX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GFX_VECTOR_CLONES
#endif

// Channels at 8-bit scale. The arithmetic stays in 16 bits so the loops
// vectorise: no intermediate value exceeds 65535.
template <int L> inline uint16_t red8(uint16_t p) {
    return static_cast<uint16_t>((p >> (L == Layout565 ? 8 : 7)) & 0xF8);
}
template <int L> inline uint16_t green8(uint16_t p) {
    return static_cast<uint16_t>((p >> (L == Layout565 ? 3 : 2)) & (L == Layout565 ? 0xFC : 0xF8));
}
inline uint16_t blue8(uint16_t p) {
    return static_cast<uint16_t>((p & 0x1F) << 3);
}

template <int L> inline uint16_t pack8(uint16_t r, uint16_t g, uint16_t b) {
    if (L == Layout565) {
        return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xF8) << 3) | (b >> 3));
    }
    return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

// x / 100 for x up to 3100 and x / 200 for x up to 6300 (every field sum
// below, since sp + dp = 100), as a multiply-high and a shift: exact in those
// ranges, and a vector loop keeps 16-bit lanes.
inline uint16_t div100(uint16_t x) {
    return static_cast<uint16_t>(static_cast<uint16_t>((uint32_t{x} * 5243u) >> 16) >> 3);
}
inline uint16_t div200(uint16_t x) {
    return static_cast<uint16_t>(static_cast<uint16_t>((uint32_t{x} * 5243u) >> 16) >> 4);
}

// (s8 * (100 - p) + d8 * p) / 100 per channel; sp = 100 - p, dp = p. The
// 8-bit channels are the 5-bit fields times 8 (green of 565: the 6-bit field
// times 4), and repacking drops the same low bits again, so the whole
// operation works on the fields: out = (s5 * sp + d5 * dp) / 100, and 565
// green = ((s6 * sp + d6 * dp) / 200) << 1. Same values, fewer operations.
template <int L> inline uint16_t blendPercentT(uint16_t s, uint16_t d, uint16_t sp, uint16_t dp) {
    if (L == LayoutNone) {
        return 0;
    }
    constexpr int redShift = L == Layout565 ? 11 : 10;
    constexpr int greenMask = L == Layout565 ? 63 : 31;
    constexpr int greenDivisor = L == Layout565 ? 200 : 100;
    constexpr int greenShift = L == Layout565 ? 6 : 5;
    uint16_t r = static_cast<uint16_t>(((s >> redShift) & 31) * sp + ((d >> redShift) & 31) * dp);
    uint16_t g = static_cast<uint16_t>(((s >> 5) & greenMask) * sp + ((d >> 5) & greenMask) * dp);
    uint16_t b = static_cast<uint16_t>((s & 31) * sp + (d & 31) * dp);
    uint16_t green = greenDivisor == 200 ? div200(g) : div100(g);
    return static_cast<uint16_t>((div100(r) << redShift) | (green << greenShift) | div100(b));
}

// blendPercentT at 50 / 50: each field becomes floor((s + d) / 2), 565 green
// floor((s6 + d6) / 4) * 2. That is the carry-free average (s & d) +
// ((s ^ d) >> 1) with the bits that would shift into the next field masked
// off, and 565 green's low bit cleared: five operations instead of thirty.
// d = the mean of s and d; T: one pixel, or a vector of them (the keyed
// blends' windows).
template <int L, class T> inline void blendHalfInto(T& d, const T& s) {
    if (L == LayoutNone) {
        d = T{};
    } else if (L == Layout565) {
        d = static_cast<T>(((s & d) + (((s ^ d) & 0xF7DE) >> 1)) & 0xFFDF);
    } else {
        d = static_cast<T>((s & d & 0x7FFF) + (((s ^ d) & 0x7BDE) >> 1));
    }
}
template <int L> inline uint16_t blendHalfT(uint16_t s, uint16_t d) {
    blendHalfInto<L>(d, s);
    return d;
}

// floor(x / 2040) for every 16-bit x, as a multiply-high and a shift (32897
// = ceil(2^26 / 2040) and 65535 * (32897 * 2040 - 2^26) < 2^26): the
// division by 255 and the drop to five bits of a channel in one step, and a
// vector loop keeps 16-bit lanes.
inline uint16_t div2040(uint16_t x) {
    return static_cast<uint16_t>(static_cast<uint16_t>((uint32_t{x} * 32897u) >> 16) >> 10);
}

// Coverage a = the source's blue field x 8; (d8 * (255 - a) + colour * a) / 255
// per channel, the sum taken in 16 bits. Repacking keeps the top five bits of
// each 8-bit result (565 green too), so each field is that sum / 2040, masked
// where a sum above 65279 (only colours past 255) gives 32.
template <int L>
inline uint16_t blendTintT(uint16_t s, uint16_t d, uint16_t cr, uint16_t cg, uint16_t cb) {
    if (L == LayoutNone) {
        return 0;
    }
    constexpr int redShift = L == Layout565 ? 11 : 10;
    constexpr int greenShift = L == Layout565 ? 6 : 5;
    uint16_t a = static_cast<uint16_t>((s & 0x1F) << 3);
    uint16_t na = static_cast<uint16_t>(255 - a);
    uint16_t r = div2040(static_cast<uint16_t>(red8<L>(d) * na + cr * a));
    uint16_t g = div2040(static_cast<uint16_t>(green8<L>(d) * na + cg * a));
    uint16_t b = div2040(static_cast<uint16_t>(blue8(d) * na + cb * a));
    // 565 red shifts a 32 out of the pixel by itself.
    uint16_t red = L == Layout565 ? r : static_cast<uint16_t>(r & 31);
    return static_cast<uint16_t>((red << redShift) | ((g & 31) << greenShift) | (b & 31));
}

// The per-pixel operations the family is built from. Each maps a source
// pixel and the destination pixel to the new destination pixel.
struct Copy {
    uint16_t operator()(uint16_t s, uint16_t) const { return s; }
};

struct KeyedCopy {
    uint16_t key;
    uint16_t operator()(uint16_t s, uint16_t d) const { return s == key ? d : s; }
};

template <int L> struct Blend {
    uint16_t sp, dp;
    uint16_t operator()(uint16_t s, uint16_t d) const { return blendPercentT<L>(s, d, sp, dp); }
};

template <int L> struct KeyedBlend {
    uint16_t key, sp, dp;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        uint16_t mixed = blendPercentT<L>(s, d, sp, dp);
        // A 16-bit mask rather than a conditional keeps the vector loop in
        // 16-bit lanes (twice as fast as the widened form).
        uint16_t keep = static_cast<uint16_t>(-static_cast<int>(s == key));
        return static_cast<uint16_t>((d & keep) | (mixed & ~keep));
    }
};

template <int L> struct Tint {
    uint16_t r, g, b;
    uint16_t operator()(uint16_t s, uint16_t d) const { return blendTintT<L>(s, d, r, g, b); }
};

// Calls f(op) with the operation that fits the surface's layout. The
// percentage 0 leaves the source unchanged, so it is a keyed copy.
template <class F> inline int withKey(uint16_t key, F&& f) {
    if (key == noKey) {
        return f(Copy{});
    }
    return f(KeyedCopy{key});
}

template <class F> inline int withBlend(const Surface& dst, uint16_t key, int p, F&& f) {
    if (p == 0) {
        return withKey(key, f);
    }
    uint16_t sp = static_cast<uint16_t>(100 - p);
    uint16_t dp = static_cast<uint16_t>(p);
    switch (layoutOf(dst)) {
    case Layout565:
        return key == noKey ? f(Blend<Layout565>{sp, dp}) : f(KeyedBlend<Layout565>{key, sp, dp});
    case Layout555:
        return key == noKey ? f(Blend<Layout555>{sp, dp}) : f(KeyedBlend<Layout555>{key, sp, dp});
    default:
        return f(Blend<LayoutNone>{sp, dp});
    }
}

template <class F> inline int withTint(const Surface& dst, int r, int g, int b, F&& f) {
    uint16_t cr = static_cast<uint16_t>(r), cg = static_cast<uint16_t>(g);
    uint16_t cb = static_cast<uint16_t>(b);
    switch (layoutOf(dst)) {
    case Layout565:
        return f(Tint<Layout565>{cr, cg, cb});
    case Layout555:
        return f(Tint<Layout555>{cr, cg, cb});
    default:
        return f(Tint<LayoutNone>{cr, cg, cb});
    }
}

// A short row copy without a call: two overlapping moves cover any length
// up to twice their size (wall strips are a few pixels wide). Both halves are
// loaded before either is stored.
template <class Chunk> inline void copyEnds(uint16_t* d, const uint16_t* s, int n) {
    constexpr int pixels = static_cast<int>(sizeof(Chunk) / sizeof(uint16_t));
    Chunk head, tail;
    std::memcpy(&head, s, sizeof(Chunk));
    std::memcpy(&tail, s + (n - pixels), sizeof(Chunk));
    std::memcpy(d, &head, sizeof(Chunk));
    std::memcpy(d + (n - pixels), &tail, sizeof(Chunk));
}

struct Chunk16 {
    uint64_t low, high;
};

inline void copyRun(uint16_t* d, const uint16_t* s, int n) {
    if (n > 16) {
        std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint16_t));
    } else if (n >= 8) {
        copyEnds<Chunk16>(d, s, n);
    } else if (n >= 4) {
        copyEnds<uint64_t>(d, s, n);
    } else if (n >= 2) {
        copyEnds<uint32_t>(d, s, n);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// Windows of 8 and 16 pixels as the compiler's vector types: a store of
// one is a single move (a local array is copied out in pieces).
typedef uint16_t Window8 __attribute__((vector_size(16)));
typedef uint16_t Window16 __attribute__((vector_size(32)));

// One window of op, read straight from the row: a loop of constant length
// that the compiler turns into one vector.
template <class V, class Op>
GFX_INLINE void opWindow(V& out, const uint16_t* s, const uint16_t* d, const Op& op) {
    for (int i = 0; i < static_cast<int>(sizeof(V) / sizeof(uint16_t)); ++i) {
        out[i] = op(s[i], d[i]);
    }
}

// A run of W..2W - 1 pixels as its first and its last W pixels, both worked
// out before either is stored (they overlap): text glyphs are a few pixels
// wide, too narrow for a row loop.
template <class V, class Op>
GFX_INLINE void windowEnds(uint16_t* d, const uint16_t* s, int n, const Op& op) {
    constexpr int W = static_cast<int>(sizeof(V) / sizeof(uint16_t));
    V head, tail;
    opWindow(head, s, d, op);
    opWindow(tail, s + (n - W), d + (n - W), op);
    std::memcpy(d, &head, sizeof head);
    std::memcpy(d + (n - W), &tail, sizeof tail);
}

// A run of 4..7 pixels: its first and its last four pixels as the two halves
// of one 8-pixel window (a window of four does not become a vector).
template <class Op>
GFX_INLINE void pairedEnds(uint16_t* d, const uint16_t* s, int n, const Op& op) {
    uint16_t sv[8], dv[8];
    std::memcpy(sv, s, 4 * sizeof(uint16_t));
    std::memcpy(sv + 4, s + (n - 4), 4 * sizeof(uint16_t));
    std::memcpy(dv, d, 4 * sizeof(uint16_t));
    std::memcpy(dv + 4, d + (n - 4), 4 * sizeof(uint16_t));
    Window8 out;
    opWindow(out, sv, dv, op);
    uint16_t both[8];
    std::memcpy(both, &out, sizeof out);
    std::memcpy(d, both, 4 * sizeof(uint16_t));
    std::memcpy(d + (n - 4), both + 4, 4 * sizeof(uint16_t));
}

// A run of at least 16 pixels: whole windows from the start and one last
// window that ends with the run, worked out first, so that the whole windows
// overlapping it do not feed it (and no pixel is left to a scalar loop).
template <class Op> GFX_INLINE void windowRow(uint16_t* d, const uint16_t* s, int n, const Op& op) {
    constexpr int W = 16;
    Window16 tail, out;
    opWindow(tail, s + (n - W), d + (n - W), op);
    for (int i = 0; i < n - W; i += W) {
        opWindow(out, s + i, d + i, op);
        std::memcpy(d + i, &out, sizeof out);
    }
    std::memcpy(d + (n - W), &tail, sizeof tail);
}

// One destination run of n pixels from n consecutive source pixels.
template <class Op>
inline void runLoop(uint16_t* d, int32_t xStep, const uint16_t* s, int n, const Op& op) {
    if constexpr (std::is_same_v<Op, Copy>) {
        if (xStep == 1) {
            copyRun(d, s, n);
            return;
        }
    }
    if (xStep == 1) {
        for (int i = 0; i < n; ++i) {
            d[i] = op(s[i], d[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            uint16_t* p = d + static_cast<intptr_t>(i) * xStep;
            *p = op(s[i], *p);
        }
    }
}

// The tint's upright runs that do not split into whole vectors go through
// the windows (pixel for pixel the same); whole ones keep the compiler's
// loop, a few cycles a row faster.
template <int L>
GFX_INLINE void runLoop(uint16_t* d, int32_t xStep, const uint16_t* s, int n, const Tint<L>& op) {
    if (xStep != 1 || n < 4 || n % 16 == 0) {
        runLoop<Tint<L>>(d, xStep, s, n, op);
    } else if (n >= 16) {
        windowRow(d, s, n, op);
    } else if (n >= 8) {
        windowEnds<Window8>(d, s, n, op);
    } else {
        pairedEnds(d, s, n, op);
    }
}

// Sixteen-pixel windows of an operation: lane by lane, which the compiler
// makes one vector operation; the keyed copy's select it does not, so that
// one is written as masks.
template <class Op> GFX_INLINE void mixInto(Window16& d, const Window16& s, const Op& op) {
    if constexpr (std::is_same_v<Op, KeyedCopy>) {
        Window16 keep = reinterpret_cast<Window16>(s == op.key);
        d = (d & keep) | (s & ~keep);
    } else {
        for (int i = 0; i < 16; ++i) {
            d[i] = op(s[i], d[i]);
        }
    }
}

// Lanes 0..7 from a, 8..15 from b; and back.
GFX_INLINE void loadHalves(Window16& v, const uint16_t* a, const uint16_t* b) {
    Window8 low, high;
    std::memcpy(&low, a, sizeof low);
    std::memcpy(&high, b, sizeof high);
    v = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
GFX_INLINE void storeHalves(const Window16& v, uint16_t* a, uint16_t* b) {
    Window8 low = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
    Window8 high = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
    std::memcpy(a, &low, sizeof low);
    std::memcpy(b, &high, sizeof high);
}

// The sixteen lanes of a run of n = 8..16 pixels: its first eight and its
// last eight (the same sixteen at n = 16); lane k is pixel at(k) of the run.
template <class F, size_t... I>
GFX_INLINE void laneRun(Window16& v, int n, const F& at, std::index_sequence<I...>) {
    v = Window16{at(I < 8 ? static_cast<intptr_t>(I) : n - 16 + static_cast<intptr_t>(I))...};
}
template <class F> GFX_INLINE void laneRun(Window16& v, int n, const F& at) {
    laneRun(v, n, at, std::make_index_sequence<16>{});
}

// One upright run of n pixels from the source pixels map[0..n-1], in
// windows built from the lookups: whole windows from the start and one that
// ends the run, worked out before the others are stored (under eight pixels
// one by one).
template <class Op>
GFX_INLINE void mappedWindows(uint16_t* d, const uint16_t* s, const uint16_t* map, int n,
                              const Op& op) {
    if (n < 8) {
        for (int i = 0; i < n; ++i) {
            d[i] = op(s[map[i]], d[i]);
        }
        return;
    }
    Window16 sv, tail;
    if (n < 16) {
        laneRun(sv, n, [&](intptr_t k) { return s[map[k]]; });
        loadHalves(tail, d, d + (n - 8));
        mixInto(tail, sv, op);
        storeHalves(tail, d, d + (n - 8));
        return;
    }
    const uint16_t* last = map + (n - 16);
    laneRun(sv, 16, [&](intptr_t k) { return s[last[k]]; });
    std::memcpy(&tail, d + (n - 16), sizeof tail);
    mixInto(tail, sv, op);
    for (int i = 0; i < n - 16; i += 16) {
        Window16 dv;
        const uint16_t* m = map + i;
        laneRun(sv, 16, [&](intptr_t k) { return s[m[k]]; });
        std::memcpy(&dv, d + i, sizeof dv);
        mixInto(dv, sv, op);
        std::memcpy(d + i, &dv, sizeof dv);
    }
    std::memcpy(d + (n - 16), &tail, sizeof tail);
}

// One destination run of n pixels from the source pixels map[0..n-1].
template <class Op>
inline void mappedRunLoop(uint16_t* d, int32_t xStep, const uint16_t* s, const uint16_t* map, int n,
                          const Op& op) {
    if (xStep == 1) {
        for (int i = 0; i < n; ++i) {
            d[i] = op(s[map[i]], d[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            uint16_t* p = d + static_cast<intptr_t>(i) * xStep;
            *p = op(s[map[i]], *p);
        }
    }
}

// Entry m of a step-table row, 0 past the stored entries.
inline int stepEntry(const int16_t* row, int stored, int m) {
    return m < stored ? row[m] : 0;
}

// The base-100 step walker: covers D destination pixels with 100 source
// pixels, repeating every single-pixel advance E more times.
struct Walker {
    const int16_t* row;
    int32_t limit;  // E
    int32_t index;  // m
    int32_t repeat; // k

    // startRepeating: the first pixel is repeated E times before the first
    // table entry is used; otherwise the first pixel steps at once.
    void start(int32_t size, bool startRepeating) {
        int32_t r = size <= 100 ? size : size % 100 + 100;
        limit = size <= 100 ? 0 : size / 100 - 1;
        row = stepTable100[r];
        index = 0;
        repeat = startRepeating ? 0 : limit;
    }
    // The source advance after one destination pixel.
    int32_t step() {
        if (repeat < limit) {
            ++repeat;
            return 0;
        }
        int32_t advance = stepEntry(row, 200, index);
        ++index;
        if (advance == 1) {
            repeat = 0;
        }
        return advance;
    }
};

// Source positions of a base-100 walk over `size` destination pixels that
// starts stepping (entry j: the position of pixel j), built on first use and
// kept; null for sizes above 2048. Road rows and wall heights come in a few
// hundred sizes, each drawn many times a second.
const uint8_t* walkTable(int32_t size);

inline int32_t clampIndex(int32_t value, int32_t size) {
    return value < 0 ? 0 : (value >= size ? size - 1 : value);
}

inline bool drawable(const Surface& dst) {
    return dst.pixels != nullptr;
}
inline bool usable(const Image* img) {
    return img != nullptr && img->pixels != nullptr;
}

inline uint16_t* pixelAt(const Surface& dst, int32_t x, int32_t y) {
    return dst.pixels + static_cast<intptr_t>(x) * dst.xStep + static_cast<intptr_t>(y) * dst.yStep;
}

// Widest run any scaled member draws (the clip width is at most 240). Source
// columns are kept as 16-bit indices: images are at most 16384 pixels wide.
constexpr int maxRun = 1024;

} // namespace gfx

namespace gfx {
// Set by initGraphics: the layout's screen size and the presenting mode.
extern int32_t screenW;
extern int32_t screenH;
extern int rawMode;
extern uint16_t* rawFrame;
} // namespace gfx

// Where an image is not its key: row r's opaque runs are the [begin, end)
// column pairs runs[2 * rowStart[r]] .. runs[2 * rowStart[r + 1]].
struct KeyRuns {
    uint16_t key;
    uint32_t* rowStart; // height + 1 entries
    uint16_t* bounds;
    uint8_t* keyless; // height entries: 1 where the row holds no key pixel
};

namespace gfx {
// The runs of an image for a key; null where they would not pay (the image
// alternates too often) or memory runs out. Free with freeKeyRuns.
const KeyRuns* buildKeyRuns(const Image& img, uint16_t key);
void freeKeyRuns(const KeyRuns* runs);
} // namespace gfx
