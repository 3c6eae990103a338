// Small sound files built in memory for the audio tests and the mixer
// benchmark: a WAV writer and a four-channel XM module.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace audiofix {

inline void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A PCM WAV image; `values` are the raw stored samples, interleaved
// (unsigned 0..255 for 8-bit, signed for 16-bit).
inline std::vector<uint8_t> makeWav(unsigned channels, unsigned bits, unsigned rate,
                                    const std::vector<int>& values) {
    std::vector<uint8_t> data;
    for (int v : values) {
        if (bits == 8) {
            data.push_back(static_cast<uint8_t>(v));
        } else {
            put16(data, static_cast<unsigned>(v) & 0xFFFF);
        }
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put32(out, static_cast<uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) {
        out.push_back(static_cast<uint8_t>(c));
    }
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * bits / 8);
    put16(out, channels * bits / 8);
    put16(out, bits);
    for (char c : std::string("data")) {
        out.push_back(static_cast<uint8_t>(c));
    }
    put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Offsets inside makeModule's bytes, for tests that spoil one field.
namespace xm {
constexpr size_t version = 58, channels = 68, patterns = 70, instruments = 72, speed = 76,
                 orders = 80;
constexpr size_t pattern = 336;                    // its 9-byte header; packed cells follow
constexpr size_t patternData = 345;                // 4 channels x 64 rows
constexpr size_t patternSize = 384;                // bytes of packed cells
constexpr size_t instrument = 345 + 384;           // 263-byte header
constexpr size_t envelope = instrument + 129;      // 12 volume points (x, y)
constexpr size_t envelopeCount = instrument + 225; // then sustain, loop start, loop end
constexpr size_t envelopeFlags = instrument + 233;
constexpr size_t sample = instrument + 263; // 40-byte header
constexpr size_t sampleData = sample + 40;  // 32 bytes
constexpr size_t size = sampleData + 32;
} // namespace xm

// A one-pattern four-channel XM 1.04 module with one looping square-wave
// instrument, a two-point volume envelope and a note every four rows on
// each channel.
inline std::vector<uint8_t> makeModule() {
    std::vector<uint8_t> out;
    for (char c : std::string("Extended Module: test module")) {
        out.push_back(static_cast<uint8_t>(c));
    }
    out.resize(37, 0);
    out.push_back(0x1A);
    out.resize(58, 0); // tracker name
    put16(out, 0x0104);
    put32(out, 276);
    put16(out, 1);              // song length
    put16(out, 0);              // restart
    put16(out, 4);              // channels
    put16(out, 1);              // patterns
    put16(out, 1);              // instruments
    put16(out, 1);              // linear frequencies
    put16(out, 6);              // speed
    put16(out, 125);            // tempo
    out.resize(xm::pattern, 0); // 256 orders, all pattern 0
    put32(out, 9);
    out.push_back(0);
    put16(out, 64);
    put16(out, xm::patternSize);
    const unsigned notes[4] = {49, 51, 53, 54};
    for (int row = 0; row < 64; ++row) {
        for (int ch = 0; ch < 4; ++ch) {
            if (row % 4 == 0) {
                out.push_back(0x83); // note and instrument follow
                out.push_back(static_cast<uint8_t>(notes[(row / 4 + ch) % 4]));
                out.push_back(1);
            } else {
                out.push_back(0x80); // empty
            }
        }
    }
    put32(out, 263);
    out.resize(out.size() + 22, 0); // name
    out.push_back(0);
    put16(out, 1);                  // one sample
    put32(out, 40);                 // sample header size
    out.resize(out.size() + 96, 0); // every note plays sample 0
    const unsigned points[2][2] = {{0, 64}, {40, 32}};
    for (int i = 0; i < 12; ++i) {
        put16(out, i < 2 ? points[i][0] : 0);
        put16(out, i < 2 ? points[i][1] : 0);
    }
    out.resize(out.size() + 48, 0); // no panning envelope
    const uint8_t counts[] = {2, 0, 1, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    out.insert(out.end(), counts, counts + sizeof counts);
    put16(out, 256); // fade-out
    out.resize(out.size() + 22, 0);
    put32(out, 32);    // length
    put32(out, 0);     // loop start
    put32(out, 32);    // loop length
    out.push_back(64); // volume
    out.push_back(0);  // finetune
    out.push_back(1);  // forward loop, 8-bit
    out.push_back(128);
    out.push_back(0); // relative note
    out.push_back(0);
    out.resize(out.size() + 22, 0);
    int previous = 0;
    for (int i = 0; i < 32; ++i) {
        int value = i < 16 ? 100 : -100;
        out.push_back(static_cast<uint8_t>(value - previous)); // delta coded
        previous = value;
    }
    return out;
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace audiofix
