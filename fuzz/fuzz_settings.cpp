// settings.ini decoding: any bytes give settings inside every field's range.
#include <cstdint>
#include <cstdlib>

#include "audio/audio.h"
#include "menu/menu.h"
#include "race/options.h"
#include "race/sound.h"
#include "save/save.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decodeSettingsFile(data, size);
    for (int16_t key : options.keyBindings) {
        if (key != Unbound && key < 1) {
            std::abort();
        }
    }
    if (speaker.volumeSounds() > 64 || speaker.volumeMusics() > 64 || options.inGameMusic < 0 ||
        options.inGameMusic > 1 || options.collisionsOn < 0 || options.collisionsOn > 1 ||
        !(options.sensitivity >= 0.0f) || options.sensitivity > 2.0f ||
        options.distanceRecord < 0) {
        std::abort();
    }
    return 0;
}
