// Strip sources that run past their image's right edge.
//
// Wall, tunnel-wall and portal strips start at a column along the road (v,
// v + 100 on odd segments, 200 − LEnd for portal faces) and can read past the
// image's width. Such columns are taken as the image's natural row-major
// layout continues them: on the next row, clamped at the image's last pixel.
// The blitters read only inside an image, so each strip image gets a widened
// copy whose row r holds the row-major run starting at row r.
#include <cstdint>

#include "gfx/gfx.h"
#include "render/environment.h"

namespace render {
namespace {

// Wider than any strip reaches: clip width 240 plus the widest start column.
constexpr int32_t extraColumns = 1024;

struct WideEntry {
    const Image* source;
    const uint16_t* sourcePixels;
    Image wide;
};

WideEntry wideImages[344];

void widen(WideEntry& e, const Image* img) {
    delete[] e.wide.pixels;
    e.wide = Image{nullptr, 0, 0};
    e.source = img;
    e.sourcePixels = img->pixels;
    const int32_t width = img->width + extraColumns;
    const int64_t last = static_cast<int64_t>(img->width) * img->height - 1;
    e.wide.pixels = new uint16_t[static_cast<size_t>(width) * img->height];
    e.wide.width = width;
    e.wide.height = img->height;
    for (int32_t r = 0; r < img->height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            int64_t index = static_cast<int64_t>(r) * img->width + c;
            e.wide.pixels[static_cast<size_t>(r) * width + c] =
                img->pixels[index < last ? index : last];
        }
    }
}

} // namespace

const Image* stripImage(int number) {
    const Image* img = bitmap(number);
    if (img == nullptr || img->pixels == nullptr || img->width <= 0 || img->height <= 0) {
        return img;
    }
    WideEntry& e = wideImages[number];
    if (e.source != img || e.sourcePixels != img->pixels) {
        widen(e, img);
    }
    return &e.wide;
}

} // namespace render
