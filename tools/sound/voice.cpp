// The countdown calls "three", "two", "one" and "go", spoken by a small
// formant synthesiser: a glottal pulse and a noise source through three
// resonators whose frequencies glide between the sounds of each word.
#include "soundgen.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// One target of the vocal tract: time, formants, voicing, breath through the
// formants, and hiss straight to the output.
struct Target {
    double t, f1, f2, f3, voice, breath, hiss;
};

struct Word {
    double pitchStart, pitchEnd;
    std::vector<Target> path;
};

const Word words[] = {
    // "three": th, r, ee
    {132,
     104,
     {{0.000, 1400, 1800, 2600, 0, 0, 0},
      {0.012, 1400, 1800, 2600, 0, 0, 0.10},
      {0.085, 1400, 1800, 2600, 0, 0.05, 0.09},
      {0.100, 420, 1250, 1650, 0.55, 0, 0},
      {0.150, 380, 1500, 1900, 1.0, 0, 0},
      {0.225, 290, 2200, 2900, 1.0, 0, 0},
      {0.400, 280, 2260, 2950, 0.75, 0, 0},
      {0.470, 280, 2260, 2950, 0, 0, 0}}},
    // "two": t burst, breath, oo
    {130,
     102,
     {{0.000, 350, 1600, 2600, 0, 0, 0},
      {0.004, 350, 1600, 2600, 0, 0, 1.0},
      {0.016, 350, 1600, 2600, 0, 0.55, 0.3},
      {0.062, 330, 1400, 2400, 0, 0.4, 0.05},
      {0.078, 330, 1300, 2300, 0.9, 0.05, 0},
      {0.150, 300, 1000, 2250, 1.0, 0, 0},
      {0.330, 300, 900, 2200, 0.8, 0, 0},
      {0.400, 300, 900, 2200, 0, 0, 0}}},
    // "one": w, uh, n
    {128,
     100,
     {{0.000, 300, 610, 2200, 0, 0, 0},
      {0.018, 300, 620, 2200, 0.7, 0, 0},
      {0.080, 450, 900, 2300, 1.0, 0, 0},
      {0.160, 640, 1190, 2390, 1.0, 0, 0},
      {0.280, 600, 1300, 2400, 0.9, 0, 0},
      {0.320, 260, 1500, 2500, 0.5, 0, 0},
      {0.410, 250, 1500, 2500, 0.4, 0, 0},
      {0.450, 250, 1500, 2500, 0, 0, 0}}},
    // "go": g burst, oh
    {150,
     118,
     {{0.000, 300, 1700, 2400, 0, 0, 0},
      {0.005, 300, 1700, 2400, 0, 0.3, 0.5},
      {0.018, 300, 1600, 2400, 0.5, 0, 0},
      {0.040, 450, 1100, 2400, 1.0, 0, 0},
      {0.110, 540, 920, 2400, 1.0, 0, 0},
      {0.300, 420, 820, 2300, 1.0, 0, 0},
      {0.440, 350, 760, 2250, 0.8, 0, 0},
      {0.510, 350, 760, 2250, 0, 0, 0}}},
};

Target at(const std::vector<Target>& path, double t) {
    if (t >= path.back().t) {
        Target last = path.back();
        last.voice = last.breath = last.hiss = 0;
        return last;
    }
    size_t i = 1;
    while (path[i].t < t) {
        ++i;
    }
    const Target& a = path[i - 1];
    const Target& b = path[i];
    const double k = (t - a.t) / (b.t - a.t);
    auto mix = [k](double x, double y) { return x + (y - x) * k; };
    return {t,
            mix(a.f1, b.f1),
            mix(a.f2, b.f2),
            mix(a.f3, b.f3),
            mix(a.voice, b.voice),
            mix(a.breath, b.breath),
            mix(a.hiss, b.hiss)};
}

// Two-pole resonator with unity gain at its centre.
struct Resonator {
    double y1 = 0, y2 = 0;
    double step(double x, double freq, double bandwidth, double rate) {
        const double c = -std::exp(-2.0 * pi * bandwidth / rate);
        const double b = 2.0 * std::exp(-pi * bandwidth / rate) * std::cos(2.0 * pi * freq / rate);
        const double a = 1.0 - b - c;
        const double y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Rosenberg glottal pulse, differentiated for the lips' radiation.
double glottal(double phase) {
    const double open = 0.42, close = 0.16;
    if (phase < open) {
        return 0.5 * (1.0 - std::cos(pi * phase / open));
    }
    if (phase < open + close) {
        return std::cos(0.5 * pi * (phase - open) / close);
    }
    return 0.0;
}

} // namespace

Wave countdownVoice(int word, int samples, int rate) {
    const Word& w = words[word];
    Rng rng(0xC0DE + uint64_t(word));
    Resonator r1, r2, r3, r4, r5;
    Svf hissFilter;
    Wave out(size_t(samples), 0.0);
    double phase = 0.0, previousPulse = 0.0, previousOut = 0.0;
    const double length = w.path.back().t;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const Target g = at(w.path, t);
        const double progress = std::min(t / length, 1.0);
        const double f0 = w.pitchStart + (w.pitchEnd - w.pitchStart) * progress +
                          1.5 * std::sin(2.0 * pi * 5.5 * t);
        phase += f0 / rate;
        phase -= std::floor(phase);
        const double pulse = glottal(phase);
        const double source = (pulse - previousPulse) * 12.0;
        previousPulse = pulse;
        const double noise = rng.signedUnit();
        double v = source * g.voice + noise * g.breath * 0.35;
        v = r1.step(v, g.f1, 80.0, rate);
        v = r2.step(v, g.f2, 110.0, rate);
        v = r3.step(v, g.f3, 170.0, rate);
        v = r4.step(v, 3400.0, 250.0, rate);
        v = r5.step(v, 4300.0, 300.0, rate);
        const double hiss = noise - hissFilter.step(noise, 2800.0, 0.7, rate);
        // Lift the upper formants a little, as the lips do.
        out[size_t(i)] = v - 0.6 * previousOut + hiss * g.hiss * 0.25;
        previousOut = v;
    }
    normalise(out, 0.85);
    return out;
}

} // namespace soundgen
