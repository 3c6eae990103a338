// Building blocks of the panoramas. Everything wraps horizontally: noise is
// periodic over the picture's width and shapes near an edge are drawn twice.
#pragma once

#include "art.h"

struct Stop {
    float at; // 0..1 down the range
    Col col;
};

// Vertical gradient through colour stops over rows y0..y1 (full width).
void gradient(Canvas& c, int y0, int y1, const std::vector<Stop>& stops);
// Scattered stars above row maxY, brighter ones with a faint cross.
void stars(Canvas& c, int maxY, int count, uint32_t seed);

struct Ridge {
    float base;    // row of the ridge's foot line
    float amp;     // peak height above base
    int cells;     // noise cells across the width (more: busier outline)
    bool jagged;   // ridged noise for rocky peaks
    Col top, foot; // colour at the crest and at the foot
    Col rim;       // light along the crest, alpha in rim strength
    float rimAlpha;
    float snow; // fraction of the height that is snow-capped (0 none)
    Col snowCol;
    float texture; // strength of surface noise
};
// Fills from the ridge line down to the bottom of the picture.
void ridge(Canvas& c, const Ridge& r, uint32_t seed);

// Soft cloud bank between rows y0 and y1; coverage is the amount of sky
// covered (0..1).
void clouds(Canvas& c, int y0, int y1, float coverage, Col light, Col shade, uint32_t seed);
// Smoke rising from (x, y), drifting sideways by drift at the top.
void plume(Canvas& c, float x, float y, float height, float drift, float width, Col col,
           float alpha, uint32_t seed);
// A disc that wraps around the horizontal edges.
void wrapDisc(Canvas& c, float x, float y, float r, Col col, float a = 1.0f);
// A glow around a point (additive-looking haze).
void wrapGlow(Canvas& c, float x, float y, float r, Col col, float a);
// Ground from row y0 to the bottom: haze at the top blending into col.
void groundBand(Canvas& c, int y0, Col haze, Col col, Col grain, uint32_t seed);
// Paints f(c, x) at x and at x +- width so shapes cross the seam.
template <class F> void wrapped(Canvas& c, float x, F f) {
    f(x);
    f(x - float(c.w));
    f(x + float(c.w));
}
