// Modules from the game folder: whatever our XM check accepts, libxmp loads
// and plays, from the top and from orders further on, without a fault. The
// check itself reads only inside the bytes.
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
            xmp_module_info info;
            xmp_get_module_info(context, &info);
            // From the top, then from a few orders further on: jumps, loops
            // and envelopes within a few seconds of playing.
            int16_t buffer[512];
            for (int part = 0; part < 4; ++part) {
                if (part > 0) {
                    xmp_set_position(context, info.mod->len * part / 4);
                }
                for (int i = 0; i < 24; ++i) {
                    if (xmp_play_buffer(context, buffer, sizeof buffer, 0) != 0) {
                        break;
                    }
                }
            }
            xmp_end_player(context);
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return 0;
}
