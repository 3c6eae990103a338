// The menus and save files through the headless game: start-up defaults,
// Exit and deactivation, key capture, option steps, digit keys and taps,
// and a practice race started on a new career.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness.h"

using harness::Game;
using harness::jsonInt;
using harness::jsonInts;
using harness::presses;
using harness::readFile;
using harness::TempDir;
using harness::writeFile;

namespace {

float jsonFloat(const std::string& json, const std::string& name) {
    size_t at = json.find("\"" + name + "\":");
    if (at == std::string::npos) {
        return -1.0f;
    }
    return static_cast<float>(std::strtod(json.c_str() + at + name.size() + 3, nullptr));
}

// Value of the record at index i of a settings file.
int32_t record(const std::string& file, int i) {
    int32_t v = 0;
    if (file.size() >= static_cast<size_t>(i * 40 + 8)) {
        std::memcpy(&v, file.data() + i * 40 + 4, 4);
    }
    return v;
}

void expectCareer(const Game& game, std::initializer_list<long> values, const char* what) {
    const char* names[] = {"careerMissiles", "difficulty", "autoAccelerate", "careerBoosts",
                           "shipsUnlocked",  "shipIndex",  "careerRace"};
    int i = 0;
    for (long value : values) {
        EXPECT_EQ(game.get(names[i]), value) << what << ": " << names[i];
        ++i;
    }
}

TEST(MenuGame, AFreshFolderStartsOnTheMainMenuWithDefaults) {
    Game game;
    game.play(4, "");
    EXPECT_EQ(game.get("menuPage"), 0);
    EXPECT_EQ(game.get("inMenus"), 1);
    EXPECT_EQ(jsonInts(game.state, "keyBindings"), std::vector<long>(7, -10));
    expectCareer(game, {0, 2, 1, 0, 1, 1, 0}, "fresh");
    EXPECT_EQ(jsonFloat(game.state, "sensitivity"), 1.0f);
    EXPECT_EQ(game.get("soundVolume"), 32);
    EXPECT_EQ(game.get("collisionsOn"), 1);
}

// Every way onto the Exit item ends the game with both files written.
TEST(MenuGame, ExitWritesTheCareerAndTheSettings) {
    const std::string ways[] = {
        presses(3, {"Down", "Down", "Down", "Down", "A"}),
        presses(3, {"Up", "Left"}),                // keyLeft on item 4 activates it
        presses(3, {"vk:53"}) + "5 press Start\n", // digit 5 picks it, the next message runs it
        "3 tap 120 225\n",
    };
    for (const std::string& way : ways) {
        Game game;
        game.play(20, way);
        EXPECT_EQ(game.get("quit"), 1) << way;
        EXPECT_EQ(game.file("career.dat"), "132102210") << way;
        std::string settings = game.file("settings.ini");
        ASSERT_EQ(settings.size(), 2000u) << way;
        const int values[50] = {0, -10, -10, -10, -10, -10, 33, 33, 2,   2,
                                0, 0,   0,   0,   0,   0,   2,  0,  -10, -10};
        for (int i = 0; i < 50; ++i) {
            int32_t id = 0;
            std::memcpy(&id, settings.data() + i * 40, 4);
            EXPECT_EQ(id, i);
            EXPECT_EQ(record(settings, i), values[i]) << "id " << i;
        }
    }
}

TEST(MenuGame, CareerFilesLoadAndAreWrittenBack) {
    struct Case {
        const char* content;
        std::initializer_list<long> career;
        const char* written;
    } cases[] = {
        {"441225327", {3, 3, 0, 12, 4, 2, 17}, "441225327"},
        {"132102210\n", {0, 2, 1, 0, 1, 1, 0}, "132102210"},
        {"441225327\r\n", {0, 2, 1, 0, 1, 1, 0}, "132102210"},
        {"4412253x7", {0, 2, 1, 0, 1, 1, 0}, "132102210"},
        {"", {0, 2, 1, 0, 1, 1, 0}, "132102210"},
        // A ship beyond those unlocked is brought back by the first page switch.
        {"131105610", {0, 2, 0, 0, 4, 4, 0}, "131105510"},
    };
    for (const Case& c : cases) {
        Game game;
        writeFile(game.dir / "career.dat", c.content);
        game.play(10, presses(3, {"Up", "A"}));
        expectCareer(game, c.career, c.content);
        EXPECT_EQ(game.file("career.dat"), c.written) << c.content;
    }
    // A folder where the file should be: defaults, and the game goes on.
    Game game;
    std::filesystem::create_directory(game.dir.path / "career.dat");
    game.play(10, presses(3, {"Up", "A"}));
    expectCareer(game, {0, 2, 1, 0, 1, 1, 0}, "folder");
    EXPECT_EQ(game.get("quit"), 1);
    EXPECT_NE(game.errors.find("career.dat"), std::string::npos);
}

// Deactivation saves the career (auto-acceleration lives there) but not the
// settings (collisions live there).
TEST(MenuGame, DeactivationSavesTheCareerOnly) {
    Game game;
    std::string script =
        presses(3, {"Down", "Down", "A", "Down", "A", "Down", "Down", "A", "Down", "A"});
    game.play(20, script + "14 deactivate\n");
    EXPECT_EQ(game.file("career.dat"), "131102210");
    EXPECT_FALSE(game.exists("settings.ini"));
}

TEST(MenuGame, ControlsCaptureSevenDistinctKeysAndBackSavesThem) {
    Game game;
    std::string script = presses(3, {"Down", "Down", "A", "Down", "Down", "A"});
    script += presses(9, {"vk:65", "vk:66", "vk:65", "vk:67", "vk:68", "vk:67", "vk:69", "vk:70"});
    script += presses(17, {"vk:71", "Down", "A"});
    game.play(25, script, "--state-at 12:" + (game.dir / "mid.json"));
    std::string mid = readFile(game.dir / "mid.json");
    EXPECT_EQ(jsonInt(mid, "captureKeys"), 1);
    EXPECT_EQ(jsonInt(mid, "captureIndex"), 3); // the repeated key was refused
    EXPECT_EQ(jsonInts(mid, "keyBindings"), (std::vector<long>{65, 66, 67, -10, -10, -10, -10}));
    EXPECT_EQ(game.get("captureKeys"), 0);
    EXPECT_EQ(jsonInts(game.state, "keyBindings"), (std::vector<long>{65, 66, 67, 68, 69, 70, 71}));
    EXPECT_EQ(game.get("menuPage"), 0);
    std::string settings = game.file("settings.ini");
    ASSERT_EQ(settings.size(), 2000u);
    const int ids[7] = {1, 2, 3, 5, 4, 18, 19};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(record(settings, ids[i]), 65 + i) << "id " << ids[i];
    }
}

TEST(MenuGame, SensitivityIsStoredInTwoRecordsAndReadBack) {
    Game game;
    std::string script = presses(3, {"Down", "Down", "A", "Down", "A", "A", "A", "A"});
    script += presses(11, {"Down", "Down", "Down", "Down", "A", "Down", "Down", "Down", "A"});
    game.play(25, script);
    EXPECT_NEAR(jsonFloat(game.state, "sensitivity"), 1.3f, 1e-6);
    EXPECT_EQ(game.get("menuPage"), 0);
    std::string settings = game.file("settings.ini");
    EXPECT_EQ(record(settings, 16), 2);
    EXPECT_EQ(record(settings, 17), 3);
    game.play(4, "");
    EXPECT_EQ(jsonFloat(game.state, "sensitivity"), 1.3f);
}

TEST(MenuGame, VolumeStepsStopAtZeroAndSixtyFour) {
    Game game;
    std::string script = presses(3, {"Down", "Down", "A", "A"});
    for (int i = 0; i < 10; ++i) {
        script += presses(7 + i, {"Left"});
    }
    for (int i = 0; i < 20; ++i) {
        script += presses(20 + i, {"A"});
    }
    script += presses(41, {"Down"});
    for (int i = 0; i < 10; ++i) {
        script += presses(42 + i, {"A"});
    }
    game.play(55, script, "--state-at 18:" + (game.dir / "low.json"));
    std::string low = readFile(game.dir / "low.json");
    EXPECT_EQ(jsonInt(low, "soundVolume"), 0);
    EXPECT_EQ(game.get("soundVolume"), 64);
    EXPECT_EQ(game.get("musicVolume"), 64);
    EXPECT_EQ(game.get("menuPage"), 42);
}

TEST(MenuGame, DigitKeysAndTapsPickButtons) {
    struct Case {
        const char* what;
        const char* device;
        std::string script;
        long page, cursor;
    } cases[] = {
        {"digit 3", "240x320", presses(3, {"vk:51", "Up"}), 4, 0},
        {"tap in row 1", "240x320", "3 tap 120 115\n", 3, 0},
        {"tap on the left edge", "240x320", "3 tap 50 115\n", 1, 0},
        {"tap on a top edge", "240x320", "3 tap 120 103\n", 1, 0},
        // The key after an unconsumed tap is taken for the right key.
        {"tap between rows", "240x320", "3 tap 120 130\n4 press Down\n", 1, 0},
        {"small layout row 2", "176x220", "3 tap 88 110\n", 4, 0},
        {"small layout edge", "176x220", "3 tap 88 101\n", 1, 0},
        {"no item 3 on settings", "240x320", presses(3, {"Down", "Down", "A", "vk:52"}), 4, 0},
        {"about, any tap", "240x320", presses(3, {"Up", "Up", "A"}) + "8 tap 120 200\n", 0, 0},
        {"garage, above the band", "240x320",
         presses(3, {"Down", "A", "Up", "Up", "A"}) + "9 tap 10 99\n", 3, 0},
    };
    for (const Case& c : cases) {
        Game game;
        game.play(14, c.script, "", c.device);
        EXPECT_EQ(game.get("menuPage"), c.page) << c.what;
        EXPECT_EQ(game.get("menuCursor"), c.cursor) << c.what;
    }
}

// Rows 0 and 2 of the track choice have no plates, yet digits 1 and 3 pick
// them: the arrows step the track.
TEST(MenuGame, DigitsBesideTheArrowsStepTheTrack) {
    Game game;
    game.play(14,
              presses(3, {"A", "A", "vk:51", "Up", "vk:51", "Up", "vk:51", "Up", "vk:49", "Up"}));
    EXPECT_EQ(game.get("menuPage"), 51);
    EXPECT_EQ(game.get("menuCursor"), 4);
    EXPECT_EQ(game.get("trackChoice"), 2);
    EXPECT_EQ(game.get("inMenus"), 1);
}

TEST(MenuGame, ShipPageTapsBrowseAndTheAboutBandUnlocks) {
    Game game;
    std::string script = presses(3, {"Up", "Up", "A"}) + "7 tap 100 10\n";
    script +=
        presses(9, {"A", "Up", "Up", "A"}) + "14 tap 10 120\n15 tap 200 160\n16 tap 200 160\n";
    game.play(20, script);
    EXPECT_EQ(game.get("unlimitedItems"), 1);
    EXPECT_EQ(game.get("shipsUnlocked"), 6);
    EXPECT_EQ(game.get("menuPage"), 6);
    EXPECT_EQ(game.get("menuCursor"), 4);
    EXPECT_EQ(game.get("shipIndex"), 2); // 1 -> 6 -> 1 -> 2
}

// A new career has no Fire key: the capture screen comes first, then the
// race; five unbound keys in a row leave it for the practice page.
TEST(MenuGame, APracticeRaceOnANewCareerCapturesTheKeysFirst) {
    Game game;
    std::string script = presses(3, {"A", "A", "A"});
    script += presses(8, {"vk:65", "vk:66", "vk:67", "vk:68", "vk:69", "vk:70", "vk:71"});
    script += presses(30, {"vk:90", "vk:90", "vk:90", "vk:90"});
    script += presses(40, {"vk:90"});
    game.play(45, script,
              "--state-at 7:" + (game.dir / "capture.json") +
                  " --state-at 36:" + (game.dir / "race.json"));
    std::string capture = readFile(game.dir / "capture.json");
    EXPECT_EQ(jsonInt(capture, "captureKeys"), 1);
    EXPECT_EQ(jsonInt(capture, "inMenus"), 0);
    EXPECT_EQ(jsonInt(capture, "menuPage"), 1);
    std::string race = readFile(game.dir / "race.json");
    EXPECT_EQ(jsonInt(race, "captureKeys"), 0);
    EXPECT_EQ(jsonInt(race, "inMenus"), 0);
    EXPECT_GT(jsonInt(race, "raceSeconds"), -4);
    EXPECT_EQ(jsonInt(race, "environment"), 0); // the only unlocked track
    EXPECT_EQ(game.get("inMenus"), 1);
    EXPECT_EQ(game.get("menuPage"), 1);
    EXPECT_EQ(game.get("menuCursor"), 0);
}

} // namespace
