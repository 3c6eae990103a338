// WAV images: the reader takes any bytes, and what it accepts plays through
// the mixer, looped or not, at any pitch, without a read outside the samples.
#include <cstdint>
#include <cstring>

#include "audio/audio.h"
#include "race/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hssSound sound("fuzz");
    uint32_t pitch = 22050;
    bool looping = false;
    if (size >= 5) {
        // The last five bytes steer the playback, the rest is the image.
        std::memcpy(&pitch, data + size - 5, 4);
        looping = (data[size - 1] & 1) != 0;
        size -= 5;
    }
    speaker.stopSounds();
    if (sound.load(data, size, true) != 1) {
        return 0;
    }
    sound.loop(looping);
    sound.volume(64);
    speaker.volumeSounds(64);
    int voice = speaker.playSound(&sound, 0x10000000);
    speaker.channel(voice)->frequency(pitch % 200000);
    int16_t out[2048];
    hssSpeaker::mix(out, 2048);
    speaker.stopSounds();
    return 0;
}
