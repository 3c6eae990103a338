// The game's sound rules: volume steps, the engine pitch and the music choice.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "tests/audio_fixtures.h"

namespace {

TEST(AudioGame, VolumeStepsStayWithinZeroToSixtyFour) {
    struct Case {
        int which;
        unsigned start;
        int direction;
        unsigned expected;
    };
    const Case cases[] = {
        {0, 64, +1, 64}, {0, 0, -1, 0},   {0, 32, +1, 36}, {0, 32, -1, 28}, {0, 60, +1, 64},
        {0, 4, -1, 0},   {0, 62, +1, 62}, {0, 62, -1, 58}, {0, 2, -1, 2},   {1, 64, +1, 64},
        {1, 0, -1, 0},   {1, 62, +1, 62}, {1, 61, -1, 57}, {1, 3, -1, 3},   {1, 0, +1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "which " << c.which << " from " << c.start << " dir " << c.direction);
        speaker.volumeSounds(40);
        speaker.volumeMusics(40);
        (c.which == 0 ? speaker.volumeSounds(c.start) : speaker.volumeMusics(c.start));
        volumeStep(c.which, c.direction);
        EXPECT_EQ(c.which == 0 ? speaker.volumeSounds() : speaker.volumeMusics(), c.expected);
        EXPECT_EQ(c.which == 0 ? speaker.volumeMusics() : speaker.volumeSounds(), 40u)
            << "the other volume moved";
    }
    speaker.volumeSounds(32);
    speaker.volumeMusics(32);
}

TEST(AudioGame, VolumeSixtyTwoFromSettingsWalksDownToTwo) {
    speaker.volumeMusics(62);
    unsigned last = 62;
    for (int i = 0; i < 20; ++i) {
        volumeStep(1, -1);
        unsigned now = speaker.volumeMusics();
        EXPECT_TRUE(now == last - 4 || (last < 4 && now == last));
        last = now;
    }
    EXPECT_EQ(last, 2u);
    speaker.volumeMusics(32);
}

TEST(AudioGame, EffectsTableLoadsEachSoundWithItsLevelAndLoop) {
    struct Case {
        hssSound* sound;
        unsigned volume;
        bool looping;
        unsigned rate;   // embedded effects: their recorded format
        unsigned frames; // 0 for the effect files, which are game data
    };
    const Case cases[] = {
        {&sndImpact, 32, false, 0, 0},         {&sndMenu, 32, false, 0, 0},
        {&sndExplosion, 64, false, 0, 0},      {&sndMissile, 64, false, 0, 0},
        {&sndCount3, 64, false, 22050, 12288}, {&sndCount2, 64, false, 22050, 10624},
        {&sndCount1, 64, false, 22050, 11136}, {&sndGo, 64, false, 22050, 12928},
        {&sndEngine, 24, true, 11025, 42240},
    };
    for (const Case& c : cases) {
        c.sound->volume(99);
        c.sound->loop(!c.looping);
    }
    loadSoundEffects();
    startEngineSound();
    speaker.stopSounds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound->codeName());
        EXPECT_EQ(c.sound->volume(), c.volume);
        EXPECT_EQ(c.sound->looped(), c.looping);
        if (c.frames != 0) {
            EXPECT_EQ(c.sound->rate(), c.rate);
            // Any sound of about the stated length will do.
            EXPECT_GT(c.sound->frames(), c.frames * 9 / 10);
            EXPECT_LT(c.sound->frames(), c.frames * 11 / 10);
        }
    }
}

class AudioEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        speaker.stopSounds();
        std::vector<uint8_t> image = audiofix::makeWav(1, 8, 11025, std::vector<int>(400, 140));
        ASSERT_EQ(engine.load(image.data(), image.size(), true), 1);
        engine.loop(true);
        engineVoice = playEffect(engine);
        ASSERT_GE(engineVoice, 0);
        engineBaseFrequency = speaker.channel(engineVoice)->frequency();
    }
    void TearDown() override {
        speaker.stopSounds();
        race.shipStep[1] = 0;
        race.shipSpeed[1] = 0;
        engineVoice = -1;
    }
    hssSound engine{"engine"};
};

TEST_F(AudioEngine, PitchFollowsSpeedOutsideTheDeadBand) {
    struct Case {
        float step;
        float speed;
        unsigned expected; // 0: the pitch stays at its last value
    };
    const Case cases[] = {
        {0.0f, 500.0f, 0},      // standing still: keep the last pitch
        {0.05f, 500.0f, 0},     // crawling forward
        {-0.09f, 500.0f, 0},    // crawling backward
        {0.1f, 500.0f, 16537},  // 0.1f is just above 0.1 in double: outside the band
        {-0.1f, 500.0f, 16537}, // likewise below -0.1
        {1.5f, 1000.0f, 22050}, // a speed of 1000 doubles the pitch
        {1.5f, 0.0f, 11025},
        {2.0f, 123.4f, 12385},  // (0.1234 + 1) x 11025 = 12385.48..., truncated
        {-3.0f, -500.0f, 5512}, // going backward lowers it
        {1.0f, -2500.0f, 1},    // below zero saturates at 0 (then the marker below)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " speed " << c.speed);
        const unsigned marker = 7777;
        speaker.channel(engineVoice)->frequency(marker);
        race.shipStep[1] = c.step;
        race.shipSpeed[1] = c.speed;
        updateEnginePitch();
        unsigned now = speaker.channel(engineVoice)->frequency();
        if (c.expected == 0) {
            EXPECT_EQ(now, marker);
        } else if (c.expected == 1) {
            EXPECT_EQ(now, 0u);
        } else {
            EXPECT_EQ(now, c.expected);
        }
    }
}

TEST_F(AudioEngine, RaceSetupStartsTheBuiltInEngineAtItsRecordedRate) {
    startEngineSound();
    ASSERT_GE(engineVoice, 0);
    EXPECT_EQ(engineBaseFrequency, 11025u);
    EXPECT_EQ(speaker.channel(engineVoice)->frequency(), 11025u);
    // Standing on the grid keeps that rate.
    race.shipStep[1] = 0;
    race.shipSpeed[1] = 0;
    updateEnginePitch();
    EXPECT_EQ(speaker.channel(engineVoice)->frequency(), 11025u);
    // A second race reloads and restarts it on a voice of its own.
    speaker.stopSounds();
    startEngineSound();
    EXPECT_EQ(speaker.activeVoices(), 1);
    EXPECT_EQ(engineBaseFrequency, 11025u);
}

class AudioMusicChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        music.load("\\Musics\\before.tkm");
        speaker.playMusic(&music, 0);
    }
    void TearDown() override {
        menu = savedMenu;
        options = savedOptions;
        speaker.stopMusics();
    }
    MenuState savedMenu = menu;
    Options savedOptions = options;
};

TEST_F(AudioMusicChoice, MenuPagesAndRacesPickTheirModule) {
    struct Case {
        int inMenus, introPending, page, gameMusic;
        const char* module; // null: nothing new is loaded
        bool plays;
        unsigned volume;
    };
    const Case cases[] = {
        {1, 0, MainMenu, 1, "\\Musics\\mainmenu.tkm", true, 32},
        {1, 0, PracticeMenu, 0, "\\Musics\\mainmenu.tkm", true, 32},
        {1, 0, CareerMenu, 1, "\\Musics\\menucareer.tkm", true, 64},
        {1, 0, CareerResult, 0, "\\Musics\\menucareer.tkm", true, 64},
        {1, 0, SettingsMenu, 1, nullptr, false, 0},
        {1, 1, MainMenu, 1, nullptr, false, 0}, // the intro only stops the music
        {0, 1, MainMenu, 1, nullptr, false, 0},
        {0, 0, TrackChoice, 0, nullptr, false, 0}, // a race without music
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "inMenus " << c.inMenus << " intro " << c.introPending
                                          << " page " << c.page << " music " << c.gameMusic);
        music.load("\\Musics\\before.tkm");
        speaker.playMusic(&music, 0);
        menu.inMenus = c.inMenus;
        menu.introPending = c.introPending;
        menu.menuPage = c.page;
        options.inGameMusic = c.gameMusic;
        chooseMusic();
        EXPECT_EQ(std::string(music.path()),
                  c.module != nullptr ? c.module : "\\Musics\\before.tkm");
        EXPECT_EQ(speaker.musicPlaying(), c.plays);
        if (c.module != nullptr) {
            EXPECT_TRUE(music.looped());
            EXPECT_EQ(music.volume(), c.volume);
        }
    }
}

TEST_F(AudioMusicChoice, RaceMusicIsOneOfNineChosenByTheGenerator) {
    menu.inMenus = 0;
    menu.introPending = 0;
    options.inGameMusic = 1;
    bool seen[10] = {};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        gameSrand(seed);
        int n = gameRand() % 9 + 1;
        int following = gameRand();
        gameSrand(seed);
        chooseMusic();
        EXPECT_EQ(std::string(music.path()), "\\Musics\\course" + std::to_string(n) + ".tkm");
        EXPECT_FALSE(speaker.musicPlaying()) << "the race clock starts it, not the choice";
        EXPECT_EQ(music.volume(), 32u);
        EXPECT_TRUE(music.looped());
        EXPECT_EQ(gameRand(), following) << "exactly one draw";
        seen[n] = true;
    }
    for (int n = 1; n <= 9; ++n) {
        EXPECT_TRUE(seen[n]) << "course" << n << " never chosen";
    }
}

} // namespace
