// Instrument set shared by every module; a Timbre varies it per tune.
#pragma once

#include "music.h"

namespace soundgen {

enum InstrumentId {
    Kick,
    Snare,
    HatClosed,
    HatOpen,
    Bass,
    Lead,
    Pad,
    Pluck,
    Bell,
    InstrumentCount
};

struct Timbre {
    double kickPunch;
    double snareTone;
    Shape bassShape;
    double bassBright;
    Shape leadShape;
    double leadBright;
    Shape padShape;
    Shape pluckShape;
};

std::vector<XmInstrument> makeInstruments(const Timbre& timbre, uint64_t seed);

} // namespace soundgen
