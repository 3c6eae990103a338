// Modules from the game folder: whatever our XM check accepts, libxmp loads
// and plays (looping, for several seconds) without a fault. The check itself
// reads only inside the bytes.
#include <xmp.h>

#include <cstdint>

#include "audio/mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (checkXmModule(data, size) != nullptr) {
        return 0;
    }
    xmp_context context = xmp_create_context();
    if (xmp_load_module_from_memory(context, data, static_cast<long>(size)) == 0) {
        if (xmp_start_player(context, musicRate, XMP_FORMAT_MONO) == 0) {
            int16_t buffer[1024];
            // About six seconds, long enough for jumps, loops and envelopes.
            for (int i = 0; i < 128; ++i) {
                if (xmp_play_buffer(context, buffer, sizeof buffer, 0) != 0) {
                    break;
                }
            }
            xmp_end_player(context);
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return 0;
}
