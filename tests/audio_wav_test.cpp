// WAV reading: what decodes, what is refused, and that no damaged image is
// ever read outside its bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "race/sound.h"
#include "tests/audio_fixtures.h"

namespace {

// Plays a loaded sound once at the output rate and returns what it sounded
// like: the decoded samples as the mixer reads them, at half level (an exact
// halving) so that full-scale samples stay under the output limiter's knee.
std::vector<int16_t> playedSamples(hssSound& sound, int count) {
    speaker.stopSounds();
    speaker.volumeSounds(64);
    sound.volume(32);
    sound.loop(false);
    std::vector<int16_t> out(static_cast<size_t>(count));
    int voice = speaker.playSound(&sound, 0);
    if (voice >= 0) {
        speaker.channel(voice)->frequency(22050);
    }
    hssSpeaker::mix(out.data(), count);
    speaker.stopSounds();
    speaker.volumeSounds(32);
    return out;
}

// Loads from an exactly sized heap copy, so any read past the end is caught
// by the address sanitizer.
int loadExact(hssSound& sound, const std::vector<uint8_t>& image) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[image.size()]);
    if (!image.empty()) {
        std::memcpy(copy.get(), image.data(), image.size());
    }
    return sound.load(image.empty() ? nullptr : copy.get(), image.size(), true);
}

struct DecodeCase {
    const char* what;
    unsigned channels, bits, rate;
    std::vector<int> stored;
    std::vector<int> expected;
};

TEST(AudioWav, DecodesPcmToMono16) {
    const DecodeCase cases[] = {
        {"mono 16-bit", 1, 16, 22050, {0, 32767, -32768, -1}, {0, 32767, -32768, -1}},
        {"stereo 16-bit averages",
         2,
         16,
         44100,
         {1000, 3000, -32768, -32768, 5, 6},
         {2000, -32768, 5}},
        {"mono 8-bit is unsigned", 1, 8, 11025, {0, 128, 255, 129}, {-32768, 0, 32512, 256}},
        {"stereo 8-bit averages", 2, 8, 8000, {0, 255, 128, 128}, {-128, 0}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        hssSound sound("test");
        ASSERT_EQ(loadExact(sound, audiofix::makeWav(c.channels, c.bits, c.rate, c.stored)), 1);
        EXPECT_EQ(sound.rate(), c.rate);
        ASSERT_EQ(sound.frames(), c.expected.size());
        std::vector<int16_t> out = playedSamples(sound, static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[i], c.expected[i] >> 1) << "frame " << i;
        }
    }
}

std::vector<uint8_t> valid() {
    return audiofix::makeWav(1, 16, 22050, {100, 200, 300, 400});
}

void put16(std::vector<uint8_t>& bytes, size_t at, unsigned v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    put16(bytes, at, v & 0xFFFF);
    put16(bytes, at + 2, v >> 16);
}

// Offsets in the images makeWav writes.
constexpr size_t formatTag = 20, channelCount = 22, sampleRate = 24, sampleBits = 34;
constexpr size_t dataId = 36, dataLength = 40;

TEST(AudioWav, RefusesAnythingButWholePcm) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"not RIFF", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"not WAVE", [](std::vector<uint8_t>& b) { b[8] = 'A'; }},
        {"float samples", [](std::vector<uint8_t>& b) { put16(b, formatTag, 3); }},
        {"compressed", [](std::vector<uint8_t>& b) { put16(b, formatTag, 2); }},
        {"24-bit", [](std::vector<uint8_t>& b) { put16(b, sampleBits, 24); }},
        {"no channels", [](std::vector<uint8_t>& b) { put16(b, channelCount, 0); }},
        {"three channels", [](std::vector<uint8_t>& b) { put16(b, channelCount, 3); }},
        {"rate 0", [](std::vector<uint8_t>& b) { put32(b, sampleRate, 0); }},
        {"no data chunk", [](std::vector<uint8_t>& b) { b[dataId] = 'x'; }},
        {"no format chunk", [](std::vector<uint8_t>& b) { b[12] = 'x'; }},
        {"format chunk too short", [](std::vector<uint8_t>& b) { put32(b, 16, 14); }},
        {"data longer than the file", [](std::vector<uint8_t>& b) { put32(b, dataLength, 10); }},
        {"data length near 4 GB",
         [](std::vector<uint8_t>& b) { put32(b, dataLength, 0xFFFFFFF0u); }},
        {"format length near 4 GB", [](std::vector<uint8_t>& b) { put32(b, 16, 0xFFFFFFFFu); }},
        {"empty data",
         [](std::vector<uint8_t>& b) {
             put32(b, dataLength, 0);
             b.resize(dataLength + 4);
         }},
        {"half a frame",
         [](std::vector<uint8_t>& b) {
             put32(b, dataLength, 1);
             b.resize(dataLength + 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = valid();
        c.damage(image);
        hssSound sound("test");
        EXPECT_EQ(loadExact(sound, image), 0);
        EXPECT_EQ(sound.frames(), 0u);
        EXPECT_EQ(speaker.playSound(&sound, 0), -1);
    }
}

TEST(AudioWav, SkipsOtherChunksWithTheirPadding) {
    // An odd-length chunk before the samples is padded to an even length.
    std::vector<uint8_t> image = valid();
    std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    image.insert(image.begin() + dataId, extra.begin(), extra.end());
    hssSound sound("test");
    ASSERT_EQ(loadExact(sound, image), 1);
    EXPECT_EQ(playedSamples(sound, 4), (std::vector<int16_t>{50, 100, 150, 200}));
}

TEST(AudioWav, EveryTruncationIsRefused) {
    std::vector<uint8_t> image = valid();
    for (size_t length = 0; length < image.size(); ++length) {
        hssSound sound("test");
        EXPECT_EQ(loadExact(sound, std::vector<uint8_t>(image.begin(), image.begin() + length)), 0)
            << "length " << length;
    }
    hssSound whole("test");
    EXPECT_EQ(loadExact(whole, image), 1);
}

TEST(AudioWav, SurvivesMutatedImages) {
    std::mt19937 random(20240611u);
    const std::vector<uint8_t> seeds[] = {
        audiofix::makeWav(1, 16, 22050, {1, -2, 3, -4, 5, -6, 7, -8}),
        audiofix::makeWav(2, 8, 11025, {1, 2, 3, 4, 250, 251}),
    };
    int decoded = 0;
    for (int round = 0; round < 6000; ++round) {
        std::vector<uint8_t> image = seeds[round % 2];
        int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits && !image.empty(); ++e) {
            size_t at = random() % image.size();
            switch (random() % 5) {
            case 0:
                image[at] = static_cast<uint8_t>(random());
                break;
            case 1:
                image[at] = random() % 2 == 0 ? 0x00 : 0xFF;
                break;
            case 2:
                image.resize(at);
                break;
            case 3:
                image.insert(image.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
                break;
            default:
                image.erase(image.begin() + static_cast<long>(at));
                break;
            }
        }
        hssSound sound("fuzz");
        if (loadExact(sound, image) == 1) {
            ++decoded;
            // Each frame needs at least one stored byte.
            EXPECT_LE(sound.frames(), image.size());
            EXPECT_GT(sound.rate(), 0u);
            sound.loop(true);
            int voice = speaker.playSound(&sound, 0);
            speaker.channel(voice)->frequency(random());
            std::vector<int16_t> out(64);
            hssSpeaker::mix(out.data(), 64);
            speaker.stopSounds();
        } else {
            EXPECT_EQ(sound.frames(), 0u);
        }
    }
    // The mutations must leave many images readable, or the test only
    // exercises the first refusal.
    EXPECT_GT(decoded, 150);
}

TEST(AudioWav, LoadsFilesAndImagesSizedByTheirHeader) {
    std::vector<uint8_t> image = audiofix::makeWav(1, 16, 22050, {7, 8, 9});
    std::string path = ::testing::TempDir() + "audio_wav_file.wav";
    ASSERT_TRUE(audiofix::writeFile(path, image));
    hssSound sound("test");
    EXPECT_EQ(sound.load(path.c_str()), 1);
    EXPECT_EQ(sound.frames(), 3u);
    EXPECT_EQ(sound.load((path + ".missing").c_str()), 0);
    EXPECT_EQ(sound.frames(), 0u); // a failed load leaves the sound silent
    EXPECT_EQ(sound.load("\\Sounds\\no-such-sound.wav"), 0);
    EXPECT_EQ(sound.load(static_cast<const char*>(nullptr)), 0);

    // Header-sized in-memory image: a trailing byte beyond the RIFF size is not read.
    std::vector<uint8_t> padded = image;
    padded.push_back(0xAB);
    EXPECT_EQ(sound.load(padded.data(), true), 1);
    EXPECT_EQ(sound.frames(), 3u);
    EXPECT_EQ(sound.load(static_cast<const void*>(nullptr), true), 0);
    std::remove(path.c_str());
}

} // namespace
