// The race, career and option state (one global instance each) and the
// game's random numbers.
#include "race/career.h"
#include "race/options.h"
#include "race/simulation.h"

namespace {
uint32_t randState = 1;
}

// The classic rand()/srand() pair, so a seeded race gives the same track on
// every platform.
void gameSrand(unsigned seed) {
    randState = seed;
}

unsigned gameRandState() {
    return randState;
}

int gameRand() {
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState / 65536u) % 32768u);
}

const int shipAcceleration[9] = {0, 36, 42, 48, 54, 58, 60, 62, 63};
const int shipTopSpeed[9] = {0, 38, 41, 43, 46, 48, 50, 53, 54};

RaceState race;
CareerState career;
Options options;
