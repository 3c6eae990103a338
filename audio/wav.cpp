// WAV reading (RIFF chunks walked strictly inside the given bytes; anything
// but plain PCM 8/16-bit mono/stereo, or cut short, is refused) and the small
// file and log helpers of the sound layer.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "audio/mixer.h"
#include "platform/platform.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

int16_t sampleAt(const uint8_t* p, unsigned bits) {
    if (bits == 8) {
        return static_cast<int16_t>((p[0] - 128) * 256); // 8-bit PCM is unsigned
    }
    return static_cast<int16_t>(le16(p));
}

} // namespace

bool decodeWav(const uint8_t* bytes, size_t size, SoundData& out) {
    out.samples.clear();
    out.rate = 0;
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    unsigned tag = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t* chunk = bytes + pos;
        size_t length = le32(chunk + 4);
        pos += 8;
        if (length > size - pos) {
            return false; // a chunk running past the end: the file is cut short
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && !haveFormat) {
            haveFormat = true;
            tag = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0 && samples == nullptr) {
            samples = chunk + 8;
            sampleBytes = length;
        }
        pos += length;
        if (length % 2 == 1 && pos < size) {
            ++pos; // chunks are padded to even lengths
        }
    }
    if (!haveFormat || samples == nullptr || tag != 1 || (channels != 1 && channels != 2) ||
        (bits != 8 && bits != 16) || rate == 0) {
        return false;
    }
    size_t frameBytes = channels * bits / 8;
    size_t frames = sampleBytes / frameBytes;
    if (frames == 0) {
        return false;
    }
    out.samples.resize(frames);
    size_t step = bits / 8;
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = samples + i * frameBytes;
        int value = sampleAt(frame, bits);
        if (channels == 2) {
            value = (value + sampleAt(frame + step, bits)) / 2;
        }
        out.samples[i] = static_cast<int16_t>(value);
    }
    out.rate = rate;
    return true;
}

bool resolveSoundPath(const char* path, char* out, size_t outSize) {
    if (path == nullptr) {
        return false;
    }
    if (path[0] == '\\') {
        return platformGamePath(path, out, outSize);
    }
    int written = std::snprintf(out, outSize, "%s", path);
    return written >= 0 && static_cast<size_t>(written) < outSize;
}

bool readWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t block[16384];
    bool fits = true;
    for (size_t got; (got = std::fread(block, 1, sizeof(block), file)) > 0;) {
        if (bytes.size() + got > limit) {
            fits = false;
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return fits && !failed;
}

void audioLog(const char* format, ...) {
    if (!platformAudioLogEnabled()) {
        return;
    }
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    platformAudioLog(line);
}
