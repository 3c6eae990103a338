// Shared pieces of the sound generator: a seeded random source, a few
// synthesis helpers, the WAV and XM writers, and the two producers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

constexpr double pi = 3.14159265358979323846;

// Our own generator so that the output never depends on the C library.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next();
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }                          // [-1, 1)
    int below(int n) { return int(next() % uint64_t(n)); }

  private:
    uint64_t state;
};

using Wave = std::vector<double>;

// One harmonic of a looped waveform: a whole number of cycles per loop, so the
// loop closes exactly and never clicks.
struct Partial {
    int cycles;
    double amp;
    double phase;
};
Wave additiveLoop(int length, const std::vector<Partial>& partials);

// Harmonic series of a basic shape (saw, square, pulse, triangle, sine) with a
// soft low-pass roll-off above `brightness` harmonics.
enum class Shape { Sine, Saw, Square, Pulse25, Triangle, Organ };
std::vector<Partial> shapePartials(Shape shape, int fundamentalCycles, int maxHarmonic,
                                   double brightness, double phase);

// Simple state-variable filter, one sample at a time.
struct Svf {
    double low = 0, band = 0;
    double step(double in, double cutoffHz, double q, double rate);
};

void normalise(Wave& w, double peak);
double peakOf(const Wave& w);

// Output writers.
std::vector<uint8_t> wav16(const Wave& w, int rate);
std::vector<uint8_t> wav8(const Wave& w, int rate);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Producers.
void writeEffects(const std::filesystem::path& assets);
void writeMusic(const std::filesystem::path& assets);

} // namespace soundgen
