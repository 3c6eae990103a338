// The desktop layer in-process: desktop.ini, the frame pacer, the desktop
// key table, and the SDL backend itself under SDL's dummy drivers (the
// intro's pace in the window, events into messages, clicks outside the
// picture).
#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "platform/backend.h"
#include "shell/shell.h"
#include "tests/harness.h"
#include "tests/menu_state.h"
#include "tests/render_fixture.h"
#include "tests/sdl_input.h"

using sdlinput::plugVirtualPad;

TEST(DesktopIni, RoundTripAndDamage) {
    DesktopSettings chosen;
    chosen.scale = 3;
    chosen.fullscreen = true;
    chosen.hasPosition = true;
    chosen.x = -40;
    chosen.y = 1200;
    chosen.rumble = false;
    DesktopSettings back = parseDesktopIni(formatDesktopIni(chosen));
    EXPECT_FALSE(back.rumble);
    EXPECT_EQ(back.scale, 3);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_TRUE(back.hasPosition);
    EXPECT_EQ(back.x, -40);
    EXPECT_EQ(back.y, 1200);

    // Damaged files: whatever cannot be read keeps its default.
    const struct {
        std::string text;
        int scale;
        bool fullscreen;
        bool hasPosition;
        bool rumble = true;
    } cases[] = {
        {"", 0, false, false},
        {std::string("\0\xff\x01scale=2\0", 10), 0, false, false},
        {"scale=0\nfullscreen=2\nx=5\n", 0, false, false}, // out of range; x without y
        {"scale=17\nscale=-1\nscale=2x\nscale=\n", 0, false, false},
        {"scale=99999999999999999999\n", 0, false, false},
        {"  scale = 4 \r\nfullscreen=1\r\nx=1\ny=2\r\n", 4, true, true},
        {"# comment\nbogus\n=3\nscale=2\nscale=5\n", 5, false, false}, // the last one wins
        {std::string(10000, 'x') + "\nscale=2\n", 2, false, false},
        {"rumble=0\n", 0, false, false, false},
        {"rumble=1\nrumble=2\nrumble=\nrumble=-1\n", 0, false, false, true},
        {"rumble = 0 \r\n", 0, false, false, false},
    };
    for (const auto& c : cases) {
        DesktopSettings s = parseDesktopIni(c.text);
        EXPECT_EQ(s.scale, c.scale) << c.text.substr(0, 40);
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text.substr(0, 40);
        EXPECT_EQ(s.hasPosition, c.hasPosition) << c.text.substr(0, 40);
        EXPECT_EQ(s.rumble, c.rumble) << c.text.substr(0, 40);
    }
}

namespace {

uint32_t fakeNow = 0;
std::vector<uint32_t> fakeSleeps;
uint32_t fakeTicks() {
    return fakeNow;
}
void fakeSleep(uint32_t ms) {
    fakeSleeps.push_back(ms);
    fakeNow += ms;
}

} // namespace

// Presents that come early wait for the rest of the period; late ones do not.
TEST(FramePace, PresentsKeepThePeriod) {
    FramePacer pacer;
    pacer.period = 33;
    fakeNow = 1000;
    fakeSleeps.clear();
    const struct {
        uint32_t workMs; // time spent since the previous present
        uint32_t sleep;  // what the pacer should wait (0: none)
    } steps[] = {{0, 0}, {0, 33}, {10, 23}, {33, 0}, {50, 0}, {32, 1}};
    for (const auto& step : steps) {
        fakeNow += step.workMs;
        size_t before = fakeSleeps.size();
        pacer.beforePresent(fakeTicks, fakeSleep);
        uint32_t slept = fakeSleeps.size() > before ? fakeSleeps.back() : 0;
        EXPECT_EQ(slept, step.sleep) << "after " << step.workMs << " ms of work";
    }
    FramePacer off; // period 0: never waits
    off.beforePresent(fakeTicks, fakeSleep);
    size_t before = fakeSleeps.size();
    off.beforePresent(fakeTicks, fakeSleep);
    EXPECT_EQ(fakeSleeps.size(), before);
}

TEST(DesktopKeyTable, NamesAndMessages) {
    uint16_t keys[8];
    platformDefaultKeys(keys);
    const struct {
        const char* name;
        int type; // of the press's message; MsgNone: none
        int param;
    } cases[] = {
        {"F1", MsgKeyDown, keys[4]},
        {"F2", MsgKeyDown, keys[5]},
        {"F3", MsgKeyDown, keys[6]},
        {"Escape", MsgDesktopKey, DeskKeyEscape},
        {"P", MsgDesktopKey, DeskKeyPause},
        {"Ctrl+Q", MsgExit, 1},
        {"F12", MsgPlatformScreenshot, 0},
        {"Ctrl+A", MsgCommand, 40003},
        {"F11", MsgNone, 0},
    };
    for (const auto& c : cases) {
        const DesktopKeyRow* row = desktopKeyByName(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(desktopKeyBySdl(row->sdlKey, row->modifier), row) << c.name;
        Message m;
        EXPECT_EQ(desktopKeyMessage(*row, true, &m), c.type != MsgNone) << c.name;
        EXPECT_EQ(m.type, c.type) << c.name;
        EXPECT_EQ(m.param, c.param) << c.name;
        // Only the A, B, C keys are released again.
        EXPECT_EQ(desktopKeyMessage(*row, false, &m), c.type == MsgKeyDown) << c.name;
    }
    EXPECT_EQ(desktopKeyByName("Ctrl+P"), nullptr);
    EXPECT_EQ(desktopKeyBySdl(SDLK_q, DeskNoMod), nullptr); // a plain Q is a letter
    EXPECT_EQ(desktopKeyBySdl(SDLK_p, DeskCtrl), nullptr);
}

namespace {

// The SDL desktop backend on SDL's dummy drivers; the headless backend comes
// back afterwards for the other tests of this process.
struct DummyDesktop {
    harness::TempDir config;
    bool started = false;
    // configure: what to put in the config folder before the start.
    explicit DummyDesktop(void (*configure)(const std::string& folder) = nullptr) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
        if (configure != nullptr) {
            std::filesystem::create_directories(config.path / "varlox");
            configure((config.path / "varlox").string());
        }
        platformUseDevice("240x320");
        DesktopOptions options;
        options.scale = 2;
        started = desktopStart(options);
    }
    ~DummyDesktop() {
        if (started) {
            desktopShutdown();
        }
        setBackend(&headlessBackend);
        setFramePeriod(0);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    SDL_Window* window() const {
        for (Uint32 id = 1; id < 16; ++id) {
            if (SDL_GetWindowFromID(id) != nullptr) {
                return SDL_GetWindowFromID(id);
            }
        }
        return nullptr;
    }
    // The next message that is not a timer tick, or MsgNone after a few ticks.
    Message nextNonTimer() {
        Message m;
        for (int timers = 0; timers < 3 && platformGetMessage(&m);) {
            if (m.type != MsgTimer && m.type != MsgPaint && m.type != MsgFocus) {
                return m;
            }
            timers += m.type == MsgTimer ? 1 : 0;
        }
        return Message{};
    }
};

} // namespace

namespace {

// What the game's clock read as each frame reached the window.
std::vector<uint32_t> presentTicks;
void (*windowPresented)(bool fromRaw) = nullptr;
void recordPresent(bool fromRaw) {
    presentTicks.push_back(platformTicks());
    windowPresented(fromRaw);
}

class DesktopIntro : public rendertest::RenderTest {
  protected:
    MenuStateGuard guard;
};

} // namespace

// The intro's 95 frames come outside the timer's ticks, as fast as they are
// drawn: in the window each still waits for the device's 33 ms, on the clock
// the game reads, and the intro lasts as long as on the handheld.
TEST_F(DesktopIntro, FramesKeepTheDevicePaceInTheWindow) {
    DummyDesktop desktop;
    ASSERT_TRUE(desktop.started);
    ASSERT_NE(platformOpenDisplay(), 0);
    Backend recording = backend();
    windowPresented = recording.framePresented;
    recording.framePresented = recordPresent;
    setBackend(&recording);
    presentTicks.clear();
    menu.inMenus = 1;
    menu.introPending = 1;
    uint32_t wallStart = SDL_GetTicks();
    playIntro();
    uint32_t end = platformTicks();
    uint32_t wall = SDL_GetTicks() - wallStart;
    platformCloseDisplay();
    ASSERT_EQ(presentTicks.size(), 95u);
    for (size_t i = 1; i < presentTicks.size(); ++i) {
        EXPECT_GE(presentTicks[i] - presentTicks[i - 1], 30u) << "frame " << i;
    }
    // Then the last frame stands for a second.
    EXPECT_GE(end - presentTicks.back(), 1000u);
    EXPECT_GE(wall, 94u * 33u + 1000u);
}

namespace {

std::string word(int type, int param) {
    return std::to_string(type) + " " + std::to_string(param);
}

// The messages one SDL event makes before the next timer tick, as
// "type param" words.
std::string messagesOf(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
    std::string text;
    Message m;
    while (platformGetMessage(&m) && m.type != MsgTimer) {
        text += (text.empty() ? "" : ", ") + word(m.type, m.param);
    }
    return text;
}

} // namespace

// What the window's events become: closing takes the Exit path, leaving and
// coming back are focus messages, the desktop keys go out as the table says
// (held keys do not repeat, and Ctrl or Alt never makes them the game's
// keys), and F12 writes the picture shown.
TEST(DesktopBackend, WindowEventsBecomeTheGamesMessages) {
    harness::TempDir pictures;
    ::setenv("XDG_PICTURES_DIR", pictures.path.c_str(), 1);
    DummyDesktop desktop;
    ::unsetenv("XDG_PICTURES_DIR");
    ASSERT_TRUE(desktop.started);
    ASSERT_NE(platformOpenDisplay(), 0);
    platformBeginDraw();
    platformEndDraw();
    Message m;
    while (platformGetMessage(&m) && m.type != MsgTimer) {
    }
    const struct {
        const char* what;
        Uint32 type;
        Uint8 windowEvent;
        SDL_Keycode key;
        Uint16 modifiers;
        Uint8 repeat;
        std::string messages;
    } cases[] = {
        {"close button, Alt+F4", SDL_QUIT, 0, 0, 0, 0, word(MsgExit, 0)},
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, 0, word(MsgFocus, 0)},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, 0, 0, 0, word(MsgFocus, 0)},
        {"focus back", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, 0, word(MsgFocus, 1)},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, 0, 0, 0, word(MsgFocus, 1)},
        {"F1 down", SDL_KEYDOWN, 0, SDLK_F1, 0, 0, word(MsgKeyDown, 0xC1)},
        {"F1 up", SDL_KEYUP, 0, SDLK_F1, 0, 0, word(MsgKeyUp, 0xC1)},
        {"F2 down", SDL_KEYDOWN, 0, SDLK_F2, 0, 0, word(MsgKeyDown, 0xC2)},
        {"F3 down", SDL_KEYDOWN, 0, SDLK_F3, 0, 0, word(MsgKeyDown, 0xC3)},
        {"F3 held", SDL_KEYDOWN, 0, SDLK_F3, 0, 1, ""},
        {"Escape down", SDL_KEYDOWN, 0, SDLK_ESCAPE, 0, 0, word(MsgDesktopKey, DeskKeyEscape)},
        {"Escape up", SDL_KEYUP, 0, SDLK_ESCAPE, 0, 0, ""},
        {"P down", SDL_KEYDOWN, 0, SDLK_p, 0, 0, word(MsgDesktopKey, DeskKeyPause)},
        {"P held", SDL_KEYDOWN, 0, SDLK_p, 0, 1, ""},
        {"Ctrl+Q", SDL_KEYDOWN, 0, SDLK_q, KMOD_LCTRL, 0, word(MsgExit, 1)},
        {"Q alone", SDL_KEYDOWN, 0, SDLK_q, 0, 0, word(MsgKeyDown, 'Q')},
        {"Ctrl+P", SDL_KEYDOWN, 0, SDLK_p, KMOD_LCTRL, 0, ""},
        {"Alt+P", SDL_KEYDOWN, 0, SDLK_p, KMOD_RALT, 0, ""},
        {"Alt+P up", SDL_KEYUP, 0, SDLK_p, KMOD_RALT, 0, ""},
        {"Ctrl+F1", SDL_KEYDOWN, 0, SDLK_F1, KMOD_LCTRL, 0, ""},
        {"Enter", SDL_KEYDOWN, 0, SDLK_RETURN, 0, 0, word(MsgKeyDown, 0x86)},
        {"F12", SDL_KEYDOWN, 0, SDLK_F12, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        if (c.type == SDL_WINDOWEVENT) {
            e.window.windowID = SDL_GetWindowID(desktop.window());
            e.window.event = c.windowEvent;
        } else if (c.type != SDL_QUIT) {
            e.key.windowID = SDL_GetWindowID(desktop.window());
            e.key.state = c.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = c.repeat;
            e.key.keysym.sym = c.key;
            e.key.keysym.mod = c.modifiers;
        }
        EXPECT_EQ(messagesOf(e), c.messages) << c.what;
    }
    platformCloseDisplay();
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.path)) {
        shots.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].rfind("varlox-", 0), 0u) << shots[0];
}

// In a window wider than the picture, the bars beside it are not the
// screen: a click there is dropped; a click on the picture arrives in device
// pixels.
TEST(DesktopBackend, ClicksOutsideThePictureAreDropped) {
    DummyDesktop desktop;
    ASSERT_TRUE(desktop.started);
    SDL_Window* window = desktop.window();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 800, 640); // picture 480x640 at x 160
    SDL_PumpEvents();
    auto click = [&](int x, int y, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    click(50, 300, SDL_MOUSEBUTTONDOWN);
    click(50, 300, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(desktop.nextNonTimer().type, MsgNone);
    click(400, 300, SDL_MOUSEBUTTONDOWN);
    Message down = desktop.nextNonTimer();
    EXPECT_EQ(down.type, MsgMouseDown);
    EXPECT_EQ(down.x, 120);
    EXPECT_EQ(down.y, 150);
    click(790, 300, SDL_MOUSEBUTTONUP); // a drag that left the picture ends at its edge
    Message up = desktop.nextNonTimer();
    EXPECT_EQ(up.type, MsgMouseUp);
    EXPECT_EQ(up.x, 239);
}

namespace {

// The messages until the next timer tick, as "down 7000" or "stick -19968".
std::string messagesBeforeTick() {
    std::string text;
    Message m;
    while (platformGetMessage(&m) && m.type != MsgTimer) {
        char word[40];
        if (m.type == MsgPadStickX) {
            std::snprintf(word, sizeof word, "stick %d", m.param);
        } else {
            std::snprintf(word, sizeof word, "%s %x", m.type == MsgKeyDown ? "down" : "up",
                          static_cast<unsigned>(m.param));
        }
        text += text.empty() ? "" : ", ";
        text += word;
    }
    return text;
}

} // namespace

// SDL's pad events reach the game through the pad layer: a second pad takes
// over when pressed, unplugging it releases what it held and hands back.
TEST(DesktopBackend, GamepadsDriveThroughThePadLayer) {
    DummyDesktop desktop;
    ASSERT_TRUE(desktop.started);
    // The dummy window never has the focus; pads talk to it all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int first = plugVirtualPad();
    int second = plugVirtualPad();
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    EXPECT_EQ(messagesBeforeTick(), "");
    SDL_Joystick* one = SDL_JoystickOpen(first);
    SDL_Joystick* two = SDL_JoystickOpen(second);
    EXPECT_EQ(padHub().driving(), SDL_JoystickInstanceID(one));
    SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(messagesBeforeTick(), "down 7000");
    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    EXPECT_EQ(messagesBeforeTick(), "down 7014, stick -19968");
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(messagesBeforeTick(), "up 7000, up 7014, stick 0, down 7001");
    SDL_JoystickClose(two);
    SDL_JoystickDetachVirtual(second);
    EXPECT_EQ(messagesBeforeTick(), "up 7001");
    EXPECT_EQ(padHub().driving(), SDL_JoystickInstanceID(one));
    SDL_JoystickClose(one);
    SDL_JoystickDetachVirtual(first);
    EXPECT_EQ(messagesBeforeTick(), "");
    EXPECT_EQ(padHub().driving(), -1);
}

namespace {

// A pad SDL has no mapping for.
constexpr const char* testPadGuid = "030000005a5600000b1e000001000000";

void writePadMappings(const std::string& folder) {
    harness::writeFile(folder + "/gamecontrollerdb.txt",
                       std::string("# a comment\nnot a mapping\n") + testPadGuid +
                           ",Varlox file pad,a:b1,b:b0,platform:Linux,\n");
}

std::string mappingOfTestPad() {
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(testPadGuid));
    std::string text = mapping != nullptr ? mapping : "";
    SDL_free(mapping);
    return text;
}

} // namespace

// gamecontrollerdb.txt in the config folder adds to SDL's own mappings;
// SDL_GAMECONTROLLERCONFIG wins over it. (SDL gives its virtual pads a
// mapping of their own, so this reads the mapping SDL keeps for the pad.)
TEST(DesktopBackend, GamepadMappingsFromTheConfigFolderAndTheEnvironment) {
    for (bool environment : {false, true}) {
        if (environment) {
            ::setenv("SDL_GAMECONTROLLERCONFIG",
                     (std::string(testPadGuid) + ",Varlox own pad,a:b2,platform:Linux,").c_str(),
                     1);
        }
        {
            DummyDesktop desktop(writePadMappings);
            ASSERT_TRUE(desktop.started);
            std::string mapping = mappingOfTestPad();
            EXPECT_NE(mapping.find(environment ? "Varlox own pad" : "Varlox file pad"),
                      std::string::npos)
                << mapping;
        }
        ::unsetenv("SDL_GAMECONTROLLERCONFIG");
    }
}
