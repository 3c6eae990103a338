// The synthesised sounds and modules: exact formats of the embedded effects,
// modules that play for over a minute and loop without a gap, and a generator
// that always writes the same bytes as the committed assets.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path assetsDir = fs::path(VARLOX_SOURCE_DIR) / "assets";

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + size_t(i)];
    }
    return v;
}

struct Wav {
    bool valid = false;
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    uint32_t riffSize = 0;
    std::vector<double> samples; // -1..1
    uint32_t dataBytes = 0;
};

// Walks the chunks with bounds checks; anything malformed leaves valid false.
Wav parseWav(const std::vector<uint8_t>& b) {
    Wav w;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return w;
    }
    w.riffSize = le(b, 4, 4);
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        const uint32_t size = le(b, at + 4, 4);
        if (size > b.size() - at - 8) {
            return w;
        }
        if (id == "fmt " && size >= 16) {
            w.format = le(b, at + 8, 2);
            w.channels = le(b, at + 10, 2);
            w.rate = le(b, at + 12, 4);
            w.bits = le(b, at + 22, 2);
            haveFormat = true;
        } else if (id == "data" && haveFormat && (w.bits == 8 || w.bits == 16)) {
            w.dataBytes = size;
            for (size_t i = 0; i + w.bits / 8 <= size; i += w.bits / 8) {
                const size_t p = at + 8 + i;
                w.samples.push_back(w.bits == 8 ? (int(b[p]) - 128) / 128.0
                                                : int16_t(le(b, p, 2)) / 32768.0);
            }
            w.valid = true;
            return w;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

double peak(const std::vector<double>& s) {
    double p = 0;
    for (double v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

TEST(SoundAssets, EmbeddedEffectsAreCompleteWavImagesOfTheirExactFormat) {
    struct Case {
        const char* file;
        unsigned rate, bits;
        uint32_t dataBytes;
    };
    const Case cases[] = {
        {"count3.wav", 22050, 16, 24576}, {"count2.wav", 22050, 16, 21248},
        {"count1.wav", 22050, 16, 22272}, {"go.wav", 22050, 16, 25856},
        {"engine.wav", 11025, 8, 42240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = readBytes(assetsDir / "embedded" / c.file);
        const Wav w = parseWav(bytes);
        ASSERT_TRUE(w.valid);
        EXPECT_EQ(w.format, 1u);
        EXPECT_EQ(w.channels, 1u);
        EXPECT_EQ(w.rate, c.rate);
        EXPECT_EQ(w.bits, c.bits);
        EXPECT_EQ(w.dataBytes, c.dataBytes);
        EXPECT_EQ(w.riffSize + 8, bytes.size()); // one complete image, nothing after it
        EXPECT_GT(peak(w.samples), 0.4);         // clearly audible
        EXPECT_LT(peak(w.samples), 0.99);        // and not clipped
    }
}

TEST(SoundAssets, CountdownCallsStartAndEndAtRest) {
    for (const char* file : {"count3.wav", "count2.wav", "count1.wav", "go.wav"}) {
        SCOPED_TRACE(file);
        const Wav w = parseWav(readBytes(assetsDir / "embedded" / file));
        ASSERT_TRUE(w.valid);
        ASSERT_GT(w.samples.size(), 2000u);
        EXPECT_LT(std::fabs(w.samples.front()), 0.01);
        const std::vector<double> tail(w.samples.end() - 400, w.samples.end());
        EXPECT_LT(peak(tail), 0.01); // the call is over before its slot ends
    }
}

// The engine loops and is re-pitched all race long: the jump from its last
// sample back to its first must look like any other step of the waveform.
TEST(SoundAssets, EngineLoopSeamIsNoLouderThanItsOrdinarySteps) {
    const Wav w = parseWav(readBytes(assetsDir / "embedded" / "engine.wav"));
    ASSERT_TRUE(w.valid);
    ASSERT_GT(w.samples.size(), 1000u);
    std::vector<double> steps;
    for (size_t i = 1; i < w.samples.size(); ++i) {
        steps.push_back(std::fabs(w.samples[i] - w.samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const double typical = steps[steps.size() * 95 / 100];
    EXPECT_LE(std::fabs(w.samples.front() - w.samples.back()), typical);
    // Nor does the level jump: the first and last 20 ms carry the same energy.
    auto rms = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + 220; ++i) {
            sum += w.samples[i] * w.samples[i];
        }
        return std::sqrt(sum / 220);
    };
    const double head = rms(0), tail = rms(w.samples.size() - 220);
    EXPECT_NEAR(head / tail, 1.0, 0.35);
}

TEST(SoundAssets, FileEffectsAreShortAudiblePcm) {
    for (const char* file : {"sblam.wav", "smenu.wav", "sexpl.wav", "smiss.wav"}) {
        SCOPED_TRACE(file);
        const Wav w = parseWav(readBytes(assetsDir / "Sounds" / file));
        ASSERT_TRUE(w.valid);
        EXPECT_EQ(w.format, 1u);
        EXPECT_EQ(w.channels, 1u);
        ASSERT_GT(w.rate, 0u);
        const double seconds = double(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0);
        EXPECT_GT(peak(w.samples), 0.4);
        EXPECT_LT(peak(w.samples), 0.99);
    }
}

const char* const moduleNames[] = {"mainmenu", "menucareer", "course1", "course2",
                                   "course3",  "course4",    "course5", "course6",
                                   "course7",  "course8",    "course9"};

// Plays every module through libxmp twice round its loop: it must load, last
// over a minute before it starts repeating, loop back to a part that itself
// lasts over a minute, never fall silent (not even across the loop), stay
// clear of clipping and be small.
TEST(SoundAssets, ModulesPlayForOverAMinuteAndLoopWithoutAGap) {
    constexpr int rate = 22050;
    std::vector<std::vector<uint8_t>> seen;
    for (const char* name : moduleNames) {
        SCOPED_TRACE(name);
        const fs::path path = assetsDir / "Musics" / (std::string(name) + ".tkm");
        const std::vector<uint8_t> bytes = readBytes(path);
        EXPECT_LT(bytes.size(), 100u * 1024u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), bytes), 0);
        seen.push_back(bytes);

        xmp_context ctx = xmp_create_context();
        ASSERT_EQ(xmp_load_module(ctx, path.c_str()), 0);
        xmp_module_info info;
        xmp_get_module_info(ctx, &info);
        EXPECT_GT(info.seq_data[0].duration, 60000);
        ASSERT_EQ(xmp_start_player(ctx, rate, XMP_FORMAT_MONO), 0);

        const long window = rate / 20;
        double windowSum = 0, totalSum = 0, loudest = 0, quietRun = 0, longestQuiet = 0;
        long samples = 0, windowCount = 0, loopStarts[2] = {-1, -1};
        xmp_frame_info frame;
        while (loopStarts[1] < 0 || samples < loopStarts[1] + 3 * rate) {
            ASSERT_EQ(xmp_play_frame(ctx), 0);
            xmp_get_frame_info(ctx, &frame);
            for (int n = 1; n <= 2; ++n) {
                if (frame.loop_count >= n && loopStarts[n - 1] < 0) {
                    loopStarts[n - 1] = samples;
                }
            }
            ASSERT_LT(samples, 900L * rate) << "never loops";
            const auto* pcm = static_cast<const int16_t*>(frame.buffer);
            for (int i = 0; i < frame.buffer_size / 2; ++i, ++samples) {
                const double v = pcm[i] / 32768.0;
                loudest = std::max(loudest, std::fabs(v));
                windowSum += v * v;
                totalSum += v * v;
                if (++windowCount == window) {
                    const bool quiet = std::sqrt(windowSum / double(window)) < 0.003;
                    quietRun = quiet ? quietRun + 0.05 : 0;
                    longestQuiet = std::max(longestQuiet, quietRun);
                    windowSum = 0;
                    windowCount = 0;
                }
            }
        }
        EXPECT_GT(loopStarts[0], 60L * rate);
        EXPECT_GT(loopStarts[1] - loopStarts[0], 60L * rate);
        EXPECT_LT(longestQuiet, 0.5);
        EXPECT_LT(loudest, 0.95);
        EXPECT_GT(std::sqrt(totalSum / double(samples)), 0.03);
        xmp_end_player(ctx);
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
}

#ifdef VARLOX_TOOLS
fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "varlox-soundgen-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

// Runs the generator twice; both runs and the committed assets must agree
// byte for byte, so the assets are exactly what the sources make.
TEST(SoundGenerator, WritesTheSameBytesEveryRunAsTheCommittedAssets) {
    const fs::path tool = fs::path(VARLOX_BINARY_DIR) / "tools/sound/varlox_soundgen";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path runs[] = {makeTempDir(), makeTempDir()};
    for (const fs::path& dir : runs) {
        ASSERT_FALSE(dir.empty());
        // Built up in place: GCC 12 at -O3 warns falsely on "'" + string.
        std::string command = "'";
        command += tool.string();
        command += "' '";
        command += dir.string();
        command += "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(runs[0])) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path rel = fs::relative(entry.path(), runs[0]);
        SCOPED_TRACE(rel.string());
        const std::vector<uint8_t> first = readBytes(entry.path());
        EXPECT_TRUE(first == readBytes(runs[1] / rel)) << "two runs differ";
        EXPECT_TRUE(first == readBytes(assetsDir / rel)) << "assets are stale: regenerate them";
        ++compared;
    }
    EXPECT_EQ(compared, 4 + 5 + 11);
    for (const fs::path& dir : runs) {
        fs::remove_all(dir);
    }
}

#endif

} // namespace
