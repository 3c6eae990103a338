// Ship frames (64 x 44 frames scaled through their own step tables) and the
// trapezoid panels.
#include <cmath>

#include "gfx/pixel.h"

namespace {

// A key pixel next to a drawn pixel takes half of each drawn neighbour, so
// scaled ships get a soft outline. Neighbours past the image count as key.
template <int L> struct Outline {
    uint16_t key;
    uint16_t apply(const uint16_t* source, int32_t column, int32_t width, bool first,
                   uint16_t d) const {
        uint16_t s = source[column];
        if (s != key) {
            return s;
        }
        if (first) {
            return d;
        }
        uint16_t left = column > 0 ? source[column - 1] : key;
        uint16_t right = column + 1 < width ? source[column + 1] : key;
        if (left != key) {
            d = gfx::blendPercentT<L>(left, d, 50, 50);
        }
        if (right != key) {
            d = gfx::blendPercentT<L>(right, d, 50, 50);
        }
        return d;
    }
};

template <class Op> struct Plain {
    Op op;
    uint16_t apply(const uint16_t* source, int32_t column, int32_t, bool, uint16_t d) const {
        return op(source[column], d);
    }
};

template <class Pixel>
int scaled64Core(Surface& dst, int x, int y, int w, const Image* img, int sx, const Pixel& pixel) {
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
    int32_t map[64];
    int32_t column = sx;
    for (int32_t j = 0; j < columns; ++j) {
        map[j] = gfx::clampIndex(column, img->width);
        column += gfx::stepEntry(across, 70, j);
    }
    uint16_t* d = gfx::pixelAt(dst, x, y);
    for (int32_t i = 0; i < rows; ++i) {
        const uint16_t* source =
            img->pixels + static_cast<intptr_t>(gfx::clampIndex(row, img->height)) * img->width;
        uint16_t* p = d;
        for (int32_t j = 0; j < columns; ++j, p += dst.xStep) {
            *p = pixel.apply(source, map[j], img->width, j == 0, *p);
        }
        row += gfx::stepEntry(down, 50, i);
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
    for (int32_t i = 0; i < count && static_cast<int64_t>(x) + i < clipWidth; ++i) {
        top = top + dy;
        height = height + dh;
        int32_t t = static_cast<int32_t>(top);
        int32_t n = static_cast<int32_t>(height);
        if (static_cast<int64_t>(x) + i >= 0 && n > 0) {
            int32_t dr = n >= 200 ? n / 100 : 1;
            const int16_t* down = stepTable100[n / dr];
            int32_t column = gfx::clampIndex(sourceColumn, img->width);
            int32_t row = 0;
            for (int32_t j = 0; j < n; ++j) {
                int64_t destRow = static_cast<int64_t>(yA) + t + j;
                if (destRow > spriteBottom) {
                    break;
                }
                if (destRow >= 0) {
                    *gfx::pixelAt(dst, x + i, static_cast<int32_t>(destRow)) =
                        img->pixels[static_cast<intptr_t>(gfx::clampIndex(row, img->height)) *
                                        img->width +
                                    column];
                }
                if (j % dr == 0) {
                    row += gfx::stepEntry(down, 200, j / dr);
                }
            }
        }
        if (i % dc == 0) {
            sourceColumn += gfx::stepEntry(stepTable100[l], 200, i / dc);
        }
    }
    return 1;
}
