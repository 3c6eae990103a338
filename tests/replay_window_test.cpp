// The window's keys while a replay plays: what each message does, and the
// real keys through SDL's dummy video driver.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/backend.h"
#include "platform/replay.h"
#include "tests/harness.h"
#include "tests/sdl_input.h"

using sdlinput::pushKey;

TEST(ReplayKeys, EachMessageDoesItsPart) {
    const struct {
        const char* name;
        Message message;
        ReplayKeys before;
        bool goesOn;
        ReplayKeys after;
    } cases[] = {
        {"Esc stops", {MsgDesktopKey, DeskKeyEscape, 0, 0}, {}, false, {}},
        {"Esc stops a paused replay",
         {MsgDesktopKey, DeskKeyEscape, 0, 0},
         {true, true},
         false,
         {true, true}},
        {"closing the window stops", {MsgExit, 1, 0, 0}, {}, false, {}},
        {"Space pauses", {MsgKeyDown, ' ', 0, 0}, {}, true, {true, false}},
        {"Space goes on", {MsgKeyDown, ' ', 0, 0}, {true, true}, true, {false, true}},
        {"Space let go does nothing", {MsgKeyUp, ' ', 0, 0}, {}, true, {}},
        {"Right doubles the speed", {MsgKeyDown, 0x27, 0, 0}, {}, true, {false, true}},
        {"Right again halves it", {MsgKeyDown, 0x27, 0, 0}, {true, true}, true, {true, false}},
        {"F doubles the speed", {MsgKeyDown, 'F', 0, 0}, {}, true, {false, true}},
        {"F let go does nothing", {MsgKeyUp, 'F', 0, 0}, {false, true}, true, {false, true}},
        {"another key does nothing", {MsgKeyDown, 'G', 0, 0}, {}, true, {}},
        {"P (the game's pause) does nothing", {MsgDesktopKey, DeskKeyPause, 0, 0}, {}, true, {}},
        {"a tick does nothing", {MsgTimer, 10, 0, 0}, {true, false}, true, {true, false}},
        {"a tap does nothing", {MsgMouseDown, 1, 120, 160}, {}, true, {}},
    };
    for (const auto& c : cases) {
        ReplayKeys keys = c.before;
        EXPECT_EQ(replayKey(c.message, &keys), c.goesOn) << c.name;
        EXPECT_EQ(keys.paused, c.after.paused) << c.name;
        EXPECT_EQ(keys.fast, c.after.fast) << c.name;
    }
}

namespace {

// A 300-frame run of 33 ms frames, as a replay the player can take; with
// steering, the stick moves before every frame.
ReplayFile quietRun(bool steering = false) {
    ReplayFile header;
    header.gameVersion = VARLOX_VERSION;
    header.device = "240x320";
    header.clockStart = 1000;
    ReplayWriter writer;
    writer.begin(header);
    uint32_t now = 1000;
    writer.reading(now);
    for (int frame = 0; frame < 300; ++frame) {
        if (steering) {
            writer.message(Message{MsgPadStickX, frame % 2 == 0 ? 20000 : -20000, 0, 0}, frame);
            writer.reading(now);
        }
        writer.message(Message{MsgTimer, 10, 0, 0}, frame);
        now += 33;
        writer.reading(now);
    }
    ReplayFile file;
    std::string error;
    if (!parseReplay(writer.finish("page MainMenu"), &file, &error)) {
        std::fprintf(stderr, "the test's replay: %s\n", error.c_str());
        std::exit(2);
    }
    return file;
}

Uint32 spaceLater(Uint32, void*) {
    pushKey(SDLK_SPACE);
    return 0;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// The desktop backend on SDL's dummy drivers, its desktop.ini in config.
void startDummyDesktop(const harness::TempDir& config) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    platformUseDevice("240x320");
    if (!desktopStart(DesktopOptions{})) {
        fail("no dummy desktop");
    }
}

// The window's replay player driven as the game drives it, with the keys
// pressed through SDL. Runs in a child process: the player stays put.
[[noreturn]] void playWithKeys() {
    harness::TempDir config;
    startDummyDesktop(config);
    replayPlay(quietRun(), true);
    Message m;
    auto frame = [&]() {
        if (!platformGetMessage(&m) || m.type != MsgTimer) {
            fail("the replay did not give its next frame");
        }
    };
    frame();
    frame();
    if (framePacer().period != 33) {
        fail("the pace is not the device's");
    }
    pushKey(SDLK_RIGHT);
    frame();
    if (framePacer().period != 16) {
        fail("Right did not double the speed");
    }
    // At double speed every other frame comes without waiting for the
    // window: the key is seen at the one after.
    pushKey(SDLK_f);
    frame();
    frame();
    if (framePacer().period != 33) {
        fail("F did not bring the speed back");
    }
    // Space pauses; the second Space, 400 ms later, goes on: no frame comes
    // in between.
    const int before = platformTickIndex();
    pushKey(SDLK_SPACE);
    SDL_AddTimer(400, spaceLater, nullptr);
    const Uint32 start = SDL_GetTicks();
    frame();
    if (SDL_GetTicks() - start < 400 || platformTickIndex() != before + 1) {
        fail("Space did not pause");
    }
    pushKey(SDLK_ESCAPE);
    if (platformGetMessage(&m)) {
        fail("Esc did not stop the replay");
    }
    if (platformTickIndex() >= 300) {
        fail("the replay ran to its end");
    }
    std::fprintf(stderr, "replay keys work\n");
    std::exit(0);
}

} // namespace

TEST(ReplayKeys, TheWindowsKeysStopPauseAndSpeedUp) {
    EXPECT_EXIT(playWithKeys(), ::testing::ExitedWithCode(0), "replay keys work");
}

namespace {

const Backend* desktop = nullptr;
int desktopTicks = 0;

bool countedMessage(Message* message) {
    const bool got = desktop->getMessage(message);
    desktopTicks += got && message->type == MsgTimer ? 1 : 0;
    return got;
}

// At double speed each tick of the window brings two frames, also when a
// message comes before every frame.
[[noreturn]] void fastWithMessagesBetween() {
    harness::TempDir config;
    startDummyDesktop(config);
    desktop = &backend();
    Backend counted = *desktop;
    counted.getMessage = countedMessage;
    setBackend(&counted);
    replayPlay(quietRun(true), true);
    pushKey(SDLK_f);
    Message m;
    int frames = 0;
    while (frames < 100) {
        if (!platformGetMessage(&m)) {
            fail("the replay ended early");
        }
        frames += m.type == MsgTimer ? 1 : 0;
    }
    if (desktopTicks > 52) {
        std::fprintf(stderr, "100 frames took %d ticks of the window\n", desktopTicks);
        std::exit(1);
    }
    std::fprintf(stderr, "twice as fast\n");
    std::exit(0);
}

} // namespace

TEST(ReplayKeys, DoubleSpeedHoldsWithMessagesBetweenFrames) {
    EXPECT_EXIT(fastWithMessagesBetween(), ::testing::ExitedWithCode(0), "twice as fast");
}
