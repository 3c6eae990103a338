// The composer: turns one tune's description into an XM module.
#pragma once

#include "instruments.h"

namespace soundgen {

enum DrumStyle { NoDrums, SoftBeat, FourFloor, Breakbeat, Driving, Halftime, Shuffle };
enum BassStyle { LongBass, PumpBass, OctaveBass, SyncoBass, GallopBass, WalkBass, RollBass };

struct Song {
    const char* file;
    const char* title;
    int bpm;
    int key;          // MIDI note of the bass root
    const int* scale; // seven semitone offsets
    int progressionA[8];
    int progressionB[8];
    int progressionE[8]; // scale degree of each bar's chord (verse, chorus, bridge)
    DrumStyle drums;
    BassStyle bass;
    int arp; // arpeggio figure
    bool calm;
    double gain; // overall level of the tune
    double air;  // level of the hats and shakers: the tune's top end
    // Sections in play order, each an eight-bar pattern:
    //   I intro, A verse, a verse varied, B chorus, b chorus a tone up,
    //   C break, E bridge, F build-up, G drop, D climax.
    const char* form;
    Kit kit;
    uint64_t seed;
};

XmModule composeModule(const Song& song);
// Playing time from an order position to the end of the order list.
double moduleSeconds(const XmModule& module, size_t fromPosition);

} // namespace soundgen
