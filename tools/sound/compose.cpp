// Composition: each tune is a few eight-bar sections (one pattern each) built
// from a chord progression, a drum figure, a bass figure, an arpeggio and a
// lead melody grown from a two-bar motif.
#include "compose.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

namespace {

constexpr int rowsPerBar = 16;
constexpr int bars = 8;
constexpr int rows = rowsPerBar * bars;
enum Channel {
    ChKick,
    ChSnare,
    ChHat,
    ChBass,
    ChLead,
    ChEcho,
    ChArp,
    ChPad,
    ChannelCount = ChPad + 3
};
constexpr uint8_t keyOff = 97;

struct DrumFigure {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* fill; // snare on the last bar of a section
};

// One bar each; x loud, o medium, g ghost, O open hat.
const DrumFigure drumFigures[] = {
    {"................", "................", "................", "................"},
    {"x.......x.......", "........g.......", "..g...g...g...g.", "........g...g.g."},
    {"x...x...x...x...", "....x.......x...", "g.O.g.O.g.O.g.O.", "....x.......xoxx"},
    {"x.....x...x.....", "....x..g.g..x..g", "o.g.o.g.o.g.o.gg", "....x..g.gx.xxxx"},
    {"x.x...x.x.x...x.", "....x.......x...", "ogogogogogogogog", "....x.......xxxx"},
    {"x......x..x.....", "........x.......", "o.g.o.g.o.g.o.g.", "........x...xoxx"},
    {"x..x..x...x..x..", "....x.......x...", "o.go.go.o.go.go.", "....x.......xxox"},
};

// r root, o octave, f fifth, t third.
const char* const bassFigures[] = {
    "r...............", "r.r.r.r.r.r.r.r.", "r.o.r.o.r.o.r.o.", "r..r..r...r.o.r.",
    "r.rrr.rrr.rrr.rr", "r...f...o...t...", "rrrorrrorrrfrrro",
};

// Indices into the chord's tones, upward; '.' rests.
const char* const arpFigures[] = {
    "0123012301230123", "0.1.2.3.2.1.0.1.", "0213021302130213",
    "0.2.1.3.0.2.1.3.", "3210321032103210", "0..2..1..3..2..1",
};

struct Note {
    int row;
    int length;
    int step; // scale step
};

class Writer {
  public:
    Writer(const Song& song) : song(song) { pattern.cells.resize(size_t(rows * ChannelCount)); }

    void note(int row, int ch, int midi, int inst, double level) {
        if (row < 0 || row >= rows) {
            return;
        }
        XmCell& c = cell(row, ch);
        c.note = uint8_t(std::clamp(midi - 11, 1, 96));
        c.instrument = uint8_t(inst + 1);
        const int v = std::clamp(int(std::lround(level * song.gain * 64.0)), 1, 64);
        c.volume = uint8_t(0x10 + v);
    }
    void off(int row, int ch) {
        if (row >= 0 && row < rows && cell(row, ch).note == 0) {
            cell(row, ch).note = keyOff;
        }
    }
    XmCell& cell(int row, int ch) { return pattern.cells[size_t(row * ChannelCount + ch)]; }

    const Song& song;
    XmPattern pattern{rows, {}};
};

int stepToMidi(const Song& s, int base, int step) {
    const int octave = (step >= 0) ? step / 7 : -((6 - step) / 7);
    return base + 12 * octave + s.scale[step - 7 * octave];
}

double charLevel(char c) {
    switch (c) {
    case 'x':
    case 'O':
        return 1.0;
    case 'o':
        return 0.7;
    case 'g':
        return 0.42;
    default:
        return 0.0;
    }
}

void writeDrums(Writer& w, int firstBar, int lastBar, bool kick, bool snare, bool fill) {
    const DrumFigure& f = drumFigures[w.song.drums];
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        const bool fillBar = fill && bar == bars - 1;
        for (int i = 0; i < rowsPerBar; ++i) {
            const int row = bar * rowsPerBar + i;
            if (kick && charLevel(f.kick[i]) > 0) {
                w.note(row, ChKick, 60, Kick, 0.95 * charLevel(f.kick[i]));
            }
            const char s = fillBar ? f.fill[i] : f.snare[i];
            if (snare && charLevel(s) > 0) {
                w.note(row, ChSnare, 60, Snare, 0.7 * charLevel(s));
            }
            const char h = f.hat[i];
            if (charLevel(h) > 0) {
                w.note(row, ChHat, 60, h == 'O' ? HatOpen : HatClosed, 0.45 * charLevel(h));
            }
        }
    }
}

void writeBass(Writer& w, const int* prog, int firstBar, BassStyle style) {
    const char* fig = bassFigures[style];
    for (int bar = firstBar; bar < bars; ++bar) {
        const int degree = prog[bar];
        for (int i = 0; i < rowsPerBar; ++i) {
            const char c = fig[i];
            const int offset = c == 'o' ? 7 : c == 'f' ? 4 : c == 't' ? 2 : 0;
            if (c != '.') {
                const int midi = stepToMidi(w.song, w.song.key, degree + offset);
                w.note(bar * rowsPerBar + i, ChBass, midi, Bass, i == 0 ? 0.8 : 0.68);
            }
        }
    }
}

// Three pad voices, each kept near its previous pitch; a voice only sounds
// again when its note changes, so the slow swell is not cut every bar.
void writePad(Writer& w, const int* prog, double level) {
    int last[3] = {-1, -1, -1};
    for (int bar = 0; bar < bars; ++bar) {
        for (int v = 0; v < 3; ++v) {
            int midi = stepToMidi(w.song, w.song.key + 24, prog[bar] + 2 * v);
            while (midi > w.song.key + 24 + 14) {
                midi -= 12;
            }
            if (midi != last[v]) {
                w.note(bar * rowsPerBar, ChPad + v, midi, Pad, level);
                last[v] = midi;
            }
        }
    }
}

void writeArp(Writer& w, const int* prog, int firstBar, int inst, double level, int octave) {
    const char* fig = arpFigures[w.song.arp];
    for (int bar = firstBar; bar < bars; ++bar) {
        for (int i = 0; i < rowsPerBar; ++i) {
            if (fig[i] == '.') {
                continue;
            }
            const int tone = fig[i] - '0';
            const int midi = stepToMidi(w.song, w.song.key + 12 * octave, prog[bar] + 2 * tone);
            w.note(bar * rowsPerBar + i, ChArp, midi, inst, level * (i % 4 == 0 ? 1.0 : 0.8));
        }
    }
}

// A two-bar motif: rhythm and contour in scale steps from its first note.
std::vector<Note> makeMotif(Rng& rng, bool calm) {
    static const int fast[] = {2, 2, 2, 4, 1, 3, 4, 6};
    static const int slow[] = {4, 4, 8, 2, 6, 12, 4, 8};
    std::vector<Note> motif;
    int row = 0, step = 0;
    while (row < 2 * rowsPerBar - 2) {
        int len = (calm ? slow : fast)[rng.below(8)];
        len = std::min(len, 2 * rowsPerBar - row);
        if (!motif.empty() && rng.unit() < (calm ? 0.12 : 0.18)) {
            row += len; // rest
            continue;
        }
        motif.push_back({row, len, step});
        const int moves[] = {1, -1, 1, -1, 2, -2, 0, 1, -1, 3, -3, 2};
        step = std::clamp(step + moves[rng.below(12)], -3, 6);
        row += len;
    }
    return motif;
}

int nearestChordTone(int degree, int target) {
    int best = target, bestDistance = 99;
    for (int octave = -2; octave <= 3; ++octave) {
        for (int t = 0; t < 3; ++t) {
            const int step = degree + 2 * t + 7 * octave;
            if (std::abs(step - target) < bestDistance) {
                bestDistance = std::abs(step - target);
                best = step;
            }
        }
    }
    return best;
}

// Eight bars of melody: the motif three times over the changing chords, then
// its first half and a long closing chord tone.
std::vector<Note> makeMelody(const int* prog, const std::vector<Note>& motif, int anchor) {
    std::vector<Note> out;
    int previous = anchor;
    for (int phrase = 0; phrase < 4; ++phrase) {
        const int startBar = phrase * 2;
        // Move the whole phrase by octaves to stay in range, so its shape is kept.
        int start = nearestChordTone(prog[startBar], previous);
        int low = 0, high = 0;
        for (const Note& n : motif) {
            low = std::min(low, n.step);
            high = std::max(high, n.step);
        }
        while (start + high > anchor + 7) {
            start -= 7;
        }
        while (start + low < anchor - 5) {
            start += 7;
        }
        for (const Note& n : motif) {
            if (phrase == 3 && n.row >= rowsPerBar) {
                break;
            }
            const int bar = startBar + n.row / rowsPerBar;
            int step = start + n.step;
            if (n.row % 8 == 0) {
                step = nearestChordTone(prog[bar], step);
            }
            out.push_back({startBar * rowsPerBar + n.row, n.length, step});
            previous = step;
        }
        if (phrase == 3) {
            const int step = nearestChordTone(prog[7], previous);
            out.push_back({7 * rowsPerBar, 12, step});
        }
    }
    return out;
}

void writeMelody(Writer& w, const std::vector<Note>& melody, int ch, int inst, int base,
                 double level, int delay) {
    for (size_t i = 0; i < melody.size(); ++i) {
        const Note& n = melody[i];
        const int row = n.row + delay;
        const double accent = (n.row % rowsPerBar == 0) ? 1.0 : 0.86;
        w.note(row, ch, stepToMidi(w.song, base, n.step), inst, level * accent);
        const int end = row + n.length;
        if (i + 1 == melody.size() || melody[i + 1].row + delay > end) {
            w.off(end, ch);
        }
    }
}

XmPattern composeSection(const Song& s, char kind, const std::vector<Note> (&motifs)[2]) {
    Writer w(s);
    const bool calm = s.calm;
    const bool b = kind == 'B' || kind == 'C';
    const int* prog = b ? s.progressionB : s.progressionA;
    const int leadBase = s.key + 24;
    const int echoDelay = calm ? 6 : 3;
    switch (kind) {
    case 'I':
        writePad(w, prog, 0.5);
        writeArp(w, prog, calm ? 0 : 2, calm ? Bell : Pluck, calm ? 0.36 : 0.3, calm ? 3 : 2);
        writeBass(w, prog, 4, calm ? LongBass : s.bass);
        if (calm) {
            writeDrums(w, 4, bars - 1, false, false, false);
        } else {
            writeDrums(w, 0, 3, false, false, false);
            writeDrums(w, 4, bars - 1, true, true, true);
        }
        break;
    case 'C': {
        writePad(w, prog, 0.55);
        writeArp(w, prog, 0, calm ? Pluck : Bell, 0.34, 3);
        writeBass(w, prog, 0, LongBass);
        writeDrums(w, 0, bars - 1, false, false, false);
        if (!calm) {
            writeDrums(w, 6, bars - 1, false, true, true);
        }
        const std::vector<Note> m = makeMelody(prog, motifs[1], 4);
        writeMelody(w, m, ChLead, calm ? Lead : Bell, leadBase, 0.5, 0);
        break;
    }
    default: {
        writePad(w, prog, 0.42);
        writeArp(w, prog, 0, calm ? Bell : Pluck, calm ? 0.28 : 0.24, calm ? 3 : 2);
        writeBass(w, prog, 0, s.bass);
        writeDrums(w, 0, bars - 1, true, true, !calm);
        const bool climax = kind == 'D';
        const std::vector<Note> m = makeMelody(prog, motifs[b ? 1 : 0], climax ? 6 : 4);
        writeMelody(w, m, ChLead, Lead, leadBase, calm ? 0.55 : 0.62, 0);
        if (climax) {
            // The climax doubles the tune an octave up instead of echoing it.
            writeMelody(w, m, ChEcho, Lead, leadBase + 12, 0.3, 0);
        } else {
            writeMelody(w, m, ChEcho, Lead, leadBase, calm ? 0.2 : 0.22, echoDelay);
        }
        break;
    }
    }
    return w.pattern;
}

} // namespace

double moduleSeconds(const XmModule& m, size_t fromPosition) {
    double rowsTotal = 0.0;
    for (size_t i = fromPosition; i < m.order.size(); ++i) {
        rowsTotal += m.patterns[size_t(m.order[i])].rows;
    }
    return rowsTotal * m.speed * 2.5 / m.bpm;
}

XmModule composeModule(const Song& s) {
    XmModule m;
    m.name = s.title;
    m.channels = ChannelCount;
    m.speed = 6;
    m.bpm = s.bpm;
    m.instruments = makeInstruments(s.timbre, s.seed ^ 0x1A57);
    Rng rng(s.seed);
    const std::vector<Note> motifs[2] = {makeMotif(rng, s.calm), makeMotif(rng, s.calm)};
    std::string kinds;
    for (const char* f = s.form; *f; ++f) {
        size_t index = kinds.find(*f);
        if (index == std::string::npos) {
            index = kinds.size();
            kinds.push_back(*f);
            m.patterns.push_back(composeSection(s, *f, motifs));
        }
        m.order.push_back(int(index));
    }
    // The intro plays once; the rest loops and must last over a minute.
    m.restart = 1;
    if (moduleSeconds(m, 1) < 62.0) {
        throw std::runtime_error(std::string(s.file) + " repeats within a minute");
    }
    return m;
}

} // namespace soundgen
