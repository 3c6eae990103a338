// Start-up of the graphics library: layouts, step tables, clearing, and the
// public forms of the pixel operations.
#include <initializer_list>

#include "gfx/pixel.h"

int16_t stepTable100[200][200];
int16_t stepTable64[64][70];
int16_t stepTable44[50][50];

namespace gfx {
int32_t screenW = 240;
int32_t screenH = 320;
int rawMode = 0;
uint16_t* rawFrame = nullptr;
} // namespace gfx

namespace {

// Row n spreads base source pixels over n destination pixels. Built in single
// precision exactly as the tables were, rounding quirks included.
void buildStepTable(int16_t* table, int rows, int stored, int base) {
    for (int n = 0; n < rows; ++n) {
        int16_t* row = table + n * stored;
        for (int k = 0; k < stored; ++k) {
            row[k] = 0;
        }
        if (n == 0) {
            continue;
        }
        float step = static_cast<float>(base) / static_cast<float>(n);
        float acc = 0.0f;
        for (int k = 0; k < n; ++k) {
            acc = acc + step;
            float before = acc - step;
            row[k] = static_cast<int16_t>(static_cast<int>(acc) - static_cast<int>(before));
        }
    }
}

} // namespace

void initGraphics(int layout) {
    gfx::rawMode = 0;
    gfx::rawFrame = nullptr;
    gfx::screenW = 240;
    gfx::screenH = 320;
    if (layout == 1) {
        clipWidth = 176;
        clipHeight = 220;
        spriteBottom = 195;
        gfx::screenW = 176;
        gfx::screenH = 220;
    } else if (layout == 2) {
        clipWidth = 240;
        clipHeight = 240;
        spriteBottom = 239;
        gfx::screenH = 240;
    } else if (layout == 3) {
        gfx::rawMode = 1;
        gfx::rawFrame = platformRawFrameInfo().frame;
    }
    buildStepTable(&stepTable100[0][0], 200, 200, 100);
    buildStepTable(&stepTable64[0][0], 64, 70, 64);
    buildStepTable(&stepTable44[0][0], 50, 50, 44);
}

void clearBackBuffer() {
    Surface& dst = backBuffer;
    if (dst.pixels == nullptr) {
        return;
    }
    uint16_t black = packColour(dst, 0);
    // The layout's screen and the clip limits agree on every layout; the
    // smaller of the two keeps a mismatched call inside the frame.
    int32_t width = gfx::screenW < clipWidth ? gfx::screenW : clipWidth;
    int32_t height = gfx::screenH < clipHeight ? gfx::screenH : clipHeight;
    for (int32_t y = 0; y < height; ++y) {
        dst.cursor = gfx::pixelAt(dst, 0, y);
        if (dst.xStep == 1) {
            for (int32_t x = 0; x < width; ++x) {
                dst.cursor[x] = black;
            }
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            *dst.cursor = black;
            dst.cursor += dst.xStep;
        }
    }
}

uint16_t blendPercent(const Surface& dst, uint16_t s, uint16_t d, int p) {
    if (p == 0) {
        return s;
    }
    uint16_t sp = static_cast<uint16_t>(100 - p), dp = static_cast<uint16_t>(p);
    switch (gfx::layoutOf(dst)) {
    case gfx::Layout565:
        return gfx::blendPercentT<gfx::Layout565>(s, d, sp, dp);
    case gfx::Layout555:
        return gfx::blendPercentT<gfx::Layout555>(s, d, sp, dp);
    default:
        return 0;
    }
}

uint16_t blendTint(const Surface& dst, uint16_t s, uint16_t d, int r, int g, int b) {
    return static_cast<uint16_t>(gfx::withTint(dst, r, g, b, [&](auto op) { return op(s, d); }));
}

uint16_t smoothEdge(const Surface& dst, uint16_t c, uint16_t l, uint16_t r, uint16_t u, uint16_t w,
                    uint16_t key) {
    if (gfx::layoutOf(dst) != gfx::Layout565) {
        return 0;
    }
    int n = 0;
    int red = 0, green = 0, blue = 0;
    for (uint16_t neighbour : {l, r, u, w}) {
        if (neighbour != key) {
            ++n;
            red += (neighbour >> 8) & 0xF8;
            green += (neighbour >> 3) & 0xFC;
            blue += (neighbour & 0x1F) * 8;
        }
    }
    red = (((c >> 8) & 0xF8) * (5 - n) + red) / 5;
    green = (((c >> 3) & 0xFC) * (5 - n) + green) / 5;
    blue = ((c & 0x1F) * 8 * (5 - n) + blue) / 5;
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green & 0xF8) << 3) | (blue >> 3));
}
