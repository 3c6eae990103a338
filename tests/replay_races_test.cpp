// Every race is kept in the save folder's replays/: last.vrp plays back and
// verifies on its own, best-infinite.vrp holds the record's run until a
// better one, and a damaged race file is refused with a reason.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/replay.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "tests/harness.h"
#include "tests/menu_state.h"

using harness::Game;
using harness::presses;
using harness::readFile;
using harness::runGame;
using harness::writeFile;

namespace {

std::string quote(const std::string& path) {
    return "'" + path + "'";
}

// The seven keys asked for before the first race, from tick 12: A..G are
// left, right, boost, fire, exit, accelerate, brake.
const std::string keys =
    presses(12, {"vk:65", "vk:66", "vk:67", "vk:68", "vk:69", "vk:70", "vk:71"});
const std::string driving = "30 down vk:70\n90 down vk:66\n110 up vk:66\n150 down vk:65\n"
                            "165 up vk:65\n180 press vk:67\n200 press vk:68\n";
// An infinite race that hits the edge at 24 segments, a new record; the exit
// key then leaves its result panel at tick 440.
const std::string infinite =
    presses(3, {"A", "Down", "A", "A"}) + keys + driving + "230 down vk:65\n440 press vk:69\n";
// Then from the same practice page: a normal race, left at tick 700 ...
const std::string thenNormal =
    infinite + presses(460, {"B", "Down", "A", "A"}) + "700 press vk:69\n";
// ... an infinite race left at tick 620 before it ends: no record ...
const std::string thenShortInfinite =
    infinite + presses(460, {"Down", "A", "A"}) + "620 press vk:69\n";
// ... or one that runs to 69 segments, a better record.
const std::string thenLongInfinite = infinite + presses(460, {"Down", "A", "A"});

// A pad player (no key capture): Start three times from the main menu, the
// throttle held, the missile fired (Y) far down the track or a pursuit run
// ahead of the rival, Back, and a normal race from the practice page.
std::string padPress(int tick, const char* button) {
    return std::to_string(tick) + " pad-button " + button + " down\n" + std::to_string(tick + 1) +
           " pad-button " + button + " up\n";
}
const std::string padThrottle = "60 pad-axis righttrigger 32767\n";
const std::string afterAMissile =
    padPress(5, "start") + padPress(10, "start") + padPress(15, "start") + padThrottle +
    padPress(200, "y") + padPress(260, "back") + padPress(270, "start") + padPress(275, "start");
const std::string afterAPursuit =
    padPress(5, "start") + padPress(9, "dpdown") + padPress(13, "dpdown") + padPress(17, "start") +
    padPress(21, "start") + padThrottle + padPress(200, "x") + padPress(345, "back") +
    padPress(361, "start") + padPress(365, "start");

std::string verified(const Game& game, const std::string& name, int* exitCode) {
    harness::RunResult run =
        runGame("--verify " + quote(game.dir / name) + " >" + quote(game.dir / "verify.txt"));
    *exitCode = run.exitCode;
    return readFile(game.dir / "verify.txt") + run.errors;
}

// The tick the race file starts from (its header's frame line).
int startFrame(const std::string& text) {
    size_t at = text.find("\nframe ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 7);
}

} // namespace

// Each race's last.vrp, made by a headless run from a script, verifies and
// plays back headless to the recording's frame and state mid-race; when the
// run ended in the race, to its final state too. A race that follows another
// one starts from the state that race left behind.
TEST(KeptRaces, TheLastRacePlaysBackOnItsOwn) {
    const struct {
        const char* name;
        std::string script;
        int ticks;
        int middle;
        const char* result;
        bool endsInRace;
    } cases[] = {
        {"practice race", presses(3, {"A", "A", "A"}) + keys + driving, 320, 250,
         "normal race, Ornixan, not over at ", true},
        {"a race after a missile fired far down the track", afterAMissile, 420, 400,
         "normal race, Ornixan, not over at ", true},
        {"a race after a pursuit run ahead of the rival", afterAPursuit, 420, 400,
         "normal race, Ornixan, not over at ", true},
        {"infinite race, left", infinite, 480, 300, "infinite race, Ornixan, distance 00024",
         false},
        {"normal race after an infinite one", thenNormal, 760, 650,
         "normal race, Ornixan, not over", false},
        {"infinite race after an infinite one", thenLongInfinite, 900, 650,
         "infinite race, Ornixan, distance 00069", true},
    };
    for (const auto& c : cases) {
        Game game;
        const std::string mid = std::to_string(c.middle);
        game.play(c.ticks, c.script,
                  "--shot " + mid + ":" + quote(game.dir / "a.png") + " --state-at " + mid + ":" +
                      quote(game.dir / "a.json"));
        ASSERT_EQ(game.exitCode, 0) << c.name << game.errors;
        const std::string text = game.file("replays/last.vrp");
        ASSERT_EQ(text.rfind("varlox-replay 1\n", 0), 0u) << c.name;
        EXPECT_NE(text.find("\nkind race\n"), std::string::npos) << c.name;
        const int frame = startFrame(text);
        ASSERT_GT(frame, 0) << c.name;
        ASSERT_LT(frame, c.middle) << c.name;

        int code = 0;
        std::string said = verified(game, "replays/last.vrp", &code);
        EXPECT_EQ(code, 0) << c.name << "\n" << said;
        EXPECT_NE(said.find(": " + std::string(c.result)), std::string::npos) << c.name << "\n"
                                                                              << said;
        EXPECT_NE(said.find("intact"), std::string::npos) << c.name << "\n" << said;

        // A replay's ticks count from its own start.
        const std::string at = std::to_string(c.middle - frame);
        harness::RunResult replay =
            runGame("--headless --replay " + quote(game.dir / "replays/last.vrp") + " --shot " +
                    at + ":" + quote(game.dir / "b.png") + " --state-at " + at + ":" +
                    quote(game.dir / "b.json") + " --state " + quote(game.dir / "end.json"));
        ASSERT_EQ(replay.exitCode, 0) << c.name << replay.errors;
        EXPECT_EQ(game.file("b.json"), game.file("a.json")) << c.name;
        EXPECT_TRUE(game.file("b.png") == game.file("a.png")) << c.name;
        EXPECT_EQ(harness::jsonInt(game.file("a.json"), "inMenus"), 0) << c.name << ": mid-race";
        if (c.endsInRace) {
            EXPECT_EQ(game.file("end.json"), game.state) << c.name;
        }
    }
}

// best-infinite.vrp is the run that set the record, with the record code as
// the panel shows it; a later race that sets none leaves it as it was, a
// better one replaces it.
TEST(KeptRaces, TheRecordRunStaysUntilBeaten) {
    Game first;
    first.play(480, infinite);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const int record = static_cast<int>(first.get("distanceRecord"));
    ASSERT_EQ(record, 24);
    const std::string best = first.file("replays/best-infinite.vrp");
    EXPECT_EQ(best, first.file("replays/last.vrp"));
    char expected[80];
    std::snprintf(expected, sizeof expected, "distance %05d, record %05d, code %09d", record,
                  record, recordCode(record));
    int code = 0;
    std::string said = verified(first, "replays/best-infinite.vrp", &code);
    EXPECT_EQ(code, 0) << said;
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;

    const struct {
        const char* name;
        std::string script;
        int ticks;
        bool replaced;
        const char* lastResult;
    } later[] = {
        {"a normal race", thenNormal, 760, false, "normal race, "},
        {"an infinite race left before its end", thenShortInfinite, 660, false,
         "infinite race, Ornixan, not over at "},
        {"a longer infinite race", thenLongInfinite, 900, true, "distance 00069, record 00069"},
    };
    for (const auto& c : later) {
        // The same script up to the first race's end gives the same file.
        Game game;
        game.play(c.ticks, c.script);
        ASSERT_EQ(game.exitCode, 0) << c.name << game.errors;
        said = verified(game, "replays/last.vrp", &code);
        EXPECT_EQ(code, 0) << c.name << "\n" << said;
        EXPECT_NE(said.find(c.lastResult), std::string::npos) << c.name << "\n" << said;
        const std::string now = game.file("replays/best-infinite.vrp");
        EXPECT_EQ(now != best, c.replaced) << c.name;
        EXPECT_EQ(now == game.file("replays/last.vrp"), c.replaced) << c.name;
    }
}

// A damaged race file is refused with a reason, never played into a crash.
TEST(KeptRaces, ADamagedRaceFileIsRefused) {
    Game game;
    game.play(320, presses(3, {"A", "A", "A"}) + keys + driving);
    ASSERT_EQ(game.exitCode, 0) << game.errors;
    const std::string good = game.file("replays/last.vrp");
    ASSERT_FALSE(good.empty());
    // The file with its resume line's word NAME=... set to value (dropped when
    // value is null), the checksum made right.
    const size_t resume = good.find("\nresume ") + 8;
    const size_t resumeEnd = good.find('\n', resume);
    auto sealed = [](const std::string& text) {
        size_t end = text.rfind("checksum ");
        std::string body = text.substr(0, end);
        char digest[24];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(replayDigest(body.data(), body.size())));
        return body + "checksum " + digest + "\n";
    };
    auto resumeWith = [&](const std::string& name, const char* value) {
        std::string line = " " + good.substr(resume, resumeEnd - resume) + " ";
        size_t at = line.find(" " + name + "=");
        if (at == std::string::npos) {
            return std::string();
        }
        size_t end = line.find(' ', at + 1);
        line.replace(at, end - at, value == nullptr ? "" : " " + name + "=" + value);
        line = line.substr(1, line.size() - 2);
        return sealed(good.substr(0, resume) + line + good.substr(resumeEnd));
    };
    std::string changedByte = good;
    changedByte[good.size() / 2] = good[good.size() / 2] == '1' ? '2' : '1';
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"truncated", good.substr(0, good.size() * 2 / 3), "truncated"},
        {"cut inside the resume line", good.substr(0, resumeEnd - 20), "truncated"},
        {"a changed byte", changedByte, "wrong checksum"},
        {"no resume state", sealed(good.substr(0, resume) + "-" + good.substr(resumeEnd)),
         "a race without the state"},
        {"a page that does not exist", resumeWith("menuPage", "20"), "unfit"},
        {"a ship beyond the unlocked ones", resumeWith("shipIndex", "6"), "unfit"},
        {"a number out of range", resumeWith("hover", "4000"), "unfit"},
        {"not a number", resumeWith("rand", "x"), "unfit"},
        {"a field missing", resumeWith("intro", nullptr), "unfit"},
        {"a float that is not one (NaN)", resumeWith("sensitivity", "2143289344"), "unfit"},
        {"a word too many", resumeWith("intro", "0 extra=1"), "unfit"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.name;
        ASSERT_NE(c.text, good) << c.name;
        writeFile(game.dir / "case.vrp", c.text);
        int code = 0;
        std::string said = verified(game, "case.vrp", &code);
        EXPECT_EQ(code, 1) << c.name << "\n" << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << "\n" << said;
    }
}

// A replays folder that cannot be written costs the replay and one line on
// stderr; the race itself runs as it would.
TEST(KeptRaces, AFailedWriteCostsOnlyTheReplay) {
    const std::string script = presses(3, {"A", "A", "A"}) + keys + driving;
    Game kept;
    kept.play(320, script);
    ASSERT_EQ(kept.exitCode, 0) << kept.errors;
    Game blocked;
    writeFile(blocked.dir / "replays", "a file where the folder would go");
    blocked.play(320, script);
    EXPECT_EQ(blocked.exitCode, 0);
    EXPECT_EQ(blocked.state, kept.state);
    EXPECT_NE(blocked.errors.find("last.vrp"), std::string::npos) << blocked.errors;
    EXPECT_EQ(blocked.errors.find('\n'), blocked.errors.size() - 1) << blocked.errors;
}

namespace {

std::string startingState() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    writeReplayState(memory);
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

} // namespace

// Whatever a race or a session leaves behind is taken back as the next
// race's starting state, word for word.
TEST(KeptRaces, TheStartingStateTakesWhatRacesLeaveBehind) {
    MenuStateGuard guard;
    const ShellState shellBefore = shell;
    const struct {
        const char* name;
        void (*leave)();
    } cases[] = {
        {"a missile fired at segment 900", [] { race.missileOrigin = 900; }},
        // Boosts with unlimited items carry a ship past the generated road.
        {"a view past the generated road", [] { race.viewStart = 2300; }},
        {"a missile fired past the generated road", [] { race.missileOrigin = 2300; }},
        {"a pursuit's rival behind the ring's start", [] { race.shipSegment[2] = -40; }},
        {"a pursuit's rival far ahead", [] { race.shipSegment[2] = 4000; }},
        {"boosts won past two digits", [] { career.careerBoosts = 102; }},
        {"missiles won past two digits", [] { career.careerMissiles = 104; }},
        {"stray keys counted past four", [] { shell.strayKeyCount = 5; }},
    };
    for (const auto& c : cases) {
        clearMenuInput();
        menu.menuPage = PracticeMenu;
        c.leave();
        const std::string line = startingState();
        EXPECT_TRUE(restoreReplayState(line.c_str())) << c.name << "\n" << line;
        EXPECT_EQ(startingState(), line) << c.name;
    }
    shell = shellBefore;
}
