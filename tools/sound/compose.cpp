// Composition: each tune is a string of eight-bar sections (one pattern each)
// built from chord progressions, a drum figure, a bass figure, an arpeggio
// and a lead line. The lead grows from four motifs per tune; inside a section
// each two-bar phrase answers, turns or varies the one before, and a section
// that comes back varied (a, b) ornaments and reshapes its motif.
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
    ChPerc,
    ChBass,
    ChLead,
    ChEcho,
    ChArp,
    ChFx,
    ChPad,
    ChannelCount = ChPad + 3
};
constexpr uint8_t keyOff = 97;

struct DrumFigure {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* perc;
    const char* fill; // snare on the last bar of a section
};

// One bar each; x loud, o medium, g ghost, O open hat.
const DrumFigure drumFigures[] = {
    {"................", "................", "................", "................",
     "................"},
    {"x.......x.......", "........g.......", "..g...g...g...g.", "g.g.g.g.g.g.g.g.",
     "........g...g.g."},
    {"x...x...x...x...", "....x.......x...", "g.O.g.O.g.O.g.O.", "gogggogggogggogg",
     "....x.......xoxx"},
    {"x.....x...x.....", "....x..g.g..x..g", "o.g.o.g.o.g.o.gg", "..o...o...o...o.",
     "....x..g.gx.xxxx"},
    {"x.x...x.x.x...x.", "....x.......x...", "ogogogogogogogog", "x...x...x...x...",
     "....x.......xxxx"},
    {"x......x..x.....", "........x.......", "o.g.o.g.o.g.o.g.", "gggogggogggogggo",
     "........x...xoxx"},
    {"x..x..x...x..x..", "....x.......x...", "o.go.go.o.go.go.", "..g..g..g..g..g.",
     "....x.......xxox"},
};

// The half-time feel of a bridge: kick on one, snare on three.
const DrumFigure halfTime = {"x.........x.....", "........x.......", "o.g.o.g.o.g.o.g.",
                             "g.g.g.g.g.g.g.g.", "........x..gx.xx"};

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
    Writer(const Song& song, int keyShift) : song(song), shift(keyShift) {
        pattern.cells.resize(size_t(rows * ChannelCount));
    }

    void note(int row, int ch, int midi, int inst, double level) {
        if (row < 0 || row >= rows) {
            return;
        }
        XmCell& c = cell(row, ch);
        c.note = uint8_t(std::clamp(midi + shift - 11, 1, 96));
        c.instrument = uint8_t(inst + 1);
        const int v = std::clamp(int(std::lround(level * song.gain * 64.0)), 1, 64);
        c.volume = uint8_t(0x10 + v);
    }
    // Drums and noise keep their pitch whatever the key.
    void hit(int row, int ch, int inst, double level) { note(row, ch, 60 - shift, inst, level); }
    void off(int row, int ch) {
        if (row >= 0 && row < rows && cell(row, ch).note == 0) {
            cell(row, ch).note = keyOff;
        }
    }
    XmCell& cell(int row, int ch) { return pattern.cells[size_t(row * ChannelCount + ch)]; }

    const Song& song;
    int shift;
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

struct DrumParts {
    bool kick, snare, perc, fill;
};

void writeDrums(Writer& w, const DrumFigure& f, int firstBar, int lastBar, DrumParts parts) {
    const double air = w.song.air;
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        const bool fillBar = parts.fill && bar == bars - 1;
        for (int i = 0; i < rowsPerBar; ++i) {
            const int row = bar * rowsPerBar + i;
            if (parts.kick && charLevel(f.kick[i]) > 0) {
                w.hit(row, ChKick, Kick, (w.song.calm ? 0.7 : 0.62) * charLevel(f.kick[i]));
            }
            const char s = fillBar ? f.fill[i] : f.snare[i];
            if (parts.snare && charLevel(s) > 0) {
                w.hit(row, ChSnare, Snare, 0.66 * charLevel(s));
            }
            const char h = f.hat[i];
            if (charLevel(h) > 0) {
                w.hit(row, ChHat, h == 'O' ? HatOpen : HatClosed, 0.62 * air * charLevel(h));
            }
            if (parts.perc && charLevel(f.perc[i]) > 0) {
                w.hit(row, ChPerc, Perc, 0.55 * air * charLevel(f.perc[i]));
            }
        }
    }
}

void writeBass(Writer& w, const int* prog, int firstBar, BassStyle style, double level) {
    const char* fig = bassFigures[style];
    for (int bar = firstBar; bar < bars; ++bar) {
        const int degree = prog[bar];
        for (int i = 0; i < rowsPerBar; ++i) {
            const char c = fig[i];
            const int offset = c == 'o' ? 7 : c == 'f' ? 4 : c == 't' ? 2 : 0;
            if (c != '.') {
                const int midi = stepToMidi(w.song, w.song.key, degree + offset);
                w.note(bar * rowsPerBar + i, ChBass, midi, Bass, level * (i == 0 ? 1.0 : 0.85));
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

void writeArp(Writer& w, const int* prog, int firstBar, int inst, double level, int octave,
              int figure) {
    const char* fig = arpFigures[figure % 6];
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

// A snare roll that doubles its pace each bar over the last `count` bars.
void writeRoll(Writer& w, int count) {
    for (int k = 0; k < count; ++k) {
        const int bar = bars - count + k;
        const int every = std::max(1, 8 >> k);
        for (int i = 0; i < rowsPerBar; i += every) {
            const double rise = double(k * rowsPerBar + i) / double(count * rowsPerBar);
            w.hit(bar * rowsPerBar + i, ChSnare, Snare, 0.3 + 0.5 * rise);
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

// The motif's second bar written anew: the answer to its first bar.
std::vector<Note> answer(const std::vector<Note>& motif, Rng& rng, bool calm) {
    std::vector<Note> out;
    for (const Note& n : motif) {
        if (n.row < rowsPerBar) {
            out.push_back(n);
        }
    }
    const std::vector<Note> fresh = makeMotif(rng, calm);
    const int last = out.empty() ? 0 : out.back().step;
    for (const Note& n : fresh) {
        if (n.row >= rowsPerBar) {
            out.push_back({n.row, n.length, last + n.step - 1});
        }
    }
    return out;
}

// Mirror image of the contour about its first note.
std::vector<Note> inverted(const std::vector<Note>& motif) {
    std::vector<Note> out = motif;
    for (Note& n : out) {
        n.step = -n.step;
    }
    return out;
}

// Long notes split into the note and a neighbour: an ornamented return.
std::vector<Note> ornamented(const std::vector<Note>& motif, int direction) {
    std::vector<Note> out;
    for (const Note& n : motif) {
        if (n.length >= 4) {
            const int half = n.length / 2;
            out.push_back({n.row, half, n.step});
            out.push_back({n.row + half, n.length - half, n.step + direction});
        } else {
            out.push_back(n);
        }
    }
    return out;
}

// Eight bars of melody in four two-bar phrases: the motif, its answer, the
// motif turned upside down (or ornamented when the section is a varied
// return), and a cadence on a long chord tone.
std::vector<Note> makeMelody(const int* prog, const std::vector<Note>& motif, int anchor,
                             int variant, Rng& rng, bool calm) {
    std::vector<Note> phrases[4];
    phrases[0] = variant == 0 ? motif : ornamented(motif, variant % 2 ? 1 : -1);
    phrases[1] = answer(phrases[0], rng, calm);
    phrases[2] = variant == 0 ? inverted(motif) : ornamented(inverted(motif), -1);
    phrases[3] = phrases[0];
    std::vector<Note> out;
    int previous = anchor;
    for (int phrase = 0; phrase < 4; ++phrase) {
        const std::vector<Note>& m = phrases[phrase];
        const int startBar = phrase * 2;
        // Move the whole phrase by octaves to stay in range, so its shape is kept.
        int start = nearestChordTone(prog[startBar], previous);
        int low = 0, high = 0;
        for (const Note& n : m) {
            low = std::min(low, n.step);
            high = std::max(high, n.step);
        }
        while (start + high > anchor + 7) {
            start -= 7;
        }
        while (start + low < anchor - 5) {
            start += 7;
        }
        for (const Note& n : m) {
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

// A riff: the motif's first bar over and over, its last note moved each time.
std::vector<Note> makeRiff(const int* prog, const std::vector<Note>& motif, int anchor) {
    std::vector<Note> out;
    const int bends[] = {0, 1, -1, 2, 0, -2, 1, 3};
    for (int bar = 0; bar < bars; ++bar) {
        const int start = nearestChordTone(prog[bar], anchor);
        std::vector<Note> figure;
        for (const Note& n : motif) {
            if (n.row < rowsPerBar) {
                figure.push_back(n);
            }
        }
        for (size_t i = 0; i < figure.size(); ++i) {
            const int bend = i + 1 == figure.size() ? bends[bar] : 0;
            out.push_back({bar * rowsPerBar + figure[i].row, figure[i].length,
                           start + figure[i].step + bend});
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

XmPattern composeSection(const Song& s, char kind, const std::vector<Note> (&motifs)[4], Rng& rng) {
    const bool calm = s.calm;
    Writer w(s, kind == 'b' ? 2 : 0);
    const int* prog = s.progressionA;
    if (kind == 'B' || kind == 'b' || kind == 'C' || kind == 'G' || kind == 'D') {
        prog = s.progressionB;
    } else if (kind == 'E') {
        prog = s.progressionE;
    }
    const DrumFigure& beat = drumFigures[s.drums];
    // Race leads sit in the fifth octave whatever the key, bright above the
    // bass and kick; the menu tunes keep theirs lower and softer.
    const int leadBase = calm ? s.key + 24 : 69 + (s.key - 33) % 12;
    const int echoDelay = calm ? 6 : 3;
    const double bassLevel = calm ? 0.6 : 0.46;
    switch (kind) {
    case 'I':
        writePad(w, prog, 0.45);
        writeArp(w, prog, calm ? 0 : 2, calm ? Bell : Pluck, calm ? 0.36 : 0.3, calm ? 3 : 2,
                 s.arp);
        writeBass(w, prog, 4, calm ? LongBass : s.bass, bassLevel);
        if (calm) {
            writeDrums(w, beat, 4, bars - 1, {false, false, true, false});
        } else {
            writeDrums(w, beat, 0, 3, {false, false, false, false});
            writeDrums(w, beat, 4, bars - 1, {true, true, true, true});
        }
        break;
    case 'C': {
        writePad(w, prog, 0.5);
        writeArp(w, prog, 0, calm ? Pluck : Bell, 0.34, 3, s.arp + 1);
        writeBass(w, prog, 0, LongBass, bassLevel);
        writeDrums(w, beat, 0, bars - 1, {false, false, true, false});
        if (!calm) {
            writeDrums(w, beat, 6, bars - 1, {false, true, true, true});
        }
        const std::vector<Note> m = makeMelody(prog, motifs[2], 4, 0, rng, calm);
        writeMelody(w, m, ChLead, calm ? Lead : Bell, leadBase, 0.5, 0);
        break;
    }
    case 'E': {
        // Bridge: new chords, half-time, its own motif over a wider pad.
        writePad(w, prog, 0.5);
        writeBass(w, prog, 0, calm ? LongBass : OctaveBass, bassLevel);
        writeDrums(w, calm ? beat : halfTime, 0, bars - 1, {!calm, !calm, true, !calm});
        const std::vector<Note> m = makeMelody(prog, motifs[3], 3, 0, rng, calm);
        writeMelody(w, m, ChLead, Lead, leadBase, calm ? 0.5 : 0.6, 0);
        writeMelody(w, m, ChEcho, Pluck, leadBase + 12, 0.22, echoDelay);
        break;
    }
    case 'F': {
        // Build-up: the arpeggio climbs over hats and a quickening roll
        // while the noise sweep rises into the next section.
        writePad(w, prog, 0.4);
        writeArp(w, prog, 0, Pluck, 0.34, 3, s.arp);
        writeBass(w, prog, 4, PumpBass, bassLevel * 0.8);
        writeDrums(w, beat, 0, 3, {true, false, true, false});
        writeDrums(w, beat, 4, bars - 1, {false, false, true, false});
        writeRoll(w, 3);
        w.hit(5 * rowsPerBar + 8, ChFx, Sweep, 0.7);
        const std::vector<Note> m = makeMelody(prog, motifs[0], 4, 2, rng, calm);
        std::vector<Note> firstHalf(m.begin(), std::find_if(m.begin(), m.end(), [](const Note& n) {
                                        return n.row >= 4 * rowsPerBar;
                                    }));
        writeMelody(w, firstHalf, ChLead, Lead, leadBase, 0.5, 0);
        break;
    }
    case 'G': {
        // Drop: the riff motif hammered home over everything.
        writePad(w, prog, 0.3);
        writeArp(w, prog, 0, Pluck, 0.22, 3, s.arp + 2);
        writeBass(w, prog, 0, s.bass, bassLevel);
        writeDrums(w, beat, 0, bars - 1, {true, true, true, true});
        const std::vector<Note> riff = makeRiff(prog, motifs[3], 5);
        writeMelody(w, riff, ChLead, Lead, leadBase, 0.62, 0);
        writeMelody(w, riff, ChEcho, Lead, leadBase + 12, 0.26, 0);
        break;
    }
    default: {
        const bool chorus = kind == 'B' || kind == 'b' || kind == 'D';
        const bool climax = kind == 'D';
        const int variant = (kind == 'a' || kind == 'b') ? 1 : climax ? 2 : 0;
        writePad(w, prog, calm ? 0.38 : 0.28);
        writeArp(w, prog, 0, calm ? Bell : Pluck, calm ? 0.28 : 0.24, calm ? 3 : 2,
                 s.arp + (chorus ? 1 : 0));
        writeBass(w, prog, 0, s.bass, bassLevel);
        writeDrums(w, beat, 0, bars - 1, {true, true, !calm || chorus, !calm});
        const std::vector<Note> m =
            makeMelody(prog, motifs[chorus ? 1 : 0], climax ? 6 : 4, variant, rng, calm);
        writeMelody(w, m, ChLead, Lead, leadBase, calm ? 0.55 : 0.62, 0);
        if (climax) {
            // The climax doubles the tune an octave up instead of echoing it.
            writeMelody(w, m, ChEcho, Lead, leadBase + 12, 0.3, 0);
        } else {
            writeMelody(w, m, ChEcho, Lead, leadBase, calm ? 0.2 : 0.22, echoDelay);
        }
        if (kind == 'a' || kind == 'b') {
            w.hit(6 * rowsPerBar, ChFx, Sweep, calm ? 0.25 : 0.5);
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
    m.instruments = makeInstruments(s.kit, s.seed ^ 0x1A57);
    Rng rng(s.seed);
    const std::vector<Note> motifs[4] = {makeMotif(rng, s.calm), makeMotif(rng, s.calm),
                                         makeMotif(rng, s.calm), makeMotif(rng, s.calm)};
    std::string kinds;
    for (const char* f = s.form; *f; ++f) {
        size_t index = kinds.find(*f);
        if (index == std::string::npos) {
            index = kinds.size();
            kinds.push_back(*f);
            m.patterns.push_back(composeSection(s, *f, motifs, rng));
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
