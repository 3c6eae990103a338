#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

struct Img {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return &rgb[(size_t(y) * w + x) * 3];
    }
    bool key(int x, int y) const {
        const uint8_t* p = at(x, y);
        return (p[0] & 0xF8) == 128 && (p[1] & 0xF8) == 0 && (p[2] & 0xF8) == 128;
    }
};

struct Screen {
    int w, h;
    std::vector<uint8_t> rgb;
    void set(int x, int y, const uint8_t* p) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            std::copy(p, p + 3, &rgb[(size_t(y) * w + x) * 3]);
        }
    }
    void tint(int x, int y, float a, int grey) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            for (int k = 0; k < 3; ++k) {
                uint8_t& v = rgb[(size_t(y) * w + x) * 3 + size_t(k)];
                v = uint8_t((float(v) * (1 - a) + float(grey) * a));
            }
        }
    }
    // Scales the 100 x 100 block of img to a box, skipping key pixels.
    void scaled(const Img& img, int sx, int sy, float x, float y, float bw, float bh, bool key) {
        for (int j = 0; j < int(bh); ++j) {
            for (int i = 0; i < int(bw); ++i) {
                int u = sx + int(float(i) * 100 / bw), v = sy + int(float(j) * 100 / bh);
                if (!key || !img.key(u, v)) {
                    set(int(x) + i, int(y) + j, img.at(u, v));
                }
            }
        }
    }
};

std::map<int, Img> cache;

const Img& image(const std::string& dir, int n) {
    auto it = cache.find(n);
    if (it == cache.end()) {
        Bitmap b;
        char name[32];
        std::snprintf(name, sizeof name, "/bitmaps/%03d.bmp", n);
        Img img;
        if (readBmpRgb(dir + name, &b)) {
            img = {b.w, b.h, b.rgb};
        } else {
            img = {1, 1, {255, 0, 255}};
        }
        it = cache.emplace(n, img).first;
    }
    return it->second;
}

} // namespace

bool renderScene(const std::string& dir, int env, bool small, Bitmap* out) {
    const Environment& e = environments[env];
    const ArtPreview& look = e.art;
    int W = small ? 176 : 240, H = small ? 220 : 320, cx = small ? 88 : 120;
    int horizon = small ? 61 : 96, bottom = small ? 195 : 257;
    Screen s{W, H, std::vector<uint8_t>(size_t(W) * H * 3, 0)};
    const Img& title = image(dir, bmpTitle);
    const Img& pano = image(dir, small ? e.smallPicture : e.picture);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            s.set(x, y, y < pano.h ? pano.at(x, y) : title.at(x, y));
        }
    }
    // Road rows: the width grows by 4.7 px a row below the horizon, and the 18
    // segments fill the rows from the far end down.
    const Img& road = image(dir, e.look.road);
    float zFar = 1.0f / 7.0f, zNear = 1.0f / float(bottom - horizon);
    struct Row {
        int y, L, R, v, seg;
        float f;
    };
    std::vector<Row> rows;
    for (int y = horizon + 7; y < bottom; ++y) {
        float z = 1.0f / float(y - horizon);
        float segPos = (zFar - z) / (zFar - zNear) * 18.0f;
        int seg = 17 - int(segPos);
        float frac = segPos - std::floor(segPos);
        int v = 1 + int(frac * 98.0f);
        float width = 4.7f * float(y - horizon) * (small ? 0.73f : 1.0f);
        int L = cx - int(width / 2), R = cx + int(width / 2);
        rows.push_back({y, L, R, v, seg, 0.19f * width});
    }
    for (const Row& r : rows) {
        int variant = 0;
        if (r.seg == 4) {
            variant = road.h - 100; // a checkpoint line
        } else if ((e.look.variant == Variant::OddParity && r.seg % 2 == 1) ||
                   (e.look.variant == Variant::Pulse && r.seg / 2 == 3)) {
            variant = 100;
        }
        if (look.side == PreviewSide::Flat) {
            const Img& verge = image(dir, e.look.verge);
            for (int x = 0; x < r.L; ++x) {
                s.set(x, r.y, verge.at(400 - r.L + x, r.v));
            }
            for (int x = r.R; x < W; ++x) {
                s.set(x, r.y, verge.at(x - r.R, r.v));
            }
        }
        if (look.side == PreviewSide::Raised) {
            const Img& ground = image(dir, e.look.raisedVerge);
            int gy = r.y - int(0.5f * r.f) + 1;
            for (int x = 0; x < W; ++x) {
                if (x < r.L - int(0.5f * r.f) || x > r.R + int(0.5f * r.f)) {
                    s.set(x, gy, ground.at(x < r.L ? 400 - r.L + x : x - r.R, r.v));
                }
            }
        }
        int span = r.R - r.L + 3;
        for (int x = 0; x < span; ++x) {
            s.set(r.L - 1 + x, r.y, road.at(x * 100 / span, r.v + variant));
        }
        for (int i = 0; i < look.layerCount; ++i) {
            const PreviewLayer& l = look.layers[i];
            const Img& wall = image(dir, l.image);
            int top = r.y - int(l.lift * r.f) + 1, hh = int(l.height * r.f) + 1;
            int out = int(l.out * r.f);
            int col = r.v + (l.image == bmpBarrierZone528 && r.seg % 2 ? 100 : 0);
            for (int j = 0; j < hh; ++j) {
                const uint8_t* p = wall.at(col, j * 100 / hh);
                for (int x = r.L - out - 3; x < r.L - out + int(l.out > 0.5f ? r.f : 0) + 1; ++x) {
                    s.set(x, top + j, p);
                }
                for (int x = r.R + out - int(l.out > 0.5f ? r.f : 0) - 1; x < r.R + out + 3; ++x) {
                    s.set(x, top + j, p);
                }
            }
        }
    }
    // Sprites, far to near, on every third segment.
    if (look.spriteSize > 0) {
        for (int seg = 17; seg >= 1; --seg) {
            const Row* end = nullptr;
            for (const Row& r : rows) {
                if (r.seg == seg) {
                    end = &r;
                }
            }
            if (end == nullptr || seg % 3 != 0) {
                continue;
            }
            float f = end->f, size = look.spriteSize * f + 1;
            const Img& spr = image(dir, seg % 2 ? look.spriteA : look.spriteB);
            s.scaled(spr, 0, 0, float(end->L) - 3.5f * f, float(end->y) - size, size, size, true);
            s.scaled(spr, 0, 0, float(end->R) + 0.5f * f, float(end->y) - size, size, size, true);
        }
    }
    // Shadow, ship, glow, countdown digit.
    const Img& mask = image(dir, bmpShipMasks);
    const Img& ship = image(dir, bmpShip1);
    int sx = cx - 32, sy = small ? 197 - 40 - 4 : 193;
    for (int j = 0; j < 44; ++j) {
        for (int i = 0; i < 64; ++i) {
            s.tint(sx + i, sy + 15 + j, float(mask.at(i, j)[2] & 0xF8) / 255.0f, 20);
        }
    }
    for (int j = 0; j < 44; ++j) {
        for (int i = 0; i < 64; ++i) {
            if (!ship.key(i, j)) {
                s.set(sx + i, sy + j, ship.at(i, j));
            }
        }
    }
    const Img& glow = image(dir, bmpGlow);
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 32; ++i) {
            s.tint(sx + 31 - 16 + i, sy + 37 - 16 + j,
                   float(glow.at(i * 100 / 32, j * 100 / 32)[2] & 0xF8) / 255.0f, 255);
        }
    }
    const Img& digits = image(dir, bmpCountdown);
    for (int j = 0; j < 100; ++j) {
        for (int i = 0; i < 100; ++i) {
            s.tint(cx - 50 + i, 8 - (small ? 20 : 0) + j, float(digits.at(i, j)[2] & 0xF8) / 255.0f,
                   e.countdownTint);
        }
    }
    if (small) {
        const Img& bar = image(dir, bmpCompactHud);
        for (int j = 0; j < 25; ++j) {
            for (int i = 0; i < 176; ++i) {
                s.set(i, 195 + j, bar.at(i, j));
            }
        }
    }
    out->w = W;
    out->h = H;
    out->rgb = s.rgb;
    return true;
}
