// The music and the race mix as a listener meets them: every module rendered
// through libxmp as the game plays it (mono, 22050 Hz), then measured for
// brightness, loudness and peaks; the engine loop against the race tunes; and
// the eleven modules compared for form, instruments and lead lines.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/audio_measure.h"

namespace {

namespace fs = std::filesystem;
namespace am = audiomeasure;

constexpr int rate = 22050;
const fs::path assetsDir = fs::path(VARLOX_SOURCE_DIR) / "assets";

struct Tune {
    const char* name;
    bool race;
    unsigned volume; // what the game sets for it
};
const Tune tunes[] = {
    {"mainmenu", false, 32}, {"menucareer", false, 64}, {"course1", true, 32},
    {"course2", true, 32},   {"course3", true, 32},     {"course4", true, 32},
    {"course5", true, 32},   {"course6", true, 32},     {"course7", true, 32},
    {"course8", true, 32},   {"course9", true, 32},
};

fs::path modulePath(const char* name) {
    return assetsDir / "Musics" / (std::string(name) + ".tkm");
}

// One whole pass of a module (its intro and its body, up to where the body
// starts again) as the game's player renders it, scaled by the module volume
// the game sets (64 is unity). Empty if it never comes round.
std::vector<double> render(const char* name, unsigned volume) {
    std::vector<double> out;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module(ctx, modulePath(name).c_str()) != 0) {
        xmp_free_context(ctx);
        return out;
    }
    if (xmp_start_player(ctx, rate, XMP_FORMAT_MONO) == 0) {
        xmp_frame_info frame;
        for (;;) {
            if (xmp_play_frame(ctx) != 0 || out.size() > size_t(600 * rate)) {
                out.clear();
                break;
            }
            xmp_get_frame_info(ctx, &frame);
            if (frame.loop_count > 0) {
                break;
            }
            const auto* pcm = static_cast<const int16_t*>(frame.buffer);
            for (int i = 0; i < frame.buffer_size / 2; ++i) {
                out.push_back(pcm[i] / 32768.0 * volume / 64.0);
            }
        }
        xmp_end_player(ctx);
    }
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return out;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine loop as the race plays it: 8-bit at 11025 Hz, level 24 of 64,
// resampled to the output rate at `speedFactor` times its recorded pitch.
std::vector<double> engineAsPlayed(double speedFactor, double seconds) {
    const std::vector<uint8_t> b = readBytes(assetsDir / "embedded" / "engine.wav");
    std::vector<double> loop;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size =
            b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | uint32_t(b[at + 7]) << 24;
        if (std::string(b.begin() + long(at), b.begin() + long(at) + 4) == "data") {
            for (size_t i = 0; i < size && at + 8 + i < b.size(); ++i) {
                loop.push_back((int(b[at + 8 + i]) - 128) / 128.0);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    std::vector<double> out;
    if (loop.empty()) {
        return out;
    }
    const double step = 11025.0 * speedFactor / rate;
    double phase = 0;
    for (size_t i = 0; i < size_t(seconds * rate); ++i, phase += step) {
        const double p = std::fmod(phase, double(loop.size()));
        const size_t k = size_t(p);
        const double a = loop[k], c = loop[(k + 1) % loop.size()];
        out.push_back((a + (c - a) * (p - double(k))) * 24.0 / 64.0);
    }
    return out;
}

double peakOf(const std::vector<double>& s) {
    double p = 0;
    for (double v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

// Race tunes are bright (hats, bright leads, noise): centroid above 1 kHz and
// at least 8 % of the energy above 2.5 kHz. Every tune stays clear of
// clipping, and the two menu tunes, at the volumes the game plays them, come
// out within 1 dB of each other.
TEST(MusicModules, RaceTunesAreBrightNothingClipsAndMenuTunesMatch) {
    std::map<std::string, double> loudness;
    for (const Tune& t : tunes) {
        SCOPED_TRACE(t.name);
        const std::vector<double> s = render(t.name, 64);
        ASSERT_GT(s.size(), size_t(60 * rate));
        const am::Spectrum spectrum = am::spectrum(s, rate);
        const double centroid = spectrum.centroid(), high = spectrum.share(2500, rate);
        const double peak = peakOf(s);
        loudness[t.name] =
            am::integratedLoudness(s, rate) + am::decibels(t.volume * t.volume / 4096.0);
        std::printf(
            "%-10s centroid %6.0f Hz  above 2.5 kHz %5.1f %%  peak %.3f  loudness %6.1f LUFS\n",
            t.name, centroid, 100 * high, peak, loudness[t.name]);
        if (t.race) {
            EXPECT_GT(centroid, 1000.0);
            EXPECT_GE(high, 0.08);
        }
        EXPECT_LT(peak, 0.95);
        EXPECT_GT(peak * t.volume / 64.0, 0.1); // clearly audible as the game plays it
    }
    EXPECT_NEAR(loudness["mainmenu"], loudness["menucareer"], 1.0);
}

// In a race the music leads: the engine loop (at its race level, from
// standstill pitch to twice it) sits at least 3 dB under every race tune, and
// stays out of the kick's band, where it would mask the bass and kick.
TEST(MusicModules, EngineSitsUnderTheRaceMusicAndOutOfTheKickBand) {
    struct Figures {
        const char* name;
        double loudness, kickBand;
    };
    std::vector<Figures> music;
    for (const Tune& t : tunes) {
        if (t.race) {
            const std::vector<double> s = render(t.name, t.volume);
            music.push_back({t.name, am::integratedLoudness(s, rate),
                             am::spectrum(s, rate).bandPower(40, 130, s.size())});
        }
    }
    for (double speed : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(speed);
        const std::vector<double> engine = engineAsPlayed(speed, 20.0);
        ASSERT_FALSE(engine.empty());
        const double engineLoudness = am::integratedLoudness(engine, rate);
        const double engineKick = am::spectrum(engine, rate).bandPower(40, 130, engine.size());
        double closest = 1e9, kickClosest = 1e9;
        for (const Figures& m : music) {
            SCOPED_TRACE(m.name);
            EXPECT_GE(m.loudness - engineLoudness, 3.0);
            EXPECT_GE(am::decibels(m.kickBand / engineKick), 12.0);
            closest = std::min(closest, m.loudness - engineLoudness);
            kickClosest = std::min(kickClosest, am::decibels(m.kickBand / engineKick));
        }
        std::printf("engine x%.1f  %6.1f LUFS  at least %.1f dB under the music, %.1f dB under "
                    "it at 40-130 Hz\n",
                    speed, engineLoudness, closest, kickClosest);
    }
}

// Order list as a form: each pattern named by the letter of its first use.
std::string formOf(const xmp_module& m) {
    std::map<int, char> names;
    std::string form;
    for (int i = 0; i < m.len; ++i) {
        const int p = m.xxo[i];
        if (names.find(p) == names.end()) {
            const char next = char('A' + names.size());
            names[p] = next;
        }
        form.push_back(names[p]);
    }
    return form;
}

// Two-bar phrases of one channel: onset rows and intervals from the first
// note, so a phrase moved to another chord still counts as the same phrase.
std::vector<std::string> phrasesOf(const xmp_module& m, int channel) {
    std::vector<std::string> phrases;
    for (int i = 0; i < m.len; ++i) {
        const xmp_pattern* pattern = m.xxp[m.xxo[i]];
        const xmp_track* track = m.xxt[pattern->index[channel]];
        for (int from = 0; from + 32 <= pattern->rows; from += 32) {
            std::string phrase;
            int first = -1;
            for (int r = from; r < from + 32 && r < track->rows; ++r) {
                const int note = track->event[r].note;
                if (note > 0 && note <= 96) {
                    first = first < 0 ? note : first;
                    phrase += std::to_string(r - from) + ":" + std::to_string(note - first) + " ";
                }
            }
            if (!phrase.empty()) {
                phrases.push_back(phrase);
            }
        }
    }
    return phrases;
}

// Eleven different pieces: at least three song forms, no two sharing one
// instrument set, and lead lines that develop: more than two motifs, and most
// returns of a phrase varied rather than repeated note for note.
TEST(MusicModules, ElevenPiecesDifferInFormInstrumentsAndLeadLines) {
    std::set<std::string> forms;
    std::set<std::set<std::string>> instrumentSets;
    for (const Tune& t : tunes) {
        SCOPED_TRACE(t.name);
        xmp_context ctx = xmp_create_context();
        ASSERT_EQ(xmp_load_module(ctx, modulePath(t.name).c_str()), 0);
        xmp_module_info info;
        xmp_get_module_info(ctx, &info);
        const xmp_module& m = *info.mod;
        forms.insert(formOf(m));
        std::set<std::string> names;
        int leadChannel = -1;
        for (int i = 0; i < m.ins; ++i) {
            names.insert(m.xxi[i].name);
        }
        instrumentSets.insert(names);
        // The lead channel: the one whose notes use an instrument named "lead ...".
        std::map<int, int> leadNotes;
        for (int i = 0; i < m.len; ++i) {
            const xmp_pattern* pattern = m.xxp[m.xxo[i]];
            for (int c = 0; c < m.chn; ++c) {
                const xmp_track* track = m.xxt[pattern->index[c]];
                for (int r = 0; r < track->rows; ++r) {
                    const int ins = track->event[r].ins;
                    if (ins > 0 && ins <= m.ins &&
                        std::string(m.xxi[ins - 1].name).rfind("lead", 0) == 0) {
                        ++leadNotes[c];
                    }
                }
            }
        }
        for (const auto& [channel, count] : leadNotes) {
            if (leadChannel < 0 || count > leadNotes[leadChannel]) {
                leadChannel = channel;
            }
        }
        ASSERT_GE(leadChannel, 0) << "no lead instrument";
        const std::vector<std::string> phrases = phrasesOf(m, leadChannel);
        std::set<std::string> distinct(phrases.begin(), phrases.end());
        int exactReturns = 0;
        for (size_t i = 0; i < phrases.size(); ++i) {
            exactReturns += std::count(phrases.begin(), phrases.begin() + long(i), phrases[i]) > 0;
        }
        std::printf(
            "%-10s form %-12s instruments %zu  lead phrases %zu distinct %zu exact returns %d\n",
            t.name, formOf(m).c_str(), names.size(), phrases.size(), distinct.size(), exactReturns);
        EXPECT_GE(distinct.size(), 6u);
        EXPECT_LE(exactReturns * 2, int(phrases.size()));
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
    EXPECT_GE(forms.size(), 3u);
    EXPECT_EQ(instrumentSets.size(), std::size(tunes));
}

} // namespace
