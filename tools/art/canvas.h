// Drawing surface of the art generator: float RGBA pixels, a few painting
// primitives, and the conversions to what the game stores (24-bit colours
// already reduced to the 5-bit levels the handheld shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Col {
    float r = 0, g = 0, b = 0;
};

inline Col rgb(float r, float g, float b) {
    return {r, g, b};
}
Col mix(Col a, Col b, float t);
Col scale(Col c, float k);
Col add(Col a, Col b);
Col hex(uint32_t rgb24);

struct Px {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
    int w = 0;
    int h = 0;
    std::vector<Px> p;

    Canvas() = default;
    Canvas(int width, int height);
    Canvas(int width, int height, Col fill);
    Px& at(int x, int y) { return p[static_cast<size_t>(y) * w + x]; }
    const Px& at(int x, int y) const { return p[static_cast<size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Col col(int x, int y) const;
    // Wraps coordinates: tileable reads.
    Col colWrap(int x, int y) const;

    // Paints colour c over pixel (x, y) with opacity a (0..1); clipped.
    void put(int x, int y, Col c, float a = 1.0f);
    void fill(Col c);
    void rect(int x, int y, int rw, int rh, Col c, float a = 1.0f);
    void vgrad(int x, int y, int rw, int rh, Col top, Col bottom);
    // Copies src onto this canvas at (x, y), respecting src alpha.
    void draw(const Canvas& src, int x, int y);
    // Copies a region without blending (alpha included).
    void copyFrom(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy);
};

// Anti-aliased filled shapes (4x4 samples per pixel). Points in pixel units.
struct Pt {
    float x, y;
};
void fillPolygon(Canvas& c, const std::vector<Pt>& pts, Col col, float a = 1.0f);
void fillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Col col, float a = 1.0f);
void strokeLine(Canvas& c, Pt a, Pt b, float width, Col col, float alpha = 1.0f);

// Area-averaging resize to any size.
Canvas resize(const Canvas& src, int w, int h);
// Box-filters a supersampled canvas down by factor k (alpha-weighted).
Canvas downsample(const Canvas& big, int k);

// Output image: 8-bit RGB triples top-down, plus the bit depth it is saved at.
struct Bitmap {
    int w = 0;
    int h = 0;
    int depth = 24; // 24, 8 or 4
    std::vector<uint8_t> rgb;
    // Palette for 4- and 8-bit files; the pixels then hold indices in idx.
    std::vector<uint32_t> palette; // 0xRRGGBB
    std::vector<uint8_t> idx;
};

enum class Finish {
    Opaque,   // every pixel visible
    Keyed,    // alpha < 0.5 becomes the transparent colour (128, 0, 128)
    Coverage, // grey light on black: brightness = alpha
};

// Converts to what the handheld displays: 5 bits per channel with an ordered
// dither (seeded per picture so neighbouring tiles do not beat), keeping every
// visible pixel clear of the transparent colour.
Bitmap finish(const Canvas& c, Finish mode, bool dither = true);

bool writeBmp(const std::string& path, const Bitmap& b);
// RGB rows, or RGBA with channels 4.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& pixels,
              int channels = 3);
bool readBmpRgb(const std::string& path, Bitmap* out); // for the contact sheets
bool readPng(const std::string& path, Bitmap* out);    // for montages of screenshots
