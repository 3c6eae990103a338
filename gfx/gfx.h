// Graphics library: 16-bit surfaces in the display's own memory layout,
// colour packing, bitmap loading, the blitter family, bitmap fonts and
// presenting a frame. All state is global and lives for the whole run.
//
// Start-up order (the shell calls these):
//   1. initSurfaces()            reads the display geometry into the three
//                                global surfaces (and the clip limits)
//   2. initGraphics(layout)      0 240x320, 1 176x220, 2 240x240, 3 raw mode
//   3. loadImage(backBuffer, 157); allocSurfaceBuffer(backdrop);
//      blit(backdrop, 0, 0, screenWidth, screenHeight, picture, 0, 0);
//      freeImage(picture)
//   4. residentImages[n] = loadImage(backBuffer, n) for the resident bitmaps
//   5. colourKey = packColour(backBuffer, 0x800080); loadFont(1);
//      allocSurfaceBuffer(backBuffer)
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/bitmaps.h"
#include "platform/platform.h"

// --- surfaces ---

// Tag for a surface whose geometry is read later (the three globals, which
// must not ask the platform anything before the program starts).
struct DeferGeometry {};

// A 16-bit picture with the display's memory layout. Pixel (x, y) is at
// pixels + x * xStep + y * yStep; the frame covers the pixel offsets
// minOffset..maxOffset from pixels.
struct Surface {
    uint16_t* pixels; // pixel (0, 0), null until a block is attached
    uint16_t* buffer; // owned block, or null
    uint32_t displayWidth;
    uint32_t displayHeight;
    int32_t xPitch; // bytes, may be negative
    int32_t yPitch; // bytes, may be negative
    int32_t bitsPerPixel;
    uint32_t formatFlags; // 0x80 565, 0x40 555
    uint16_t* cursor;     // scratch position of walking loops
    int32_t xStep;        // xPitch >> 1
    int32_t yStep;        // yPitch >> 1
    int32_t minOffset;
    int32_t maxOffset;

    Surface();                       // zeroes, then readDisplayGeometry
    explicit Surface(DeferGeometry); // zeroes only
    ~Surface();                      // frees buffer
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

struct KeyRuns;

// A loaded bitmap: rows top first, exactly width pixels each.
struct Image {
    uint16_t* pixels; // owned; null when the bitmap could not be used
    int32_t width;
    int32_t height;
    // Owned; where the pixels are not the sprite key, row by row (loaded
    // images), so keyed blits skip the key without testing it. Null: none.
    const KeyRuns* runs = nullptr;
};

extern Surface screenSurface; // over the display frame; owns no block
extern Surface backBuffer;    // every frame is drawn here
extern Surface backdrop;      // background copied into backBuffer to start a frame

// Clip limits of every blit.
extern int32_t clipWidth;    // columns 0..clipWidth-1
extern int32_t clipHeight;   // rows of unscaled blits
extern int32_t spriteBottom; // bottom limit of the scaled blits
extern uint16_t colourKey;   // packColour(backBuffer, 0x800080), set at start-up

// Resident images by bitmap number (gfx/bitmaps.h); null where none is
// loaded. Start-up fills it; everyone reads it through bitmap().
extern Image* residentImages[bitmapSlots];
// The resident image of a bitmap number; null where none is loaded or the
// number is no resource's.
inline const Image* bitmap(int id) {
    return id > 0 && id < bitmapSlots ? residentImages[id] : nullptr;
}

// Reads the geometry of the three global surfaces, after freeing any blocks
// they hold. Call before initGraphics and before any image is loaded.
void initSurfaces();
// Display properties, raw frame width, steps, offsets and clip limits.
void readDisplayGeometry(Surface& surface);
// The same from given values (rawWidth 0: no raw frame buffer).
void setDisplayGeometry(Surface& surface, const DisplayProperties& properties, int32_t rawWidth);
// 1 on success; 0 if the surface already has pixels, is not 16-bit, or the
// allocation fails.
int allocSurfaceBuffer(Surface& surface);

// Colour 0x00BBGGRR packed for the reference surface's layout.
uint16_t packColour(const Surface& reference, uint32_t colour);

// --- images ---

// Bitmap resource "bitmaps/NNN.bmp" as an Image; null if the resource is
// missing. Free with freeImage.
Image* loadImage(const Surface& reference, int bitmapId);
// The same from the bytes of a BMP file: never null (barring memory), without
// pixels if the bytes are not a usable 4-, 8- or 24-bit uncompressed bitmap.
Image* decodeImage(const Surface& reference, const uint8_t* data, size_t size);
// Decodes a BMP file into a 24-bit bottom-up buffer (blue, green, red), rows
// of ((width + 3) & ~3) pixels. Returns 1 and a new[]-allocated buffer, or 0.
int decodeBmp(const uint8_t* data, size_t size, uint8_t** rgb, int32_t* width, int32_t* height);
// Frees the pixels and then the record; null is fine.
void freeImage(Image* image);

// layout: 0 240x320, 1 176x220, 2 240x240, 3 raw frame buffer mode. Sets the
// clip limits of layouts 1 and 2, the presenting mode and screen size, and
// builds the step tables.
void initGraphics(int layout);
// Black over the layout's screen area of backBuffer.
void clearBackBuffer();

// --- blitters ---
// key 0xFFFF: no colour key. p: percentage of the destination that shows
// through. All return 1 when they drew or accepted the call, 0 on rejection.

// Step tables: row n spreads B source pixels over n destination pixels.
extern int16_t stepTable100[200][200];
extern int16_t stepTable64[64][70];
extern int16_t stepTable44[50][50];

// Pixel operations (0 when the surface has neither the 565 nor 555 layout).
uint16_t blendPercent(const Surface& dst, uint16_t s, uint16_t d, int p);
uint16_t blendTint(const Surface& dst, uint16_t s, uint16_t d, int r, int g, int b);
uint16_t smoothEdge(const Surface& dst, uint16_t c, uint16_t l, uint16_t r, uint16_t u, uint16_t w,
                    uint16_t key);

int blit(Surface& dst, int x, int y, int w, int h, const Image* img, int sx, int sy);
int blitKeyed(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key, int sx,
              int sy);
int blitKeyedSmooth(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key,
                    int sx, int sy);
int blitTinted(Surface& dst, int x, int y, int w, int h, const Image* img, int r, int g, int b,
               int sx, int sy);
int blitBlend(Surface& dst, int x, int y, int w, int h, const Image* img, int p, uint16_t key,
              int sx, int sy);
int blitScaled(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key);
int blitScaledTinted(Surface& dst, int x, int y, int w, int h, const Image* img, int r, int g,
                     int b);
int blitScaledBlend(Surface& dst, int x, int y, int w, int h, const Image* img, uint16_t key,
                    int p);
int blitScaledRow(Surface& dst, int x, int y, int w, int srcRow, const Image* img, uint16_t key);
int blitScaledRowBlend(Surface& dst, int x, int y, int w, int srcRow, const Image* img,
                       uint16_t key, int p);
int blitScaledStrip(Surface& dst, int x, int y, int srcX, int h, const Image* img, uint16_t key,
                    int n);
int blitScaledStripBlend(Surface& dst, int x, int y, int srcX, int h, const Image* img,
                         uint16_t key, int n, int p);
int blitSlantedStrip(Surface& dst, int x, int y, int srcX, int h, const Image* img, uint16_t key,
                     int n, int shift, int stepRow, int stepStart);
int blitSlantedStripBlend(Surface& dst, int x, int y, int srcX, int h, const Image* img,
                          uint16_t key, int n, int shift, int p);
int blitScaled64(Surface& dst, int x, int y, int w, int ignored, const Image* img, uint16_t key,
                 int sx);
int blitScaled64Tinted(Surface& dst, int x, int y, int w, int ignored, const Image* img, int r,
                       int g, int b, int sx);
int blitPanel(Surface& dst, int x, int yA, int yB, int count, int hA, int hB, const Image* img,
              uint16_t key);

// --- whole-surface copies and presenting ---

// The source's block over the destination's frame. 0 if either is not
// 16-bit or the source owns no block.
int copySurface(Surface& dst, const Surface& src);
// The frame minus 100 rows' worth of pixels, moved n pixels along memory.
int copySurfaceShifted(Surface& dst, const Surface& src, int n);
// copySurface followed by copySurfaceShifted, each pixel written once;
// returns what the shifted copy returns.
int copySurfaceScrolled(Surface& dst, const Surface& src, int n);
// Copies backBuffer to the display (GAPI or raw frame buffer mode).
int presentFrame();

// --- upright frames on a display with strided rows ---

// Where the display's x step is not 1 (each screen column is a run of
// adjacent pixels), a race frame is drawn into an upright scratch surface and
// moved into backBuffer by one transpose. On unless turned off.
extern bool uprightFrames;
// Start a frame: copySurface(backBuffer, from), or copySurfaceScrolled(
// backBuffer, from, n), and return what it returns. Where uprightFrames
// applies, backBuffer then stands for an upright surface (x step 1) holding
// that picture until endUprightFrame.
int beginUprightFrame(const Surface& from);
int beginUprightFrameScrolled(const Surface& from, int n);
// Moves the upright picture into the back buffer's own layout and gives
// backBuffer its geometry back; nothing when no upright frame is open.
void endUprightFrame();
// Pixel (x, y) of a w x h picture from src to dst, each in its own layout.
// Blocked when one side has x step 1 and the other y step 1.
void copyPicture(uint16_t* dst, int32_t dstXStep, int32_t dstYStep, const uint16_t* src,
                 int32_t srcXStep, int32_t srcYStep, int32_t w, int32_t h);

// --- fonts and text ---

extern Image* fontImage; // the strip of the current font
extern int currentFont;  // 1 menu font, 2 race font, 0 none yet
extern int32_t glyphStart[128];
extern int32_t glyphWidth[128];

// 1: menu font (bitmap 330), 2: race font (bitmap 254).
void loadFont(int font);
// Measuring of a loaded strip into the glyph tables (loadFont's second half).
void measureMenuFont(const Image* strip);
void measureRaceFont(const Image* strip);
// align 0 left edge at x, 1 centred on x, 2 right edge at x.
void drawText(int x, int y, const char* text, int align, int r, int g, int b);
// Character 48 + index centred in a cell of cellWidth pixels at x.
void drawGlyph(int x, int y, int cellWidth, int r, int g, int b, int index);
void drawTime(int minutes, int seconds, int hundredths, int x, int y, int r, int g, int b);
// "0".."39"; "" for anything else.
const char* numberText(int n);
