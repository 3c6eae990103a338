// Which rows of a resident image hold no key pixel: a keyed row drawn from
// one of them covers everything under it.
#include <cstdint>
#include <vector>

#include "gfx/gfx.h"
#include "render/environment.h"

namespace render {
namespace {

// Tells whether a row of a slot's image is free of a given key colour, from one scan kept per
// bitmap slot. keylessRow hands scan the slot's entry when the image, its pixel pointer, the key
// or the height differs from the last scan, so a slot asked about two keys in turn is rescanned at
// each change.
struct KeyRows {
    const Image* source = nullptr;
    const uint16_t* sourcePixels = nullptr;
    uint16_t key = 0;
    std::vector<bool> keyless;
};

KeyRows keyRows[bitmapSlots];

void scan(KeyRows& e, const Image* img, uint16_t key) {
    e.source = img;
    e.sourcePixels = img->pixels;
    e.key = key;
    e.keyless.assign(static_cast<size_t>(img->height), true);
    for (int32_t r = 0; r < img->height; ++r) {
        const uint16_t* row = img->pixels + static_cast<size_t>(r) * img->width;
        for (int32_t c = 0; c < img->width; ++c) {
            if (row[c] == key) {
                e.keyless[static_cast<size_t>(r)] = false;
                break;
            }
        }
    }
}

} // namespace

bool keylessRow(int number, int row, uint16_t key) {
    const Image* img = bitmap(number);
    if (img == nullptr || img->pixels == nullptr || img->width <= 0 || img->height <= 0 ||
        row < 0 || row >= img->height) {
        return false;
    }
    KeyRows& e = keyRows[number];
    // Pixels are compared by address, so the stored answers hold as long as an image is not
    // repainted in place.
    if (e.source != img || e.sourcePixels != img->pixels || e.key != key ||
        e.keyless.size() != static_cast<size_t>(img->height)) {
        scan(e, img, key);
    }
    return e.keyless[static_cast<size_t>(row)];
}

} // namespace render
