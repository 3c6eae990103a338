// Temporary: entry points still being written.
#include "gfx/gfx.h"

int16_t stepTable100[200][200];
int16_t stepTable64[64][70];
int16_t stepTable44[50][50];
Image* fontImage;
int currentFont;
int32_t glyphStart[128];
int32_t glyphWidth[128];

Image* loadImage(const Surface&, int) {
    return nullptr;
}
Image* decodeImage(const Surface&, const uint8_t*, size_t) {
    return nullptr;
}
int decodeBmp(const uint8_t*, size_t, uint8_t**, int32_t*, int32_t*) {
    return 0;
}
void freeImage(Image* image) {
    if (image != nullptr) {
        delete[] image->pixels;
        delete image;
    }
}
void initGraphics(int) {}
void clearBackBuffer() {}
uint16_t blendPercent(const Surface&, uint16_t, uint16_t, int) {
    return 0;
}
uint16_t blendTint(const Surface&, uint16_t, uint16_t, int, int, int) {
    return 0;
}
uint16_t smoothEdge(const Surface&, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
    return 0;
}
int blit(Surface&, int, int, int, int, const Image*, int, int) {
    return 0;
}
int blitKeyed(Surface&, int, int, int, int, const Image*, uint16_t, int, int) {
    return 0;
}
int blitKeyedSmooth(Surface&, int, int, int, int, const Image*, uint16_t, int, int) {
    return 0;
}
int blitTinted(Surface&, int, int, int, int, const Image*, int, int, int, int, int) {
    return 0;
}
int blitBlend(Surface&, int, int, int, int, const Image*, int, uint16_t, int, int) {
    return 0;
}
int blitScaled(Surface&, int, int, int, int, const Image*, uint16_t) {
    return 0;
}
int blitScaledTinted(Surface&, int, int, int, int, const Image*, int, int, int) {
    return 0;
}
int blitScaledBlend(Surface&, int, int, int, int, const Image*, uint16_t, int) {
    return 0;
}
int blitScaledRow(Surface&, int, int, int, int, const Image*, uint16_t) {
    return 0;
}
int blitScaledRowBlend(Surface&, int, int, int, int, const Image*, uint16_t, int) {
    return 0;
}
int blitScaledStrip(Surface&, int, int, int, int, const Image*, uint16_t, int) {
    return 0;
}
int blitScaledStripBlend(Surface&, int, int, int, int, const Image*, uint16_t, int, int) {
    return 0;
}
int blitSlantedStrip(Surface&, int, int, int, int, const Image*, uint16_t, int, int, int, int) {
    return 0;
}
int blitSlantedStripBlend(Surface&, int, int, int, int, const Image*, uint16_t, int, int, int) {
    return 0;
}
int blitScaled64(Surface&, int, int, int, int, const Image*, uint16_t, int) {
    return 0;
}
int blitScaled64Tinted(Surface&, int, int, int, int, const Image*, int, int, int, int) {
    return 0;
}
int blitPanel(Surface&, int, int, int, int, int, int, const Image*, uint16_t) {
    return 0;
}
int copySurface(Surface&, const Surface&) {
    return 0;
}
int copySurfaceShifted(Surface&, const Surface&, int) {
    return 0;
}
int presentFrame() {
    return 0;
}
void loadFont(int) {}
void measureMenuFont(const Image*) {}
void measureRaceFont(const Image*) {}
void drawText(int, int, const char*, int, int, int, int) {}
void drawGlyph(int, int, int, int, int, int, int) {}
void drawTime(int, int, int, int, int, int, int, int) {}
const char* numberText(int) {
    return "";
}
