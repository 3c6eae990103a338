// The device's frame pace for every presented frame: the intro, the exit
// picture and the pause plate are presented outside the timer's ticks, so
// without this they would flash past as fast as they are made.
#include "platform/backend.h"

void FramePacer::beforePresent(uint32_t (*ticks)(), void (*sleep)(uint32_t ms)) {
    uint32_t now = ticks();
    if (started && period > 0) {
        uint32_t since = now - last;
        if (since < period) {
            sleep(period - since);
            now = ticks();
        }
    }
    started = true;
    last = now;
}
