// Our own check of a FastTracker 2 module before libxmp sees it. libxmp
// tries every format it knows and its players have faults that crafted files
// reach, so a module from the game folder must be a plain XM 1.04 whose every
// count, size, offset, pattern cell, envelope and sample lies inside the file
// and inside what FastTracker 2 itself writes.
#include <cstring>

#include "audio/mixer.h"

namespace {

constexpr size_t headerBytes = 60;           // up to and with the header size field
constexpr uint32_t headerSize = 276;         // the rest of the header: 20 bytes and 256 orders
constexpr size_t largestModule = 16u << 20;  // the game's own are about 40 KB
constexpr uint32_t largestSample = 4u << 20; // bytes
constexpr int largestChannels = 32;
constexpr int largestInstruments = 128;
constexpr int largestSamples = 16; // per instrument
constexpr int envelopePoints = 12;
constexpr unsigned largestEnvelopeX = 0x7FFF;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool has(size_t n) const { return n <= size && at <= size - n; }
    unsigned u8(size_t offset) const { return data[at + offset]; }
    unsigned u16(size_t offset) const { return u8(offset) | u8(offset + 1) << 8; }
    uint32_t u32(size_t offset) const {
        return static_cast<uint32_t>(u16(offset)) | static_cast<uint32_t>(u16(offset + 2)) << 16;
    }
};

// Effects FastTracker 2 has: 0-F, G, H, K, L, P, R, T, X.
bool knownEffect(unsigned effect) {
    return effect <= 17 || effect == 20 || effect == 21 || effect == 25 || effect == 27 ||
           effect == 29 || effect == 33;
}

bool volumeColumnOk(unsigned v) {
    return v == 0 || (v >= 0x10 && v <= 0x50) || v >= 0x60;
}

const char* checkCell(const uint8_t* cell, unsigned instruments) {
    unsigned note = cell[0], instrument = cell[1], volume = cell[2], effect = cell[3],
             param = cell[4];
    if (note > 97) {
        return "a note out of range";
    }
    if (instrument > instruments) {
        return "an instrument number past the instruments";
    }
    if (!volumeColumnOk(volume)) {
        return "an unknown volume column command";
    }
    if (!knownEffect(effect)) {
        return "an unknown effect";
    }
    if (effect == 0xE && (param >> 4) == 0xF) {
        return "an unknown extended effect"; // EFx does nothing in FastTracker 2
    }
    if (effect == 33 && (param >> 4) != 1 && (param >> 4) != 2) {
        return "an unknown X effect";
    }
    return nullptr;
}

const char* checkPattern(Reader& r, unsigned channels, unsigned instruments) {
    if (!r.has(9)) {
        return "a pattern header past the end";
    }
    uint32_t length = r.u32(0);
    unsigned packing = r.u8(4);
    unsigned rows = r.u16(5);
    unsigned dataSize = r.u16(7);
    if (length != 9 || packing != 0) {
        return "a pattern header of an unknown form";
    }
    if (rows < 1 || rows > 256) {
        return "a pattern row count out of range";
    }
    r.at += 9;
    if (!r.has(dataSize)) {
        return "pattern data past the end";
    }
    if (dataSize == 0) {
        return nullptr; // an empty pattern
    }
    size_t at = 0;
    for (unsigned n = 0; n < rows * channels; ++n) {
        uint8_t cell[5] = {};
        if (at >= dataSize) {
            return "pattern data shorter than its rows";
        }
        unsigned first = r.u8(at++);
        if ((first & 0x80) != 0) {
            for (int field = 0; field < 5; ++field) {
                if ((first & (1u << field)) != 0) {
                    if (at >= dataSize) {
                        return "a pattern cell past its data";
                    }
                    cell[field] = static_cast<uint8_t>(r.u8(at++));
                }
            }
        } else {
            if (dataSize - at < 4) {
                return "a pattern cell past its data";
            }
            cell[0] = static_cast<uint8_t>(first);
            for (int field = 1; field < 5; ++field) {
                cell[field] = static_cast<uint8_t>(r.u8(at++));
            }
        }
        if (const char* why = checkCell(cell, instruments)) {
            return why;
        }
    }
    if (at != dataSize) {
        return "pattern data longer than its rows";
    }
    r.at += dataSize;
    return nullptr;
}

// An envelope: 12 (x, y) points, then its count, sustain, loop and flags
// read by the caller.
const char* checkEnvelope(const uint8_t* points, unsigned count, unsigned sustain,
                          unsigned loopStart, unsigned loopEnd, unsigned flags) {
    if (flags > 7 || count > envelopePoints) {
        return "an envelope out of range";
    }
    if ((flags & 1) == 0) {
        return nullptr; // off: never read
    }
    if (count < 1 || sustain >= count || loopStart > loopEnd || loopEnd >= count) {
        return "an envelope point index past its points";
    }
    unsigned previous = 0;
    for (unsigned i = 0; i < count; ++i) {
        unsigned x = points[4 * i] | points[4 * i + 1] << 8;
        unsigned y = points[4 * i + 2] | points[4 * i + 3] << 8;
        if (x > largestEnvelopeX || y > 64 || (i == 0 ? x != 0 : x <= previous)) {
            return "an envelope point out of order or range";
        }
        previous = x;
    }
    return nullptr;
}

const char* checkInstrument(Reader& r) {
    if (!r.has(29)) {
        return "an instrument header past the end";
    }
    uint32_t size = r.u32(0);
    unsigned samples = r.u16(27);
    if (samples > largestSamples) {
        return "too many samples in an instrument";
    }
    // libxmp's tone portamento reads the first sample of an instrument that
    // has none.
    if (samples == 0) {
        return "an instrument without samples";
    }
    if (size < 241 || size > 263 || !r.has(size) || r.u32(29) != 40) {
        return "an instrument header of a bad size";
    }
    const uint8_t* body = r.data + r.at + 33;
    for (int note = 0; note < 96; ++note) {
        if (body[note] >= samples) {
            return "a note mapped to a missing sample";
        }
    }
    const uint8_t* tail = body + 192; // counts, sustain, loops, flags, vibrato, fade-out
    if (const char* why = checkEnvelope(body + 96, tail[0], tail[2], tail[3], tail[4], tail[8])) {
        return why;
    }
    if (const char* why = checkEnvelope(body + 144, tail[1], tail[5], tail[6], tail[7], tail[9])) {
        return why;
    }
    unsigned vibratoType = tail[10], vibratoDepth = tail[12], vibratoRate = tail[13];
    unsigned fadeOut = tail[14] | tail[15] << 8;
    if (vibratoType > 3 || vibratoDepth > 15 || vibratoRate > 63 || fadeOut > 0xFFF) {
        return "an instrument's vibrato or fade-out out of range";
    }
    r.at += size;
    if (!r.has(40 * size_t(samples))) {
        return "sample headers past the end";
    }
    uint64_t dataBytes = 0;
    for (unsigned s = 0; s < samples; ++s) {
        const size_t h = 40 * s;
        uint32_t length = r.u32(h), loopStart = r.u32(h + 4), loopLength = r.u32(h + 8);
        unsigned volume = r.u8(h + 12), type = r.u8(h + 14), packing = r.u8(h + 17);
        unsigned loop = type & 3;
        bool wide = (type & 0x10) != 0;
        if (length > largestSample || volume > 64 || (type & ~0x13u) != 0 || loop == 3 ||
            packing != 0) {
            return "a sample header out of range";
        }
        if (wide && (length % 2 != 0 || loopStart % 2 != 0 || loopLength % 2 != 0)) {
            return "a 16-bit sample of odd length";
        }
        if (loop != 0 &&
            (loopLength == 0 || loopStart > length || loopLength > length - loopStart)) {
            return "a sample loop outside its sample";
        }
        dataBytes += length;
    }
    r.at += 40 * size_t(samples);
    if (!r.has(static_cast<size_t>(dataBytes))) {
        return "sample data past the end";
    }
    r.at += static_cast<size_t>(dataBytes);
    return nullptr;
}

} // namespace

const char* checkXmModule(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < headerBytes + headerSize) {
        return "too short for an XM module";
    }
    if (size > largestModule) {
        return "too large for a module";
    }
    Reader r{bytes, size};
    if (std::memcmp(bytes, "Extended Module: ", 17) != 0 || bytes[37] != 0x1A) {
        return "not an XM module";
    }
    if (r.u16(58) != 0x0104) {
        return "not XM version 1.04";
    }
    if (r.u32(60) != headerSize) {
        return "an XM header of an unknown size";
    }
    unsigned songLength = r.u16(64), restart = r.u16(66), channels = r.u16(68),
             patterns = r.u16(70), instruments = r.u16(72), flags = r.u16(74), speed = r.u16(76),
             tempo = r.u16(78);
    if (songLength < 1 || songLength > 256 || restart >= songLength) {
        return "a song length or restart out of range";
    }
    if (channels < 1 || channels > largestChannels || patterns < 1 || patterns > 256 ||
        instruments < 1 || instruments > largestInstruments) {
        return "a channel, pattern or instrument count out of range";
    }
    if (flags > 1 || speed < 1 || speed > 31 || tempo < 32 || tempo > 255) {
        return "flags, speed or tempo out of range";
    }
    for (unsigned i = 0; i < songLength; ++i) {
        if (bytes[80 + i] >= patterns) {
            return "an order naming a missing pattern";
        }
    }
    r.at = headerBytes + headerSize;
    for (unsigned p = 0; p < patterns; ++p) {
        if (const char* why = checkPattern(r, channels, instruments)) {
            return why;
        }
    }
    for (unsigned i = 0; i < instruments; ++i) {
        if (const char* why = checkInstrument(r)) {
            return why;
        }
    }
    return nullptr;
}
