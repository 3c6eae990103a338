// The nine sound effects: four WAV files and five images built into the game.
#include "soundgen.h"

#include <cmath>

namespace soundgen {

Wave countdownVoice(int word, int samples, int rate); // voice.cpp

namespace {

constexpr int effectRate = 22050;
constexpr int engineRate = 11025;
constexpr int engineSamples = 42240;

double decay(double t, double tau) {
    return std::exp(-t / tau);
}

// Short linear ramps so a one-shot starts and ends at rest.
void fadeEdges(Wave& w, int rate, double inSec, double outSec) {
    const size_t in = size_t(inSec * rate), out = size_t(outSec * rate);
    for (size_t i = 0; i < in && i < w.size(); ++i) {
        w[i] *= double(i) / double(in);
    }
    for (size_t i = 0; i < out && i < w.size(); ++i) {
        w[w.size() - 1 - i] *= double(i) / double(out);
    }
}

Wave impact() {
    Rng rng(0xB1A4);
    Wave w(size_t(effectRate * 0.42));
    Svf body, crash;
    double thud = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / effectRate;
        thud += 2.0 * pi * (48.0 + 70.0 * decay(t, 0.03)) / effectRate;
        const double noise = rng.signedUnit();
        const double low = body.step(noise, 900.0, 0.7, effectRate);
        const double high = noise - crash.step(noise, 2500.0, 0.9, effectRate);
        const double clang = std::sin(2 * pi * 523 * t) + 0.7 * std::sin(2 * pi * 1337 * t) +
                             0.5 * std::sin(2 * pi * 2211 * t);
        w[i] = 1.0 * std::sin(thud) * decay(t, 0.07) + 1.6 * low * decay(t, 0.09) +
               0.45 * high * decay(t, 0.03) + 0.16 * clang * decay(t, 0.11);
    }
    fadeEdges(w, effectRate, 0.001, 0.02);
    normalise(w, 0.9);
    return w;
}

Wave menuClick() {
    Wave w(size_t(effectRate * 0.07));
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / effectRate;
        phase += 2.0 * pi * (1500.0 - 3000.0 * t) / effectRate;
        w[i] = (std::sin(phase) + 0.35 * std::sin(2.0 * phase)) * decay(t, 0.014);
    }
    fadeEdges(w, effectRate, 0.0008, 0.01);
    normalise(w, 0.7);
    return w;
}

Wave explosion() {
    Rng rng(0xE8B1);
    Wave w(size_t(effectRate * 1.7));
    Svf blast, rumble;
    double crackle = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / effectRate;
        const double noise = rng.signedUnit();
        const double cutoff = 180.0 + 4200.0 * decay(t, 0.18);
        const double body = blast.step(noise, cutoff, 0.6, effectRate);
        const double low = rumble.step(noise, 110.0, 0.5, effectRate);
        if (rng.unit() < 0.004 * decay(t, 0.5)) {
            crackle = rng.signedUnit();
        }
        crackle *= 0.93;
        const double env = (1.0 - decay(t, 0.004)) * decay(t, 0.42);
        w[i] = env * (1.4 * body + 5.0 * low * decay(t, 0.7)) + 0.5 * crackle * decay(t, 0.4);
    }
    fadeEdges(w, effectRate, 0.0, 0.25);
    normalise(w, 0.92);
    return w;
}

Wave missile() {
    Rng rng(0x5A15);
    Wave w(size_t(effectRate * 0.95));
    Svf whoosh, pop;
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / effectRate;
        const double noise = rng.signedUnit();
        const double centre = 500.0 + 2600.0 * (1.0 - decay(t, 0.25));
        const double band = whoosh.step(noise, centre, 0.25, effectRate);
        (void)band;
        const double hiss = whoosh.band;
        const double thump = pop.step(noise, 300.0, 0.5, effectRate) * decay(t, 0.04);
        phase += 2.0 * pi * (180.0 + 700.0 * (1.0 - decay(t, 0.3))) / effectRate;
        const double tone = (std::sin(phase) + 0.4 * std::sin(3 * phase)) * 0.18;
        const double env = (1.0 - decay(t, 0.02)) * decay(t, 0.38);
        w[i] = env * (hiss * 1.2 + tone) + 2.5 * thump;
    }
    fadeEdges(w, effectRate, 0.002, 0.2);
    normalise(w, 0.85);
    return w;
}

// A hovering turbine: a buzzing hum, a whine a few octaves up and a band of
// rumble. Every tone has a whole number of cycles over the loop and the
// rumble is filtered circularly, so the seam is as smooth as any other point.
// Nothing of it lies in the kick's band: the hum keeps its 46 Hz pitch only
// through its upper harmonics (the ear fills in the missing fundamental), so
// the music's bass and kick stay clear even at a standstill.
Wave engine() {
    const int fundamental = 176; // cycles per loop: about 46 Hz at 11025 Hz
    const int lowestCycles = 170 * engineSamples / engineRate; // nothing under 170 Hz
    std::vector<Partial> parts;
    for (const Partial& p : shapePartials(Shape::Saw, fundamental, 40, 9.0, 0.3)) {
        if (p.cycles >= lowestCycles) {
            parts.push_back(p);
        }
    }
    for (const Partial& p : shapePartials(Shape::Square, fundamental * 8, 3, 2.0, 1.1)) {
        parts.push_back({p.cycles, p.amp * 0.22, p.phase});
    }
    Wave w = additiveLoop(engineSamples, parts);

    Rng rng(0xE4613E);
    Wave noise(static_cast<size_t>(engineSamples));
    for (double& v : noise) {
        v = rng.signedUnit();
    }
    // Band of rumble around 700 Hz; the high pass runs twice round the loop
    // too, so it has settled before the pass that is kept.
    Svf filter, floor;
    Wave rumble(noise.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < noise.size(); ++i) {
            filter.step(noise[i], 700.0, 0.6, engineRate);
            const double band = filter.band;
            rumble[i] = band - floor.step(band, 250.0, 0.7, engineRate);
        }
    }
    const double hum = peakOf(w);
    for (size_t i = 0; i < w.size(); ++i) {
        // Firing pulses: 15 per loop, so they too close the loop. Sharp
        // pulses keep the engine audible at a lower overall level.
        const double beat = 0.5 + 0.5 * std::sin(2.0 * pi * 15.0 * double(i) / engineSamples);
        const double wobble = 0.3 + 0.7 * beat * beat;
        w[i] = (w[i] / hum) * wobble + 0.35 * rumble[i];
    }
    // It drones under the whole race: keep it below the music and the calls.
    normalise(w, 0.42);
    return w;
}

} // namespace

void writeEffects(const std::filesystem::path& assets) {
    writeFile(assets / "Sounds/sblam.wav", wav16(impact(), effectRate));
    writeFile(assets / "Sounds/smenu.wav", wav16(menuClick(), effectRate));
    writeFile(assets / "Sounds/sexpl.wav", wav16(explosion(), effectRate));
    writeFile(assets / "Sounds/smiss.wav", wav16(missile(), effectRate));

    // Sample counts are fixed by the game: 3, 2, 1 and "go".
    struct Word {
        const char* file;
        int samples;
    };
    static const Word words[] = {
        {"embedded/count3.wav", 12288},
        {"embedded/count2.wav", 10624},
        {"embedded/count1.wav", 11136},
        {"embedded/go.wav", 12928},
    };
    for (int i = 0; i < 4; ++i) {
        const Wave w = countdownVoice(i, words[i].samples, effectRate);
        writeFile(assets / words[i].file, wav16(w, effectRate));
    }
    writeFile(assets / "embedded/engine.wav", wav8(engine(), engineRate));
}

} // namespace soundgen
