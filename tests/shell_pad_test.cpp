// The gamepad: which pad drives the game, its own race layout and menu keys,
// the stick's analogue steering, and pad buttons on the capture screen.
// Events go through the same hub the desktop and the headless script feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "platform/backend.h"
#include "platform/options.h"
#include "race_fixture.h"
#include "save/save.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "tests/menu_state.h"

using namespace racetest;

namespace {

// What the hub said, one word pair a message: "down a", "up dpleft", "stick -19968".
std::string said(PadHub& hub) {
    std::string text;
    Message m;
    while (hub.pop(&m)) {
        text += text.empty() ? "" : ", ";
        if (m.type == MsgPadStickX) {
            text += "stick " + std::to_string(m.param);
        } else if (isPadKey(m.param) && (m.type == MsgKeyDown || m.type == MsgKeyUp)) {
            text += std::string(m.type == MsgKeyDown ? "down " : "up ") + padKeyName(m.param);
        } else {
            text += "other";
        }
    }
    return text;
}

enum Op { Connect, Remove, Button, Axis, Frame };

TEST(PadHub, OnePadDrivesAndHandsOverWhenUnplugged) {
    struct Step {
        Op op;
        int id;
        const char* name; // button or axis
        int value;        // 1 down / 0 up, or the axis value
        int driving;
        const char* messages;
    };
    const Step steps[] = {
        {Connect, 1, "", 0, 1, ""},
        {Connect, 2, "", 0, 1, ""}, // the first one plugged in drives
        {Button, 2, "a", 0, 1, ""}, // a release from the other pad changes nothing
        {Button, 1, "a", 1, 1, "down a"},
        {Button, 1, "a", 1, 1, ""},             // no second press without a release
        {Axis, 2, "leftx", 3000, 1, ""},        // a resting stick does not take over
        {Axis, 2, "lefttrigger", 5000, 1, ""},  // nor a brushed trigger
        {Button, 2, "b", 1, 2, "up a, down b"}, // a press does: pad 1 lets go
        {Axis, 2, "leftx", -20000, 2, "down stickleft"},
        {Frame, 0, "", 0, 2, "stick -19968"}, // steering once a frame, in steps of 256
        {Frame, 0, "", 0, 2, ""},
        {Axis, 2, "leftx", -14000, 2, ""}, // between the thresholds: still held
        {Axis, 2, "leftx", -12000, 2, "up stickleft"},
        {Axis, 2, "leftx", -20000, 2, "down stickleft"},
        {Remove, 2, "", 0, 1, "up b, up stickleft, stick 0"}, // unplugged while held
        {Frame, 0, "", 0, 1, ""},
        {Remove, 1, "", 0, -1, ""},
        {Button, 3, "x", 1, 3, "down x"}, // a pad never announced plugs itself in
        {Axis, 3, "lefttrigger", 9000, 3, "down lefttrigger"},
        {Axis, 3, "lefttrigger", 5000, 3, ""},
        {Axis, 3, "lefttrigger", 3000, 3, "up lefttrigger"},
        {Axis, 3, "lefty", -32768, 3, "down stickup"},
        {Axis, 3, "righty", 32767, 3, ""}, // the right stick does nothing
        {Connect, 4, "", 0, 3, ""},
        {Axis, 4, "righttrigger", 32767, 4, "up x, up stickup, down righttrigger"},
    };
    PadHub hub;
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        switch (s.op) {
        case Connect:
            hub.connect(s.id);
            break;
        case Remove:
            hub.remove(s.id);
            break;
        case Button:
            ASSERT_GE(padButtonByName(s.name), 0) << s.name;
            hub.button(s.id, padButtonByName(s.name), s.value != 0);
            break;
        case Axis:
            ASSERT_GE(padAxisByName(s.name), 0) << s.name;
            hub.axis(s.id, padAxisByName(s.name), s.value);
            break;
        case Frame:
            hub.frameTick();
            break;
        }
        EXPECT_EQ(hub.driving(), s.driving) << "step " << n;
        EXPECT_EQ(said(hub), s.messages) << "step " << n;
    }
}

TEST(PadHub, NamesAndBadNumbersAreRefused) {
    PadHub hub;
    EXPECT_EQ(padButtonByName("dpright"), PadKeyDpRight - PadKeyBase);
    EXPECT_EQ(padButtonByName("A"), -1);
    EXPECT_EQ(padAxisByName("righttrigger"), PadRightTrigger);
    EXPECT_EQ(padAxisByName("trigger"), -1);
    hub.button(1, padButtonCount, true);
    hub.button(1, -1, true);
    hub.axis(1, padAxisCount, 32767);
    EXPECT_EQ(said(hub), "");
    hub.axis(1, PadLeftX, -1000000); // clamped to the stick's range
    hub.frameTick();
    EXPECT_EQ(said(hub), "down stickleft, stick -32768");
}

// Feeds pad events through a hub into the window procedure, as the backends do.
class Gamepad : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    ShellState savedShell = shell;
    PadHub hub;
    void TearDown() override { shell = savedShell; }
    void deliver() {
        Message m;
        while (hub.pop(&m)) {
            windowProc(m);
        }
    }
    void button(const char* name, bool down) {
        hub.button(0, padButtonByName(name), down);
        deliver();
    }
    void press(const char* name) {
        button(name, true);
        button(name, false);
    }
    void axis(const char* name, int value) {
        hub.axis(0, padAxisByName(name), value);
        hub.frameTick();
        deliver();
    }
    void deviceKeys() {
        shell.keyUp = 0x26;
        shell.keyDown = 0x28;
        shell.keyLeft = 0x25;
        shell.keyRight = 0x27;
        shell.keyA = 0xC1;
        shell.keyB = 0xC2;
        shell.keyC = 0xC3;
        shell.keyStart = 0x86;
    }
    void inRace() {
        straightRace();
        deviceKeys();
        shell.racePaused = 0;
        shell.strayKeyCount = 0;
        shell.strayKeyReset = 0;
        shell.padStickX = 0;
        shell.padSteering = 0;
        menu.menuPage = PracticeMenu;
        menu.menuCursor = 2;
    }
};

TEST_F(Gamepad, RaceLayoutWorksWithKeyboardKeysBound) {
    struct Case {
        const char* name;
        int value; // axis value, or 1 for a button press
        int left, right, accelerate, brake;
        float speed;
        bool missile;
        int inMenus;
    };
    // Start: right turn held, no throttle, no brake; the keyboard keys bound.
    const Case cases[] = {
        {"dpleft", 1, 1, 0, 0, 0, 0, false, 0},
        {"dpright", 1, 0, 1, 0, 0, 0, false, 0},
        {"a", 1, 0, 1, 1, 0, 0, false, 0},
        {"righttrigger", 20000, 0, 1, 1, 0, 0, false, 0},
        {"righttrigger", 6000, 0, 1, 0, 0, 0, false, 0}, // below the threshold
        {"b", 1, 0, 1, 0, 1, 0, false, 0},
        {"lefttrigger", 32767, 0, 1, 0, 1, 0, false, 0},
        {"x", 1, 0, 1, 0, 0, 600, false, 0},
        {"y", 1, 0, 1, 0, 0, 0, true, 0},
        {"rightshoulder", 1, 0, 1, 0, 0, 0, true, 0},
        {"back", 1, 0, 1, 0, 0, 0, false, 1},
        {"leftshoulder", 1, 0, 1, 0, 0, 0, false, 0},
        {"dpup", 1, 0, 1, 0, 0, 0, false, 0},
        {"leftx", -32768, 0, 1, 0, 0, 0, false, 0}, // the stick steers at the frame
        {"lefty", 32767, 0, 1, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        inRace();
        race.turnRightHeld[1] = 1;
        if (padAxisByName(c.name) >= 0) {
            axis(c.name, c.value);
        } else {
            button(c.name, true);
        }
        EXPECT_EQ(race.turnLeftHeld[1], c.left) << c.name;
        EXPECT_EQ(race.turnRightHeld[1], c.right) << c.name;
        EXPECT_EQ(race.accelerateHeld, c.accelerate) << c.name;
        EXPECT_EQ(race.brakeHeld, c.brake) << c.name;
        EXPECT_EQ(race.shipSpeed[1], c.speed) << c.name;
        EXPECT_EQ(race.missileTravel == 0.0f, c.missile) << c.name;
        EXPECT_EQ(menu.inMenus, c.inMenus) << c.name;
        EXPECT_EQ(shell.strayKeyCount, 0) << c.name << ": a pad key is never stray";
        // Let go: the held flags drop, nothing else.
        if (padAxisByName(c.name) >= 0) {
            axis(c.name, 0);
        } else {
            button(c.name, false);
        }
        EXPECT_EQ(race.accelerateHeld, 0) << c.name;
        EXPECT_EQ(race.brakeHeld, 0) << c.name;
        EXPECT_EQ(race.turnLeftHeld[1], 0) << c.name;
    }
}

TEST_F(Gamepad, StartPausesTheRaceAndResumesIt) {
    inRace();
    press("start");
    EXPECT_EQ(shell.racePaused, 1);
    press("a");
    EXPECT_EQ(race.accelerateHeld, 0) << "a paused race takes no presses";
    press("start");
    EXPECT_EQ(shell.racePaused, 0);
    EXPECT_FALSE(platformClockPaused());
}

TEST_F(Gamepad, MenuKeys) {
    struct Case {
        int page, cursor;
        const char* name;
        int value;
        int pageAfter, cursorAfter;
    };
    const Case cases[] = {
        {MainMenu, 2, "dpup", 1, MainMenu, 1},
        {MainMenu, 2, "dpdown", 1, MainMenu, 3},
        {MainMenu, 2, "lefty", -32768, MainMenu, 1},
        {MainMenu, 2, "lefty", 20000, MainMenu, 3},
        {MainMenu, 2, "lefty", 10000, MainMenu, 2}, // inside the stick's threshold
        {MainMenu, 2, "a", 1, SettingsMenu, 0},
        {MainMenu, 2, "start", 1, SettingsMenu, 0},
        {MainMenu, 2, "x", 1, SettingsMenu, 0},
        {MainMenu, 2, "b", 1, MainMenu, 4}, // as Esc: the cursor goes to Exit
        {MainMenu, 2, "back", 1, MainMenu, 4},
        {SettingsMenu, 1, "b", 1, MainMenu, 0},
        {PracticeMenu, 0, "back", 1, MainMenu, 0},
        {MainMenu, 2, "y", 1, MainMenu, 2},
        {MainMenu, 2, "righttrigger", 32767, MainMenu, 2},
        {ShipSelect, 0, "dpright", 1, ShipSelect, 4},
        {ShipSelect, 0, "leftx", 32767, ShipSelect, 4},
    };
    for (const Case& c : cases) {
        deviceKeys();
        for (int16_t& key : options.keyBindings) {
            key = Unbound;
        }
        menu.inMenus = 1;
        menu.captureKeys = 0;
        menu.pendingActivation = 0;
        menu.tapX = 0;
        menu.menuPage = c.page;
        menu.menuCursor = c.cursor;
        career.shipsUnlocked = 6;
        career.shipIndex = 1;
        if (padAxisByName(c.name) >= 0) {
            axis(c.name, c.value);
            axis(c.name, 0);
        } else {
            press(c.name);
        }
        EXPECT_EQ(menu.menuPage, c.pageAfter) << c.name << " on page " << c.page;
        EXPECT_EQ(menu.menuCursor, c.cursorAfter) << c.name << " on page " << c.page;
    }
}

// Turning frames out of 100 for a stick held at a share of its travel past
// the dead zone: 0, 25, 50 and 100 %, both ways, and a full push that
// matches the held key frame for frame.
TEST_F(Gamepad, StickSteersAShareOfFramesProportionalToThePush) {
    struct Case {
        int value;
        int left, right; // frames of 100
    };
    const Case cases[] = {
        {0, 0, 0},       {8192, 0, 0},     {-8192, 0, 0}, // the dead zone
        {13824, 0, 25},  {19456, 0, 50},   {30720, 0, 100}, {32767, 0, 100}, {-13824, 25, 0},
        {-19456, 50, 0}, {-32768, 100, 0}, {13900, 0, 25}, // between two steps of 256: the lower
                                                           // one
    };
    for (const Case& c : cases) {
        inRace();
        axis("leftx", c.value);
        int left = 0;
        int right = 0;
        for (int frame = 0; frame < 100; ++frame) {
            padSteerFrame();
            left += race.turnLeftHeld[1];
            right += race.turnRightHeld[1];
        }
        EXPECT_EQ(left, c.left) << c.value;
        EXPECT_EQ(right, c.right) << c.value;
        // Back to the middle: the stick lets go of the turn.
        axis("leftx", 0);
        padSteerFrame();
        EXPECT_EQ(race.turnLeftHeld[1] + race.turnRightHeld[1], 0) << c.value;
    }
    // Half a push turns every other frame, evenly.
    inRace();
    axis("leftx", -19456);
    std::string pattern;
    for (int frame = 0; frame < 6; ++frame) {
        padSteerFrame();
        pattern += race.turnLeftHeld[1] != 0 ? 'L' : '.';
    }
    EXPECT_EQ(pattern, "L.L.L.");
    // An exploding ship does not steer, by stick as by key.
    inRace();
    race.explodeFrames = 3;
    axis("leftx", -32768);
    padSteerFrame();
    EXPECT_EQ(race.turnLeftHeld[1], 0);
}

TEST_F(Gamepad, CaptureStoresPadButtonsThatSurviveTheSettingsFile) {
    harness::TempDir dir;
    setGameDir(dir.path.string());
    chooseSaveFolder(true, "");
    inRace();
    menu.inMenus = 1;
    startCapture();
    axis("leftx", -32768); // the stick is the menus': refused
    axis("leftx", 0);
    axis("lefttrigger", 32767);
    axis("lefttrigger", 0);
    press("a");
    press("a"); // bound already: refused
    press("dpup");
    press("b");
    press("x");
    press("start");
    EXPECT_EQ(menu.captureKeys, 1);
    press("y");
    EXPECT_EQ(menu.captureKeys, 0);
    const int16_t expected[7] = {PadKeyLeftTrigger, PadKeyA,     PadKeyDpUp, PadKeyB,
                                 PadKeyX,           PadKeyStart, PadKeyY};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(options.keyBindings[i], expected[i]) << "action " << i;
    }
    saveSettings();
    for (int16_t& key : options.keyBindings) {
        key = Unbound;
    }
    loadSettings();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(options.keyBindings[i], expected[i]) << "action " << i << " read back";
    }
    // In a race the bindings win over the pad's own layout; the buttons left
    // unbound keep it.
    inRace();
    std::memcpy(options.keyBindings, expected, sizeof expected);
    press("a"); // bound to Turn Right, not Accelerate
    EXPECT_EQ(race.accelerateHeld, 0);
    button("a", true);
    EXPECT_EQ(race.turnRightHeld[1], 1);
    button("a", false);
    EXPECT_EQ(race.turnRightHeld[1], 0);
    axis("righttrigger", 32767); // unbound: still the throttle
    EXPECT_EQ(race.accelerateHeld, 1);
    axis("righttrigger", 0);
    setGameDir(".");
    chooseSaveFolder(true, "");
}

} // namespace

namespace {

// settings.ini with the keyboard's race keys bound, so no capture comes first.
std::string keyboardSettings() {
    std::string file(50 * 40, '\0');
    const std::pair<int, int> keys[] = {{1, 0x25}, {2, 0x27},  {3, 0x42}, {5, 0x46},
                                        {4, 0x1B}, {18, 0x26}, {19, 0x28}};
    for (int i = 0; i < 50; ++i) {
        file[static_cast<size_t>(i) * 40] = static_cast<char>(i);
        for (auto [id, value] : keys) {
            if (id == i) {
                file[static_cast<size_t>(i) * 40 + 4] = static_cast<char>(value);
            }
        }
    }
    return file;
}

// The race's state after a practice race steered from tick 150 to 200 by the
// given input lines.
std::string raceSteeredBy(const std::string& on, const std::string& off) {
    harness::TempDir dir;
    harness::writeFile(dir / "settings.ini", keyboardSettings());
    harness::writeFile(dir / "in.txt", "5 press Start\n10 press Start\n15 press Start\n150 " + on +
                                           "\n200 " + off + "\n");
    harness::RunResult run =
        harness::runGame("--headless --ticks 230 --game-dir '" + dir.path.string() + "' --input '" +
                         (dir / "in.txt") + "' --state '" + (dir / "s.json") + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return harness::readFile(dir / "s.json");
}

} // namespace

// Through the headless script, the same hub and the same race: a stick held
// fully over is the held key, byte for byte; half over steers less.
TEST(GamepadRun, FullPushIsTheHeldKeyAndAHalfPushSteersLess) {
    const std::string key = raceSteeredBy("down Left", "up Left");
    const std::string stick = raceSteeredBy("pad-axis leftx -32768", "pad-axis leftx 0");
    const std::string dpad = raceSteeredBy("pad-button dpleft down", "pad-button dpleft up");
    const std::string half = raceSteeredBy("pad-axis leftx -19456", "pad-axis leftx 0");
    const std::string none = raceSteeredBy("pad-axis leftx 0", "pad-axis leftx 0");
    ASSERT_NE(harness::jsonInt(key, "inMenus"), 1) << "the race runs";
    EXPECT_EQ(stick, key);
    EXPECT_EQ(dpad, key);
    EXPECT_NE(half, key);
    EXPECT_NE(half, none);
    EXPECT_NE(key, none);
}

namespace {

struct LoggedCall {
    int tick;
    std::string call;
};

// The audio log of a run of the script on keyboard settings.
std::vector<LoggedCall> audioLogOf(const std::string& script, int ticks) {
    harness::TempDir dir;
    harness::writeFile(dir / "settings.ini", keyboardSettings());
    harness::writeFile(dir / "in.txt", script);
    harness::RunResult run = harness::runGame(
        "--headless --ticks " + std::to_string(ticks) + " --game-dir '" + dir.path.string() +
        "' --input '" + (dir / "in.txt") + "' --audio-log '" + (dir / "audio.log") + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<LoggedCall> log;
    std::istringstream in(harness::readFile(dir / "audio.log"));
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        log.push_back({std::atoi(line.c_str()), line.substr(space + 1)});
    }
    return log;
}

// Rumbles of the given length (ms) on a tick that also played the sound;
// their strengths.
std::vector<int> rumblesWith(const std::vector<LoggedCall>& log, int ms, const std::string& sound) {
    std::vector<int> strengths;
    for (const LoggedCall& r : log) {
        int strength = 0;
        int length = 0;
        if (std::sscanf(r.call.c_str(), "rumble %d %d", &strength, &length) != 2 || length != ms) {
            continue;
        }
        for (const LoggedCall& s : log) {
            if (s.tick == r.tick && s.call == "play " + sound) {
                strengths.push_back(strength);
                break;
            }
        }
    }
    return strengths;
}

} // namespace

// The pad rumbles with the impact sound (as hard as the ship is fast), with
// a missile hit and with the player's explosion, and at no other time.
TEST(GamepadRun, RumblesOnHitsAndTheExplosion) {
    const std::string start = "5 press Start\n10 press Start\n15 press Start\n";
    // A normal race at full throttle, a missile fired at the start.
    auto race = audioLogOf(start + "150 pad-button a down\n160 pad-button y down\n", 400);
    // An infinite race steered into the edge: the ship explodes.
    auto infinite = audioLogOf("5 press Start\n10 press Down\n11 press Start\n15 press Start\n"
                               "150 pad-button a down\n150 pad-axis leftx 32767\n",
                               300);
    std::vector<int> walls = rumblesWith(race, 120, "sndImpact");
    std::vector<int> contacts = rumblesWith(race, 150, "sndImpact");
    ASSERT_FALSE(walls.empty());
    ASSERT_FALSE(contacts.empty());
    int weakest = 100;
    int strongest = 0;
    for (int s : walls) {
        weakest = std::min(weakest, s);
        strongest = std::max(strongest, s);
        EXPECT_GE(s, 10);
        EXPECT_LE(s, 100);
    }
    EXPECT_LT(weakest, strongest) << "the rumble follows the ship's speed";
    EXPECT_EQ(rumblesWith(race, 250, "sndExplosion"), std::vector<int>{60});
    EXPECT_EQ(rumblesWith(infinite, 500, "sndExplosion"), std::vector<int>{100});
    size_t rumbles = 0;
    for (const LoggedCall& c : race) {
        rumbles += c.call.rfind("rumble ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(rumbles, walls.size() + contacts.size() + 1) << "no rumble without a hit";
}

TEST(GamepadRun, NoRumbleIsAWindowOption) {
    CommandLine line;
    std::string error;
    const char* const arguments[] = {"varlox", "--no-rumble"};
    ASSERT_TRUE(parseCommandLine(2, arguments, &line, &error)) << error;
    EXPECT_TRUE(line.desktopOptions.noRumble);
    EXPECT_NE(helpText().find("--no-rumble"), std::string::npos);
}

// Without any settings, a player who starts a race from the pad races at
// once with the pad's layout; one who starts it from the keyboard gets the
// key capture first, as ever.
TEST(GamepadRun, APadPlayerRacesFromTheFirstStartWithoutTheCapture) {
    for (bool pad : {true, false}) {
        harness::TempDir dir;
        std::string start;
        for (int tick : {5, 10, 15}) {
            start += pad ? std::to_string(tick) + " pad-button start down\n" +
                               std::to_string(tick + 1) + " pad-button start up\n"
                         : std::to_string(tick) + " press Start\n";
        }
        harness::writeFile(dir / "in.txt", start + "150 pad-button a down\n"
                                                   "300 pad-button back down\n");
        harness::RunResult run = harness::runGame(
            "--headless --ticks 320 --game-dir '" + dir.path.string() + "' --input '" +
            (dir / "in.txt") + "' --state-at '290:" + (dir / "race.json") + "' --state '" +
            (dir / "end.json") + "'");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::string race = harness::readFile(dir / "race.json");
        const std::string end = harness::readFile(dir / "end.json");
        EXPECT_EQ(harness::jsonInt(race, "captureKeys"), pad ? 0 : 1) << "pad " << pad;
        EXPECT_EQ(harness::jsonInt(race, "inMenus"), 0) << "pad " << pad;
        if (pad) {
            EXPECT_GT(harness::jsonInt(race, "raceSeconds"), 0) << "the race runs";
            EXPECT_EQ(harness::jsonInts(race, "keyBindings"), std::vector<long>(7, Unbound));
            EXPECT_EQ(harness::jsonInt(end, "inMenus"), 1) << "Back leaves the race";
        }
    }
}
