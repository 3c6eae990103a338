// The art generator's shared declarations: the picture table and the
// painting helpers every picture group uses.
#pragma once

#include "canvas.h"
#include "gfx/bitmaps.h"
#include "noise.h"

#include <string>
#include <vector>

// One bitmap of the game: its number, size, and the routine that paints it.
struct Picture {
    int number;
    int w;
    int h;
    Bitmap (*make)(int number, int w, int h);
};
const std::vector<Picture>& pictureTable();
const Picture* findPicture(int number);

// Font strips (font.cpp) and text shapes for titles and logos.
Bitmap makeMenuFont();
Bitmap makeRaceFont();
// Text as a coverage mask (alpha), baseline at y = ascent; sized to fit.
Canvas textMask(const char* text, const char* fontFile, int pixelSize, int letterSpacing = 0);

// Picture groups. Each make routine paints every number of its group.
Bitmap makeUi(int number, int w, int h);     // menus, HUD, intro, exit
Bitmap makeEffect(int number, int w, int h); // glow, explosion, countdown, banner
Bitmap makeShip(int number, int w, int h);   // ship sheets, masks, missile
Bitmap makeRoad(int number, int w, int h);   // road textures
Bitmap makeGround(int number, int w, int h); // verges, ground, walls, barriers
Bitmap makeTunnel(int number, int w, int h); // tunnel and structure parts
Bitmap makeSprite(int number, int w, int h); // roadside sprites and posts
Bitmap makeSky(int number, int w, int h);    // panoramas
Bitmap makeSpare(int number, int w, int h);  // pictures the game never draws

// Contact sheets (sheets.cpp): all bitmaps, then one per environment.
int writeSheets(const char* assetDir, const char* outDir);
// One PNG of the given bitmaps enlarged zoom times, for a close look.
// Screenshots side by side, columns per row.
int writeMontage(const char* outFile, int columns, const std::vector<std::string>& pngs);
int writeZoom(const char* assetDir, const char* outFile, int zoom, const std::vector<int>& numbers);
// The desktop and web app icons (icons.cpp): OUT/N.png for every size, RGBA.
constexpr int iconSizeCount = 9;
extern const int iconSizes[iconSizeCount];
int writeIcons(const char* outDir);

// Walls read one image column per position along the road: a lighter and a
// darker half per segment (columns x % 100 below and above 50) makes them
// stream past (ground.cpp).
void columnBands(Canvas& c, float strength);

// Small shared helpers.
inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float smooth(float a, float b, float v) {
    float t = clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}
