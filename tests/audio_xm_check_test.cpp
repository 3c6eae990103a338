// Modules: our XM check before libxmp sees a file, the tunes built into the
// game, and a module in the game folder replacing its tune only once checked.
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio.h"
#include "audio/mixer.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "race/sound.h"
#include "tests/audio_fixtures.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const char* const tunes[] = {"mainmenu", "menucareer", "course1", "course2", "course3", "course4",
                             "course5",  "course6",    "course7", "course8", "course9"};

Bytes readBytes(const fs::path& path) {
    std::string text = harness::readFile(path.string());
    return Bytes(text.begin(), text.end());
}

void put16At(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32At(Bytes& b, size_t at, uint32_t v) {
    put16At(b, at, v & 0xFFFF);
    put16At(b, at + 2, v >> 16);
}

// Plays a module the way the game does, for `frames` samples; false when
// libxmp refuses it.
bool playsInLibxmp(const Bytes& bytes, int frames) {
    xmp_context context = xmp_create_context();
    bool loaded = xmp_load_module_from_memory(context, bytes.data(), long(bytes.size())) == 0;
    if (loaded && xmp_start_player(context, musicRate, XMP_FORMAT_MONO) == 0) {
        int16_t buffer[512];
        for (int done = 0; done < frames; done += 512) {
            xmp_play_buffer(context, buffer, sizeof buffer, 0);
        }
        xmp_end_player(context);
    }
    if (loaded) {
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return loaded;
}

TEST(XmCheck, TheShippedTunesPassAndAreBuiltIn) {
    for (const char* tune : tunes) {
        const Bytes file =
            readBytes(fs::path(VARLOX_SOURCE_DIR) / "assets/Musics" / (std::string(tune) + ".tkm"));
        const char* why = checkXmModule(file.data(), file.size());
        EXPECT_EQ(why, nullptr) << tune << ": " << why;
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(
            platformResource(("Musics/" + std::string(tune) + ".tkm").c_str(), &data, &size))
            << tune;
        EXPECT_EQ(Bytes(data, data + size), file) << tune;
    }
    const Bytes fixture = audiofix::makeModule();
    EXPECT_EQ(checkXmModule(fixture.data(), fixture.size()), nullptr);
}

// One field spoiled at a time, each of a kind libxmp would read past.
TEST(XmCheck, EachFieldOutsideItsRangeIsRefused) {
    namespace xm = audiofix::xm;
    const struct {
        const char* what;
        void (*spoil)(Bytes&);
    } cases[] = {
        {"signature", [](Bytes& b) { b[9] = 'm'; }},
        {"version 1.03", [](Bytes& b) { put16At(b, xm::version, 0x0103); }},
        {"header size", [](Bytes& b) { put32At(b, 60, 277); }},
        {"song length 0", [](Bytes& b) { put16At(b, 64, 0); }},
        {"restart past song", [](Bytes& b) { put16At(b, 66, 1); }},
        {"no channels", [](Bytes& b) { put16At(b, xm::channels, 0); }},
        {"33 channels", [](Bytes& b) { put16At(b, xm::channels, 33); }},
        {"more patterns than stored", [](Bytes& b) { put16At(b, xm::patterns, 2); }},
        {"129 instruments", [](Bytes& b) { put16At(b, xm::instruments, 129); }},
        {"no instruments", [](Bytes& b) { put16At(b, xm::instruments, 0); }},
        {"an instrument without samples", [](Bytes& b) { put16At(b, xm::instrument + 27, 0); }},
        {"speed 0", [](Bytes& b) { put16At(b, xm::speed, 0); }},
        {"tempo 31", [](Bytes& b) { put16At(b, xm::speed + 2, 31); }},
        {"order of a missing pattern", [](Bytes& b) { b[xm::orders] = 1; }},
        {"pattern header length", [](Bytes& b) { put32At(b, xm::pattern, 8); }},
        {"pattern of 0 rows", [](Bytes& b) { put16At(b, xm::pattern + 5, 0); }},
        {"pattern of 257 rows", [](Bytes& b) { put16At(b, xm::pattern + 5, 257); }},
        {"pattern data past the end", [](Bytes& b) { put16At(b, xm::pattern + 7, 0xFFFF); }},
        {"pattern data short", [](Bytes& b) { put16At(b, xm::pattern + 7, xm::patternSize - 1); }},
        {"note 98", [](Bytes& b) { b[xm::patternData + 1] = 98; }},
        {"instrument 2", [](Bytes& b) { b[xm::patternData + 2] = 2; }},
        {"effect 18", [](Bytes& b) { b[xm::patternData + 3] = 0x88, b[xm::patternData + 4] = 18; }},
        {"volume column 0x55",
         [](Bytes& b) { b[xm::patternData + 3] = 0x84, b[xm::patternData + 4] = 0x55; }},
        {"instrument size", [](Bytes& b) { put32At(b, xm::instrument, 240); }},
        {"17 samples", [](Bytes& b) { put16At(b, xm::instrument + 27, 17); }},
        {"sample header size", [](Bytes& b) { put32At(b, xm::instrument + 29, 41); }},
        {"note of a missing sample", [](Bytes& b) { b[xm::instrument + 33 + 50] = 1; }},
        {"13 envelope points", [](Bytes& b) { b[xm::envelopeCount] = 13; }},
        {"envelope on without points", [](Bytes& b) { b[xm::envelopeCount] = 0; }},
        {"sustain past the points", [](Bytes& b) { b[xm::envelopeCount + 2] = 2; }},
        {"loop end past the points", [](Bytes& b) { b[xm::envelopeCount + 4] = 2; }},
        {"loop start after its end",
         [](Bytes& b) { b[xm::envelopeCount + 3] = 1, b[xm::envelopeCount + 4] = 0; }},
        {"envelope x going back", [](Bytes& b) { put16At(b, xm::envelope + 4, 0); }},
        {"envelope y above 64", [](Bytes& b) { put16At(b, xm::envelope + 6, 65); }},
        {"envelope flags", [](Bytes& b) { b[xm::envelopeFlags] = 8; }},
        {"sample longer than the file", [](Bytes& b) { put32At(b, xm::sample, 33); }},
        {"loop past the sample", [](Bytes& b) { put32At(b, xm::sample + 8, 33); }},
        {"empty loop", [](Bytes& b) { put32At(b, xm::sample + 8, 0); }},
        {"loop type 3", [](Bytes& b) { b[xm::sample + 14] = 3; }},
        {"16-bit of odd length",
         [](Bytes& b) { b[xm::sample + 14] = 0x11, put32At(b, xm::sample + 8, 31); }},
        {"packed samples", [](Bytes& b) { b[xm::sample + 17] = 0xAD; }},
        {"volume 65", [](Bytes& b) { b[xm::sample + 12] = 65; }},
    };
    for (const auto& c : cases) {
        Bytes bytes = audiofix::makeModule();
        c.spoil(bytes);
        EXPECT_NE(checkXmModule(bytes.data(), bytes.size()), nullptr) << c.what;
    }
    // Every cut short of the whole file.
    const Bytes whole = audiofix::makeModule();
    for (size_t size = 0; size < whole.size(); ++size) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        ASSERT_NE(checkXmModule(cut.data(), cut.size()), nullptr) << size;
    }
    EXPECT_NE(checkXmModule(nullptr, 0), nullptr);
}

// The formats whose players libxmp crashes in are refused by their first
// bytes, whatever follows.
TEST(XmCheck, OtherFormatsAreRefused) {
    for (const char* magic : {"DMDL", "DIGI Booster module", "MMD0", "MMD1", "IMPM", "SCRM", "M.K.",
                              "Extended Module: "}) {
        Bytes bytes(700, 0);
        std::memcpy(bytes.data(), magic, std::strlen(magic));
        EXPECT_NE(checkXmModule(bytes.data(), bytes.size()), nullptr) << magic;
    }
}

// Random damage to a good module: the check reads only inside the bytes, and
// whatever it accepts libxmp loads and plays (the fuzzer does this at length).
TEST(XmCheck, WhatTheCheckAcceptsLibxmpPlays) {
    std::mt19937 rng(1717);
    const Bytes good = audiofix::makeModule();
    int accepted = 0;
    for (int i = 0; i < 1500; ++i) {
        Bytes bytes = good;
        for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        }
        if (checkXmModule(bytes.data(), bytes.size()) == nullptr) {
            ++accepted;
            ASSERT_TRUE(playsInLibxmp(bytes, 4096)) << i;
        }
    }
    EXPECT_GT(accepted, 100) << "the damage should mostly hit harmless bytes";
}

class GameFolderMusic : public ::testing::Test {
  protected:
    harness::TempDir dir;
    void SetUp() override {
        setDataDir(dir.path.string()); // replacement modules live with the data
        speaker.stopSounds();
    }
    void TearDown() override {
        speaker.stopMusics();
        music.load("");
        setDataDir(".");
    }
    // A second of the tune as the mixer renders it.
    std::vector<int16_t> render(const char* path) {
        speaker.volumeMusics(64);
        music.load(path);
        music.volume(64);
        speaker.playMusic(&music, 0);
        std::vector<int16_t> out(22050);
        hssSpeaker::mix(out.data(), static_cast<int>(out.size()));
        speaker.stopMusics();
        return out;
    }
};

// The game needs no Musics folder: the built-in tune plays.
TEST_F(GameFolderMusic, WithoutAMusicsFolderTheBuiltInTunePlays) {
    for (const char* tune : {"\\Musics\\mainmenu.tkm", "\\Musics\\course9.tkm"}) {
        EXPECT_EQ(music.load(tune), 1) << tune;
    }
    std::vector<int16_t> played = render("\\Musics\\menucareer.tkm");
    EXPECT_NE(played, std::vector<int16_t>(played.size(), 0));
}

// A refused file is named once on stderr, however often its tune is asked
// for, and the built-in tune plays instead.
TEST_F(GameFolderMusic, ARefusedFileIsNamedOnceAndTheBuiltInTunePlays) {
    const std::vector<int16_t> builtIn = render("\\Musics\\mainmenu.tkm");
    fs::create_directory(dir.path / "Musics");
    Bytes crafted(700, 0x41);
    std::memcpy(crafted.data(), "DMDL", 4);
    audiofix::writeFile(dir / "Musics/mainmenu.tkm", crafted);
    testing::internal::CaptureStderr();
    const std::vector<int16_t> first = render("\\Musics\\mainmenu.tkm");
    const std::vector<int16_t> second = render("\\Musics\\mainmenu.tkm");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, builtIn);
    EXPECT_EQ(second, builtIn);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Musics/mainmenu.tkm"), std::string::npos) << said;
}

// A module that passes the check replaces its tune, and only that one.
TEST_F(GameFolderMusic, ACheckedFileReplacesItsTune) {
    const std::vector<int16_t> builtIn = render("\\Musics\\course2.tkm");
    const std::vector<int16_t> other = render("\\Musics\\course3.tkm");
    fs::create_directory(dir.path / "Musics");
    audiofix::writeFile(dir / "Musics/course2.tkm", audiofix::makeModule());
    audiofix::writeFile(dir / "own.xm", audiofix::makeModule());
    const std::vector<int16_t> replaced = render("\\Musics\\course2.tkm");
    EXPECT_NE(replaced, builtIn);
    EXPECT_EQ(replaced, render((dir / "own.xm").c_str()));
    EXPECT_EQ(render("\\Musics\\course3.tkm"), other);
}

} // namespace
