// What the desktop adds to the game, through headless runs: every way out
// keeps the keys and the career, the desktop keys, pause, the stylus release
// in a race, and where saves live.
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "tests/harness.h"

using harness::Game;
using harness::jsonInt;
using harness::jsonInts;
using harness::presses;
using harness::readFile;
using harness::TempDir;
using harness::writeFile;

namespace {

// Practice, Normal race, Race now! on a game without keys: the capture asks
// for the seven keys (A..G: left, right, boost, fire, exit, accelerate, brake)
// and the race starts.
const std::string raceWithNewKeys =
    presses(3, {"A", "A", "A"}) +
    presses(8, {"vk:65", "vk:66", "vk:67", "vk:68", "vk:69", "vk:70", "vk:71"});
const std::vector<long> newKeys = {65, 66, 67, 68, 69, 70, 71};

// Value of the first record with this id in a settings file.
int32_t settingsRecord(const std::string& file, int id) {
    for (size_t at = 0; at + 40 <= file.size(); at += 40) {
        int32_t recordId = 0;
        int32_t value = 0;
        std::memcpy(&recordId, file.data() + at, 4);
        std::memcpy(&value, file.data() + at + 4, 4);
        if (recordId == id) {
            return value;
        }
    }
    return 0;
}

// The race part of a state dump.
std::string raceState(const std::string& state) {
    size_t at = state.find("\"race\":");
    return at == std::string::npos ? "" : state.substr(at);
}

} // namespace

// A new player binds the keys before the first race, races, and leaves: by
// the window, Ctrl+Q, or the handheld's deactivation (career only).
TEST(DesktopLeaving, EveryWayOutKeepsTheKeysAndTheCareer) {
    const struct {
        const char* event;
        bool settingsSaved;
    } cases[] = {{"close", true}, {"desktop-key Ctrl+Q", true}, {"deactivate", false}};
    for (const auto& c : cases) {
        Game game;
        writeFile(game.dir / "career.dat", "441225327");
        game.play(80, raceWithNewKeys + "30 down vk:70\n60 " + c.event + "\n");
        EXPECT_EQ(game.exitCode, 0) << c.event << game.errors;
        EXPECT_EQ(game.get("quit"), 1) << c.event;
        EXPECT_EQ(game.file("career.dat"), "441225327") << c.event;
        EXPECT_EQ(game.exists("settings.ini"), c.settingsSaved) << c.event;
        if (c.settingsSaved) {
            const int ids[7] = {1, 2, 3, 5, 4, 18, 19};
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(settingsRecord(game.file("settings.ini"), ids[i]), newKeys[i])
                    << c.event << " id " << ids[i];
            }
        }
        game.play(3, "");
        EXPECT_EQ(game.get("careerRace"), 17) << c.event;
        EXPECT_EQ(jsonInts(game.state, "keyBindings"),
                  c.settingsSaved ? newKeys : std::vector<long>(7, -10))
            << c.event;
        // A new player has no career file yet: every way out writes one.
        Game fresh;
        fresh.play(80, raceWithNewKeys + "60 " + c.event + "\n");
        EXPECT_EQ(fresh.file("career.dat"), "132102210") << c.event;
    }
}

// An infinite race that ends on the edge at 24 segments, a new record, then
// the window is closed on its result panel: the record is kept; the
// handheld's deactivation saves the career only, so the record goes with it.
TEST(DesktopLeaving, ClosingKeepsTheInfiniteRaceRecord) {
    const std::string infinite =
        presses(3, {"A", "Down", "A", "A"}) +
        presses(12, {"vk:65", "vk:66", "vk:67", "vk:68", "vk:69", "vk:70", "vk:71"}) +
        "30 down vk:70\n90 down vk:66\n110 up vk:66\n150 down vk:65\n165 up vk:65\n"
        "180 press vk:67\n200 press vk:68\n230 down vk:65\n";
    const struct {
        const char* event;
        long record; // as the next run reads it
    } cases[] = {{"close", 24}, {"desktop-key Ctrl+Q", 24}, {"deactivate", 0}};
    for (const auto& c : cases) {
        Game game;
        game.play(430, infinite + "420 " + c.event + "\n",
                  "--state-at 419:'" + (game.dir / "panel.json") + "'");
        ASSERT_EQ(jsonInt(readFile(game.dir / "panel.json"), "distanceRecord"), 24) << c.event;
        EXPECT_EQ(game.get("quit"), 1) << c.event;
        EXPECT_EQ(settingsRecord(game.file("settings.ini"), 12), c.record) << c.event;
        game.play(3, "");
        EXPECT_EQ(game.get("distanceRecord"), c.record) << c.event;
    }
}

// Leaving in the middle of a new capture keeps the keys from before it.
TEST(DesktopLeaving, CloseDuringACaptureKeepsTheKeysBeforeIt) {
    Game game;
    game.play(40, raceWithNewKeys + "30 close\n");
    ASSERT_EQ(game.get("quit"), 1);
    game.play(20, presses(3, {"Down", "Down", "A", "Down", "Down", "A", "vk:80", "vk:81"}) +
                      "12 close\n");
    EXPECT_EQ(game.get("quit"), 1);
    game.play(3, "");
    EXPECT_EQ(jsonInts(game.state, "keyBindings"), newKeys);
}

// SIGTERM and SIGINT, headless and in a window (SDL's dummy drivers), take
// the Exit path: both files written, exit code 0, also when signalled twice.
TEST(DesktopLeaving, SignalsTakeTheExitPath) {
    const struct {
        int signal;
        bool window;
        int times; // process managers may signal the process and its group
    } cases[] = {{SIGTERM, false, 1}, {SIGINT, false, 1}, {SIGTERM, false, 2}, {SIGTERM, true, 1}};
    for (const auto& c : cases) {
        TempDir dir;
        std::string ready = dir / "ready.json";
        writeFile(dir / "in.txt", raceWithNewKeys);
        std::string folder = dir.path.string();
        std::vector<std::string> arguments = {VARLOX_EXE, "--game-dir", folder};
        if (!c.window) {
            for (const char* more : {"--headless", "--ticks", "100000000", "--input"}) {
                arguments.push_back(more);
            }
            arguments.push_back(dir / "in.txt");
            arguments.push_back("--state-at");
            arguments.push_back("40:" + ready);
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
            std::vector<char*> argv;
            for (std::string& a : arguments) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Headless: until the keys are bound; in a window: past the intro.
        for (int waited = 0; waited < 600; ++waited) {
            if (!c.window && std::filesystem::exists(ready)) {
                break;
            }
            ::usleep(50000);
            if (c.window && waited == 40) {
                break;
            }
        }
        for (int i = 0; i < c.times; ++i) {
            ::kill(child, c.signal);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal << " window " << c.window;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(readFile(dir / "career.dat"), "132102210") << c.signal;
        std::string settings = readFile(dir / "settings.ini");
        EXPECT_EQ(settings.size(), 2000u) << c.signal;
        if (!c.window) {
            EXPECT_EQ(settingsRecord(settings, 1), 65) << c.signal;
        } else {
            EXPECT_TRUE(std::filesystem::exists(dir / "config/varlox/desktop.ini"));
        }
    }
}

// F1, F2, F3 are the A, B, C keys: each activates the highlighted item, and
// the capture takes them as A, B, C.
TEST(DesktopKeys, FunctionKeysAreTheABCKeys) {
    for (const char* key : {"F1", "F2", "F3"}) {
        Game game;
        game.play(5, std::string("3 desktop-key ") + key + "\n");
        EXPECT_EQ(game.get("menuPage"), 1) << key;
    }
    Game game;
    game.play(14, presses(3, {"Down", "Down", "A", "Down", "Down", "A"}) +
                      "9 desktop-key F1\n10 desktop-key F2\n11 desktop-key F3\n");
    EXPECT_EQ(game.get("captureIndex"), 3);
    std::vector<long> keys = jsonInts(game.state, "keyBindings");
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(keys[0], 0xC1);
    EXPECT_EQ(keys[1], 0xC2);
    EXPECT_EQ(keys[2], 0xC3);
}

// Esc leaves each page as its last item does, back to the main menu, where
// it only moves the cursor to Exit.
TEST(DesktopKeys, EscapeWalksEveryPageBackToTheMainMenu) {
    const struct {
        const char* page;
        std::initializer_list<const char*> path;
        std::vector<long> pagesAfterEachEscape;
    } cases[] = {
        {"PracticeMenu", {"A"}, {0}},
        {"CareerMenu", {"Down", "A"}, {0}},
        {"SettingsMenu", {"Down", "Down", "A"}, {0}},
        {"AboutPage", {"Down", "Down", "Down", "A"}, {0}},
        {"SoundOptions", {"Down", "Down", "A", "A"}, {4, 0}},
        {"GameplayOptions", {"Down", "Down", "A", "Down", "A"}, {4, 0}},
        {"ShipSelect", {"A", "Down", "Down", "Down", "A"}, {1, 0}},
        {"Garage", {"Down", "A", "Down", "Down", "Down", "A"}, {3, 0}},
        {"TrackChoice", {"A", "A"}, {1, 0}},
    };
    for (const auto& c : cases) {
        Game game;
        int tick = 3 + static_cast<int>(c.path.size());
        std::string script = presses(3, c.path);
        std::string more;
        for (size_t i = 0; i <= c.pagesAfterEachEscape.size(); ++i) {
            script += std::to_string(tick) + " desktop-key Escape\n";
            more += " --state-at " + std::to_string(tick) + ":'" +
                    (game.dir / ("esc" + std::to_string(i) + ".json")) + "'";
            ++tick;
        }
        game.play(tick + 2, script, more);
        for (size_t i = 0; i < c.pagesAfterEachEscape.size(); ++i) {
            std::string state = readFile(game.dir / ("esc" + std::to_string(i) + ".json"));
            EXPECT_EQ(jsonInt(state, "menuPage"), c.pagesAfterEachEscape[i])
                << c.page << " escape " << i;
        }
        EXPECT_EQ(game.get("menuPage"), 0) << c.page;
        EXPECT_EQ(game.get("menuCursor"), 4) << c.page;
        EXPECT_EQ(game.get("quit"), 0) << c.page;
    }
}

// A race paused for 300 ticks in the middle ends as the same race unpaused:
// the clock stands still, the frame and the state come out the same.
TEST(DesktopPause, APauseChangesNothingOfTheRace) {
    const struct {
        const char* pause;
        const char* resume;
        long why;
    } cases[] = {
        {"desktop-key P", "desktop-key P", 1},
        {"desktop-key Escape", "desktop-key Escape", 1},
        {"focus-out", "focus-in", 2},
    };
    // Throttle, a right turn, a left turn, a boost; events after tick 100 move
    // by 300 ticks in the paused run.
    const struct {
        int tick;
        const char* event;
    } race[] = {{30, "down vk:70"},  {80, "down vk:66"}, {95, "up vk:66"},
                {120, "down vk:65"}, {135, "up vk:65"},  {150, "press vk:67"}};
    auto script = [&](int shift) {
        std::string text = raceWithNewKeys;
        for (const auto& e : race) {
            text += std::to_string(e.tick + (e.tick > 100 ? shift : 0)) + " " + e.event + "\n";
        }
        return text;
    };
    Game plain;
    plain.play(200, script(0), "--shot 200:'" + (plain.dir / "end.png") + "'");
    ASSERT_EQ(plain.get("inMenus"), 0);
    ASSERT_GT(jsonInt(plain.state, "playerDistance"), 20);
    for (const auto& c : cases) {
        Game paused;
        std::string text = script(300) + "100 " + c.pause + "\n400 " + c.resume + "\n";
        paused.play(500, text,
                    "--shot 500:'" + (paused.dir / "end.png") + "' --state-at 110:'" +
                        (paused.dir / "a.json") + "' --state-at 390:'" + (paused.dir / "b.json") +
                        "' --shot 390:'" + (paused.dir / "paused.png") + "'");
        std::string a = readFile(paused.dir / "a.json");
        std::string b = readFile(paused.dir / "b.json");
        EXPECT_EQ(jsonInt(a, "racePaused"), c.why) << c.pause;
        EXPECT_EQ(jsonInt(a, "clock"), jsonInt(b, "clock")) << c.pause;
        EXPECT_EQ(raceState(a), raceState(b)) << c.pause;
        EXPECT_EQ(paused.get("racePaused"), 0) << c.pause;
        EXPECT_EQ(paused.get("clock"), plain.get("clock")) << c.pause;
        EXPECT_EQ(raceState(paused.state), raceState(plain.state)) << c.pause;
        EXPECT_EQ(paused.file("end.png"), plain.file("end.png")) << c.pause;
        EXPECT_NE(paused.file("paused.png"), plain.file("end.png")) << c.pause;
    }
}

// P in the menus and focus changes outside a race do nothing.
TEST(DesktopPause, OnlyARacePauses) {
    Game game;
    game.play(8, "3 desktop-key P\n4 focus-out\n5 press Down\n");
    EXPECT_EQ(game.get("racePaused"), 0);
    EXPECT_EQ(game.get("menuCursor"), 1);
    EXPECT_EQ(game.get("quit"), 0);
}

// Lifting the stylus after steering right, with Right bound to Turn Right:
// the converted Right press is released too, so nothing stays held.
TEST(DesktopStylus, ReleaseInARaceLeavesNoTurn) {
    Game game;
    std::string script = presses(3, {"A", "A", "A"}) +
                         presses(8, {"Left", "Right", "vk:67", "vk:68", "vk:69", "vk:70", "vk:71"});
    script += "40 stylus-down 100 200\n41 stylus-move 150 200\n42 stylus-up 150 200\n";
    game.play(48, script,
              "--state-at 41:'" + (game.dir / "drag.json") + "' --state-at 46:'" +
                  (game.dir / "lifted.json") + "'");
    std::string drag = readFile(game.dir / "drag.json");
    ASSERT_EQ(jsonInt(drag, "inMenus"), 0);
    EXPECT_EQ(jsonInt(drag, "turnRightHeld"), 1);
    std::string lifted = readFile(game.dir / "lifted.json");
    EXPECT_EQ(jsonInt(lifted, "turnRightHeld"), 0);
    EXPECT_EQ(jsonInt(lifted, "turnLeftHeld"), 0);
    EXPECT_EQ(jsonInt(lifted, "inMenus"), 0);
}

// F12 writes the frame as the player sees it into --shots-dir.
TEST(DesktopScreenshot, F12WritesThePictureShown) {
    Game game;
    std::filesystem::create_directory(game.dir.path / "pics");
    game.play(6, "4 desktop-key F12\n",
              "--shots-dir '" + (game.dir / "pics") + "' --shot 3:'" + (game.dir / "s.png") + "'");
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(game.dir.path / "pics")) {
        shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    std::string name = shots[0].filename().string();
    EXPECT_EQ(name.rfind("varlox-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("varlox-YYYYMMDD-HHMMSS.png").size()) << name;
    EXPECT_EQ(readFile(shots[0].string()), game.file("s.png"));
    EXPECT_NE(game.errors.find(name), std::string::npos) << game.errors;
}

namespace {

// A copy of the game in a folder of its own, so that saves can sit beside
// the executable, with its own data folder; run as a user who cannot write
// into read-only folders (root can).
struct Install {
    TempDir root;
    std::string exe() const { return root / "bin/varlox"; }
    std::string data() const { return root / "data/varlox"; }
    Install() {
        for (const char* folder : {"bin", "data", "home", "out"}) {
            std::filesystem::create_directories(root.path / folder);
            ::chmod((root / folder).c_str(), 0777);
        }
        ::chmod(root.path.c_str(), 0755);
        std::filesystem::copy_file(VARLOX_EXE, exe());
    }
    void makeData() const {
        std::filesystem::create_directories(data());
        ::chmod(data().c_str(), 0777);
    }
    harness::RunResult run(const std::string& more) const {
        writeFile(root / "out/in.txt", "3 desktop-key Ctrl+Q\n");
        std::string prefix =
            "env XDG_DATA_HOME='" + (root / "data") + "' HOME='" + (root / "home") + "'";
        if (::getuid() == 0) {
            prefix += " setpriv --reuid=65534 --regid=65534 --clear-groups";
        }
        return harness::runGame("--headless --ticks 10 --input '" + (root / "out/in.txt") +
                                    "' --state '" + (root / "out/s.json") + "' " + more,
                                prefix, exe());
    }
    std::string state() const { return readFile(root / "out/s.json"); }
};

} // namespace

// Without --game-dir the saves live in $XDG_DATA_HOME/varlox; saves beside
// the executable move there once, never over saves already there.
TEST(DesktopSaves, TheDataFolderAndTheOneTimeMove) {
    const struct {
        const char* beside; // career.dat beside the executable ("" none)
        const char* inData; // career.dat in the data folder ("" none)
        long careerRace;    // what the game loads
        bool moved;
    } cases[] = {
        {"", "", 0, false},
        {"441225327", "", 17, true},
        {"441225327", "132102211", 1, false},
    };
    for (const auto& c : cases) {
        Install install;
        if (c.beside[0] != '\0') {
            writeFile(install.root / "bin/career.dat", c.beside);
        }
        if (c.inData[0] != '\0') {
            install.makeData();
            writeFile(install.data() + "/career.dat", c.inData);
        }
        harness::RunResult run = install.run("");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(jsonInt(install.state(), "careerRace"), c.careerRace) << c.beside << c.inData;
        EXPECT_EQ(std::filesystem::exists(install.root / "bin/career.dat"),
                  c.beside[0] != '\0' && !c.moved)
            << c.beside << c.inData;
        EXPECT_EQ(readFile(install.data() + "/settings.ini").size(), 2000u);
        EXPECT_EQ(run.errors.find("moved") != std::string::npos, c.moved) << run.errors;
        if (c.beside[0] != '\0' && !c.moved) {
            EXPECT_EQ(readFile(install.root / "bin/career.dat"), c.beside);
            EXPECT_NE(run.errors.find("left as they are"), std::string::npos) << run.errors;
        }
    }
}

// A read-only portable folder: its saves are read while the data folder has
// none, copied over at the first save (records the game does not use come
// along), and stderr says where saves go.
TEST(DesktopSaves, AReadOnlyGameFolderKeepsItsSaves) {
    const struct {
        const char* inData; // career.dat already in the data folder ("" none)
        long careerRace;
        long firstKey;
    } cases[] = {{"", 17, 65}, {"132102211", 1, -10}};
    for (const auto& c : cases) {
        Install install;
        std::string game = install.root / "game";
        std::filesystem::create_directories(game);
        writeFile(game + "/career.dat", "441225327");
        std::string settings(2000, '\0');
        for (int id = 0; id < 50; ++id) {
            int32_t value = id == 1 ? 65 : id == 30 ? 777 : 0;
            std::memcpy(&settings[id * 40], &id, 4);
            std::memcpy(&settings[id * 40 + 4], &value, 4);
        }
        writeFile(game + "/settings.ini", settings);
        if (c.inData[0] != '\0') {
            install.makeData();
            writeFile(install.data() + "/career.dat", c.inData);
        }
        ::chmod(game.c_str(), 0555);
        harness::RunResult run = install.run("--game-dir '" + game + "'");
        ::chmod(game.c_str(), 0755);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(jsonInt(install.state(), "careerRace"), c.careerRace);
        EXPECT_EQ(jsonInts(install.state(), "keyBindings")[0], c.firstKey);
        EXPECT_NE(run.errors.find("read-only"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(install.data()), std::string::npos) << run.errors;
        EXPECT_EQ(readFile(game + "/career.dat"), "441225327");
        EXPECT_EQ(readFile(install.data() + "/career.dat"),
                  c.inData[0] != '\0' ? c.inData : "441225327");
        EXPECT_EQ(settingsRecord(readFile(install.data() + "/settings.ini"), 1), c.firstKey);
        EXPECT_EQ(settingsRecord(readFile(install.data() + "/settings.ini"), 30),
                  c.inData[0] != '\0' ? 0 : 777);
    }
}

// Every presented frame keeps the device's pace: the intro's frames come 33 ms
// apart on the virtual clock (then its 1 s wait), not all at one instant.
TEST(DesktopPace, IntroFramesAre33MsApartOnTheVirtualClock) {
    const struct {
        const char* device;
        int introFrames;
    } cases[] = {{"240x320", 34 + 1 + 60}, {"176x220", 35 + 1 + 60}};
    for (const auto& c : cases) {
        Game game;
        game.play(1, "", "--clock-start 1000", c.device);
        // Tick 1 reads 1033; the first frame shows at once, each later one 33 ms on.
        EXPECT_EQ(game.get("clock"), 1033 + (c.introFrames - 1) * 33 + 1000) << c.device;
        game.play(2, "", "--clock-start 1000", c.device);
        EXPECT_EQ(game.get("clock"), 1033 + (c.introFrames - 1) * 33 + 1000 + 33) << c.device;
    }
}
