// Bitmap loading: our own reader of uncompressed 4-, 8- and 24-bit BMP files.
// Every size and offset is checked against the bytes, so damaged or hostile
// files give an image without pixels instead of a bad read.
#include <cstdio>
#include <cstring>
#include <new>

#include "gfx/gfx.h"
#include "gfx/pixel.h"

namespace {

// Larger pictures than this are not bitmaps of this game.
constexpr int64_t maxSide = 1 << 14;

uint32_t read16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct BmpHeader {
    int64_t width;
    int64_t height; // positive
    bool topDown;
    uint32_t bits;
    uint32_t pixelOffset;
    size_t paletteOffset;
    uint32_t paletteEntry; // bytes per palette entry: 3 (core header) or 4
    uint32_t paletteCount;
};

bool readHeader(const uint8_t* data, size_t size, BmpHeader* header) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    header->pixelOffset = read32(data + 10);
    uint32_t infoSize = read32(data + 14);
    uint32_t colours = 0;
    if (infoSize == 12) {
        header->width = read16(data + 18);
        header->height = read16(data + 20);
        if (read16(data + 22) != 1) {
            return false;
        }
        header->bits = read16(data + 24);
        header->paletteEntry = 3;
    } else if (infoSize >= 40 && infoSize <= 124) {
        if (size < 14 + static_cast<size_t>(infoSize)) {
            return false;
        }
        header->width = static_cast<int32_t>(read32(data + 18));
        header->height = static_cast<int32_t>(read32(data + 22));
        if (read16(data + 26) != 1 || read32(data + 30) != 0) {
            return false; // one plane, no compression
        }
        header->bits = read16(data + 28);
        colours = read32(data + 46);
        header->paletteEntry = 4;
    } else {
        return false;
    }
    header->topDown = header->height < 0;
    if (header->topDown) {
        header->height = -header->height;
    }
    if (header->width < 1 || header->height < 1 || header->width > maxSide ||
        header->height > maxSide) {
        return false;
    }
    if (header->bits != 4 && header->bits != 8 && header->bits != 24) {
        return false;
    }
    header->paletteOffset = 14 + static_cast<size_t>(infoSize);
    header->paletteCount = 0;
    if (header->bits != 24) {
        uint32_t full = 1u << header->bits;
        header->paletteCount = colours == 0 || colours > full ? full : colours;
        size_t end = header->paletteOffset +
                     static_cast<size_t>(header->paletteCount) * header->paletteEntry;
        if (end > size) {
            return false;
        }
    }
    return true;
}

} // namespace

int decodeBmp(const uint8_t* data, size_t size, uint8_t** rgb, int32_t* width, int32_t* height) {
    *rgb = nullptr;
    *width = 0;
    *height = 0;
    BmpHeader header;
    if (data == nullptr || !readHeader(data, size, &header)) {
        return 0;
    }
    size_t stride = static_cast<size_t>((header.width * header.bits + 31) / 32 * 4);
    size_t rows = static_cast<size_t>(header.height);
    if (header.pixelOffset > size || (size - header.pixelOffset) / stride < rows) {
        return 0; // truncated
    }
    // Palette colours as blue, green, red; indices past the palette are black.
    uint8_t palette[256][3] = {};
    for (uint32_t i = 0; i < header.paletteCount; ++i) {
        const uint8_t* entry = data + header.paletteOffset + i * header.paletteEntry;
        std::memcpy(palette[i], entry, 3);
    }
    size_t outWidth = static_cast<size_t>((header.width + 3) & ~int64_t{3});
    size_t outStride = outWidth * 3;
    uint8_t* out = new (std::nothrow) uint8_t[outStride * rows];
    if (out == nullptr) {
        return 0;
    }
    std::memset(out, 0, outStride * rows);
    for (size_t row = 0; row < rows; ++row) {
        // The output is bottom-up whatever the file's order.
        size_t fileRow = header.topDown ? rows - 1 - row : row;
        const uint8_t* in = data + header.pixelOffset + fileRow * stride;
        uint8_t* o = out + row * outStride;
        for (int64_t x = 0; x < header.width; ++x, o += 3) {
            if (header.bits == 24) {
                std::memcpy(o, in + x * 3, 3);
                continue;
            }
            uint32_t index = header.bits == 8 ? in[x] : (in[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
            std::memcpy(o, palette[index], 3);
        }
    }
    *rgb = out;
    *width = static_cast<int32_t>(header.width);
    *height = static_cast<int32_t>(header.height);
    return 1;
}

Image* decodeImage(const Surface& reference, const uint8_t* data, size_t size) {
    Image* image = new (std::nothrow) Image{nullptr, 0, 0};
    if (image == nullptr) {
        return nullptr;
    }
    uint8_t* rgb;
    if (!decodeBmp(data, size, &rgb, &image->width, &image->height)) {
        return image;
    }
    int32_t w = image->width, h = image->height;
    if (reference.bitsPerPixel == 16 && w >= 1 && h >= 1) {
        image->pixels = new (std::nothrow) uint16_t[static_cast<size_t>(w) * h];
    }
    if (image->pixels != nullptr) {
        size_t stride = static_cast<size_t>((w + 3) & ~3) * 3;
        uint16_t* p = image->pixels;
        for (int32_t y = h - 1; y >= 0; --y) {
            const uint8_t* in = rgb + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < w; ++x, in += 3) {
                *p++ = packColour(reference, in[2] + in[1] * 256u + in[0] * 65536u);
            }
        }
    }
    delete[] rgb;
    if (image->pixels != nullptr) {
        // Sprites key out magenta.
        image->runs = gfx::buildKeyRuns(*image, packColour(reference, 0x800080));
    }
    return image;
}

Image* loadImage(const Surface& reference, int bitmapId) {
    char name[32];
    std::snprintf(name, sizeof name, "bitmaps/%d.bmp", bitmapId);
    const uint8_t* data;
    size_t size;
    if (!platformResource(name, &data, &size)) {
        return nullptr;
    }
    return decodeImage(reference, data, size);
}

void freeImage(Image* image) {
    if (image != nullptr) {
        delete[] image->pixels;
        gfx::freeKeyRuns(image->runs);
        delete image;
    }
}
