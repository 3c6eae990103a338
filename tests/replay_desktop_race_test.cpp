// Races in the window: SDL's dummy drivers, the real clock, a virtual pad
// SDL takes for a plugged-in one and keys pushed into SDL's queue. The races
// are kept in replays/ without asking, the recorded run replays headless to
// the same state, and the window's player plays the last race back with its
// keys.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/backend.h"
#include "platform/replay.h"
#include "render/render.h"
#include "shell/shell.h"
#include "tests/harness.h"
#include "tests/sdl_input.h"

namespace {

// What the player does after the desktop's timer tick `tick`.
struct Step {
    int tick;
    enum What { Button, Axis, Key, Quit, Check } what;
    int which; // SDL button, axis or key; for Check, its number
    int value;
};

// Start three times from the main menu: Practice, Normal race, Race now!,
// with no key capture for a pad player. The right trigger held from before
// the start, the stick half left and fully right, boost and missile, P
// pauses the race and goes on, Back leaves it. Then an infinite race from
// the practice page, steered into the edge for a record; Back leaves its
// result panel and the window is closed.
const std::vector<Step> race = {
    {5, Step::Button, SDL_CONTROLLER_BUTTON_START, 1},
    {6, Step::Button, SDL_CONTROLLER_BUTTON_START, 0},
    {10, Step::Button, SDL_CONTROLLER_BUTTON_START, 1},
    {11, Step::Button, SDL_CONTROLLER_BUTTON_START, 0},
    {15, Step::Button, SDL_CONTROLLER_BUTTON_START, 1},
    {16, Step::Button, SDL_CONTROLLER_BUTTON_START, 0},
    {60, Step::Axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767},
    {150, Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, -16384},
    {170, Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, 32767},
    {180, Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, 0},
    {190, Step::Button, SDL_CONTROLLER_BUTTON_X, 1},
    {191, Step::Button, SDL_CONTROLLER_BUTTON_X, 0},
    {200, Step::Button, SDL_CONTROLLER_BUTTON_Y, 1},
    {201, Step::Button, SDL_CONTROLLER_BUTTON_Y, 0},
    {210, Step::Key, SDLK_p, 0},
    {230, Step::Key, SDLK_p, 0},
    {260, Step::Button, SDL_CONTROLLER_BUTTON_BACK, 1},
    {261, Step::Button, SDL_CONTROLLER_BUTTON_BACK, 0},
    {270, Step::Button, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
    {271, Step::Button, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
    {275, Step::Button, SDL_CONTROLLER_BUTTON_START, 1},
    {276, Step::Button, SDL_CONTROLLER_BUTTON_START, 0},
    {280, Step::Button, SDL_CONTROLLER_BUTTON_START, 1},
    {281, Step::Button, SDL_CONTROLLER_BUTTON_START, 0},
    {420, Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, 32767},
    {560, Step::Button, SDL_CONTROLLER_BUTTON_BACK, 1},
    {561, Step::Button, SDL_CONTROLLER_BUTTON_BACK, 0},
    {575, Step::Quit, 0, 0},
};

// Watching the race again: F doubles the speed, Space pauses and goes on;
// the checks see how far the replay got in the meantime.
enum Checks { FastStart, FastEnd, PauseEnd };
const std::vector<Step> watch = {
    {10, Step::Check, FastStart, 0}, {10, Step::Key, SDLK_f, 0},     {40, Step::Check, FastEnd, 0},
    {40, Step::Key, SDLK_SPACE, 0},  {60, Step::Check, PauseEnd, 0}, {60, Step::Key, SDLK_SPACE, 0},
};

const Backend* desktop = nullptr;
Backend scriptedBackend;
const std::vector<Step>* steps = nullptr;
SDL_Joystick* pad = nullptr;
int desktopTicks = 0;
int replayFrameAt[3] = {};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

void take(const Step& step) {
    switch (step.what) {
    case Step::Button:
        SDL_JoystickSetVirtualButton(pad, step.which, static_cast<Uint8>(step.value));
        break;
    case Step::Axis:
        SDL_JoystickSetVirtualAxis(pad, step.which, static_cast<Sint16>(step.value));
        break;
    case Step::Key:
        sdlinput::pushKey(step.which);
        break;
    case Step::Quit: {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        break;
    }
    case Step::Check:
        replayFrameAt[step.which] = platformTickIndex();
        break;
    }
}

// The desktop's own messages; after each of its ticks the script's steps
// change what SDL sees, so the next poll brings them as the player's.
bool scriptedMessage(Message* message) {
    if (!desktop->getMessage(message)) {
        return false;
    }
    if (message->type == MsgTimer) {
        ++desktopTicks;
        for (const Step& step : *steps) {
            if (step.tick == desktopTicks) {
                take(step);
            }
        }
    }
    return true;
}

// The window on SDL's dummy drivers, its config in the folder, a pad in,
// and the script between the game and the desktop's messages.
void startWindow(const std::string& folder, const std::vector<Step>& script) {
    // A hang fails the test instead of stopping the suite.
    ::alarm(120);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    std::string data;
    findDataFolder(executableFolder(), &data);
    setDataDir(data);
    if (!chooseSaveFolder(true, executableFolder()) || !desktopStart(DesktopOptions{})) {
        fail("no dummy desktop");
    }
    // The dummy window never has the focus; pads talk to it all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pad = SDL_JoystickOpen(sdlinput::plugVirtualPad());
    if (pad == nullptr) {
        fail(std::string("no virtual pad: ") + SDL_GetError());
    }
    desktop = &backend();
    scriptedBackend = *desktop;
    scriptedBackend.getMessage = scriptedMessage;
    steps = &script;
    setBackend(&scriptedBackend);
}

// The race played in the window as main() runs it, recorded with --record
// too; the state at the end as --state writes it.
[[noreturn]] void raceInTheWindow(const std::string& folder) {
    platformUseDevice("240x320");
    setGameDir(folder);
    startWindow(folder, race);
    replayKeepRaces();
    replayRecordRun(folder + "/window.vrp");
    programEntry();
    std::string error;
    if (!replayFinish(&error)) {
        fail(error);
    }
    if (!writeStateDump(folder + "/window.json")) {
        fail("no state dump");
    }
    desktopShutdown();
    std::fprintf(stderr, "the window race is over\n");
    std::exit(0);
}

// The window's replay player on a race file, as --replay FILE runs it.
[[noreturn]] void watchInTheWindow(const std::string& folder, const std::string& path) {
    ReplayFile file;
    std::string saves;
    std::string error;
    if (!parseReplay(harness::readFile(path), &file, &error) ||
        !replayPrepareSaves(file, &saves, &error)) {
        fail(error);
    }
    platformUseDevice(file.device.c_str());
    setGameDir(saves);
    startWindow(folder, watch);
    replayPlay(file, true);
    programEntry();
    std::filesystem::remove_all(saves);
    if (!replayFinish(&error)) {
        fail(error);
    }
    if (!replayEnded()) {
        fail("the replay stopped before its end");
    }
    // At double speed each tick of the window brings two frames; paused, none.
    const int fast = replayFrameAt[FastEnd] - replayFrameAt[FastStart];
    const int paused = replayFrameAt[PauseEnd] - replayFrameAt[FastEnd];
    if (fast < 55 || paused > 2) {
        fail("30 ticks fast gave " + std::to_string(fast) + " frames, 20 paused " +
             std::to_string(paused));
    }
    desktopShutdown();
    std::fprintf(stderr, "the window replay is over\n");
    std::exit(0);
}

std::string quote(const std::string& path) {
    return "'" + path + "'";
}

} // namespace

TEST(WindowRace, IsKeptRecordedAndReplayedInTheWindowAndHeadless) {
    harness::TempDir dir;
    const std::string folder = dir.path.string();
    EXPECT_EXIT(raceInTheWindow(folder), ::testing::ExitedWithCode(0), "the window race is over");

    // The pad and the keys came through SDL as the player's.
    const std::string run = harness::readFile(dir / "window.vrp");
    ASSERT_FALSE(run.empty());
    EXPECT_NE(run.find("\nstick "), std::string::npos) << "the stick steered";
    EXPECT_NE(run.find(" " + std::to_string(PadKeyBack) + " 0 0 "), std::string::npos);
    EXPECT_NE(run.find("\ndesk "), std::string::npos) << "P paused";
    EXPECT_NE(run.find("\nexit "), std::string::npos) << "the window was closed";

    harness::RunResult replay =
        harness::runGame("--headless --replay " + quote(dir / "window.vrp") + " --state " +
                         quote(dir / "replay.json"));
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(harness::readFile(dir / "replay.json"), harness::readFile(dir / "window.json"));

    // The infinite race, kept without asking as the last race and as the
    // record's, its code as the result panel shows it.
    const std::string last = dir / "replays/last.vrp";
    harness::RunResult verify =
        harness::runGame("--verify " + quote(last) + " >" + quote(dir / "verify.txt"));
    const std::string said = harness::readFile(dir / "verify.txt");
    EXPECT_EQ(verify.exitCode, 0) << verify.errors;
    int distance = 0;
    int record = 0;
    int code = 0;
    const size_t at = said.find(": infinite race, Ornixan, distance ");
    ASSERT_NE(at, std::string::npos) << said << verify.errors;
    ASSERT_EQ(std::sscanf(said.c_str() + at,
                          ": infinite race, Ornixan, distance %d, record %d, code %d", &distance,
                          &record, &code),
              3)
        << said;
    EXPECT_GT(distance, 0) << said;
    EXPECT_EQ(record, distance) << said;
    EXPECT_EQ(code, recordCode(distance)) << said;
    EXPECT_EQ(harness::readFile(dir / "replays/best-infinite.vrp"), harness::readFile(last));

    // Five minutes of such a race, at this many bytes a frame after its
    // header, stay well under 200 KB.
    ReplayFile kept;
    std::string error;
    const std::string text = harness::readFile(last);
    ASSERT_TRUE(parseReplay(text, &kept, &error)) << error;
    const uint64_t frames = kept.frames - static_cast<uint64_t>(kept.startFrame);
    const size_t header = text.find("\nc ");
    ASSERT_GT(frames, 200u);
    ASSERT_NE(header, std::string::npos);
    EXPECT_LT(header + (text.size() - header) * 9091 / frames, 150000u)
        << text.size() << " bytes, " << header << " of them the header, " << frames << " frames";

    EXPECT_EXIT(watchInTheWindow(folder, last), ::testing::ExitedWithCode(0),
                "the window replay is over");
}
