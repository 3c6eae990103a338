// BMP files made in memory for the tests of the reader and of loaded images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace gfxtest {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first and drops bits above 16. The vector must already reach past at + 1,
// because operator[] neither grows nor checks it.
inline void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

struct BmpShape {
    int bits = 24;
    int width = 4;
    int height = 3; // negative: rows stored top first
    // 12 selects the short header with 16-bit dimensions and 3-byte palette entries. Any other
    // size gets 32-bit dimensions, 4-byte entries and a colour count that ends at byte 50 of the
    // file.
    int infoSize = 40;
    // Written as given, independently of paletteSize, so the header's count can differ from the
    // entries present.
    uint32_t coloursUsed = 0;
    int paletteSize = 0; // entries written
};

// Palette entry i is colour 0x00RRGGBB = i * 0x010305 (distinct per index).
inline uint32_t paletteColour(int i) {
    // The multiplier is odd, so indices below 2^24 stay distinct even after the mask cuts off the
    // carry.
    return static_cast<uint32_t>(i) * 0x010305u & 0xFFFFFF;
}

// value(x, y) with y counted from the top: a palette index, or 0x00RRGGBB.
inline Bytes makeBmp(const BmpShape& s, const std::function<uint32_t(int, int)>& value) {
    int rows = s.height < 0 ? -s.height : s.height;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes.
    size_t stride = static_cast<size_t>((s.width * s.bits + 31) / 32 * 4);
    size_t entry = s.infoSize == 12 ? 3 : 4;
    size_t paletteAt = 14 + static_cast<size_t>(s.infoSize);
    size_t pixelsAt = paletteAt + entry * static_cast<size_t>(s.paletteSize);
    // The zero fill matters: header fields not set below and row padding stay 0, and the 4-bit and
    // 1-bit pixels are ORed in.
    Bytes b(pixelsAt + stride * static_cast<size_t>(rows), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(pixelsAt));
    put32(b, 14, static_cast<uint32_t>(s.infoSize));
    if (s.infoSize == 12) {
        put16(b, 18, static_cast<uint32_t>(s.width));
        put16(b, 20, static_cast<uint32_t>(s.height));
        put16(b, 22, 1);
        put16(b, 24, static_cast<uint32_t>(s.bits));
    } else {
        put32(b, 18, static_cast<uint32_t>(s.width));
        put32(b, 22, static_cast<uint32_t>(s.height));
        put16(b, 26, 1);
        put16(b, 28, static_cast<uint32_t>(s.bits));
        put32(b, 46, s.coloursUsed);
    }
    for (int i = 0; i < s.paletteSize; ++i) {
        uint32_t c = paletteColour(i);
        size_t at = paletteAt + entry * static_cast<size_t>(i);
        b[at] = static_cast<uint8_t>(c);
        b[at + 1] = static_cast<uint8_t>(c >> 8);
        b[at + 2] = static_cast<uint8_t>(c >> 16);
    }
    for (int y = 0; y < rows; ++y) {
        // With height 3, y = 0 lands in file row 2; with height -3 it lands in row 0.
        int fileRow = s.height < 0 ? y : rows - 1 - y;
        uint8_t* row = b.data() + pixelsAt + static_cast<size_t>(fileRow) * stride;
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = value(x, y);
            if (s.bits == 24) {
                row[x * 3] = static_cast<uint8_t>(v);
                row[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
            } else if (s.bits == 8) {
                row[x] = static_cast<uint8_t>(v);
            } else if (s.bits == 4) {
                row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4));
            } else if (s.bits == 1) {
                // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, bit 5.
                row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
            } else {
                // At 16 or 32 bits only the value's low byte is stored, and the pixel's other
                // bytes stay 0.
                row[x * s.bits / 8] = static_cast<uint8_t>(v);
            }
        }
    }
    return b;
}

} // namespace gfxtest
