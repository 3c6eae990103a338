// Writer of FastTracker 2 extended modules (XM 1.04), the format the game's
// .tkm files use.
#include "music.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

namespace {

// Multi-byte values go out low byte first through shifts, so the file is little-endian whatever
// the host.
struct Out {
    std::vector<uint8_t> b;
    void u8(unsigned v) { b.push_back(uint8_t(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Pads with zeros or cuts to exactly width bytes, which keeps later fields at their offsets; a
    // name that fills the width gets no terminator.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            u8(i < s.size() ? uint8_t(s[i]) : 0);
        }
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

// Cells are packed into a separate buffer because the header holds the packed size ahead of the
// data.
void writePattern(Out& o, const XmPattern& p, int channels) {
    Out packed;
    for (const XmCell& c : p.cells) {
        // Bits 0 to 4 say which fields follow, and bit 7 marks a packed cell. Note 49 with
        // instrument 1 gives 0x83, 49, 1; an empty cell is the single byte 0x80.
        const unsigned mask = (c.note ? 1u : 0u) | (c.instrument ? 2u : 0u) | (c.volume ? 4u : 0u) |
                              (c.effect ? 8u : 0u) | (c.param ? 16u : 0u);
        packed.u8(0x80 | mask);
        const uint8_t fields[] = {c.note, c.instrument, c.volume, c.effect, c.param};
        for (int f = 0; f < 5; ++f) {
            if (mask & (1u << f)) {
                packed.u8(fields[f]);
            }
        }
    }
    // The size field has 16 bits, and a reader expects exactly rows times channels cells.
    if (p.cells.size() != size_t(p.rows * channels) || packed.b.size() > 0xFFFF) {
        throw std::runtime_error("bad pattern");
    }
    o.u32(9);
    o.u8(0);
    o.u16(unsigned(p.rows));
    o.u16(unsigned(packed.b.size()));
    o.b.insert(o.b.end(), packed.b.begin(), packed.b.end());
}

void writeInstrument(Out& o, const XmInstrument& inst) {
    // Header length, counting these four bytes and everything up to the sample header; adding or
    // dropping a field must keep the sum.
    o.u32(263);
    o.text(inst.name, 22);
    o.u8(0);
    o.u16(1);
    o.u32(40);
    o.zeros(96); // every note uses sample 0
    const auto& pts = inst.envelope.points;
    for (size_t i = 0; i < 12; ++i) {
        o.u16(i < pts.size() ? unsigned(pts[i][0]) : 0);
        o.u16(i < pts.size() ? unsigned(pts[i][1]) : 0);
    }
    o.zeros(48); // no panning envelope
    o.u8(unsigned(pts.size()));
    o.u8(0);
    o.u8(unsigned(std::max(inst.envelope.sustain, 0)));
    o.u8(0);
    o.u8(0);
    o.zeros(3);
    // Bit 0 enables the envelope and bit 1 its sustain point. A negative sustain means none: it is
    // stored as 0 with bit 1 clear.
    unsigned type = pts.empty() ? 0 : 1;
    if (!pts.empty() && inst.envelope.sustain >= 0) {
        type |= 2;
    }
    o.u8(type);
    o.u8(0);
    o.zeros(4); // no auto-vibrato
    o.u16(unsigned(inst.fadeout));
    o.zeros(22);

    // Sample header and delta-coded 8-bit data.
    o.u32(uint32_t(inst.data.size()));
    o.u32(uint32_t(inst.loopLength ? inst.loopStart : 0));
    o.u32(uint32_t(inst.loopLength));
    o.u8(unsigned(inst.volume));
    o.u8(unsigned(uint8_t(int8_t(inst.fineTune))));
    o.u8(inst.loopLength ? 1 : 0);
    o.u8(unsigned(inst.panning));
    o.u8(unsigned(uint8_t(int8_t(inst.relNote))));
    o.u8(0);
    o.text(inst.name, 22);
    // Each byte is the difference from the sample before, so 10, 13, 8 is stored as 10, 3, -5.
    // Differences wrap modulo 256, and the player's running sum wraps back.
    int8_t previous = 0;
    for (int8_t s : inst.data) {
        o.u8(uint8_t(int8_t(s - previous)));
        previous = s;
    }
}

} // namespace

std::vector<uint8_t> xmBytes(const XmModule& m) {
    Out o;
    o.text("Extended Module: ", 17);
    o.text(m.name, 20);
    o.u8(0x1A);
    o.text("varlox soundgen", 20);
    o.u16(0x0104);
    // Counted from this field: 4 bytes, eight 16-bit values and the 256-byte order table.
    o.u32(276);
    o.u16(unsigned(m.order.size()));
    o.u16(unsigned(m.restart));
    o.u16(unsigned(m.channels));
    o.u16(unsigned(m.patterns.size()));
    o.u16(unsigned(m.instruments.size()));
    o.u16(1); // linear frequency table
    o.u16(unsigned(m.speed));
    o.u16(unsigned(m.bpm));
    for (size_t i = 0; i < 256; ++i) {
        o.u8(i < m.order.size() ? unsigned(m.order[i]) : 0);
    }
    for (const XmPattern& p : m.patterns) {
        writePattern(o, p, m.channels);
    }
    for (const XmInstrument& inst : m.instruments) {
        writeInstrument(o, inst);
    }
    return o.b;
}

namespace {

void tuneSemitones(XmInstrument& inst, double semis) {
    inst.relNote = int(std::lround(semis));
    // The remainder is at most half a semitone, in steps of 1/128: 7.25 gives relNote 7 and
    // fineTune 32.
    inst.fineTune = std::clamp(int(std::lround((semis - inst.relNote) * 128.0)), -128, 127);
}

} // namespace

// For data holding one cycle per periodSamples, which must be positive. An untuned sample plays
// middle C at 8363 Hz, so 32 samples need 8372 Hz: relNote 0, fineTune 2.
void tuneForPeriod(XmInstrument& inst, double periodSamples) {
    const double middleC = 261.6255653;
    tuneSemitones(inst, 12.0 * std::log2(middleC * periodSamples / 8363.0));
}

// Makes middle C play a recording at its own speed: 22050 Hz is 16.78 semitones up, giving relNote
// 17, fineTune -28.
void tuneForRate(XmInstrument& inst, double rate) {
    tuneSemitones(inst, 12.0 * std::log2(rate / 8363.0));
}

std::vector<int8_t> toPcm8(const Wave& w) {
    std::vector<int8_t> out;
    out.reserve(w.size());
    for (double v : w) {
        // Clamping first stops loud peaks from wrapping to the opposite sign; results span -127 to
        // 127.
        out.push_back(int8_t(std::lround(std::clamp(v, -1.0, 1.0) * 127.0)));
    }
    return out;
}

} // namespace soundgen
