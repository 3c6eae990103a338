// The instruments of one tune: every role (kick, hats, bass, lead ...) has a
// few kinds, and each tune picks its own kind per role, so no two tunes share
// one set. Names say the kind ("lead sync", "pad choir").
#pragma once

#include "music.h"

namespace soundgen {

enum InstrumentId {
    Kick,
    Snare,
    HatClosed,
    HatOpen,
    Perc,
    Bass,
    Lead,
    Pad,
    Pluck,
    Bell,
    Sweep,
    InstrumentCount
};

enum class KickKind { Deep, Punch, Tight, Soft };
enum class SnareKind { Snare, Clap, Rim, Brush };
enum class HatKind { Noise, Metal };
enum class PercKind { Shaker, Ride, Tambourine };
enum class BassKind { Saw, Square, Fm, Reese, Round };
enum class LeadKind { Saw, Square, Pulse, Sync, Whistle, Fm, Supersaw };
enum class PadKind { Strings, Choir, Glass, Organ };
enum class PluckKind { Pluck, Chip, Marimba, Harp };
enum class BellKind { Bell, Vibes, Glass };

struct Kit {
    KickKind kick;
    SnareKind snare;
    HatKind hat;
    PercKind perc;
    BassKind bass;
    LeadKind lead;
    PadKind pad;
    PluckKind pluck;
    BellKind bell;
    double leadBright; // harmonics before the lead's roll-off
};

std::vector<XmInstrument> makeInstruments(const Kit& kit, uint64_t seed);

} // namespace soundgen
