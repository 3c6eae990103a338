// Whole race frames: a scripted practice race in each environment and on each
// display layout, simulation, drawing and presenting timed apart, and a memcpy
// of one frame timed after every frame. The ratio of the medians, a whole
// frame (simulation and drawing, which presents) over the memcpy, is what a
// frame costs in frame copies. present_us is a second presentFrame.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/environments.h"
#include "race/options.h"
#include "race/simulation.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

const char* const devices[] = {"240x320", "240x240", "176x220", "raw", "240x320-rotated"};
// A benchmark name without spaces: "Zone 528" is Zone528.
std::string benchName(const char* name) {
    std::string out;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c != ' ') {
            out += *c;
        }
    }
    return out;
}

// Thread CPU time: other programs on the machine do not count.
double nowUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

const char* bootedDevice = nullptr;

// Start-up as the game runs it, on the headless display of one device.
void boot(const char* device) {
    if (bootedDevice != nullptr && std::strcmp(bootedDevice, device) == 0) {
        return;
    }
    bootedDevice = device;
    platformUseDevice(device);
    // The layout values start-up adjusts from the 240x320 defaults.
    layout.screenWidth = 240;
    layout.screenHeight = 320;
    layout.viewBottom = 256;
    layout.centerX = 120;
    layout.layoutShift = 0;
    layout.rawFrameBuffer = 0;
    initSurfaces();
    startUp();
    const int16_t keys[7] = {37, 39, 66, 70, 27, 38, 40};
    std::memcpy(options.keyBindings, keys, sizeof(keys));
}

// A race started as the menu starts one: out of the menus, so the keys
// steer the ship instead of moving the menu cursor.
void enterRace(int type, int environment) {
    menu.inMenus = 0;
    startRace(type, -1, 1000, environment);
}

void key(int type, int code) {
    windowProc(Message{type, code, 0, 0});
}

// One frame of the frame loop's race branch on the virtual clock.
void clockFrame() {
    platformSleep(33);
    if (shell.lastFrameTick == 0) {
        shell.lastFrameTick = platformTicks();
    }
    ++race.framesThisSecond;
    uint32_t now = platformTicks();
    race.frameMs = now - shell.lastFrameTick;
    shell.lastFrameTick = platformTicks();
    race.msIntoSecond = now - race.lastSecondTick;
}

// The script: throttle held, a boost, a missile, steering both ways (into
// the walls), braking.
void scriptedInput(int frame) {
    switch (frame) {
    case 0:
        key(MsgKeyDown, 38);
        break;
    case 120:
        key(MsgKeyDown, 39);
        break;
    case 150:
        key(MsgKeyUp, 39);
        break;
    case 160:
        key(MsgKeyDown, 66);
        key(MsgKeyUp, 66);
        break;
    case 170:
        key(MsgKeyDown, 70);
        key(MsgKeyUp, 70);
        break;
    case 220:
        key(MsgKeyDown, 37);
        break;
    case 300:
        key(MsgKeyUp, 37);
        break;
    case 330:
        key(MsgKeyDown, 40);
        break;
    case 345:
        key(MsgKeyUp, 40);
        break;
    default:
        break;
    }
}

uint16_t* pageAligned(uint16_t* p) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<uint16_t*>((at + 4095) & ~uintptr_t{4095});
}

constexpr int raceFrames = 450;
constexpr int copyBatch = 4;

// The baseline copy between page-aligned blocks: glibc's large copies slow
// down several times where the destination starts just past the source
// modulo 4 KB, and a slow baseline would flatter every ratio.
struct FrameCopy {
    size_t pixels = static_cast<size_t>(backBuffer.maxOffset - backBuffer.minOffset) + 1;
    std::vector<uint16_t> fromStore = std::vector<uint16_t>(pixels + 4096, 0x1234);
    std::vector<uint16_t> toStore = std::vector<uint16_t>(pixels + 4096);
    uint16_t* const from = pageAligned(fromStore.data());
    uint16_t* const to = pageAligned(toStore.data());
    // One copy, the mean of a batch, less the clock's own cost.
    double timed(double clock) {
        double t0 = nowUs();
        for (int i = 0; i < copyBatch; ++i) {
            std::memcpy(to, from, pixels * sizeof(uint16_t));
            benchmark::ClobberMemory();
        }
        return (nowUs() - t0 - clock) / copyBatch;
    }
};

// What reading the clock itself costs, taken off every interval.
double clockCost() {
    std::vector<double> empty;
    for (int i = 0; i < 1000; ++i) {
        double t0 = nowUs();
        empty.push_back(nowUs() - t0);
    }
    return median(empty);
}

void raceFrame(benchmark::State& state, const char* device, int environment) {
    boot(device);
    FrameCopy copier;
    // Per-frame figures, medians at the end: a frame in which the machine
    // took the processor away counts as an outlier, not as a tenth of the
    // total.
    std::vector<double> sims, frames, presents, copies;
    const double clock = clockCost();
    for (auto _ : state) {
        gameSrand(1234);
        enterRace(NormalRace, environment);
        shell.lastFrameTick = 0;
        for (int f = 0; f < raceFrames; ++f) {
            scriptedInput(f);
            clockFrame();
            double t0 = nowUs();
            raceSimulationStep();
            double t1 = nowUs();
            drawRaceFrameAndTestContacts();
            boostCountdown();
            double t2 = nowUs();
            presentFrame();
            double t3 = nowUs();
            sims.push_back(t1 - t0 - clock);
            // Two intervals, each with one reading of the clock inside.
            frames.push_back((t1 - t0 - clock) + (t2 - t1 - clock));
            presents.push_back(t3 - t2 - clock);
            copies.push_back(copier.timed(clock));
        }
        key(MsgKeyUp, 38);
    }
    double copy = median(copies);
    double frame = median(frames);
    double present = median(presents);
    state.counters["sim_us"] = median(sims);
    state.counters["frame_us"] = frame;
    state.counters["present_us"] = present;
    state.counters["memcpy_us"] = copy;
    state.counters["frame_x_memcpy"] = frame / copy;
    state.counters["present_x_memcpy"] = present / copy;
    state.counters["clock_us"] = clock;
    // How far the ship got: a race whose keys went astray stays near 0.
    state.counters["distance"] = race.playerDistance;
}

// Main-menu frames after the intro, the falling letters moving on the
// virtual clock: drawing and presenting over the memcpy of one frame.
void menuFrame(benchmark::State& state, const char* device) {
    boot(device);
    FrameCopy copier;
    std::vector<double> frames, copies;
    const double clock = clockCost();
    for (auto _ : state) {
        menu.introPending = 0;
        menu.captureKeys = 0;
        menu.inMenus = 1;
        menu.menuPage = MainMenu;
        menu.menuCursor = 0;
        for (int f = 0; f < raceFrames; ++f) {
            platformSleep(33);
            double t0 = nowUs();
            drawMenuFrame();
            double t1 = nowUs();
            frames.push_back(t1 - t0 - clock);
            copies.push_back(copier.timed(clock));
        }
    }
    double copy = median(copies);
    double frame = median(frames);
    state.counters["frame_us"] = frame;
    state.counters["memcpy_us"] = copy;
    state.counters["frame_x_memcpy"] = frame / copy;
}

long residentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f != nullptr) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 100,000 ticks of an infinite race (the race goes on drawing after the
// edge ends it). Resident memory after the first thousand ticks and at the
// end: anything the frames keep allocating shows as growth, and the run is
// marked failed past a megabyte.
void infiniteRaceMemory(benchmark::State& state) {
    boot("240x320");
    long before = 0, after = 0;
    for (auto _ : state) {
        gameSrand(99);
        enterRace(InfiniteRace, 3);
        shell.lastFrameTick = 0;
        key(MsgKeyDown, 38);
        for (int tick = 1; tick <= 100000; ++tick) {
            clockFrame();
            raceSimulationStep();
            drawRaceFrameAndTestContacts();
            boostCountdown();
            if (tick == 1000) {
                before = residentKb();
            }
        }
        after = residentKb();
        key(MsgKeyUp, 38);
    }
    state.counters["rss_kb_at_1000"] = static_cast<double>(before);
    state.counters["rss_growth_kb"] = static_cast<double>(after - before);
    if (after - before > 1024) {
        state.SkipWithError("resident memory grew by more than 1 MB over 99,000 ticks");
    }
}

const bool registered = [] {
    for (const char* device : devices) {
        for (int e = 0; e < environmentCount; ++e) {
            std::string name =
                std::string("raceFrame/") + device + "/" + benchName(environments[e].name);
            benchmark::RegisterBenchmark(name.c_str(), raceFrame, device, e)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const char* device : devices) {
        benchmark::RegisterBenchmark((std::string("menuFrame/") + device).c_str(), menuFrame,
                                     device)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("infiniteRaceMemory", infiniteRaceMemory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
