// The base-100 scaled blitters: whole sprites and single rows.
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "gfx/pixel.h"

namespace {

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
    // into a line, which the pixel operation then walks one to one.
    uint16_t line[gfx::maxRun];
    int32_t lineRow = -1;
    uint16_t* d = gfx::pixelAt(dst, x, y);
    for (int32_t i = 0; i < rows; ++i) {
        int32_t sourceRow = gfx::clampIndex(row, img->height);
        if (sourceRow != lineRow) {
            const uint16_t* source = img->pixels + static_cast<intptr_t>(sourceRow) * img->width;
            for (int32_t j = 0; j < columns; ++j) {
                line[j] = source[map[j]];
            }
            lineRow = sourceRow;
        }
        if (std::is_same_v<Op, gfx::Copy> && dst.xStep == 1) {
            std::memcpy(d, line, static_cast<size_t>(columns) * sizeof(uint16_t));
        } else {
            gfx::runLoop(d, dst.xStep, line, columns, op);
        }
        row += down.step();
        d += dst.yStep;
    }
    return 1;
}

template <class Op>
GFX_VECTOR_CLONES void columnRun(uint16_t* d, int32_t xStep, const uint16_t* s, const uint8_t* map,
                                 int n, int32_t last, const Op& op) {
    // Columns past a narrow image's last one read its last one.
    if (xStep == 1) {
        for (int i = 0; i < n; ++i) {
            d[i] = op(s[map[i] < last ? map[i] : last], d[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            uint16_t* p = d + static_cast<intptr_t>(i) * xStep;
            *p = op(s[map[i] < last ? map[i] : last], *p);
        }
    }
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
        columnRun(d, dst.xStep, source, table + hidden, columns, img->width - 1, op);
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
