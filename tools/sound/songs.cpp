// The eleven tunes: two calm ones for the menus, nine driving ones for races,
// each with its own form, instruments and character.
#include "compose.h"

namespace soundgen {

namespace {

const int major[] = {0, 2, 4, 5, 7, 9, 11};
const int minor[] = {0, 2, 3, 5, 7, 8, 10};
const int dorian[] = {0, 2, 3, 5, 7, 9, 10};
const int harmonic[] = {0, 2, 3, 5, 7, 8, 11};
const int phrygian[] = {0, 1, 3, 5, 7, 8, 10};
const int mixolydian[] = {0, 2, 4, 5, 7, 9, 10};
const int lydian[] = {0, 2, 4, 6, 7, 9, 11};

using K = KickKind;
using Sn = SnareKind;
using H = HatKind;
using P = PercKind;
using Ba = BassKind;
using L = LeadKind;
using Pa = PadKind;
using Pl = PluckKind;
using Be = BellKind;

// Forms: AABA song form (IAaEA), verse-chorus with bridge and a lift a tone
// up (IABaBEbD ...), rondo (IABACAD ...), build-up and drop (IFGCFGD ...).
// clang-format off
const Song songs[] = {
    // A slow, warm hangar at rest: glass pad, harp, whistled tune.
    {"mainmenu", "Varlox - Hangar", 84, 38, major,
     {0, 4, 5, 3, 0, 4, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4}, {3, 4, 2, 5, 3, 4, 1, 4},
     SoftBeat, LongBass, 3, true, 0.9, 0.7, "IAaEA",
     {K::Soft, Sn::Brush, H::Noise, P::Shaker, Ba::Round, L::Whistle, Pa::Glass, Pl::Harp, Be::Vibes, 6.0},
     0x3A1},
    // The career office: a walking bass and a soft FM tune, a little proud.
    {"menucareer", "Varlox - Career", 96, 33, dorian,
     {0, 6, 5, 6, 0, 3, 6, 4}, {3, 4, 0, 5, 3, 6, 4, 4}, {5, 3, 6, 4, 5, 3, 4, 4},
     SoftBeat, WalkBass, 1, true, 0.48, 0.7, "IABaC",
     {K::Soft, Sn::Rim, H::Noise, P::Tambourine, Ba::Fm, L::Fm, Pa::Choir, Pl::Marimba, Be::Bell, 8.0},
     0x7C2},
    // Ornixan: open plains at speed, bright saws and shakers.
    {"course1", "Varlox - Ornixan Run", 140, 40, minor,
     {0, 5, 2, 6, 0, 5, 3, 4}, {3, 4, 5, 5, 3, 4, 6, 6}, {5, 3, 4, 0, 5, 3, 4, 4},
     FourFloor, PumpBass, 0, false, 1.15, 1.25, "IABaBEbD",
     {K::Punch, Sn::Snare, H::Noise, P::Shaker, Ba::Saw, L::Saw, Pa::Strings, Pl::Pluck, Be::Bell, 14.0},
     0xC01},
    // Sulfonys: sulphur and heat haze, phrygian, clap and a growling reese.
    {"course2", "Varlox - Sulfur Line", 150, 45, phrygian,
     {0, 1, 0, 6, 0, 1, 5, 6}, {5, 6, 0, 0, 3, 1, 6, 6}, {1, 0, 6, 5, 1, 0, 6, 6},
     Breakbeat, SyncoBass, 2, false, 1.15, 1.3, "IFGCFGD",
     {K::Tight, Sn::Clap, H::Metal, P::Tambourine, Ba::Reese, L::Sync, Pa::Choir, Pl::Chip, Be::Glass, 14.0},
     0xC02},
    // Zeroxan: machine walls and light pulses, a rondo of metal hats and pulses.
    {"course3", "Varlox - Zero Drift", 132, 38, dorian,
     {0, 3, 0, 3, 5, 4, 3, 4}, {2, 3, 4, 3, 2, 1, 3, 4}, {5, 6, 3, 4, 5, 6, 4, 4},
     Halftime, OctaveBass, 3, false, 1.15, 1.6, "IABACAD",
     {K::Deep, Sn::Snare, H::Metal, P::Ride, Ba::Square, L::Pulse, Pa::Glass, Pl::Chip, Be::Vibes, 14.0},
     0xC03},
    // Midwest: autumn farmland, a fiddle-ish square lead over a galloping bass.
    {"course4", "Varlox - Midwest Burn", 160, 43, mixolydian,
     {0, 0, 3, 6, 0, 0, 3, 4}, {3, 3, 0, 0, 6, 6, 4, 4}, {5, 3, 6, 4, 5, 3, 4, 4},
     Driving, GallopBass, 1, false, 1.15, 1.2, "IAaBEBbD",
     {K::Punch, Sn::Clap, H::Noise, P::Tambourine, Ba::Fm, L::Square, Pa::Organ, Pl::Harp, Be::Bell, 12.0},
     0xC04},
    // Zone 528: night city, supersaw build and drop.
    {"course5", "Varlox - Zone 528", 145, 36, minor,
     {0, 6, 5, 4, 0, 6, 5, 6}, {5, 3, 0, 4, 5, 3, 4, 4}, {3, 4, 6, 6, 3, 4, 5, 6},
     FourFloor, RollBass, 4, false, 1.15, 1.25, "IFGEFGD",
     {K::Tight, Sn::Rim, H::Metal, P::Shaker, Ba::Reese, L::Supersaw, Pa::Strings, Pl::Chip, Be::Glass, 15.0},
     0xC05},
    // Scifloor: a laboratory floor, lydian FM bells and a shuffle.
    {"course6", "Varlox - Scifloor", 128, 42, lydian,
     {0, 1, 0, 6, 0, 1, 4, 4}, {3, 4, 0, 5, 3, 4, 1, 1}, {5, 1, 3, 4, 5, 1, 4, 4},
     Shuffle, SyncoBass, 5, false, 1.15, 1.3, "IABAEAbD",
     {K::Deep, Sn::Clap, H::Metal, P::Ride, Ba::Fm, L::Fm, Pa::Glass, Pl::Marimba, Be::Vibes, 12.0},
     0xC06},
    // Salthiem: white salt flats under a hard sun, harmonic minor sync lead.
    {"course7", "Varlox - Salt Flats", 155, 35, harmonic,
     {0, 3, 4, 0, 5, 3, 4, 4}, {5, 1, 4, 0, 5, 3, 1, 4}, {3, 4, 0, 5, 3, 4, 4, 4},
     Breakbeat, OctaveBass, 2, false, 1.15, 1.25, "IABaCBD",
     {K::Punch, Sn::Snare, H::Noise, P::Ride, Ba::Saw, L::Sync, Pa::Choir, Pl::Harp, Be::Glass, 13.0},
     0xC07},
    // Winter Park: cold air, sleigh-bell tambourine, glassy pulse lead.
    {"course8", "Varlox - Winter Park", 138, 40, dorian,
     {0, 1, 3, 1, 0, 1, 3, 4}, {6, 3, 0, 0, 6, 3, 4, 4}, {3, 1, 0, 6, 3, 1, 4, 4},
     Driving, PumpBass, 1, false, 1.15, 1.6, "IAaBCbBD",
     {K::Tight, Sn::Snare, H::Metal, P::Tambourine, Ba::Square, L::Whistle, Pa::Choir, Pl::Marimba, Be::Bell, 12.0},
     0xC08},
    // The Earth: the home planet, the fastest, a full build and drop.
    {"course9", "Varlox - The Earth", 165, 33, minor,
     {0, 5, 6, 4, 0, 5, 6, 6}, {3, 6, 2, 5, 3, 6, 4, 4}, {5, 6, 3, 4, 5, 6, 4, 4},
     FourFloor, GallopBass, 0, false, 1.15, 1.25, "IABFGaFGD",
     {K::Deep, Sn::Clap, H::Noise, P::Shaker, Ba::Reese, L::Supersaw, Pa::Strings, Pl::Pluck, Be::Bell, 15.0},
     0xC09},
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
