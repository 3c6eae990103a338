// Synthesis helpers and the WAV writer.
#include "soundgen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace soundgen {

uint64_t Rng::next() {
    // splitmix64: tiny, fast and identical everywhere.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Wave additiveLoop(int length, const std::vector<Partial>& partials) {
    Wave w(size_t(length), 0.0);
    for (const Partial& p : partials) {
        if (p.cycles <= 0 || 2 * p.cycles >= length) {
            continue; // above the loop's own Nyquist limit
        }
        const double step = 2.0 * pi * double(p.cycles) / double(length);
        for (int i = 0; i < length; ++i) {
            w[size_t(i)] += p.amp * std::sin(step * double(i) + p.phase);
        }
    }
    return w;
}

std::vector<Partial> shapePartials(Shape shape, int fundamentalCycles, int maxHarmonic,
                                   double brightness, double phase) {
    std::vector<Partial> out;
    for (int h = 1; h <= maxHarmonic; ++h) {
        double amp = 0.0;
        switch (shape) {
        case Shape::Sine:
            amp = h == 1 ? 1.0 : 0.0;
            break;
        case Shape::Saw:
            amp = 1.0 / h;
            break;
        case Shape::Square:
            amp = (h % 2) ? 1.0 / h : 0.0;
            break;
        case Shape::Pulse25:
            amp = std::fabs(std::sin(pi * h * 0.25)) / h;
            break;
        case Shape::Triangle:
            amp = (h % 2) ? 1.0 / (h * h) : 0.0;
            break;
        case Shape::Organ:
            amp = (h == 1 || h == 2 || h == 4) ? 1.0 / h : (h == 3 ? 0.5 : 0.0);
            break;
        }
        const double roll = 1.0 / (1.0 + std::pow(double(h) / brightness, 2.0));
        if (amp * roll > 1e-4) {
            out.push_back({fundamentalCycles * h, amp * roll, phase * h});
        }
    }
    return out;
}

double Svf::step(double in, double cutoffHz, double q, double rate) {
    const double f = 2.0 * std::sin(pi * std::min(cutoffHz, rate * 0.24) / rate);
    low += f * band;
    const double high = in - low - q * band;
    band += f * high;
    return low;
}

double peakOf(const Wave& w) {
    double peak = 0.0;
    for (double v : w) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

void normalise(Wave& w, double peak) {
    const double current = peakOf(w);
    if (current <= 0.0) {
        return;
    }
    for (double& v : w) {
        v *= peak / current;
    }
}

namespace {

void put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

std::vector<uint8_t> wavHeader(uint32_t dataBytes, int rate, int bits) {
    std::vector<uint8_t> b;
    b.reserve(44); // also spares GCC 12 at -O3 a false overflow warning
    const unsigned blockAlign = unsigned(bits / 8);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate) * blockAlign);
    put16(b, blockAlign);
    put16(b, unsigned(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    return b;
}

} // namespace

std::vector<uint8_t> wav16(const Wave& w, int rate) {
    std::vector<uint8_t> b = wavHeader(uint32_t(w.size() * 2), rate, 16);
    for (double v : w) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(b, unsigned(uint16_t(int16_t(s))));
    }
    return b;
}

std::vector<uint8_t> wav8(const Wave& w, int rate) {
    std::vector<uint8_t> b = wavHeader(uint32_t(w.size()), rate, 8);
    for (double v : w) {
        b.push_back(uint8_t(128 + std::lround(std::clamp(v, -1.0, 1.0) * 127.0)));
    }
    return b;
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace soundgen
