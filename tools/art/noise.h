// Deterministic randomness for the art: a small PRNG seeded per picture and
// tileable value noise, so every run gives the same bytes.
#pragma once

#include <cmath>
#include <cstdint>

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next() {
        // splitmix64
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    float uni() { return float(next() >> 8) / 16777216.0f; } // 0..1
    float range(float a, float b) { return a + (b - a) * uni(); }
    int below(int n) { return int(next() % uint32_t(n)); }
};

// Hash of a lattice point, 0..1.
inline float hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / 16777215.0f;
}

// Value noise with period (px, py) lattice cells; smooth, 0..1.
inline float vnoise(float x, float y, int px, int py, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
    int x0 = wrap(ix, px), x1 = wrap(ix + 1, px), y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
    float a = hash2(x0, y0, seed), b = hash2(x1, y0, seed);
    float c = hash2(x0, y1, seed), d = hash2(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise tiling over a w x h picture: cells is the coarsest lattice
// count across the width (and proportionally down). Periodic when cellsY > 0.
inline float fbm(float x, float y, int w, int h, int cellsX, int cellsY, int octaves,
                 uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        int cx = cellsX << o, cy = cellsY << o;
        float nx = x * float(cx) / float(w);
        float ny = y * float(cy > 0 ? cy : (cellsX << o)) / float(cy > 0 ? h : w);
        sum += amp * vnoise(nx, ny, cx, cy, seed + uint32_t(o) * 7919u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}
