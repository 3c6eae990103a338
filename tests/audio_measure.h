// Measuring rendered sound the way a listener's meter does: integrated
// loudness (K-weighted and gated, as broadcast meters measure it), the
// spectral centroid and the share of energy above a frequency.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace audiomeasure {

constexpr double pi = 3.14159265358979323846;

// One biquad section in direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages (a head-shaped high shelf and a high pass),
// designed for any sample rate from their analogue corner frequencies.
inline std::vector<Biquad> kWeighting(double rate) {
    std::vector<Biquad> stages;
    {
        const double gainDb = 3.999843853973347, fc = 1681.974450955533, q = 0.7071752369554196;
        const double a = std::pow(10.0, gainDb / 40.0), w = 2 * pi * fc / rate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), r = 2 * std::sqrt(a) * alpha;
        const double a0 = (a + 1) - (a - 1) * c + r;
        stages.push_back({a * ((a + 1) + (a - 1) * c + r) / a0,
                          -2 * a * ((a - 1) + (a + 1) * c) / a0,
                          a * ((a + 1) + (a - 1) * c - r) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                          ((a + 1) - (a - 1) * c - r) / a0});
    }
    {
        const double fc = 38.13547087602444, q = 0.5003270373238773;
        const double w = 2 * pi * fc / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        stages.push_back(
            {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0});
    }
    return stages;
}

// Integrated loudness in LUFS of mono samples (-1..1): 400 ms blocks every
// 100 ms, an absolute gate at -70 and a relative gate 10 below.
inline double integratedLoudness(const std::vector<double>& samples, double rate) {
    std::vector<Biquad> stages = kWeighting(rate);
    std::vector<double> weighted(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        double v = samples[i];
        for (Biquad& b : stages) {
            v = b.step(v);
        }
        weighted[i] = v * v;
    }
    const size_t block = static_cast<size_t>(0.4 * rate), hop = block / 4;
    std::vector<double> powers;
    for (size_t at = 0; at + block <= weighted.size(); at += hop) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i) {
            sum += weighted[i];
        }
        powers.push_back(sum / double(block));
    }
    auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(power); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double p : powers) {
            if (p > 0 && lufs(p) > gate) {
                sum += p;
                ++n;
            }
        }
        return n > 0 ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) {
        return -200.0;
    }
    const double relative = gatedMean(lufs(absolute) - 10.0);
    return relative > 0 ? lufs(relative) : -200.0;
}

// In-place radix-2 FFT; the size must be a power of two.
inline void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> t = 1;
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The long-term spectrum: power per FFT bin, summed over Hann-windowed frames.
struct Spectrum {
    std::vector<double> power; // bins 0..size/2
    double binHz = 0;

    // Mean frequency weighted by power: where the energy sits.
    double centroid() const {
        double weighted = 0, total = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            weighted += power[k] * double(k) * binHz;
            total += power[k];
        }
        return total > 0 ? weighted / total : 0;
    }
    // Share of the power in [fromHz, toHz).
    double share(double fromHz, double toHz) const {
        double part = 0, total = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            const double f = double(k) * binHz;
            total += power[k];
            part += (f >= fromHz && f < toHz) ? power[k] : 0;
        }
        return total > 0 ? part / total : 0;
    }
    // Power in [fromHz, toHz) per sample of the analysed signal.
    double bandPower(double fromHz, double toHz, size_t samples) const {
        double part = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            const double f = double(k) * binHz;
            part += (f >= fromHz && f < toHz) ? power[k] : 0;
        }
        return samples > 0 ? part / double(samples) : 0;
    }
};

inline Spectrum spectrum(const std::vector<double>& samples, double rate, size_t size = 2048) {
    Spectrum s;
    s.power.assign(size / 2 + 1, 0.0);
    s.binHz = rate / double(size);
    std::vector<std::complex<double>> frame(size);
    for (size_t at = 0; at + size <= samples.size(); at += size) {
        for (size_t i = 0; i < size; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * pi * double(i) / double(size));
            frame[i] = samples[at + i] * hann;
        }
        fft(frame);
        for (size_t k = 0; k <= size / 2; ++k) {
            s.power[k] += std::norm(frame[k]);
        }
    }
    return s;
}

inline double decibels(double ratio) {
    return 10.0 * std::log10(ratio);
}

} // namespace audiomeasure
