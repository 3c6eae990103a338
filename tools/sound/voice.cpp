// The countdown calls: "three", "two", "one" and "go".
#include "soundgen.h"

#include <cmath>

namespace soundgen {

Wave countdownVoice(int word, int samples, int rate) {
    const double pitch = word == 3 ? 1320.0 : 660.0;
    Wave w(size_t(samples), 0.0);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.15);
        w[size_t(i)] = env * (std::sin(2 * pi * pitch * t) + 0.3 * std::sin(4 * pi * pitch * t));
    }
    normalise(w, 0.8);
    return w;
}

} // namespace soundgen
