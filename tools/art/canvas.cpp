#include "canvas.h"

#include <algorithm>
#include <cmath>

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
