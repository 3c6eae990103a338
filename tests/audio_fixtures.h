// Small sound files built in memory for the audio tests and the mixer
// benchmark: a WAV writer and a four-channel tracker module.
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

// A one-pattern four-channel module ("M.K.") with one looping square-wave
// instrument and a note every four rows on each channel.
inline std::vector<uint8_t> makeModule() {
    std::vector<uint8_t> out(20, 0); // title
    const unsigned sampleWords = 16;
    for (int s = 0; s < 31; ++s) {
        std::vector<uint8_t> header(30, 0);
        if (s == 0) {
            header[22] = 0;
            header[23] = sampleWords; // length in words, big-endian
            header[25] = 64;          // volume
            header[29] = sampleWords; // loop the whole sample
        } else {
            header[29] = 1;
        }
        out.insert(out.end(), header.begin(), header.end());
    }
    out.push_back(1);   // song length
    out.push_back(127); // restart
    out.insert(out.end(), 128, 0);
    for (char c : std::string("M.K.")) {
        out.push_back(static_cast<uint8_t>(c));
    }
    const unsigned periods[4] = {428, 381, 339, 320};
    for (int row = 0; row < 64; ++row) {
        for (int ch = 0; ch < 4; ++ch) {
            unsigned period = row % 4 == 0 ? periods[(row / 4 + ch) % 4] : 0;
            unsigned sample = period != 0 ? 1 : 0;
            out.push_back(static_cast<uint8_t>((sample & 0xF0) | (period >> 8)));
            out.push_back(static_cast<uint8_t>(period & 0xFF));
            out.push_back(static_cast<uint8_t>((sample & 0x0F) << 4));
            out.push_back(0);
        }
    }
    for (unsigned i = 0; i < sampleWords * 2; ++i) {
        out.push_back(static_cast<uint8_t>(i < sampleWords ? 100 : -100));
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
