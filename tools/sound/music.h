// The music half of the generator: an XM module model and its writer, the
// synthesised instruments and the composer.
#pragma once

#include "soundgen.h"

#include <array>

namespace soundgen {

struct XmEnvelope {
    std::vector<std::array<int, 2>> points; // (tick, level 0..64)
    int sustain = -1;
};

struct XmInstrument {
    std::string name;
    std::vector<int8_t> data; // 8-bit PCM
    int loopStart = 0;
    int loopLength = 0; // 0: one-shot
    int volume = 64;
    int relNote = 0;
    int fineTune = 0;
    int panning = 128;
    XmEnvelope envelope;
    int fadeout = 0;
};

struct XmCell {
    uint8_t note = 0; // 1..96, 97 = key off
    uint8_t instrument = 0;
    uint8_t volume = 0; // volume column byte (0x10..0x50 sets 0..64)
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells; // rows x channels
};

struct XmModule {
    std::string name;
    int channels = 8;
    int speed = 6;
    int bpm = 125;
    int restart = 0;
    std::vector<int> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> xmBytes(const XmModule& module);

// Tunes an instrument so that note C-4 sounds middle C when one waveform
// period is `periodSamples` long, or plays the sample at `rate` for one-shots.
void tuneForPeriod(XmInstrument& inst, double periodSamples);
void tuneForRate(XmInstrument& inst, double rate);
std::vector<int8_t> toPcm8(const Wave& w);

} // namespace soundgen
