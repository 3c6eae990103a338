// Effects: decoding happens on the game thread, then the new samples replace
// the old ones once no voice can still be reading them.
#include <cstring>
#include <new>

#include "audio/audio.h"
#include "audio/mixer.h"

namespace {

constexpr size_t largestSoundFile = 64u << 20;

SoundData* decodeOrNull(const uint8_t* bytes, size_t size) {
    SoundData* fresh = new (std::nothrow) SoundData;
    if (fresh != nullptr && !decodeWav(bytes, size, *fresh)) {
        delete fresh;
        fresh = nullptr;
    }
    return fresh;
}

} // namespace

hssSound::hssSound(const char* codeName) : name(codeName) {}

hssSound::~hssSound() {
    replace(nullptr);
}

void hssSound::replace(SoundData* fresh) {
    SoundData* old = data;
    hssSpeaker::retireVoices(old); // after this no voice points at old
    data = fresh;
    delete old;
}

int hssSound::load(const char* path) {
    char file[4096];
    std::vector<uint8_t> bytes;
    SoundData* fresh = nullptr;
    if (resolveSoundPath(path, file, sizeof(file)) &&
        readWholeFile(file, largestSoundFile, bytes)) {
        fresh = decodeOrNull(bytes.data(), bytes.size());
    }
    replace(fresh);
    return fresh != nullptr ? 1 : 0;
}

int hssSound::load(const void* image, bool copy) {
    // Without a length all we have is the RIFF header's own size field.
    if (image == nullptr) {
        replace(nullptr);
        return 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (std::memcmp(bytes, "RIFF", 4) != 0) {
        replace(nullptr);
        return 0;
    }
    size_t riffSize = static_cast<size_t>(bytes[4]) | static_cast<size_t>(bytes[5]) << 8 |
                      static_cast<size_t>(bytes[6]) << 16 | static_cast<size_t>(bytes[7]) << 24;
    return load(image, riffSize + 8, copy);
}

int hssSound::load(const void* image, size_t size, bool) {
    // The samples are always converted into our own buffer, so the image
    // never needs to outlive the call whatever the copy flag says.
    SoundData* fresh = decodeOrNull(static_cast<const uint8_t*>(image), size);
    replace(fresh);
    return fresh != nullptr ? 1 : 0;
}

void hssSound::loop(bool on) {
    looping = on;
}

void hssSound::volume(unsigned v) {
    level = v;
}

unsigned hssSound::frames() const {
    return data != nullptr ? static_cast<unsigned>(data->samples.size()) : 0;
}

unsigned hssSound::rate() const {
    return data != nullptr ? data->rate : 0;
}
