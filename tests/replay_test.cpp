// Replays: a recorded run plays back to the same frames and state, and
// --verify accepts a good replay and refuses a damaged or changed one.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/replay.h"
#include "tests/harness.h"

using harness::Game;
using harness::presses;
using harness::readFile;
using harness::runGame;
using harness::TempDir;
using harness::writeFile;

namespace {

// The seven keys asked for before the first race, from tick 12: A..G are
// left, right, boost, fire, exit, accelerate, brake.
const std::string keys =
    presses(12, {"vk:65", "vk:66", "vk:67", "vk:68", "vk:69", "vk:70", "vk:71"});
// Throttle from tick 30, a right and a left turn, a boost, the missile.
const std::string driving = "30 down vk:70\n90 down vk:66\n110 up vk:66\n150 down vk:65\n"
                            "165 up vk:65\n180 press vk:67\n200 press vk:68\n";

struct RaceCase {
    const char* name;
    std::string script;
    int ticks;
    const char* result; // the start of the result line --verify prints
};

const RaceCase races[] = {
    {"practice race", presses(3, {"A", "A", "A"}) + keys + driving, 320, "normal race, "},
    {"pursuit", presses(3, {"A", "Down", "Down", "A", "A"}) + keys + driving, 420, "pursuit, "},
    {"infinite race", presses(3, {"A", "Down", "A", "A"}) + keys + driving + "230 down vk:65\n",
     420, "infinite race, "},
    {"championship race", presses(3, {"Down", "A", "A"}) + keys + driving, 320,
     "normal race, Dakhonhill, career race 0, "},
};

std::string quote(const std::string& path) {
    return "'" + path + "'";
}

// A replay file with its checksum made right again after a change.
std::string resealed(const std::string& text) {
    size_t end = text.rfind("checksum ");
    std::string body = text.substr(0, end);
    char digest[24];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(replayDigest(body.data(), body.size())));
    return body + "checksum " + digest + "\n";
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& line : list) {
        out += line + "\n";
    }
    return out;
}

struct Verdict {
    int exitCode;
    std::string out;
    std::string errors;
};

Verdict verify(const TempDir& dir, const std::string& file) {
    harness::RunResult run = runGame("--verify " + quote(file) + " >" + quote(dir / "verify.txt"));
    return {run.exitCode, readFile(dir / "verify.txt"), run.errors};
}

} // namespace

// Each kind of race, recorded headless from the first menu frame, plays back
// to the same frames and states at chosen ticks and at its end, and --verify
// prints the race it ended in.
TEST(ReplayPlayback, EveryKindOfRaceComesOutFrameForFrame) {
    for (const RaceCase& c : races) {
        Game game;
        const int middle = c.ticks - 120;
        std::string record = game.dir / "run.vrp";
        game.play(c.ticks, c.script,
                  "--record " + quote(record) + " --shot " + std::to_string(middle) + ":" +
                      quote(game.dir / "a1.png") + " --shot " + std::to_string(c.ticks) + ":" +
                      quote(game.dir / "a2.png") + " --state-at " + std::to_string(middle) + ":" +
                      quote(game.dir / "a1.json"));
        ASSERT_EQ(game.exitCode, 0) << c.name << game.errors;
        ASSERT_EQ(harness::jsonInt(game.state, "inMenus"), 0) << c.name;

        harness::RunResult replay = runGame(
            "--headless --replay " + quote(record) + " --state " + quote(game.dir / "b.json") +
            " --shot " + std::to_string(middle) + ":" + quote(game.dir / "b1.png") + " --shot " +
            std::to_string(c.ticks) + ":" + quote(game.dir / "b2.png") + " --state-at " +
            std::to_string(middle) + ":" + quote(game.dir / "b1.json"));
        ASSERT_EQ(replay.exitCode, 0) << c.name << replay.errors;
        EXPECT_EQ(game.file("b.json"), game.state) << c.name;
        EXPECT_EQ(game.file("b1.json"), game.file("a1.json")) << c.name;
        EXPECT_TRUE(game.file("b1.png") == game.file("a1.png")) << c.name;
        EXPECT_TRUE(game.file("b2.png") == game.file("a2.png")) << c.name;
        EXPECT_FALSE(game.file("a1.png") == game.file("a2.png"))
            << c.name << ": the race stood still";

        Verdict v = verify(game.dir, record);
        EXPECT_EQ(v.exitCode, 0) << c.name << v.errors;
        EXPECT_NE(v.out.find(": " + std::string(c.result)), std::string::npos) << c.name << "\n"
                                                                               << v.out;
    }
}

// --ticks stops a replay early: the state is the recording's at that tick.
TEST(ReplayPlayback, TicksStopsPartWay) {
    Game game;
    std::string record = game.dir / "run.vrp";
    game.play(300, races[0].script,
              "--record " + quote(record) + " --state-at 200:" + quote(game.dir / "a.json"));
    harness::RunResult replay = runGame("--headless --replay " + quote(record) +
                                        " --ticks 200 --state " + quote(game.dir / "b.json"));
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(game.file("b.json"), game.file("a.json"));
}

// --verify takes the good file and refuses each kind of damage, saying why.
// One writer started over and over, as the menu does for the next race:
// each file carries the saves it was begun with, never an earlier one's.
TEST(ReplayWriterSaves, EachBeginWritesItsOwnSaves) {
    struct Saves {
        const char* name;
        bool hasCareer;
        std::string career;
        bool hasSettings;
        std::string settings;
    };
    const std::string bytes = std::string("\x00\x01\xfe\xff", 4) + "abc";
    const Saves rounds[] = {
        {"both", true, bytes, true, "[a]\nx=1\n"},
        {"the same again", true, bytes, true, "[a]\nx=1\n"},
        {"one byte changed", true, bytes.substr(0, 6) + "d", true, "[a]\nx=2\n"},
        {"no career", false, "", true, "[a]\nx=2\n"},
        {"no settings", true, bytes, false, ""},
        {"back to the first", true, bytes, true, "[a]\nx=1\n"},
        // Files that are there but hold nothing stay there, empty.
        {"empty career", true, "", true, "[a]\nx=1\n"},
        {"empty settings", true, bytes, true, ""},
        {"both empty", true, "", true, ""},
    };
    ReplayWriter writer;
    for (const Saves& s : rounds) {
        ReplayFile header;
        header.gameVersion = VARLOX_VERSION;
        header.device = "240x320";
        header.kind = "race";
        header.hasCareer = s.hasCareer;
        header.career = s.career;
        header.hasSettings = s.hasSettings;
        header.settings = s.settings;
        header.resume = "state";
        writer.begin(header);
        writer.reading(0);
        writer.message(Message{MsgTimer, 10, 0, 0}, 0);
        writer.reading(33);
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(parseReplay(writer.finish("page MainMenu"), &file, &error)) << s.name << error;
        EXPECT_EQ(file.hasCareer, s.hasCareer) << s.name;
        EXPECT_EQ(file.career, s.career) << s.name;
        EXPECT_EQ(file.hasSettings, s.hasSettings) << s.name;
        EXPECT_EQ(file.settings, s.settings) << s.name;
    }
}

TEST(ReplayVerify, RefusesEveryDamagedOrChangedFile) {
    Game game;
    std::string record = game.dir / "run.vrp";
    game.play(races[0].ticks, races[0].script, "--record " + quote(record));
    ASSERT_EQ(game.exitCode, 0) << game.errors;
    const std::string good = readFile(record);
    const std::vector<std::string> original = lines(good);

    // The throttle press becomes the brake's; a race frame's clock reading
    // jumps three seconds (the next one comes back, so only it changes).
    auto changedEvent = [&](bool reseal) {
        std::vector<std::string> l = original;
        for (std::string& line : l) {
            if (line.rfind("down 29 70 ", 0) == 0) {
                line.replace(0, 10, "down 29 71");
                break;
            }
        }
        std::string text = joined(l);
        return reseal ? resealed(text) : text;
    };
    auto changedClock = [&](bool reseal) {
        std::vector<std::string> l = original;
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            // A race frame of its own (no repeats): "t NOW LAST ASK".
            if (i > 60 && l[i] == "t 33 0 0" && l[i + 1].rfind("= ", 0) != 0) {
                l[i] = "t 3033 -3000 0";
                break;
            }
        }
        std::string text = joined(l);
        return reseal ? resealed(text) : text;
    };
    auto otherVersion = [&]() {
        std::vector<std::string> l = original;
        l[1] = "game 0.0.1";
        return resealed(joined(l));
    };

    const struct {
        const char* name;
        std::string text;
        int exitCode;
        const char* says;
    } cases[] = {
        {"good", good, 0, "intact"},
        {"changed event", changedEvent(false), 1, "wrong checksum"},
        {"changed event, checksum made right", changedEvent(true), 1, "astray"},
        {"changed clock reading", changedClock(false), 1, "wrong checksum"},
        {"changed clock reading, checksum made right", changedClock(true), 1, "astray"},
        {"truncated", good.substr(0, good.size() / 2), 1, "truncated"},
        {"truncated to the header", good.substr(0, 40), 1, "truncated"},
        {"wrong checksum", good.substr(0, good.size() - 5) + "beef\n", 1, "wrong checksum"},
        {"another version", otherVersion(), 1, "recorded by Varlox 0.0.1"},
        {"another format", "varlox-replay 2" + good.substr(good.find('\n')), 1, "format 2"},
        {"not a replay", "hello\n", 1, "not a replay"},
    };
    ASSERT_FALSE(changedEvent(false) == good);
    ASSERT_FALSE(changedClock(false) == good);
    for (const auto& c : cases) {
        std::string path = game.dir / "case.vrp";
        writeFile(path, c.text);
        Verdict v = verify(game.dir, path);
        EXPECT_EQ(v.exitCode, c.exitCode) << c.name << "\n" << v.out << v.errors;
        std::string said = c.exitCode == 0 ? v.out : v.errors;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << "\n" << v.out << v.errors;
    }
}

// A replay plays with the saves it began with, in a folder of its own: the
// player's saves are neither read nor written.
TEST(ReplayPlayback, UsesItsOwnSavesAndLeavesThePlayersAlone) {
    Game game;
    std::string record = game.dir / "run.vrp";
    writeFile(game.dir / "career.dat", "441225327");
    // The Exit item: the exit sequence saves both files.
    game.play(40, presses(3, {"Down", "Down", "Down", "Down", "A"}), "--record " + quote(record));
    ASSERT_EQ(game.get("quit"), 1) << game.errors;
    ASSERT_EQ(game.get("careerRace"), 17);
    writeFile(game.dir / "career.dat", "132102210");
    std::remove((game.dir / "settings.ini").c_str());
    harness::RunResult replay =
        runGame("--headless --replay " + quote(record) + " --state " + quote(game.dir / "b.json"));
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(game.file("b.json"), game.state);
    EXPECT_EQ(game.file("career.dat"), "132102210");
    EXPECT_FALSE(game.exists("settings.ini"));
}

// A run in a window (SDL's dummy drivers) on the real clock, so with uneven
// frame times, left by SIGTERM: its replay, headless, ends in the same state.
TEST(ReplayPlayback, AWindowRunOnTheRealClockReplaysHeadless) {
    TempDir dir;
    std::string folder = dir.path.string();
    std::string record = dir / "window.vrp";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        std::string state = dir / "window.json";
        ::execl(VARLOX_EXE, VARLOX_EXE, "--game-dir", folder.c_str(), "--record", record.c_str(),
                "--state", state.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(6000000); // past the intro (about 4 s), into the menu's frames
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::string text = readFile(record);
    ASSERT_NE(text.find("\nexit "), std::string::npos) << "SIGTERM is a recorded message";
    // The real clock: frames do not all take the same time.
    EXPECT_NE(text.find("\nt 3"), std::string::npos);
    harness::RunResult replay =
        runGame("--headless --replay " + quote(record) + " --state " + quote(dir / "replay.json"));
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(readFile(dir / "replay.json"), readFile(dir / "window.json"));
    EXPECT_EQ(harness::jsonInt(readFile(dir / "replay.json"), "quit"), 1);
    Verdict v = verify(dir, record);
    EXPECT_EQ(v.exitCode, 0) << v.errors;
}

namespace {

// A replay whose checksum is right but whose messages carry any values the
// format allows: the game plays it, or says where it goes astray; never a
// fault. Each line goes in at the first timer line from `frame` on that no
// repeat or digest line follows.
void playsHostileMessages(int frame) {
    Game game;
    std::string record = game.dir / "run.vrp";
    game.play(races[0].ticks, races[0].script, "--record " + quote(record));
    ASSERT_EQ(game.exitCode, 0) << game.errors;
    const std::vector<std::string> original = lines(readFile(record));
    const struct {
        const char* type;
        long long param, x, y;
    } messages[] = {
        {"press", 1, 100000, 100000},
        {"press", 1, -100000, INT32_MIN},
        {"move", 1, INT32_MAX, INT32_MIN},
        {"release", 0, -7, 99999},
        {"down", INT32_MAX, 0, 0},
        {"down", INT32_MIN, 0, 0},
        {"up", -1, 0, 0},
        {"down", PadKeyEnd, 0, 0},
        {"stick", INT32_MIN, 0, 0},
        {"stick", INT32_MAX, 0, 0},
        {"desk", INT32_MAX, 0, 0},
        {"desk", -5, 0, 0},
        {"command", INT32_MAX, 0, 0},
        {"focus", 77, 0, 0},
        {"activate", -1, 0, 0},
        {"create", 0, 0, 0},
        {"m999", 5, 5, 5},
    };
    for (const auto& m : messages) {
        std::vector<std::string> l;
        int frames = 0;
        bool placed = false;
        for (size_t i = 0; i < original.size(); ++i) {
            l.push_back(original[i]);
            const std::string& line = original[i];
            if (line[0] == 't') {
                frames += 1;
            } else if (line.rfind("= ", 0) == 0) {
                frames += std::atoi(line.c_str() + 2);
            }
            const bool free = i + 1 < original.size() && original[i + 1].rfind("= ", 0) != 0 &&
                              original[i + 1].rfind("s ", 0) != 0;
            if (!placed && line[0] == 't' && frames >= frame && free) {
                l.push_back(std::string(m.type) + " " + std::to_string(frames) + " " +
                            std::to_string(m.param) + " " + std::to_string(m.x) + " " +
                            std::to_string(m.y) + " 0");
                placed = true;
            }
        }
        const std::string name = std::string(m.type) + " " + std::to_string(m.param);
        ASSERT_TRUE(placed) << name;
        std::string path = game.dir / "case.vrp";
        writeFile(path, resealed(joined(l)));
        Verdict v = verify(game.dir, path);
        EXPECT_TRUE(v.exitCode == 0 || v.exitCode == 1) << name << ": " << v.exitCode << v.errors;
        EXPECT_EQ(v.errors.find("Sanitizer"), std::string::npos) << name << v.errors;
        EXPECT_EQ(v.errors.find("runtime error"), std::string::npos) << name << v.errors;
        if (v.exitCode == 1) {
            EXPECT_NE(v.errors.find("astray"), std::string::npos) << name << v.errors;
        }
    }
}

} // namespace

TEST(ReplayVerify, HostileMessagesInTheMenusNeverFault) {
    playsHostileMessages(5);
}

TEST(ReplayVerify, HostileMessagesInARaceNeverFault) {
    playsHostileMessages(250);
}
