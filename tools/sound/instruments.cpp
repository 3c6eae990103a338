// The instruments of the modules, all synthesised here: drums as one-shot
// samples, tones as seamless additive loops shaped by volume envelopes.
#include "instruments.h"

#include <cmath>

namespace soundgen {

namespace {

constexpr double drumRate = 16726.0; // drums play untransposed at C-4

double decay(double t, double tau) {
    return std::exp(-t / tau);
}

XmInstrument oneShot(const char* name, Wave w, double rate) {
    XmInstrument inst;
    inst.name = name;
    normalise(w, 0.97);
    inst.data = toPcm8(w);
    tuneForRate(inst, rate);
    return inst;
}

XmInstrument kick(Rng& rng, double punch) {
    const double rate = 8363.0;
    Wave w(size_t(rate * 0.32));
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        phase += 2.0 * pi * (48.0 + 120.0 * punch * decay(t, 0.035)) / rate;
        const double click = t < 0.004 ? rng.signedUnit() * (1.0 - t / 0.004) * 0.4 : 0.0;
        w[i] = std::sin(phase) * decay(t, 0.11) * std::min(1.0, t / 0.0015) + click;
    }
    return oneShot("kick", w, rate);
}

XmInstrument snare(Rng& rng, double tone) {
    Wave w(size_t(drumRate * 0.24));
    Svf noiseFilter;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / drumRate;
        const double n = rng.signedUnit();
        const double bright = n - noiseFilter.step(n, 1200.0, 0.8, drumRate);
        const double body = std::sin(2 * pi * 185.0 * t) + 0.5 * std::sin(2 * pi * 330.0 * t);
        w[i] = bright * decay(t, 0.075) + tone * body * decay(t, 0.045);
    }
    return oneShot("snare", w, drumRate);
}

XmInstrument hat(Rng& rng, double seconds, double tau, const char* name) {
    Wave w(size_t(drumRate * seconds));
    Svf low;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / drumRate;
        const double n = rng.signedUnit();
        w[i] = (n - low.step(n, 5500.0, 0.7, drumRate)) * decay(t, tau);
    }
    return oneShot(name, w, drumRate);
}

// A looped tone: `voices` detuned copies of `shape`, each with a whole number of
// cycles per loop so the loop is seamless.
XmInstrument loopTone(const char* name, Shape shape, int period, int loopPeriods, int voices,
                      int detuneCycles, double brightness, double gain) {
    const int length = period * loopPeriods;
    std::vector<Partial> parts;
    for (int v = 0; v < voices; ++v) {
        const int offset = (v + 1) / 2 * detuneCycles * (v % 2 ? 1 : -1);
        const double amp = v == 0 ? 1.0 : 0.7;
        for (Partial p :
             shapePartials(shape, loopPeriods + offset, period / 2, brightness, 0.9 * v)) {
            p.amp *= amp;
            parts.push_back(p);
        }
    }
    Wave w = additiveLoop(length, parts);
    normalise(w, gain);
    XmInstrument inst;
    inst.name = name;
    inst.data = toPcm8(w);
    inst.loopStart = 0;
    inst.loopLength = length;
    tuneForPeriod(inst, period);
    return inst;
}

} // namespace

std::vector<XmInstrument> makeInstruments(const Timbre& t, uint64_t seed) {
    Rng rng(seed);
    std::vector<XmInstrument> set(InstrumentCount);
    set[Kick] = kick(rng, t.kickPunch);
    set[Snare] = snare(rng, t.snareTone);
    set[HatClosed] = hat(rng, 0.07, 0.016, "hat");
    set[HatOpen] = hat(rng, 0.34, 0.11, "open hat");

    set[Bass] = loopTone("bass", t.bassShape, 128, 2, 1, 0, t.bassBright, 0.97);
    set[Bass].envelope = {{{0, 64}, {5, 52}, {40, 40}}, 2};
    set[Bass].fadeout = 3000;

    set[Lead] = loopTone("lead", t.leadShape, 32, 128, 2, 1, t.leadBright, 0.97);
    set[Lead].envelope = {{{0, 0}, {2, 64}, {12, 50}}, 2};
    set[Lead].fadeout = 1400;

    set[Pad] = loopTone("pad", t.padShape, 64, 64, 3, 1, 3.0, 0.97);
    set[Pad].envelope = {{{0, 0}, {36, 56}, {70, 48}}, 2};
    set[Pad].fadeout = 500;

    set[Pluck] = loopTone("pluck", t.pluckShape, 32, 8, 1, 0, 8.0, 0.97);
    set[Pluck].envelope = {{{0, 64}, {6, 30}, {24, 10}, {48, 0}}, -1};

    std::vector<Partial> bell = {
        {8, 1.0, 0.0}, {16, 0.45, 0.3}, {24, 0.12, 0.7}, {32, 0.25, 1.1}, {48, 0.08, 0.2}};
    Wave w = additiveLoop(512, bell);
    normalise(w, 0.97);
    XmInstrument& b = set[Bell];
    b.name = "bell";
    b.data = toPcm8(w);
    b.loopLength = 512;
    tuneForPeriod(b, 64);
    b.envelope = {{{0, 64}, {10, 40}, {60, 14}, {160, 0}}, -1};
    return set;
}

} // namespace soundgen
