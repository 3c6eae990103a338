// The game's sound calls as the headless harness logs them: the intro and the
// menu music, race setup, the countdown and the race music at second 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/audio_fixtures.h"

namespace {

struct LogLine {
    int tick;
    std::string call; // the call and its arguments
};

std::vector<LogLine> readLog(const std::string& path) {
    std::vector<LogLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        LogLine line;
        fields >> line.tick;
        std::getline(fields >> std::ws, line.call);
        lines.push_back(line);
    }
    return lines;
}

// settings.ini with all seven keys bound (so no capture screen) and the
// in-game music flag; each record is id, value, 32 reserved bytes.
std::vector<uint8_t> settingsFile(int inGameMusic) {
    const int ids[] = {1, 2, 3, 4, 5, 18, 19};
    std::vector<uint8_t> out;
    auto record = [&](int id, int value) {
        audiofix::put32(out, static_cast<uint32_t>(id));
        audiofix::put32(out, static_cast<uint32_t>(value));
        out.insert(out.end(), 32, 0);
    };
    for (int i = 0; i < 7; ++i) {
        record(ids[i], 65 + i);
    }
    record(8, inGameMusic + 1);
    return out;
}

int find(const std::vector<LogLine>& log, const std::string& call, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].call == call) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int countPrefix(const std::vector<LogLine>& log, const std::string& prefix, size_t from) {
    int count = 0;
    for (size_t i = from; i < log.size(); ++i) {
        count += log[i].call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST(AudioRaceLog, CountdownAndRaceMusicFollowTheClock) {
    for (int gameMusic : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "inGameMusic " << gameMusic);
        char pattern[] = "/tmp/varlox_audio_log_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        std::string dir = pattern;
        ASSERT_TRUE(audiofix::writeFile(dir + "/settings.ini", settingsFile(gameMusic)));
        // Main menu -> Practice -> normal race (track choice) -> Race now!
        std::string script = "5 press Start\n10 press Start\n15 press Start\n";
        ASSERT_TRUE(audiofix::writeFile(dir + "/input.txt",
                                        std::vector<uint8_t>(script.begin(), script.end())));
        std::string command = std::string(VARLOX_EXE) + " --headless --ticks 230 --game-dir " +
                              dir + " --input " + dir + "/input.txt --audio-log " + dir +
                              "/audio.log";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::vector<LogLine> log = readLog(dir + "/audio.log");
        ASSERT_FALSE(log.empty());

        // First tick: the intro stops the music and fires the missile sound,
        // then the menu music starts.
        int intro = find(log, "play sndMissile");
        ASSERT_GE(intro, 1);
        EXPECT_EQ(log[intro - 1].call, "stop-music");
        ASSERT_LT(intro + 3, static_cast<int>(log.size()));
        EXPECT_EQ(log[intro + 1].call, "stop-music");
        EXPECT_EQ(log[intro + 2].call, "music-load \\Musics\\mainmenu.tkm");
        EXPECT_EQ(log[intro + 3].call, "music-play");

        // Race setup: the menu music stops, the race module is loaded (only
        // with in-game music), all effects stop and the engine starts.
        int engine = find(log, "play sndEngine");
        ASSERT_GE(engine, 1);
        EXPECT_EQ(log[engine - 1].call, "stop-sounds");
        int setupStop = find(log, "stop-music", intro + 4);
        ASSERT_GE(setupStop, 0);
        ASSERT_LT(setupStop, engine);
        EXPECT_EQ(countPrefix(log, "music-load \\Musics\\course", 0), gameMusic);
        if (gameMusic == 1) {
            const std::string& load = log[setupStop + 1].call;
            ASSERT_EQ(load.size(), std::string("music-load \\Musics\\courseN.tkm").size());
            EXPECT_TRUE(load[25] >= '1' && load[25] <= '9') << load;
        }

        // The countdown, one second apart (33 ms per tick), then the music.
        int previous = engine;
        std::vector<int> ticks;
        for (const char* sound :
             {"play sndCount3", "play sndCount2", "play sndCount1", "play sndGo"}) {
            int at = find(log, sound, previous);
            ASSERT_GT(at, previous) << sound;
            ticks.push_back(log[at].tick);
            previous = at;
        }
        for (size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i] - ticks[i - 1], 29);
            EXPECT_LE(ticks[i] - ticks[i - 1], 32);
        }
        int racePlay = find(log, "music-play", engine);
        if (gameMusic == 1) {
            ASSERT_GT(racePlay, previous);
            EXPECT_GE(log[racePlay].tick - ticks.back(), 29);
            EXPECT_LE(log[racePlay].tick - ticks.back(), 32);
        } else {
            EXPECT_EQ(racePlay, -1);
        }
        std::system(("rm -rf " + dir).c_str());
    }
}

} // namespace
