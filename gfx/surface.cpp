// Surfaces, the pixel format and the global graphics state.
#include <initializer_list>
#include <new>

#include "gfx/gfx.h"

Surface screenSurface{DeferGeometry{}};
Surface backBuffer{DeferGeometry{}};
Surface backdrop{DeferGeometry{}};

int32_t clipWidth = 240;
int32_t clipHeight = 320;
int32_t spriteBottom = 257;
uint16_t colourKey = 0x8010;

Image* residentImages[bitmapSlots];

Surface::Surface(DeferGeometry)
    : pixels(nullptr), buffer(nullptr), displayWidth(0), displayHeight(0), xPitch(0), yPitch(0),
      bitsPerPixel(0), formatFlags(0), cursor(nullptr), xStep(0), yStep(0), minOffset(0),
      maxOffset(0) {}

Surface::Surface() : Surface(DeferGeometry{}) {
    readDisplayGeometry(*this);
}

Surface::~Surface() {
    delete[] buffer;
}

void setDisplayGeometry(Surface& surface, const DisplayProperties& properties, int32_t rawWidth) {
    surface.displayWidth = properties.width;
    surface.displayHeight = properties.height;
    surface.xPitch = properties.xPitch;
    surface.yPitch = properties.yPitch;
    surface.bitsPerPixel = properties.bitsPerPixel;
    surface.formatFlags = properties.formatFlags;

    clipWidth = 240;
    clipHeight = 320;
    spriteBottom = 257;
    if (surface.displayWidth == 176 && rawWidth != 240) {
        clipWidth = 176;
        clipHeight = 220;
        spriteBottom = 195;
    }
    if (surface.displayWidth == 240 && surface.displayHeight == 240) {
        clipHeight = 240;
        spriteBottom = 239;
    }

    if (surface.displayWidth == 176 && rawWidth == 240) {
        // The raw frame buffer is always 240 pixels a row, whatever GAPI says.
        surface.xStep = 1;
        surface.yStep = 240;
        surface.minOffset = 0;
        surface.maxOffset = (clipHeight - 1) * 240 + clipWidth - 1;
        return;
    }
    surface.xStep = surface.xPitch >> 1;
    surface.yStep = surface.yPitch >> 1;
    surface.minOffset = 0;
    surface.maxOffset = 0;
    int32_t across = surface.xStep * (clipWidth - 1);
    if (surface.xStep < 0) {
        surface.minOffset = across;
    } else {
        surface.maxOffset = across;
    }
    int32_t down = surface.yStep * (clipHeight - 1);
    if (surface.yStep < 0) {
        surface.minOffset += down;
    } else {
        surface.maxOffset += down;
    }
}

void readDisplayGeometry(Surface& surface) {
    setDisplayGeometry(surface, platformDisplayProperties(), platformRawFrameInfo().width);
}

void initSurfaces() {
    for (Surface* surface : {&screenSurface, &backBuffer, &backdrop}) {
        delete[] surface->buffer;
        surface->buffer = nullptr;
        surface->pixels = nullptr;
        surface->cursor = nullptr;
        readDisplayGeometry(*surface);
    }
}

int allocSurfaceBuffer(Surface& surface) {
    if (surface.pixels != nullptr || surface.bitsPerPixel != 16) {
        return 0;
    }
    size_t count = static_cast<size_t>(surface.maxOffset - surface.minOffset) + 1;
    uint16_t* block = new (std::nothrow) uint16_t[count];
    if (block == nullptr) {
        return 0;
    }
    surface.buffer = block;
    surface.pixels = block - surface.minOffset;
    return 1;
}

uint16_t packColour(const Surface& reference, uint32_t colour) {
    if (reference.bitsPerPixel != 16) {
        return 0;
    }
    uint32_t r = colour & 0xFF;
    uint32_t g = (colour >> 8) & 0xFF;
    uint32_t b = (colour >> 16) & 0xFF;
    if (reference.formatFlags & 0x80) {
        return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xF8) << 3) | (b >> 3));
    }
    if (reference.formatFlags & 0x40) {
        return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
    }
    return 0;
}
