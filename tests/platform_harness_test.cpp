// The headless harness and the desktop entry: options, input scripts, layout
// choice per device, intro frames, determinism, single instance, file errors.
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include "tests/harness.h"

using harness::jsonInt;
using harness::readFile;
using harness::runGame;
using harness::TempDir;
using harness::writeFile;

namespace {

std::string headless(const TempDir& dir, const std::string& more) {
    return "--headless --game-dir '" + dir.path.string() + "' " + more;
}

int countFrames(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().extension() == ".png" ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(HeadlessOptions, UsageErrorsExitWithTwo) {
    TempDir dir;
    const char* cases[] = {
        "--ticks 3 --bogus",
        "--ticks x",
        "--ticks 3 --device 320x240",
        "--ticks 3 --shot nothing",
        "--ticks 3 --shot 0:a.png",
        "--ticks",
        "--ticks 3 --frame-ms -1",
        "--ticks 3 --frame-ms 101",
    };
    for (const char* arguments : cases) {
        harness::RunResult run = runGame(headless(dir, arguments));
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_FALSE(run.errors.empty()) << arguments;
    }
    EXPECT_EQ(runGame("--headless --game-dir '" + dir.path.string() + "'").exitCode, 2);
}

// The clock may start anywhere (the device's tick count does); a frame may
// span anything up to the longest race step.
TEST(HeadlessOptions, ClockEdgesAreAccepted) {
    TempDir dir;
    for (const char* arguments : {"--ticks 3 --clock-start 0", "--ticks 3 --clock-start 4294967295",
                                  "--ticks 3 --frame-ms 0", "--ticks 3 --frame-ms 100"}) {
        harness::RunResult run = runGame(headless(dir, arguments));
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.errors;
    }
}

TEST(HeadlessInput, MalformedLineIsNamedAndNothingRuns) {
    TempDir dir;
    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        {"# fine\n\n3 press Up\n4 jump\n", ":4:"},
        {"1 press Sideways\n", ":1:"},
        {"2 down\n", ":1:"},
        {"0 press Up\n", ":1:"},
        {"1 tap 10\n", ":1:"},
        {"1 press vk:70000\n", ":1:"},
        {"1 press Up\n1 deactivate now\n", ":2:"},
        {"x press Up\n", ":1:"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "input.txt", c.script);
        harness::RunResult run =
            runGame(headless(dir, "--ticks 2 --input '" + dir / "input.txt" + "' --state '" +
                                      dir / "state.json" + "'"));
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.errors.find(c.line), std::string::npos) << c.script << run.errors;
        EXPECT_FALSE(std::filesystem::exists(dir / "state.json")) << c.script;
    }
}

TEST(HeadlessInput, WellFormedScriptRuns) {
    TempDir dir;
    writeFile(dir / "input.txt", "# comment\n  \n2 press Down\r\n3 down vk:49\n3 up vk:49\n"
                                 "4 tap 10 20\n5 stylus-down 1 2\n5 stylus-move 3 4\n"
                                 "5 stylus-up 3 4\n6 about\n");
    harness::RunResult run = runGame(headless(dir, "--ticks 7 --input '" + dir / "input.txt" +
                                                       "' --state '" + dir / "s.json" + "'"));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(jsonInt(readFile(dir / "s.json"), "tick"), 7);
}

TEST(HeadlessLayout, EveryDeviceChoosesItsLayout) {
    const struct {
        const char* device;
        int width, height, shift, raw, pngWidth, pngHeight;
    } cases[] = {
        {"240x320", 240, 320, 0, 0, 240, 320},         {"240x240", 240, 240, 0, 0, 240, 240},
        {"176x220", 176, 220, 20, 0, 176, 220},        {"raw", 240, 320, 0, 1, 240, 320},
        {"240x320-rotated", 240, 320, 0, 0, 240, 320},
    };
    for (const auto& c : cases) {
        TempDir dir;
        harness::RunResult run =
            runGame(headless(dir, std::string("--ticks 2 --device ") + c.device + " --state '" +
                                      dir / "s.json" + "' --shot 2:'" + dir / "shot.png" + "'"));
        ASSERT_EQ(run.exitCode, 0) << c.device << run.errors;
        std::string state = readFile(dir / "s.json");
        EXPECT_EQ(jsonInt(state, "screenWidth"), c.width) << c.device;
        EXPECT_EQ(jsonInt(state, "screenHeight"), c.height) << c.device;
        EXPECT_EQ(jsonInt(state, "layoutShift"), c.shift) << c.device;
        EXPECT_EQ(jsonInt(state, "rawFrameBuffer"), c.raw) << c.device;
        EXPECT_EQ(jsonInt(state, "menuPage"), 0) << c.device;
        // PNG header: width and height, big-endian, at bytes 16 and 20.
        std::string png = readFile(dir / "shot.png");
        ASSERT_GE(png.size(), 24u) << c.device;
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), c.pngWidth) << c.device;
        EXPECT_EQ(be32(20), c.pngHeight) << c.device;
    }
}

// The intro zooms the logo in (34 frames on 240-wide screens, 35 on 176x220),
// shows the final logo, reveals the strip under it in 60 frames; then tick 1's
// own menu frame follows.
TEST(HeadlessIntro, FrameCountsPerLayout) {
    const struct {
        const char* device;
        int frames;
    } cases[] = {{"240x320", 34 + 1 + 60 + 1},
                 {"176x220", 35 + 1 + 60 + 1},
                 {"240x240", 34 + 1 + 60 + 1},
                 {"raw", 34 + 1 + 60 + 1}};
    for (const auto& c : cases) {
        TempDir dir;
        harness::RunResult run = runGame(headless(
            dir, std::string("--ticks 1 --device ") + c.device + " --frames '" + dir / "f" + "'"));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(countFrames(dir / "f"), c.frames) << c.device;
    }
}

TEST(HeadlessRuns, SameInputsGiveSameFrames) {
    TempDir a;
    TempDir b;
    std::string script = "3 press Down\n4 press Down\n6 press Up\n";
    writeFile(a / "in.txt", script);
    writeFile(b / "in.txt", script);
    for (const TempDir* dir : {&a, &b}) {
        harness::RunResult run = runGame(headless(*dir, "--ticks 8 --input '" + *dir / "in.txt" +
                                                            "' --frames '" + *dir / "f" + "'"));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    int frames = countFrames(a / "f");
    ASSERT_EQ(frames, countFrames(b / "f"));
    for (int i = 1; i <= frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "/%06d.png", i);
        ASSERT_EQ(readFile(a / "f" + name), readFile(b / "f" + name)) << name;
    }
}

TEST(HeadlessRuns, RotatedDisplayShowsTheSamePicture) {
    TempDir a;
    TempDir b;
    ASSERT_EQ(runGame(headless(a, "--ticks 3 --shot 1:'" + a / "s.png" + "'")).exitCode, 0);
    ASSERT_EQ(
        runGame(headless(b, "--ticks 3 --device 240x320-rotated --shot 1:'" + b / "s.png" + "'"))
            .exitCode,
        0);
    EXPECT_EQ(readFile(a / "s.png"), readFile(b / "s.png"));
}

TEST(HeadlessRuns, UnwritableOutputExitsWithOne) {
    TempDir dir;
    harness::RunResult run =
        runGame(headless(dir, "--ticks 2 --shot 1:'" + dir / "missing/folder/s.png" + "'"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.errors.empty());
}

TEST(HeadlessRuns, SecondCopyOnTheSameFolderStartsNothing) {
    TempDir dir;
    int fd = ::open((dir / ".varlox.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    harness::RunResult run = runGame(headless(dir, "--ticks 5 --state '" + dir / "s.json" + "'"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
    // One line that says why, and where.
    EXPECT_NE(run.errors.find("already running"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(dir.path.string()), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    ::close(fd);
    EXPECT_EQ(runGame(headless(dir, "--ticks 1 --state '" + dir / "s.json" + "'")).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "s.json"));
}

TEST(HeadlessRuns, VirtualClockCountsFramesAndWaits) {
    // Ticks end the run without saving anything.
    TempDir dir;
    harness::RunResult run = runGame(headless(dir, "--ticks 4 --state-at 2:'" + dir / "two.json" +
                                                       "' --state '" + dir / "end.json" + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(jsonInt(readFile(dir / "two.json"), "tick"), 2);
    EXPECT_EQ(jsonInt(readFile(dir / "end.json"), "tick"), 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "career.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini"));
}

TEST(HeadlessRuns, DeactivationEndsTheGameEarly) {
    TempDir dir;
    writeFile(dir / "in.txt", "3 deactivate\n");
    harness::RunResult run = runGame(headless(dir, "--ticks 50 --input '" + dir / "in.txt" +
                                                       "' --state '" + dir / "s.json" + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string state = readFile(dir / "s.json");
    EXPECT_EQ(jsonInt(state, "quit"), 1);
    EXPECT_EQ(jsonInt(state, "tick"), 2);
}

// A tap that picks no item turns the next message, here tick 4's timer, into a
// press of the right key: that tick activates the highlighted item and makes
// no frame.
TEST(HeadlessRuns, ConvertedTimerMessageMakesNoFrame) {
    TempDir dir;
    writeFile(dir / "in.txt", "3 tap 120 130\n");
    harness::RunResult run =
        runGame(headless(dir, "--ticks 5 --input '" + dir / "in.txt" + "' --frames '" + dir / "f" +
                                  "' --state '" + dir / "s.json" + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(countFrames(dir / "f"), 96 + 1 + 1 + 0 + 1);
    EXPECT_EQ(jsonInt(readFile(dir / "s.json"), "menuPage"), 1);
}

TEST(DesktopStart, NoDisplayIsOneLineAndExitCodeOne) {
    TempDir dir;
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
                          VARLOX_EXE + "' --game-dir '" + dir.path.string() + "' 2>'" +
                          dir / "err.txt" + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string errors = readFile(dir / "err.txt");
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}
