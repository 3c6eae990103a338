#include "sky_tools.h"

#include <algorithm>
#include <cmath>

void gradient(Canvas& c, int y0, int y1, const std::vector<Stop>& stops) {
    for (int y = y0; y <= y1 && y < c.h; ++y) {
        float t = y1 > y0 ? float(y - y0) / float(y1 - y0) : 0.0f;
        Col col = stops.front().col;
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            if (t >= stops[i].at && t <= stops[i + 1].at) {
                float u = (t - stops[i].at) / std::max(1e-4f, stops[i + 1].at - stops[i].at);
                col = mix(stops[i].col, stops[i + 1].col, u);
            }
        }
        if (t > stops.back().at) {
            col = stops.back().col;
        }
        c.rect(0, y, c.w, 1, col);
    }
}

void stars(Canvas& c, int maxY, int count, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.below(c.w), y = rng.below(std::max(1, maxY));
        float b = rng.uni();
        float fade = clamp01(1.2f - float(y) / float(maxY));
        Col tint = mix(hex(0xB0C8FF), hex(0xFFF0D8), rng.uni());
        c.put(x, y, tint, (0.25f + 0.75f * b * b) * fade);
        if (b > 0.93f) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                c.put((x + dx + c.w) % c.w, y + dy, tint, 0.35f * fade);
            }
        }
    }
}

void ridge(Canvas& c, const Ridge& r, uint32_t seed) {
    std::vector<float> top(size_t(c.w)), smoothTop(size_t(c.w));
    for (int x = 0; x < c.w; ++x) {
        float n = fbm(float(x), 0.0f, c.w, 1, r.cells, 0, 4, seed);
        if (r.jagged) {
            float m = fbm(float(x), 0.0f, c.w, 1, r.cells * 2, 0, 3, seed + 11);
            n = 0.55f * n + 0.45f * (1.0f - std::fabs(2.0f * m - 1.0f));
        }
        top[size_t(x)] = r.base - r.amp * clamp01((n - 0.25f) * 1.6f);
    }
    for (int x = 0; x < c.w; ++x) {
        float sum = 0;
        for (int i = -3; i <= 3; ++i) {
            sum += top[size_t((x + i + c.w) % c.w)];
        }
        smoothTop[size_t(x)] = sum / 7.0f;
    }
    for (int x = 0; x < c.w; ++x) {
        float h = top[size_t(x)];
        // Slopes facing the light (left) are bright, the others in shade.
        float slope = smoothTop[size_t((x + 2) % c.w)] - smoothTop[size_t((x + c.w - 2) % c.w)];
        float face = std::clamp(slope * 0.18f, -0.28f, 0.28f);
        for (int y = std::max(0, int(std::floor(h))); y < c.h; ++y) {
            float cover = std::min(1.0f, float(y + 1) - h);
            float depth = clamp01((float(y) - h) / std::max(4.0f, r.base + 4.0f - h));
            Col col = mix(r.top, r.foot, depth);
            float height = (r.base - float(y)) / std::max(1.0f, r.amp);
            float n = fbm(float(x), float(y), c.w, c.h, c.w / 8, c.h / 8, 3, seed + 5);
            if (r.snow > 0 && height > 1.0f - r.snow - (n - 0.5f) * 0.5f) {
                col = mix(r.snowCol, scale(r.snowCol, 0.8f), depth);
            }
            float light = 1.0f + face * (1.0f - depth);
            col = scale(col, light * (1.0f + (n - 0.5f) * r.texture));
            c.put(x, y, col, cover);
            if (float(y) - h < 1.0f && r.rimAlpha > 0) {
                c.put(x, y, r.rim, r.rimAlpha * clamp01(0.5f + face * 2.0f));
            }
        }
    }
}

void clouds(Canvas& c, int y0, int y1, float coverage, Col light, Col shade, uint32_t seed) {
    // Puffy clouds: clusters of soft blobs with flat, shaded bottoms.
    Rng rng(seed);
    int count = int(float(c.w) / 40.0f * coverage * 4.0f);
    for (int i = 0; i < count; ++i) {
        float cx = rng.range(0, float(c.w)), base = rng.range(float(y0), float(y1));
        float size = rng.range(0.6f, 1.0f) * float(y1 - y0) * 0.35f + 2.0f;
        int blobs = 4 + rng.below(5);
        for (int b = 0; b < blobs; ++b) {
            float bx = cx + rng.range(-1.6f, 1.6f) * size, r = size * rng.range(0.45f, 0.9f);
            float by = base - r * rng.range(0.3f, 0.8f);
            wrapped(c, bx, [&](float px) {
                for (int y = int(by - r); y <= int(base); ++y) {
                    for (int x = int(px - r); x <= int(px + r); ++x) {
                        float dx = (float(x) + 0.5f - px) / r, dy = (float(y) + 0.5f - by) / r;
                        float d = dx * dx + dy * dy;
                        if (d >= 1.0f || x < 0 || x >= c.w) {
                            continue;
                        }
                        float under =
                            clamp01((float(y) - (by - r * 0.2f)) / (base - by + r * 0.2f));
                        c.put(x, y, mix(light, shade, under * 0.8f),
                              clamp01((1.0f - d) * 3.0f) * 0.92f);
                    }
                }
            });
        }
    }
}

void plume(Canvas& c, float x, float y, float height, float drift, float width, Col col,
           float alpha, uint32_t seed) {
    for (int py = int(y - height); py <= int(y); ++py) {
        float t = clamp01((y - float(py)) / height);
        float cx = x + drift * t * t, r = width * (0.35f + t);
        for (int px = int(cx - r); px <= int(cx + r); ++px) {
            float d = std::fabs(float(px) + 0.5f - cx) / r;
            int wx = ((px % c.w) + c.w) % c.w;
            float n = fbm(float(wx), float(py) * 1.3f + t * 9.0f, c.w, c.h, c.w / 10, 0, 4, seed);
            float a = (1.0f - d * d) * smooth(0.3f, 0.6f, n) * (1.0f - t * 0.7f) * alpha;
            c.put(wx, py, mix(col, scale(col, 1.25f), n), a);
        }
    }
}

void wrapDisc(Canvas& c, float x, float y, float r, Col col, float a) {
    wrapped(c, x, [&](float px) { fillEllipse(c, px, y, r, r, col, a); });
}

void wrapGlow(Canvas& c, float x, float y, float r, Col col, float a) {
    for (int j = int(y - r); j <= int(y + r); ++j) {
        for (int i = int(x - r); i <= int(x + r); ++i) {
            float d = std::hypot(float(i) + 0.5f - x, float(j) + 0.5f - y) / r;
            if (d < 1.0f) {
                c.put(((i % c.w) + c.w) % c.w, j, col, a * (1.0f - d) * (1.0f - d));
            }
        }
    }
}

void groundBand(Canvas& c, int y0, Col haze, Col col, Col grain, uint32_t seed) {
    for (int y = std::max(0, y0); y < c.h; ++y) {
        float t = clamp01(float(y - y0) / 10.0f);
        for (int x = 0; x < c.w; ++x) {
            float n = fbm(float(x), float(y) * 4.0f, c.w, c.h, 12, 0, 3, seed);
            Col g = mix(col, grain, clamp01((n - 0.5f) * 2.5f + 0.5f) * t);
            c.put(x, y, mix(haze, g, std::sqrt(t)));
        }
    }
}
