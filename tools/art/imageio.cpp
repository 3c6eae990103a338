// Reading and writing the files the generator deals with: the game's BMP
// files and the PNG contact sheets.
#include "canvas.h"

#include <cstdio>
#include <png.h>

namespace {

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

} // namespace

bool writeBmp(const std::string& path, const Bitmap& b) {
    int colours = b.depth == 24 ? 0 : (1 << b.depth);
    uint32_t rowBytes = ((uint32_t(b.w) * uint32_t(b.depth) + 31) / 32) * 4;
    uint32_t offset = 14 + 40 + uint32_t(colours) * 4;
    uint32_t imageSize = rowBytes * uint32_t(b.h);
    std::vector<uint8_t> f;
    f.push_back('B');
    f.push_back('M');
    put32(f, offset + imageSize);
    put32(f, 0);
    put32(f, offset);
    put32(f, 40);
    put32(f, uint32_t(b.w));
    put32(f, uint32_t(b.h)); // positive: bottom-up
    put16(f, 1);
    put16(f, uint32_t(b.depth));
    put32(f, 0); // uncompressed
    put32(f, imageSize);
    put32(f, 2835);
    put32(f, 2835);
    put32(f, uint32_t(colours));
    put32(f, 0);
    for (int i = 0; i < colours; ++i) {
        uint32_t c = i < int(b.palette.size()) ? b.palette[size_t(i)] : 0;
        f.push_back(uint8_t(c));
        f.push_back(uint8_t(c >> 8));
        f.push_back(uint8_t(c >> 16));
        f.push_back(0);
    }
    for (int y = b.h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < b.w; ++x) {
            size_t i = size_t(y) * b.w + x;
            if (b.depth == 24) {
                row[size_t(x) * 3] = b.rgb[i * 3 + 2];
                row[size_t(x) * 3 + 1] = b.rgb[i * 3 + 1];
                row[size_t(x) * 3 + 2] = b.rgb[i * 3];
            } else if (b.depth == 8) {
                row[size_t(x)] = b.idx[i];
            } else {
                row[size_t(x) / 2] |= uint8_t((b.idx[i] & 15) << ((x & 1) ? 0 : 4));
            }
        }
        f.insert(f.end(), row.begin(), row.end());
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
    return std::fclose(out) == 0 && ok;
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& pixels,
              int channels) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, &pixels[size_t(y) * w * channels]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

bool readBmpRgb(const std::string& path, Bitmap* out) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    std::vector<uint8_t> f;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        f.insert(f.end(), buf, buf + n);
    }
    std::fclose(in);
    auto u32 = [&](size_t o) {
        return uint32_t(f[o]) | uint32_t(f[o + 1]) << 8 | uint32_t(f[o + 2]) << 16 |
               uint32_t(f[o + 3]) << 24;
    };
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') {
        return false;
    }
    uint32_t offset = u32(10), hdr = u32(14);
    int w = int(u32(18)), h = int(u32(22));
    int depth = f[28];
    uint32_t rowBytes = ((uint32_t(w) * uint32_t(depth) + 31) / 32) * 4;
    if (w <= 0 || h <= 0 || size_t(offset) + size_t(rowBytes) * h > f.size()) {
        return false;
    }
    out->w = w;
    out->h = h;
    out->depth = depth;
    out->rgb.assign(size_t(w) * h * 3, 0);
    size_t pal = 14 + hdr;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &f[offset + size_t(h - 1 - y) * rowBytes];
        for (int x = 0; x < w; ++x) {
            uint8_t* o = &out->rgb[(size_t(y) * w + x) * 3];
            if (depth == 24) {
                o[0] = row[x * 3 + 2];
                o[1] = row[x * 3 + 1];
                o[2] = row[x * 3];
                continue;
            }
            int i = depth == 8 ? row[x] : ((row[x / 2] >> ((x & 1) ? 0 : 4)) & 15);
            const uint8_t* e = &f[pal + size_t(i) * 4];
            o[0] = e[2];
            o[1] = e[1];
            o[2] = e[0];
        }
    }
    return true;
}

bool readPng(const std::string& path, Bitmap* out) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    out->w = int(png_get_image_width(png, info));
    out->h = int(png_get_image_height(png, info));
    out->rgb.assign(size_t(out->w) * out->h * 3, 0);
    for (int y = 0; y < out->h; ++y) {
        png_read_row(png, &out->rgb[size_t(y) * out->w * 3], nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return true;
}
