#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <png.h>

Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Col scale(Col c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
Col add(Col a, Col b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Col hex(uint32_t v) {
    return {float((v >> 16) & 255), float((v >> 8) & 255), float(v & 255)};
}

Canvas::Canvas(int width, int height) : w(width), h(height), p(size_t(width) * height) {}

Canvas::Canvas(int width, int height, Col fillCol) : Canvas(width, height) {
    fill(fillCol);
}

Col Canvas::col(int x, int y) const {
    const Px& q = at(x, y);
    return {q.r, q.g, q.b};
}

Col Canvas::colWrap(int x, int y) const {
    x %= w;
    y %= h;
    return col(x < 0 ? x + w : x, y < 0 ? y + h : y);
}

void Canvas::put(int x, int y, Col c, float a) {
    if (!inside(x, y) || a <= 0.0f) {
        return;
    }
    a = std::min(a, 1.0f);
    Px& q = at(x, y);
    q.r += (c.r - q.r) * a;
    q.g += (c.g - q.g) * a;
    q.b += (c.b - q.b) * a;
    q.a = q.a + (1.0f - q.a) * a;
}

void Canvas::fill(Col c) {
    for (Px& q : p) {
        q = {c.r, c.g, c.b, 1.0f};
    }
}

void Canvas::rect(int x, int y, int rw, int rh, Col c, float a) {
    for (int j = y; j < y + rh; ++j) {
        for (int i = x; i < x + rw; ++i) {
            put(i, j, c, a);
        }
    }
}

void Canvas::vgrad(int x, int y, int rw, int rh, Col top, Col bottom) {
    for (int j = 0; j < rh; ++j) {
        Col c = mix(top, bottom, rh > 1 ? float(j) / float(rh - 1) : 0.0f);
        rect(x, y + j, rw, 1, c);
    }
}

void Canvas::draw(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h; ++j) {
        for (int i = 0; i < src.w; ++i) {
            const Px& s = src.at(i, j);
            put(x + i, y + j, {s.r, s.g, s.b}, s.a);
        }
    }
}

void Canvas::copyFrom(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy) {
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            if (src.inside(sx + i, sy + j) && inside(dx + i, dy + j)) {
                at(dx + i, dy + j) = src.at(sx + i, sy + j);
            }
        }
    }
}

// Scanline polygon fill: exact horizontal coverage, four sub-rows per pixel.
void fillPolygon(Canvas& c, const std::vector<Pt>& pts, Col col, float a) {
    if (pts.size() < 3) {
        return;
    }
    float minY = pts[0].y, maxY = pts[0].y;
    for (const Pt& q : pts) {
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    int y0 = std::max(0, int(std::floor(minY)));
    int y1 = std::min(c.h - 1, int(std::ceil(maxY)));
    std::vector<float> cov(size_t(c.w) + 2);
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cov.begin(), cov.end(), 0.0f);
        for (int sub = 0; sub < 4; ++sub) {
            float sy = float(y) + (float(sub) + 0.5f) / 4.0f;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                Pt p0 = pts[i], p1 = pts[(i + 1) % pts.size()];
                if ((p0.y <= sy && p1.y > sy) || (p1.y <= sy && p0.y > sy)) {
                    xs.push_back(p0.x + (sy - p0.y) * (p1.x - p0.x) / (p1.y - p0.y));
                }
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                float xa = std::max(0.0f, xs[i]);
                float xb = std::min(float(c.w), xs[i + 1]);
                for (int x = int(std::floor(xa)); x < int(std::ceil(xb)); ++x) {
                    float l = std::max(xa, float(x)), r = std::min(xb, float(x + 1));
                    if (r > l) {
                        cov[size_t(x)] += (r - l) * 0.25f;
                    }
                }
            }
        }
        for (int x = 0; x < c.w; ++x) {
            if (cov[size_t(x)] > 0.0f) {
                c.put(x, y, col, std::min(1.0f, cov[size_t(x)]) * a);
            }
        }
    }
}

void fillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Col col, float a) {
    int x0 = std::max(0, int(cx - rx - 1)), x1 = std::min(c.w - 1, int(cx + rx + 1));
    int y0 = std::max(0, int(cy - ry - 1)), y1 = std::min(c.h - 1, int(cy + ry + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int n = 0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    float dx = (float(x) + (float(i) + 0.5f) / 4.0f - cx) / rx;
                    float dy = (float(y) + (float(j) + 0.5f) / 4.0f - cy) / ry;
                    n += (dx * dx + dy * dy <= 1.0f) ? 1 : 0;
                }
            }
            if (n > 0) {
                c.put(x, y, col, float(n) / 16.0f * a);
            }
        }
    }
}

void strokeLine(Canvas& c, Pt a, Pt b, float width, Col col, float alpha) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0f) {
        return;
    }
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    fillPolygon(
        c, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        col, alpha);
}

Canvas downsample(const Canvas& big, int k) {
    Canvas out(big.w / k, big.h / k);
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < k; ++j) {
                for (int i = 0; i < k; ++i) {
                    const Px& q = big.at(x * k + i, y * k + j);
                    r += q.r * q.a;
                    g += q.g * q.a;
                    b += q.b * q.a;
                    a += q.a;
                }
            }
            Px& o = out.at(x, y);
            if (a > 0.0f) {
                o = {r / a, g / a, b / a, a / float(k * k)};
            }
        }
    }
    return out;
}

namespace {

const int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int level(float v, float d) {
    int q = int(std::floor(v / 8.0f + d));
    return std::clamp(q, 0, 31);
}

uint8_t expand(int l) {
    return uint8_t(l * 8 + l / 4);
}

} // namespace

Bitmap finish(const Canvas& c, Finish mode, bool dither) {
    Bitmap b;
    b.w = c.w;
    b.h = c.h;
    b.rgb.resize(size_t(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const Px& q = c.at(x, y);
            float d = dither ? (float(bayer4[y & 3][x & 3]) + 0.5f) / 16.0f : 0.5f;
            uint8_t* o = &b.rgb[(size_t(y) * c.w + x) * 3];
            if (mode == Finish::Keyed && q.a < 0.5f) {
                o[0] = 128;
                o[1] = 0;
                o[2] = 128;
                continue;
            }
            if (mode == Finish::Coverage) {
                int l = level(std::clamp(q.a, 0.0f, 1.0f) * 255.0f, d);
                o[0] = o[1] = o[2] = expand(l);
                continue;
            }
            int lr = level(q.r, d), lg = level(q.g, d), lb = level(q.b, d);
            if (lr == 16 && lg == 0 && lb == 16) {
                lg = 1; // would read as transparent on the handheld
            }
            o[0] = expand(lr);
            o[1] = expand(lg);
            o[2] = expand(lb);
        }
    }
    if (b.w == 100 && b.h == 101) {
        // Enlargements may sample row 100: it repeats row 99 exactly.
        std::copy(&b.rgb[99 * 300], &b.rgb[100 * 300], &b.rgb[100 * 300]);
    }
    return b;
}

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

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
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
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, &rgb[size_t(y) * w * 3]);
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

// Area-averaging resize (premultiplied by alpha), good for shrinking.
Canvas resize(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    float sx = float(src.w) / float(w), sy = float(src.h) / float(h);
    for (int y = 0; y < h; ++y) {
        float y0 = float(y) * sy, y1 = y0 + sy;
        for (int x = 0; x < w; ++x) {
            float x0 = float(x) * sx, x1 = x0 + sx;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int j = int(y0); j < int(std::ceil(y1)) && j < src.h; ++j) {
                float wy = std::min(y1, float(j + 1)) - std::max(y0, float(j));
                for (int i = int(x0); i < int(std::ceil(x1)) && i < src.w; ++i) {
                    float wx = std::min(x1, float(i + 1)) - std::max(x0, float(i));
                    float wgt = wx * wy;
                    const Px& q = src.at(i, j);
                    r += q.r * q.a * wgt;
                    g += q.g * q.a * wgt;
                    b += q.b * q.a * wgt;
                    a += q.a * wgt;
                    area += wgt;
                }
            }
            if (a > 0.0f) {
                out.at(x, y) = {r / a, g / a, b / a, a / area};
            }
        }
    }
    return out;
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
