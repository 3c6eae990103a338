// The mixer: resampled output for known input, voice lifetime, volumes,
// channels, and the game thread and audio thread working at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "race/sound.h"
#include "tests/audio_fixtures.h"

namespace {

constexpr int outputRate = 22050;

class AudioMixer : public ::testing::Test {
  protected:
    void SetUp() override {
        speaker.stopSounds();
        speaker.stopMusics();
        speaker.volumeSounds(64);
        speaker.volumeMusics(64);
    }
    void TearDown() override {
        speaker.stopSounds();
        speaker.stopMusics();
        speaker.volumeSounds(32);
        speaker.volumeMusics(32);
    }
    static std::vector<int16_t> mixFrames(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames));
        hssSpeaker::mix(out.data(), frames);
        return out;
    }
};

void loadWav(hssSound& sound, unsigned channels, unsigned bits, unsigned rate,
             const std::vector<int>& values) {
    std::vector<uint8_t> image = audiofix::makeWav(channels, bits, rate, values);
    ASSERT_EQ(sound.load(image.data(), image.size(), true), 1);
}

// Straight linear interpolation in double, as a reference for the fixed-point mixer.
double referenceSample(const std::vector<double>& source, double position, bool looping) {
    double length = static_cast<double>(source.size());
    if (looping) {
        position = std::fmod(position, length);
    }
    size_t at = static_cast<size_t>(position);
    double fraction = position - static_cast<double>(at);
    double a = source[at];
    double b = at + 1 < source.size() ? source[at + 1] : (looping ? source[0] : a);
    return a + (b - a) * fraction;
}

struct PitchCase {
    const char* what;
    unsigned bits;
    unsigned rate;
    std::vector<int> stored;
    unsigned frequency; // 0: play at the recorded rate
    unsigned level;
    std::vector<int> expected; // the first outputs
};

TEST_F(AudioMixer, LoopingSoundAtAPitchGivesTheExpectedSamples) {
    const PitchCase cases[] = {
        {"native rate copies",
         16,
         22050,
         {0, 1000, 2000, 3000},
         0,
         64,
         {0, 1000, 2000, 3000, 0, 1000, 2000, 3000, 0}},
        {"half rate interpolates, wrapping to the start",
         16,
         22050,
         {0, 1000, 2000, 3000},
         11025,
         64,
         {0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500}},
        {"double rate skips", 16, 22050, {0, 1000, 2000, 3000}, 44100, 64, {0, 2000, 0, 2000, 0}},
        {"8-bit recorded at 11025",
         8,
         11025,
         {138, 118},
         0,
         64,
         {2560, 0, -2560, 0, 2560, 0, -2560}},
        {"level 32 halves",
         16,
         22050,
         {0, 1000, -2000, 3000},
         0,
         32,
         {0, 500, -1000, 1500, 0, 500}},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        speaker.stopSounds();
        hssSound sound("test");
        loadWav(sound, 1, c.bits, c.rate, c.stored);
        sound.loop(true);
        sound.volume(c.level);
        int voice = speaker.playSound(&sound, 0x10000000);
        ASSERT_GE(voice, 0);
        if (c.frequency != 0) {
            speaker.channel(voice)->frequency(c.frequency);
        }
        std::vector<int16_t> out = mixFrames(static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[i], c.expected[i]) << "sample " << i;
        }
    }
}

TEST_F(AudioMixer, OddPitchFollowsLinearInterpolation) {
    std::vector<int> stored;
    std::vector<double> source;
    for (int i = 0; i < 97; ++i) {
        int value = static_cast<int>(std::lround(12000.0 * std::sin(i * 0.37)));
        stored.push_back(value);
        source.push_back(value);
    }
    for (unsigned frequency : {7919u, 16537u, 30001u}) {
        SCOPED_TRACE(frequency);
        speaker.stopSounds();
        hssSound sound("test");
        loadWav(sound, 1, 16, 11025, stored);
        sound.loop(true);
        int voice = speaker.playSound(&sound, 0);
        ASSERT_GE(voice, 0);
        speaker.channel(voice)->frequency(frequency);
        std::vector<int16_t> out = mixFrames(3000);
        double step = static_cast<double>(frequency) / outputRate;
        for (size_t i = 0; i < out.size(); ++i) {
            double expected = referenceSample(source, static_cast<double>(i) * step, true);
            ASSERT_NEAR(out[i], expected, 2.0) << "sample " << i;
        }
    }
}

TEST_F(AudioMixer, OneShotFreesItsVoiceWhenDone) {
    hssSound sound("test");
    loadWav(sound, 1, 16, 22050, std::vector<int>(100, 5000));
    ASSERT_GE(speaker.playSound(&sound, 0), 0);
    EXPECT_EQ(speaker.activeVoices(), 1);
    std::vector<int16_t> first = mixFrames(60);
    EXPECT_EQ(first[59], 5000);
    EXPECT_EQ(speaker.activeVoices(), 1);
    std::vector<int16_t> rest = mixFrames(60);
    EXPECT_EQ(rest[39], 5000);
    EXPECT_EQ(rest[40], 0); // past the 100th sample: silence
    EXPECT_EQ(speaker.activeVoices(), 0);
}

// Voices add exactly below the limiter's knee; a sum past full scale is bent
// under it, keeps its sign, and the turned-down gain carries on to the next
// samples instead of snapping back (no squared-off peaks).
TEST_F(AudioMixer, VoicesAddAndLoudSumsAreLimitedBelowFullScale) {
    hssSound quiet("quiet"), loud("loud");
    loadWav(quiet, 1, 16, 22050, {9000, -9000, 100});
    loadWav(loud, 1, 16, 22050, {20000, -20000, 100});
    quiet.loop(true);
    loud.loop(true);
    for (int i = 0; i < 2; ++i) {
        ASSERT_GE(speaker.playSound(&quiet, 0), 0);
    }
    std::vector<int16_t> sum = mixFrames(3);
    EXPECT_EQ(sum[0], 18000);
    EXPECT_EQ(sum[1], -18000);
    EXPECT_EQ(sum[2], 200);

    speaker.stopSounds();
    for (int i = 0; i < 2; ++i) {
        ASSERT_GE(speaker.playSound(&loud, 0), 0);
    }
    std::vector<int16_t> out = mixFrames(3);
    EXPECT_GT(out[0], 25000);
    EXPECT_LT(out[0], 31500);
    EXPECT_EQ(out[1], -out[0]);
    EXPECT_GT(out[2], 100);
    EXPECT_LT(out[2], 200);
}

// The stack an infinite race's crash plays in one frame: the explosion twice
// and an impact over the engine loop, with and without the race music, at
// effects volumes from 48 up. Not even a millisecond of it, counted over all
// its samples, may sit at full scale.
TEST_F(AudioMixer, StackedCrashEffectsNeverSitAtFullScale) {
    const std::string sounds = std::string(VARLOX_SOURCE_DIR) + "/assets/";
    hssSound explosion("explosion"), impact("impact"), engine("engine");
    ASSERT_EQ(explosion.load((sounds + "Sounds/sexpl.wav").c_str()), 1);
    ASSERT_EQ(impact.load((sounds + "Sounds/sblam.wav").c_str()), 1);
    ASSERT_EQ(engine.load((sounds + "embedded/engine.wav").c_str()), 1);
    explosion.volume(64);
    impact.volume(32);
    engine.volume(24);
    engine.loop(true);
    // The race music under the crash, at the level the game gives it.
    hssMusic music;
    ASSERT_EQ(music.load((sounds + "Musics/course9.tkm").c_str()), 1);
    music.loop(true);
    music.volume(32);
    struct Case {
        const char* what;
        unsigned effectsVolume;
        int explosions;
        bool withMusic;
    };
    const Case cases[] = {
        {"two explosions and an impact, volume 64", 64, 2, false},
        {"two explosions and an impact, volume 48", 48, 2, false},
        {"two explosions and an impact, volume 56, race music", 56, 2, true},
        {"three explosions and an impact, volume 64, race music", 64, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        speaker.stopSounds();
        speaker.stopMusics();
        if (c.withMusic) {
            speaker.playMusic(&music, 0);
            mixFrames(outputRate * 8); // into the tune's full arrangement
        }
        speaker.volumeSounds(c.effectsVolume);
        int engineVoice = speaker.playSound(&engine, 0);
        ASSERT_GE(engineVoice, 0);
        speaker.channel(engineVoice)->frequency(22050); // racing speed
        for (int i = 0; i < c.explosions; ++i) {
            ASSERT_GE(speaker.playSound(&explosion, 0), 0);
        }
        ASSERT_GE(speaker.playSound(&impact, 0), 0);
        std::vector<int16_t> out = mixFrames(outputRate * 2);
        int atFullScale = 0, loudest = 0;
        for (int16_t s : out) {
            atFullScale += (s >= 32767 || s <= -32767) ? 1 : 0;
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        EXPECT_LE(atFullScale, outputRate / 1000);
        EXPECT_LT(loudest, 32767);
        EXPECT_GT(loudest, 16000); // turned down, not silenced
    }
}

TEST_F(AudioMixer, StopSoundsSilencesLoopsAndOneShots) {
    hssSound sound("test");
    loadWav(sound, 1, 16, 22050, std::vector<int>(1000, 700));
    ASSERT_GE(speaker.playSound(&sound, 0), 0);
    sound.loop(true);
    ASSERT_GE(speaker.playSound(&sound, 0), 0);
    EXPECT_EQ(mixFrames(1)[0], 1400);
    speaker.stopSounds();
    EXPECT_EQ(speaker.activeVoices(), 0);
    for (int16_t s : mixFrames(512)) {
        ASSERT_EQ(s, 0);
    }
}

TEST_F(AudioMixer, ReloadingAPlayingSoundRetiresItsVoices) {
    hssSound sound("test");
    loadWav(sound, 1, 16, 22050, std::vector<int>(1000, 700));
    sound.loop(true);
    ASSERT_GE(speaker.playSound(&sound, 0), 0);
    loadWav(sound, 1, 16, 22050, std::vector<int>(10, 300));
    EXPECT_EQ(speaker.activeVoices(), 0);
    EXPECT_EQ(mixFrames(1)[0], 0);
}

TEST_F(AudioMixer, FullVoiceTableStealsTheOldestOneShotNeverALoop) {
    hssSound engine("engine"), shot("shot");
    loadWav(engine, 1, 16, 22050, std::vector<int>(64, 1));
    loadWav(shot, 1, 16, 22050, std::vector<int>(64, 2));
    engine.loop(true);
    int engineVoice = speaker.playSound(&engine, 0);
    ASSERT_GE(engineVoice, 0);
    std::vector<int> shots;
    for (int i = 1; i < hssSpeaker::voiceCount; ++i) {
        shots.push_back(speaker.playSound(&shot, 0));
    }
    ASSERT_EQ(speaker.activeVoices(), hssSpeaker::voiceCount);
    int stolen = speaker.playSound(&shot, 0);
    EXPECT_EQ(stolen, shots.front());
    EXPECT_EQ(speaker.playSound(&shot, 0), shots[1]);
    EXPECT_EQ(mixFrames(1)[0], 1 + 2 * (hssSpeaker::voiceCount - 1));
}

TEST_F(AudioMixer, VolumeZeroIsSilentAndVolumesAreSeparate) {
    std::string path = ::testing::TempDir() + "audio_mixer_music.xm";
    ASSERT_TRUE(audiofix::writeFile(path, audiofix::makeModule()));
    hssMusic tune;
    ASSERT_EQ(tune.load(path.c_str()), 1);
    tune.loop(true);
    hssSound sound("test");
    loadWav(sound, 1, 16, 22050, std::vector<int>(256, 8000));
    sound.loop(true);

    auto energy = [](const std::vector<int16_t>& samples) {
        long sum = 0;
        for (int16_t s : samples) {
            sum += std::abs(s);
        }
        return sum;
    };
    struct Case {
        unsigned soundsVolume, musicVolume, soundLevel;
        bool expectSound;
        bool expectMusic;
    };
    const Case cases[] = {
        {64, 64, 64, true, true}, {0, 64, 64, false, true}, {64, 0, 64, true, false},
        {64, 64, 0, false, true}, {0, 0, 64, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.soundsVolume << "/" << c.musicVolume << "/" << c.soundLevel);
        speaker.volumeSounds(c.soundsVolume);
        speaker.volumeMusics(c.musicVolume);
        sound.volume(c.soundLevel);

        speaker.stopMusics();
        speaker.stopSounds();
        ASSERT_GE(speaker.playSound(&sound, 0), 0);
        std::vector<int16_t> effectOnly = mixFrames(4096);
        EXPECT_EQ(energy(effectOnly) > 0, c.expectSound);

        speaker.stopSounds();
        speaker.playMusic(&tune, 0);
        std::vector<int16_t> musicOnly = mixFrames(4096);
        EXPECT_EQ(energy(musicOnly) > 0, c.expectMusic);
    }
    std::remove(path.c_str());
}

TEST_F(AudioMixer, MusicStopsAndRestartsAndAMissingModuleIsSilent) {
    std::string path = ::testing::TempDir() + "audio_mixer_restart.xm";
    ASSERT_TRUE(audiofix::writeFile(path, audiofix::makeModule()));
    hssMusic tune;
    ASSERT_EQ(tune.load(path.c_str()), 1);
    tune.loop(true);
    speaker.playMusic(&tune, 0);
    std::vector<int16_t> first = mixFrames(2048);
    mixFrames(30000);
    speaker.playMusic(&tune, 0); // already playing: it goes on
    std::vector<int16_t> later = mixFrames(2048);
    EXPECT_NE(first, later);
    speaker.stopMusics();
    speaker.playMusic(&tune, 0); // stopped, then played: from the top again
    std::vector<int16_t> again = mixFrames(2048);
    EXPECT_NE(first, std::vector<int16_t>(first.size(), 0));
    EXPECT_EQ(first, again);

    speaker.stopMusics();
    EXPECT_FALSE(speaker.musicPlaying());
    for (int16_t s : mixFrames(1024)) {
        ASSERT_EQ(s, 0);
    }

    EXPECT_EQ(tune.load((path + ".missing").c_str()), 0);
    EXPECT_FALSE(tune.loaded());
    speaker.playMusic(&tune, 0);
    for (int16_t s : mixFrames(1024)) {
        ASSERT_EQ(s, 0);
    }
    std::remove(path.c_str());
}

TEST_F(AudioMixer, ChannelsReadAndWriteTheVoiceRate) {
    hssSound sound("test");
    loadWav(sound, 1, 8, 11025, std::vector<int>(500, 128));
    int voice = speaker.playSound(&sound, 0);
    ASSERT_GE(voice, 0);
    hssChannel* channel = speaker.channel(voice);
    EXPECT_EQ(channel->frequency(), 11025u);
    channel->frequency(16000);
    EXPECT_EQ(speaker.channel(voice)->frequency(), 16000u);

    for (int bad : {-1, hssSpeaker::voiceCount, 1 << 30}) {
        hssChannel* detached = speaker.channel(bad);
        ASSERT_NE(detached, nullptr);
        detached->frequency(8000);
        EXPECT_EQ(detached->frequency(), 0u);
    }
    EXPECT_EQ(speaker.channel(voice)->frequency(), 16000u);

    hssSound unloaded("unloaded");
    EXPECT_EQ(speaker.playSound(&unloaded, 0), -1);
    EXPECT_EQ(speaker.playSound(nullptr, 0), -1);
}

// The game thread keeps calling the layer while another thread mixes, as the
// device's audio thread does.
TEST(AudioMixerThreads, GameCallsWhileTheAudioThreadMixes) {
    std::string path = ::testing::TempDir() + "audio_mixer_threads.xm";
    ASSERT_TRUE(audiofix::writeFile(path, audiofix::makeModule()));
    std::vector<uint8_t> shortWav = audiofix::makeWav(1, 16, 22050, std::vector<int>(300, 900));
    std::vector<uint8_t> loopWav = audiofix::makeWav(1, 8, 11025, {0, 255, 128, 60});

    std::atomic<bool> running{true};
    std::atomic<long> blocks{0};
    std::thread audioThread([&] {
        std::vector<int16_t> out(512);
        while (running.load()) {
            hssSpeaker::mix(out.data(), 512);
            blocks.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    hssSound effect("effect"), engine("engine");
    hssMusic tune;
    for (int i = 0; i < 1500; ++i) {
        effect.load(shortWav.data(), shortWav.size(), true);
        playEffect(effect);
        engine.load(loopWav.data(), loopWav.size(), true);
        engine.loop(true);
        int voice = playEffect(engine);
        speaker.channel(voice)->frequency(11025 + static_cast<unsigned>(i) * 37);
        speaker.channel(voice)->frequency();
        speaker.volumeSounds(static_cast<unsigned>(i % 65));
        speaker.volumeMusics(static_cast<unsigned>(64 - i % 65));
        if (i % 25 == 0) {
            tune.load(path.c_str());
            tune.loop(i % 50 == 0);
            tune.volume(32);
            speaker.playMusic(&tune, 0);
        }
        if (i % 10 == 0) {
            speaker.stopSounds();
        }
        if (i % 40 == 0) {
            speaker.stopMusics();
        }
        speaker.activeVoices();
        std::this_thread::yield();
    }
    speaker.stopSounds();
    speaker.stopMusics();
    // Whatever block was mixing when the stops came, the next ones are silent.
    long seen = blocks.load();
    while (blocks.load() < seen + 2) {
        std::this_thread::yield();
    }
    running.store(false);
    audioThread.join();
    std::vector<int16_t> out(512);
    hssSpeaker::mix(out.data(), 512);
    for (int16_t s : out) {
        ASSERT_EQ(s, 0);
    }
    EXPECT_GT(blocks.load(), 0);
    speaker.volumeSounds(32);
    speaker.volumeMusics(32);
    std::remove(path.c_str());
}

} // namespace
