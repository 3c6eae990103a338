// Mixer cost: one second of output with 16 effect voices at assorted pitches
// plus the music, reported as a share of one core's real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "race/sound.h"
#include "tests/audio_fixtures.h"

namespace {

constexpr int outputRate = 22050;
constexpr int deviceBlock = 512;

// A race module from the game's assets when present, else a small built one.
std::string musicPath() {
    std::string source = __FILE__;
    std::string root = source.substr(0, source.rfind("/bench/"));
    std::string asset = root + "/assets/Musics/course1.tkm";
    if (FILE* file = std::fopen(asset.c_str(), "rb")) {
        std::fclose(file);
        return asset;
    }
    std::string built = "/tmp/varlox_bench_mixer.xm";
    audiofix::writeFile(built, audiofix::makeModule());
    return built;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void mixOneSecond(benchmark::State& state) {
    std::vector<int> wave;
    for (int i = 0; i < 11025; ++i) {
        wave.push_back(static_cast<int>(128 + 100 * std::sin(i * 0.05)));
    }
    std::vector<uint8_t> image = audiofix::makeWav(1, 8, 11025, wave);
    hssSound sound("bench");
    sound.load(image.data(), image.size(), true);
    sound.loop(true);
    hssMusic tune;
    tune.load(musicPath().c_str());
    tune.loop(true);
    tune.volume(32);
    speaker.volumeSounds(64);
    speaker.volumeMusics(64);
    speaker.stopSounds();
    for (int v = 0; v < 16; ++v) {
        int voice = speaker.playSound(&sound, 0);
        speaker.channel(voice)->frequency(8000 + 1237u * static_cast<unsigned>(v));
    }
    speaker.playMusic(&tune, 0);

    std::vector<int16_t> out(deviceBlock);
    auto start = std::chrono::steady_clock::now();
    double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        for (int done = 0; done < outputRate; done += deviceBlock) {
            hssSpeaker::mix(out.data(), deviceBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    double seconds = static_cast<double>(state.iterations()); // of sound mixed
    // CPU time is the cost; wall time also counts waiting for a shared core.
    state.counters["cpu_percent_of_realtime"] = (threadCpuSeconds() - cpuStart) / seconds * 100.0;
    state.counters["wall_percent_of_realtime"] = elapsed.count() / seconds * 100.0;
    state.counters["voices"] = speaker.activeVoices();
    speaker.stopSounds();
    speaker.stopMusics();
}
BENCHMARK(mixOneSecond)->Unit(benchmark::kMillisecond);

// The same without music: the effect voices alone.
void mixVoicesOnly(benchmark::State& state) {
    std::vector<uint8_t> image = audiofix::makeWav(1, 16, 22050, std::vector<int>(4000, 1000));
    hssSound sound("bench");
    sound.load(image.data(), image.size(), true);
    sound.loop(true);
    speaker.stopMusics();
    speaker.stopSounds();
    for (int v = 0; v < 16; ++v) {
        int voice = speaker.playSound(&sound, 0);
        speaker.channel(voice)->frequency(11025 + 997u * static_cast<unsigned>(v));
    }
    std::vector<int16_t> out(deviceBlock);
    for (auto _ : state) {
        for (int done = 0; done < outputRate; done += deviceBlock) {
            hssSpeaker::mix(out.data(), deviceBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
    speaker.stopSounds();
}
BENCHMARK(mixVoicesOnly)->Unit(benchmark::kMillisecond);

} // namespace
