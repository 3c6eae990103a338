// --verify of a five-minute race: how many times faster than real time the
// game plays a replay back headless. A race driven for 9100 ticks of 33 ms
// (five minutes) is recorded once; each iteration verifies it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string folder;
std::string replay;

bool run(const std::string& arguments) {
    std::string command = "'" VARLOX_EXE "' " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Practice, Normal race, Race now!, the seven keys, then the throttle and
// a left and a right turn every 200 ticks.
bool recordRace() {
    char pattern[] = "/tmp/varlox-bench-replay-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    folder = pattern;
    replay = folder + "/race.vrp";
    std::string script = "3 press A\n6 press A\n9 press A\n";
    for (int i = 0; i < 7; ++i) {
        script += std::to_string(12 + 2 * i) + " press vk:" + std::to_string(65 + i) + "\n";
    }
    script += "30 down vk:70\n";
    for (int t = 100; t < 9000; t += 200) {
        script += std::to_string(t) + " down vk:65\n" + std::to_string(t + 20) + " up vk:65\n" +
                  std::to_string(t + 100) + " down vk:66\n" + std::to_string(t + 125) +
                  " up vk:66\n";
    }
    FILE* file = std::fopen((folder + "/in.txt").c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    std::fputs(script.c_str(), file);
    std::fclose(file);
    return run("--headless --ticks 9100 --game-dir '" + folder + "' --input '" + folder +
               "/in.txt' --record '" + replay + "'");
}

void verifyFiveMinuteRace(benchmark::State& state) {
    if (replay.empty() && !recordRace()) {
        state.SkipWithError("could not record the race");
        return;
    }
    const double raceSeconds = 9100 * 0.033;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!run("--verify '" + replay + "'")) {
            state.SkipWithError("--verify refused the race");
            return;
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds += took.count();
    }
    state.counters["times_real_time"] =
        raceSeconds / (seconds / static_cast<double>(state.iterations()));
}

} // namespace

BENCHMARK(verifyFiveMinuteRace)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
