// Golden race frames: a scripted headless practice race in each environment
// (and on the two smaller layouts), with fixed clock and inputs. Each
// screenshot's pixels are hashed and compared with tests/golden/race_frames.txt.
//
// The frames change whenever the renderer or the art changes. After checking
// the new frames by eye (a failing run copies them to
// <build>/golden-mismatch/), regenerate on purpose and say why in the commit
// message:
//
//   VARLOX_UPDATE_GOLDEN=1 ./varlox_tests --gtest_filter='RenderGolden.*'
//
// which rewrites tests/golden/race_frames.txt in the source tree.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

struct GoldenRun {
    const char* name;
    const char* device;
    int environment;
    int extraTick = 0; // one more shot, 0: none
};

// Zone 528 at 120: the boost on a bend, where the barrier strips of the rows
// below the view close the side of the road.
const GoldenRun runs[] = {
    {"ornixan", "240x320", 0},     {"dakhonhill", "240x320", 1}, {"sulfonys", "240x320", 2},
    {"zeroxan", "240x320", 3},     {"midwest", "240x320", 4},    {"zone528", "240x320", 5, 120},
    {"scifloor", "240x320", 6},    {"the-earth", "240x320", 7},  {"salthiem", "240x320", 8},
    {"winter-park", "240x320", 9}, {"compact", "176x220", 1},    {"square", "240x240", 5},
};

// Ticks after the key capture ends: the grid during the countdown, the boost
// and the missile, and a later stretch of road.
const int shotTicks[] = {40, 140, 330};

std::vector<int> ticksOf(const GoldenRun& run) {
    std::vector<int> ticks(std::begin(shotTicks), std::end(shotTicks));
    if (run.extraTick != 0) {
        ticks.push_back(run.extraTick);
    }
    return ticks;
}

// Practice, normal race, the track of `environment`, then the seven race
// keys; returns the tick at which the last key is bound.
int writeScript(const std::string& path, int environment) {
    std::ofstream out(path);
    out << "100 press Start\n110 press Start\n";
    int t = 120;
    for (int i = 0; i <= environment; ++i, t += 4) {
        out << t << " press Down\n";
    }
    out << t << " press Start\n";
    t += 10;
    for (const char* key : {"Left", "Right", "A", "B", "Start", "Up", "Down"}) {
        out << t << " press " << key << "\n";
        t += 5;
    }
    const int start = t;
    // In the race: accelerate throughout, steer right and left, boost, fire,
    // brake for a moment.
    out << start << " down Up\n";
    out << start + 100 << " down Right\n" << start + 115 << " up Right\n";
    out << start + 120 << " press A\n" << start + 125 << " press B\n";
    out << start + 200 << " down Left\n" << start + 215 << " up Left\n";
    out << start + 300 << " down Down\n" << start + 320 << " up Down\n";
    return start;
}

// FNV-1a over the RGB bytes of a PNG; 0 if it cannot be read.
uint64_t pixelHash(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return 0;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return 0;
    }
    uint64_t h = 1469598103934665603ull;
    for (png_byte b : pixels) {
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

std::string goldenPath() {
    return std::string(VARLOX_SOURCE_DIR) + "/tests/golden/race_frames.txt";
}

std::map<std::string, std::string> readGolden() {
    std::map<std::string, std::string> golden;
    std::ifstream in(goldenPath());
    std::string name, hash;
    while (in >> name >> hash) {
        golden[name] = hash;
    }
    return golden;
}

std::string hex(uint64_t h) {
    std::ostringstream s;
    s << std::hex << h;
    return s.str();
}

TEST(RenderGolden, ScriptedRaceFrames) {
    const bool update = std::getenv("VARLOX_UPDATE_GOLDEN") != nullptr;
    const std::map<std::string, std::string> golden = readGolden();
    std::map<std::string, std::string> actual;
    const std::filesystem::path mismatches = std::string(VARLOX_BINARY_DIR) + "/golden-mismatch";
    for (const GoldenRun& run : runs) {
        harness::TempDir dir;
        std::filesystem::create_directories(dir / "game");
        std::ofstream(dir / "game/career.dat") << "132102245"; // every track unlocked
        const int start = writeScript(dir / "input.txt", run.environment);
        std::string shots;
        int last = 0;
        const std::vector<int> ticks = ticksOf(run);
        for (int t : ticks) {
            shots += " --shot " + std::to_string(start + t) + ":'" +
                     dir / (std::to_string(t) + ".png") + "'";
            last = std::max(last, start + t);
        }
        const harness::RunResult result =
            harness::runGame("--headless --ticks " + std::to_string(last + 1) + " --device " +
                             run.device + " --clock-start 1000 --frame-ms 33 --game-dir '" +
                             dir / "game" + "' --input '" + dir / "input.txt" + "'" + shots);
        ASSERT_EQ(result.exitCode, 0) << run.name << ": " << result.errors;
        for (int t : ticks) {
            const std::string png = dir / (std::to_string(t) + ".png");
            const std::string key = std::string(run.name) + "@" + std::to_string(t);
            const uint64_t h = pixelHash(png);
            ASSERT_NE(h, 0u) << key << ": no screenshot";
            actual[key] = hex(h);
            if (update) {
                continue;
            }
            auto expected = golden.find(key);
            EXPECT_TRUE(expected != golden.end() && expected->second == actual[key])
                << key << ": frame differs from tests/golden/race_frames.txt; see "
                << (mismatches / (key + ".png")).string();
            if (expected == golden.end() || expected->second != actual[key]) {
                std::filesystem::create_directories(mismatches);
                std::filesystem::copy_file(png, mismatches / (key + ".png"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
    if (update) {
        std::ofstream out(goldenPath());
        for (const auto& [key, hash] : actual) {
            out << key << " " << hash << "\n";
        }
    }
}

} // namespace
