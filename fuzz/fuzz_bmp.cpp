// The BMP reader: any bytes give an image or nothing, never a read outside
// them; an image it gives can be drawn.
#include <cstdint>

#include "gfx/gfx.h"
#include "platform/platform.h"

namespace {
volatile uint32_t pixelSum; // keeps the reads of every pixel
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        platformUseDevice("240x320");
        initSurfaces();
        initGraphics(0);
        return true;
    }();
    (void)ready;
    Surface reference{DeferGeometry{}};
    setDisplayGeometry(reference, DisplayProperties{240, 320, 2, 480, 16, 0x80}, 0);
    Image* image = decodeImage(reference, data, size);
    if (image != nullptr) {
        uint32_t sum = 0;
        for (int i = 0; i < image->width * image->height; ++i) {
            sum += image->pixels[i]; // every pixel it claims is there
        }
        pixelSum = sum;
        freeImage(image);
    }
    return 0;
}
