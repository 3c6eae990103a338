// The eleven tunes: two calm ones for the menus, nine driving ones for races.
#include "compose.h"

namespace soundgen {

namespace {

const int major[] = {0, 2, 4, 5, 7, 9, 11};
const int minor[] = {0, 2, 3, 5, 7, 8, 10};
const int dorian[] = {0, 2, 3, 5, 7, 9, 10};
const int harmonic[] = {0, 2, 3, 5, 7, 8, 11};
const int phrygian[] = {0, 1, 3, 5, 7, 8, 10};
const int mixolydian[] = {0, 2, 4, 5, 7, 9, 10};

using S = Shape;

// clang-format off
const Song songs[] = {
    {"mainmenu", "Varlox - Hangar", 84, 38, major, {0, 4, 5, 3, 0, 4, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4},
     SoftBeat, LongBass, 3, true, 0.9, "IABC",
     {0.6, 0.3, S::Triangle, 3.0, S::Triangle, 4.0, S::Saw, S::Sine}, 0x3A1},
    {"menucareer", "Varlox - Career", 96, 33, dorian, {0, 6, 5, 6, 0, 3, 6, 4}, {3, 4, 0, 5, 3, 6, 4, 4},
     SoftBeat, WalkBass, 1, true, 0.6, "IABCA",
     {0.8, 0.4, S::Square, 3.0, S::Square, 3.0, S::Saw, S::Triangle}, 0x7C2},
    {"course1", "Varlox - Ornixan Run", 140, 40, minor, {0, 5, 2, 6, 0, 5, 3, 4}, {3, 4, 5, 5, 3, 4, 6, 6},
     FourFloor, PumpBass, 0, false, 0.75, "IABACD",
     {1.0, 0.5, S::Saw, 6.0, S::Saw, 8.0, S::Saw, S::Square}, 0xC01},
    {"course2", "Varlox - Sulfur Line", 150, 45, phrygian, {0, 1, 0, 6, 0, 1, 5, 6}, {5, 6, 0, 0, 3, 1, 6, 6},
     Breakbeat, SyncoBass, 2, false, 0.75, "IABCAD",
     {1.0, 0.7, S::Square, 5.0, S::Square, 6.0, S::Saw, S::Pulse25}, 0xC02},
    {"course3", "Varlox - Zero Drift", 132, 38, dorian, {0, 3, 0, 3, 5, 4, 3, 4}, {2, 3, 4, 3, 2, 1, 3, 4},
     Halftime, OctaveBass, 3, false, 0.75, "IABCAD",
     {0.9, 0.6, S::Saw, 5.0, S::Pulse25, 7.0, S::Square, S::Saw}, 0xC03},
    {"course4", "Varlox - Midwest Burn", 160, 43, minor, {0, 0, 5, 6, 0, 0, 3, 4}, {5, 5, 6, 6, 3, 3, 4, 4},
     Driving, GallopBass, 0, false, 0.75, "IABACDB",
     {1.0, 0.5, S::Saw, 8.0, S::Saw, 9.0, S::Saw, S::Square}, 0xC04},
    {"course5", "Varlox - Zone 528", 145, 36, minor, {0, 6, 5, 4, 0, 6, 5, 6}, {5, 3, 0, 4, 5, 3, 4, 4},
     FourFloor, RollBass, 4, false, 0.75, "IABCAD",
     {1.1, 0.4, S::Square, 4.0, S::Pulse25, 8.0, S::Saw, S::Saw}, 0xC05},
    {"course6", "Varlox - Scifloor", 128, 42, mixolydian, {0, 6, 3, 0, 0, 6, 3, 4}, {3, 3, 0, 0, 6, 6, 4, 4},
     Shuffle, SyncoBass, 5, false, 0.75, "IABCAD",
     {0.9, 0.6, S::Saw, 5.0, S::Organ, 6.0, S::Square, S::Triangle}, 0xC06},
    {"course7", "Varlox - Salt Flats", 155, 35, harmonic, {0, 3, 4, 0, 5, 3, 4, 4}, {5, 1, 4, 0, 5, 3, 1, 4},
     Breakbeat, OctaveBass, 2, false, 0.75, "IABACDB",
     {1.0, 0.6, S::Saw, 7.0, S::Saw, 7.0, S::Saw, S::Pulse25}, 0xC07},
    {"course8", "Varlox - Winter Park", 138, 40, dorian, {0, 1, 3, 1, 0, 1, 3, 4}, {6, 3, 0, 0, 6, 3, 4, 4},
     Driving, PumpBass, 1, false, 0.75, "IABCAD",
     {1.0, 0.5, S::Square, 6.0, S::Square, 8.0, S::Saw, S::Square}, 0xC08},
    {"course9", "Varlox - The Earth", 165, 33, minor, {0, 5, 6, 4, 0, 5, 6, 6}, {3, 6, 2, 5, 3, 6, 4, 4},
     FourFloor, GallopBass, 0, false, 0.75, "IABACDB",
     {1.2, 0.5, S::Saw, 7.0, S::Saw, 9.0, S::Saw, S::Saw}, 0xC09},
};
// clang-format on

} // namespace

void writeMusic(const std::filesystem::path& assets) {
    for (const Song& song : songs) {
        const XmModule module = composeModule(song);
        writeFile(assets / "Musics" / (std::string(song.file) + ".tkm"), xmBytes(module));
    }
}

} // namespace soundgen
