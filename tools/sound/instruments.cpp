// The instruments of the modules, all synthesised here: drums as one-shot
// samples, tones as seamless additive loops shaped by volume envelopes.
#include "instruments.h"

#include <cmath>

namespace soundgen {

namespace {

constexpr double drumRate = 16726.0; // body drums play untransposed at C-4
constexpr double airRate = 22050.0;  // hats and shakers: up to the output's limit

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

XmInstrument kick(Rng& rng, KickKind kind) {
    struct KickShape {
        const char* name;
        double base, sweep, sweepTau, bodyTau, click;
    };
    static const KickShape shapes[] = {
        {"kick deep", 44.0, 110.0, 0.045, 0.16, 0.25},
        {"kick punch", 52.0, 170.0, 0.03, 0.11, 0.45},
        {"kick tight", 62.0, 200.0, 0.02, 0.07, 0.6},
        {"kick soft", 55.0, 80.0, 0.04, 0.09, 0.1},
    };
    const KickShape& s = shapes[int(kind)];
    const double rate = 8363.0;
    Wave w(size_t(rate * 0.32));
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        phase += 2.0 * pi * (s.base + s.sweep * decay(t, s.sweepTau)) / rate;
        const double click = t < 0.004 ? rng.signedUnit() * (1.0 - t / 0.004) * s.click : 0.0;
        w[i] = std::sin(phase) * decay(t, s.bodyTau) * std::min(1.0, t / 0.0015) + click;
    }
    return oneShot(s.name, w, rate);
}

// Noise through a high pass: what is left above `cutoff`.
double highPass(Svf& f, double in, double cutoff, double rate) {
    return in - f.step(in, cutoff, 0.7, rate);
}

XmInstrument snare(Rng& rng, SnareKind kind) {
    const double seconds[] = {0.24, 0.3, 0.08, 0.22};
    const char* names[] = {"snare", "clap", "rim", "snare brush"};
    Wave w(size_t(drumRate * seconds[int(kind)]));
    Svf a;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / drumRate;
        const double n = rng.signedUnit();
        switch (kind) {
        case SnareKind::Snare: {
            const double body = std::sin(2 * pi * 185.0 * t) + 0.5 * std::sin(2 * pi * 330.0 * t);
            w[i] =
                highPass(a, n, 1200.0, drumRate) * decay(t, 0.075) + 0.45 * body * decay(t, 0.04);
            break;
        }
        case SnareKind::Clap: {
            // Three quick slaps, then the room.
            const double slaps = decay(std::fmod(t, 0.011), 0.003) * (t < 0.033 ? 1.0 : 0.0);
            w[i] = highPass(a, n, 1500.0, drumRate) *
                   (slaps + (t >= 0.022 ? 0.7 * decay(t, 0.09) : 0.0));
            break;
        }
        case SnareKind::Rim:
            w[i] = (0.8 * std::sin(2 * pi * 1700.0 * t) + 0.5 * std::sin(2 * pi * 820.0 * t)) *
                       decay(t, 0.012) +
                   0.4 * highPass(a, n, 3000.0, drumRate) * decay(t, 0.008);
            break;
        case SnareKind::Brush:
            w[i] = highPass(a, n, 2500.0, drumRate) * (1.0 - decay(t, 0.01)) * decay(t, 0.07);
            break;
        }
    }
    return oneShot(names[int(kind)], w, drumRate);
}

XmInstrument hat(Rng& rng, HatKind kind, double seconds, double tau, bool open) {
    Wave w(size_t(airRate * seconds));
    Svf low;
    // Six square waves at unrelated pitches: the classic metallic drum machine hat.
    const double metal[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / airRate;
        double source = rng.signedUnit();
        if (kind == HatKind::Metal) {
            double m = 0.0;
            for (double f : metal) {
                m += std::sin(2 * pi * f * 4.0 * t) > 0 ? 1.0 : -1.0;
            }
            source = 0.6 * m / 6.0 + 0.4 * source;
        }
        w[i] = highPass(low, source, 6500.0, airRate) * decay(t, tau);
    }
    const char* names[2][2] = {{"hat", "hat open"}, {"hat metal", "hat metal open"}};
    return oneShot(names[int(kind)][open ? 1 : 0], w, airRate);
}

XmInstrument perc(Rng& rng, PercKind kind) {
    const char* names[] = {"shaker", "ride", "tambourine"};
    const double seconds[] = {0.12, 0.6, 0.25};
    Wave w(size_t(airRate * seconds[int(kind)]));
    Svf low;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / airRate;
        const double n = highPass(low, rng.signedUnit(), 7000.0, airRate);
        switch (kind) {
        case PercKind::Shaker:
            w[i] = n * (1.0 - decay(t, 0.012)) * decay(t, 0.035);
            break;
        case PercKind::Ride: {
            const double ping = std::sin(2 * pi * 3150.0 * t) +
                                0.7 * std::sin(2 * pi * 4720.0 * t) +
                                0.5 * std::sin(2 * pi * 6380.0 * t);
            w[i] = (0.55 * n + 0.18 * ping) * decay(t, 0.35);
            break;
        }
        case PercKind::Tambourine: {
            const double jingle = decay(std::fmod(t, 0.021), 0.006);
            w[i] = n * (0.5 + 0.5 * jingle) * decay(t, 0.08);
            break;
        }
        }
    }
    return oneShot(names[int(kind)], w, airRate);
}

// A rising band of noise over two bars: the lift into a drop or a chorus.
XmInstrument sweep(Rng& rng) {
    const double rate = 11025.0, seconds = 1.6;
    Wave w(size_t(rate * seconds));
    Svf band;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate, x = t / seconds;
        band.step(rng.signedUnit(), 400.0 * std::pow(12.0, x), 0.35, rate);
        w[i] = band.band * x * x * std::min(1.0, (seconds - t) / 0.05);
    }
    return oneShot("noise sweep", w, rate);
}

// A looped tone from harmonic partials: `voices` detuned copies, each with a
// whole number of cycles per loop so the loop is seamless.
XmInstrument loopTone(const char* name, const std::vector<double>& harmonics, int period,
                      int loopPeriods, int voices, int detuneCycles) {
    const int length = period * loopPeriods;
    std::vector<Partial> parts;
    for (int v = 0; v < voices; ++v) {
        const int cycles = loopPeriods + (v + 1) / 2 * detuneCycles * (v % 2 ? 1 : -1);
        const double amp = v == 0 ? 1.0 : 0.7;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            if (harmonics[h] != 0.0) {
                const int hn = int(h) + 1;
                parts.push_back({cycles * hn, amp * harmonics[h], 0.9 * v * hn + 0.3 * hn});
            }
        }
    }
    Wave w = additiveLoop(length, parts);
    normalise(w, 0.97);
    XmInstrument inst;
    inst.name = name;
    inst.data = toPcm8(w);
    inst.loopStart = 0;
    inst.loopLength = length;
    tuneForPeriod(inst, period);
    return inst;
}

// Harmonic amplitudes of a basic shape with a soft roll-off above `bright`.
std::vector<double> shape(Shape s, int count, double bright) {
    std::vector<double> out;
    for (const Partial& p : shapePartials(s, 1, count, bright, 0.0)) {
        out.resize(size_t(p.cycles), 0.0);
        out[size_t(p.cycles - 1)] = p.amp;
    }
    return out;
}

// A two-operator FM tone as harmonics: the carrier's sidebands at a whole
// ratio fall on harmonics, so the loop stays seamless.
std::vector<double> fm(int ratio, double index, int count) {
    std::vector<double> out(size_t(count), 0.0);
    for (int k = -count; k <= count; ++k) {
        const int h = 1 + k * ratio;
        if (h >= 1 && h <= count) {
            out[size_t(h - 1)] += std::fabs(std::cyl_bessel_j(double(std::abs(k)), index));
        }
    }
    return out;
}

XmInstrument bass(BassKind kind) {
    switch (kind) {
    case BassKind::Saw:
        return loopTone("bass saw", shape(Shape::Saw, 40, 6.0), 128, 2, 1, 0);
    case BassKind::Square:
        return loopTone("bass square", shape(Shape::Square, 40, 5.0), 128, 2, 1, 0);
    case BassKind::Fm:
        return loopTone("bass fm", fm(1, 1.8, 40), 128, 2, 1, 0);
    case BassKind::Reese:
        return loopTone("bass reese", shape(Shape::Saw, 40, 7.0), 128, 8, 2, 1);
    case BassKind::Round:
        break;
    }
    return loopTone("bass round", shape(Shape::Triangle, 40, 3.0), 128, 2, 1, 0);
}

XmInstrument lead(LeadKind kind, double bright) {
    const int n = 16;
    switch (kind) {
    case LeadKind::Saw:
        return loopTone("lead saw", shape(Shape::Saw, n, bright), 32, 128, 2, 1);
    case LeadKind::Square:
        return loopTone("lead square", shape(Shape::Square, n, bright), 32, 128, 1, 0);
    case LeadKind::Pulse:
        return loopTone("lead pulse", shape(Shape::Pulse25, n, bright), 32, 128, 2, 1);
    case LeadKind::Sync: {
        // A hard-sync sweep frozen: the saw's harmonics with a resonant hump.
        std::vector<double> h = shape(Shape::Saw, n, bright);
        for (size_t i = 0; i < h.size(); ++i) {
            h[i] *= 1.0 + 2.5 * std::exp(-std::pow((double(i) + 1.0 - 6.0) / 2.0, 2.0));
        }
        return loopTone("lead sync", h, 32, 128, 1, 0);
    }
    case LeadKind::Whistle: {
        std::vector<double> h = {1.0, 0.18, 0.3, 0.05, 0.12, 0.0, 0.06, 0.0, 0.03};
        return loopTone("lead whistle", h, 32, 128, 2, 1);
    }
    case LeadKind::Fm:
        return loopTone("lead fm", fm(2, 1.4 * bright / 8.0, n), 32, 128, 1, 0);
    case LeadKind::Supersaw:
        break;
    }
    return loopTone("lead supersaw", shape(Shape::Saw, n, bright), 32, 128, 3, 2);
}

XmInstrument pad(PadKind kind) {
    switch (kind) {
    case PadKind::Strings:
        return loopTone("pad strings", shape(Shape::Saw, 24, 4.0), 64, 64, 3, 1);
    case PadKind::Choir: {
        std::vector<double> h = {0.5, 1.0, 0.8, 0.3, 0.15, 0.1, 0.25, 0.3, 0.2, 0.05};
        return loopTone("pad choir", h, 64, 64, 3, 1);
    }
    case PadKind::Glass: {
        std::vector<double> h = {1.0, 0.0, 0.0, 0.4, 0.0, 0.0, 0.25, 0.0, 0.0, 0.0, 0.12};
        return loopTone("pad glass", h, 64, 64, 2, 1);
    }
    case PadKind::Organ:
        break;
    }
    return loopTone("pad organ", shape(Shape::Organ, 8, 6.0), 64, 64, 2, 1);
}

XmInstrument pluck(PluckKind kind) {
    switch (kind) {
    case PluckKind::Pluck:
        return loopTone("pluck", shape(Shape::Saw, 16, 8.0), 32, 8, 1, 0);
    case PluckKind::Chip:
        return loopTone("arp chip", shape(Shape::Square, 16, 16.0), 32, 8, 1, 0);
    case PluckKind::Marimba: {
        std::vector<double> h = {1.0, 0.0, 0.0, 0.35, 0.0, 0.0, 0.0, 0.0, 0.0, 0.12};
        return loopTone("marimba", h, 32, 8, 1, 0);
    }
    case PluckKind::Harp:
        break;
    }
    return loopTone("harp", shape(Shape::Triangle, 16, 10.0), 32, 8, 1, 0);
}

XmInstrument bell(BellKind kind) {
    std::vector<Partial> partials;
    const char* name = "bell";
    switch (kind) {
    case BellKind::Bell:
        partials = {
            {8, 1.0, 0.0}, {16, 0.45, 0.3}, {24, 0.12, 0.7}, {32, 0.25, 1.1}, {48, 0.08, 0.2}};
        break;
    case BellKind::Vibes:
        name = "vibes";
        partials = {{8, 1.0, 0.0}, {32, 0.3, 0.4}, {80, 0.08, 0.9}};
        break;
    case BellKind::Glass:
        name = "bell glass";
        partials = {{8, 1.0, 0.0}, {22, 0.5, 0.5}, {43, 0.3, 0.2}, {71, 0.15, 1.3}};
        break;
    }
    Wave w = additiveLoop(512, partials);
    normalise(w, 0.97);
    XmInstrument b;
    b.name = name;
    b.data = toPcm8(w);
    b.loopLength = 512;
    tuneForPeriod(b, 64);
    b.envelope = {{{0, 64}, {10, 40}, {60, 14}, {160, 0}}, -1};
    return b;
}

} // namespace

std::vector<XmInstrument> makeInstruments(const Kit& kit, uint64_t seed) {
    Rng rng(seed);
    std::vector<XmInstrument> set(InstrumentCount);
    set[Kick] = kick(rng, kit.kick);
    set[Snare] = snare(rng, kit.snare);
    set[HatClosed] = hat(rng, kit.hat, 0.07, 0.018, false);
    set[HatOpen] = hat(rng, kit.hat, 0.34, 0.11, true);
    set[Perc] = perc(rng, kit.perc);
    set[Sweep] = sweep(rng);

    set[Bass] = bass(kit.bass);
    set[Bass].envelope = {{{0, 64}, {5, 52}, {40, 40}}, 2};
    set[Bass].fadeout = 3000;

    set[Lead] = lead(kit.lead, kit.leadBright);
    set[Lead].envelope = {{{0, 0}, {2, 64}, {12, 50}}, 2};
    set[Lead].fadeout = 1400;

    set[Pad] = pad(kit.pad);
    set[Pad].envelope = {{{0, 0}, {36, 56}, {70, 48}}, 2};
    set[Pad].fadeout = 500;

    set[Pluck] = pluck(kit.pluck);
    set[Pluck].envelope = {{{0, 64}, {6, 30}, {24, 10}, {48, 0}}, -1};

    set[Bell] = bell(kit.bell);
    return set;
}

} // namespace soundgen
