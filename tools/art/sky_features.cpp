#include "sky_features.h"
#include "sky_tools.h"

#include <cmath>

void ringedPlanet(Canvas& c, float x, float y, float r) {
    const float tilt = -0.32f, flat = 0.26f;
    auto ringAt = [&](int px, int py, bool front) {
        float dx = float(px) + 0.5f - x, dy = float(py) + 0.5f - y;
        float u = dx * std::cos(tilt) + dy * std::sin(tilt);
        float v = -dx * std::sin(tilt) + dy * std::cos(tilt);
        if ((v > 0) != front) {
            return;
        }
        float rho = std::sqrt(u * u + (v / flat) * (v / flat)) / r;
        if (rho > 1.35f && rho < 2.05f && std::fabs(rho - 1.72f) > 0.05f) {
            float band = 0.55f + 0.35f * std::sin(rho * 40.0f);
            c.put(px, py, mix(hex(0xE8D4B0), hex(0xA08870), 1.0f - band), 0.8f);
        }
    };
    int x0 = int(x - 2.2f * r), x1 = int(x + 2.2f * r), y0 = int(y - 1.2f * r),
        y1 = int(y + 1.2f * r);
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            ringAt(px, py, false);
        }
    }
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            float dx = (float(px) + 0.5f - x) / r, dy = (float(py) + 0.5f - y) / r;
            float d2 = dx * dx + dy * dy;
            if (d2 >= 1.0f) {
                continue;
            }
            float nz = std::sqrt(1.0f - d2);
            float light = clamp01(0.15f + 0.85f * (0.55f * dx + 0.35f * dy + 0.75f * nz));
            float lat = dy + 0.08f * std::sin(dx * 5.0f);
            float bands = 0.5f + 0.5f * std::sin(lat * 13.0f + 1.3f * std::sin(lat * 5.0f));
            Col col = mix(hex(0x3A9A9A), hex(0xE0A070), bands);
            col = mix(col, hex(0xF0E8D0), 0.3f * std::pow(clamp01(1.0f - std::fabs(lat)), 8.0f));
            c.put(px, py, scale(col, light), clamp01((1.0f - d2) * r));
        }
    }
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            ringAt(px, py, true);
        }
    }
}

void crystals(Canvas& c, float foot, float height, uint32_t seed) {
    Rng rng(seed);
    int n = int(float(c.w) / 12.0f);
    for (int i = 0; i < n; ++i) {
        float x = rng.range(0, float(c.w)), h = height * rng.range(0.3f, 1.0f);
        float w = h * rng.range(0.12f, 0.22f), lean = rng.range(-0.15f, 0.15f) * h;
        wrapped(c, x, [&](float px) {
            fillPolygon(c, {{px - w, foot}, {px + lean, foot - h}, {px, foot}}, hex(0x5AC8D0));
            fillPolygon(c, {{px, foot}, {px + lean, foot - h}, {px + w, foot}}, hex(0x22607A));
            c.put(int(px + lean), int(foot - h), hex(0xE0FFFF), 0.9f);
        });
    }
}

void treeLine(Canvas& c, float foot, float height, Col col, uint32_t seed) {
    Rng rng(seed);
    for (float x = 0; x < float(c.w);) {
        float r = height * rng.range(0.15f, 0.35f);
        bool group = rng.uni() < 0.55f;
        if (group) {
            wrapped(c, x, [&](float px) {
                fillEllipse(c, px, foot - r, r, r * 1.1f, col);
                fillEllipse(c, px - r * 0.3f, foot - r * 1.3f, r * 0.5f, r * 0.5f,
                            mix(col, hex(0x80C060), 0.3f));
            });
        }
        x += r * (group ? 1.4f : 4.0f);
    }
}

void pineLine(Canvas& c, float foot, float height, Col col, uint32_t seed) {
    Rng rng(seed);
    for (float x = 0; x < float(c.w);) {
        float h = height * rng.range(0.35f, 1.0f), w = h * 0.32f;
        wrapped(c, x, [&](float px) {
            fillPolygon(c, {{px - w, foot}, {px, foot - h}, {px + w, foot}}, col);
        });
        x += w * rng.range(0.8f, 2.6f);
    }
}

void volcano(Canvas& c, float x, float foot, float height, float width, uint32_t seed) {
    float top = foot - height, rim = width * 0.11f;
    std::vector<Pt> left, right;
    for (int i = 0; i <= 8; ++i) {
        float t = float(i) / 8.0f; // from the rim down to the foot
        float spread = rim + (width * 0.5f - rim) * std::pow(t, 1.6f);
        left.push_back({x - spread, top + height * t});
        right.push_back({x + spread, top + height * t});
    }
    std::vector<Pt> lit = left, shade = right;
    lit.push_back({x, foot});
    lit.push_back({x, top});
    shade.push_back({x, foot});
    shade.push_back({x, top});
    wrapped(c, x, [&](float px) {
        std::vector<Pt> a = lit, b = shade;
        for (Pt& p : a) {
            p.x += px - x;
        }
        for (Pt& p : b) {
            p.x += px - x;
        }
        fillPolygon(c, a, hex(0x9A6A3A));
        fillPolygon(c, b, hex(0x64401E));
    });
    // Lava glow at the crater and a smoke plume drifting right.
    wrapGlow(c, x, top + 1, rim * 2.2f, hex(0xFF7020), 0.9f);
    plume(c, x + 2, top - 1, height * 1.1f, width * 0.5f, rim * 1.4f, hex(0x6A5440), 0.85f, seed);
}

void aurora(Canvas& c, float centre, float spread, uint32_t seed) {
    for (int x = 0; x < c.w; ++x) {
        float cy = centre + spread * (fbm(float(x), 0, c.w, 1, 3, 0, 3, seed) - 0.5f) * 2.0f;
        float streak = fbm(float(x), 0, c.w, 1, 24, 0, 3, seed + 1);
        for (int y = 0; y < c.h; ++y) {
            float dy = float(y) - cy;
            float fall = dy > 0 ? dy / (spread * 0.35f) : dy / (spread * 1.4f);
            float a = std::exp(-fall * fall) * (0.25f + 0.75f * streak * streak);
            Col col = mix(hex(0x40FFA0), hex(0x7060FF), clamp01(-dy / (spread * 1.6f)));
            c.put(x, y, col, a * 0.5f);
        }
    }
}

void farms(Canvas& c, float foot, float k, uint32_t seed) {
    Rng rng(seed);
    Col barn = hex(0x8A2A22), roof = hex(0x3A2A2A), silo = hex(0x9AA2AC);
    const Col autumn[] = {hex(0xC0561E), hex(0xD89A2A), hex(0x9A3A1E), hex(0x6A6A2A)};
    for (float x = 12 * k; x < float(c.w) - 6 * k; x += rng.range(44, 70) * k) {
        float s = k * rng.range(0.8f, 1.1f);
        // Wind-break trees behind the yard.
        for (int t = 0; t < 5; ++t) {
            float tx = x + rng.range(-14, 18) * s, r = rng.range(2.5f, 4.5f) * s;
            wrapDisc(c, tx, foot - r * 1.3f, r, autumn[t % 4], 0.9f);
        }
        c.rect(int(x), int(foot - 6 * s), int(10 * s), int(6 * s) + 1, barn);
        fillPolygon(c,
                    {{x - s, foot - 6 * s}, {x + 5 * s, foot - 10 * s}, {x + 11 * s, foot - 6 * s}},
                    roof);
        strokeLine(c, {x, foot - 6.5f * s}, {x + 5 * s, foot - 9.5f * s}, 0.8f, hex(0xE8DCC8));
        strokeLine(c, {x + 5 * s, foot - 9.5f * s}, {x + 10 * s, foot - 6.5f * s}, 0.8f,
                   hex(0xE8DCC8));
        float sx = x + 12 * s;
        c.rect(int(sx), int(foot - 13 * s), int(3 * s) + 1, int(13 * s) + 1, silo);
        fillEllipse(c, sx + 1.5f * s + 0.5f, foot - 13 * s, 1.6f * s + 0.5f, 1.3f * s,
                    hex(0xC8CED6));
        if (rng.uni() < 0.5f) {
            c.rect(int(sx + 4 * s), int(foot - 10 * s), int(3 * s) + 1, int(10 * s) + 1,
                   scale(silo, 0.85f));
        }
    }
}

void searchlights(Canvas& c, float foot, float k, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 3; ++i) {
        float x = (40.0f + 80.0f * float(i)) * k + rng.range(-10, 10) * k;
        float ang = rng.range(-0.45f, 0.45f), len = foot * 1.2f;
        Pt tip = {x + std::sin(ang) * len, foot - std::cos(ang) * len};
        float spread = 10 * k;
        fillPolygon(
            c, {{x - 1, foot}, {tip.x - spread, tip.y}, {tip.x + spread, tip.y}, {x + 1, foot}},
            hex(0xC8D4FF), 0.1f);
        fillPolygon(c,
                    {{x - 0.5f, foot},
                     {tip.x - spread * 0.3f, tip.y},
                     {tip.x + spread * 0.3f, tip.y},
                     {x + 0.5f, foot}},
                    hex(0xE0E8FF), 0.12f);
    }
}

void industry(Canvas& c, float foot, float k, uint32_t seed) {
    Rng rng(seed);
    Col dark = hex(0x0C0A0E);
    for (float x = 0; x < float(c.w);) {
        int kind = rng.below(4);
        float w = 0;
        if (kind == 0) { // cooling tower with a lit plume
            float h = rng.range(16, 24) * k, b = h * 0.45f;
            w = b * 2.2f;
            wrapped(c, x, [&](float px) {
                fillPolygon(c,
                            {{px - b, foot},
                             {px - b * 0.55f, foot - h * 0.6f},
                             {px - b * 0.65f, foot - h},
                             {px + b * 0.65f, foot - h},
                             {px + b * 0.55f, foot - h * 0.6f},
                             {px + b, foot}},
                            dark);
            });
            plume(c, x, foot - h, h * 0.9f, 8 * k, b * 0.6f, hex(0x7A4438), 0.6f,
                  seed + uint32_t(x));
        } else if (kind == 1) { // chimney with a warning light
            float h = rng.range(22, 34) * k;
            w = 6 * k;
            wrapped(c, x, [&](float px) {
                c.rect(int(px), int(foot - h), int(2.5f * k) + 1, int(h) + 1, dark);
            });
            wrapGlow(c, x + 1, foot - h - 1, 3 * k, hex(0xFF3020), 0.9f);
        } else if (kind == 2) { // tanks
            float r = rng.range(4, 7) * k;
            w = r * 2.6f;
            wrapDisc(c, x + r, foot - r * 0.9f, r, dark);
            c.rect(int(x), int(foot - r), int(2 * r), int(r) + 1, dark);
        } else { // factory hall with a sawtooth roof and lit windows
            float h = rng.range(8, 12) * k;
            w = rng.range(18, 30) * k;
            wrapped(c, x, [&](float px) {
                c.rect(int(px), int(foot - h), int(w), int(h) + 1, dark);
                for (float t = 0; t < w - 1; t += 5 * k) {
                    fillPolygon(c,
                                {{px + t, foot - h},
                                 {px + t + 4 * k, foot - h - 3 * k},
                                 {px + t + 4 * k, foot - h}},
                                dark);
                }
            });
            for (float t = 2 * k; t < w - 2 * k; t += 3 * k) {
                if (rng.uni() < 0.6f) {
                    int wx = (int(x + t) % c.w + c.w) % c.w;
                    c.put(wx, int(foot - h * 0.5f), hex(0xFFB040), 0.9f);
                }
            }
        }
        x += w + rng.range(2, 10) * k;
    }
}

void skyline(Canvas& c, float foot, float k, uint32_t seed) {
    Rng rng(seed);
    const Col lights[3] = {hex(0x60E0FF), hex(0xB080FF), hex(0xFFC060)};
    for (int layer = 0; layer < 2; ++layer) {
        Col body = layer == 0 ? hex(0x1C1644) : hex(0x0A0A1C);
        for (float x = 0; x < float(c.w);) {
            float w = rng.range(7, 16) * k;
            float h = (layer == 0 ? rng.range(18, 46) : rng.range(8, 28)) * k;
            Col lit = lights[rng.below(3)];
            float density = layer == 0 ? 0.15f : 0.45f;
            wrapped(c, x, [&](float px) {
                c.rect(int(px), int(foot - h), int(w), int(h) + 1, body);
                c.rect(int(px), int(foot - h), int(w), 1, lit, layer == 0 ? 0.3f : 0.8f);
            });
            for (float wy = foot - h + 3; wy < foot - 1; wy += 3) {
                for (float wx = x + 1; wx < x + w - 1; wx += 2) {
                    if (rng.uni() < density) {
                        int ix = (int(wx) % c.w + c.w) % c.w;
                        c.put(ix, int(wy), lit, layer == 0 ? 0.4f : 0.85f);
                    }
                }
            }
            if (rng.uni() < 0.3f) {
                float ax = x + w * 0.5f;
                wrapped(c, ax, [&](float px) {
                    c.rect(int(px), int(foot - h - 6 * k), 1, int(6 * k), body);
                });
                wrapGlow(c, ax + 0.5f, foot - h - 6 * k, 2.5f * k, hex(0xFF4060), 0.9f);
            }
            x += w + (layer == 0 ? rng.range(-3, 2) : rng.range(0, 3)) * k;
        }
    }
}

void floorGrid(Canvas& c, int y0, Col col) {
    float step = 1.0f;
    for (float y = float(y0) + 1.0f; y < float(c.h); y += step, step *= 1.5f) {
        c.rect(0, int(y), c.w, 1, col, clamp01(0.15f + 0.05f * step));
    }
}
