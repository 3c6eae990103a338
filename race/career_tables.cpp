// The career's tables: the 37-race list, pilots, their ships and the track
// names (the environments' own, after "Random").
#include "race/career_tables.h"

#include "race/career.h"
#include "race/environments.h"
#include "race/simulation.h"

namespace {

struct CareerEntry {
    const char* label;
    const char* name;
    RaceType type;
    int environment; // -1: drawn when the race starts
    int firstPilot;
    int unlocked;
};

const CareerEntry careerTable[careerRaces] = {
    {"0/ 35", "Exam", NormalRace, 1, 0, 0},
    {"1/ 35", "GSC - Part 1", NormalRace, 0, 1, 1},
    {"2/ 35", "GSC - Part 2", NormalRace, 1, 1, 1},
    {"3/ 35", "GSC - Part 3", NormalRace, 2, 1, 1},
    {"4/ 35", "GSC - Part 4", NormalRace, 0, 1, 2},
    {"5/ 35", "GSC - Part 5", NormalRace, 1, 1, 2},
    {"6/ 35", "You VS Zubrin", Pursuit, 2, 4, 2},
    {"7/ 35", "DGI Contest (1)", NormalRace, 3, 5, 3},
    {"8/ 35", "DGI Contest (2)", NormalRace, 2, 5, 3},
    {"9/ 35", "DGI Contest (3)", NormalRace, 1, 5, 3},
    {"10/ 35", "You VS Grondel", Pursuit, 2, 20, 3},
    {"11/ 35", "Zeroxan's cup (1)", NormalRace, 4, 9, 3},
    {"12/ 35", "Zeroxan's cup (2)", NormalRace, 0, 9, 4},
    {"13/ 35", "Race in Midwest", NormalRace, 1, 10, 4},
    {"14/ 35", "GGT - Part 1", NormalRace, 2, 11, 4},
    {"15/ 35", "GGT - Part 2", NormalRace, 3, 11, 4},
    {"16/ 35", "GGT - Part 3", NormalRace, 4, 11, 4},
    {"17/ 35", "GGT - Part 4", NormalRace, 5, 11, 5},
    {"18/ 35", "You VS Galvor", Pursuit, 1, 8, 5},
    {"19/ 35", "Pro Contest 2029 (1)", NormalRace, 6, 12, 5},
    {"20/ 35", "Pro Contest 2029 (2)", NormalRace, 0, 12, 6},
    {"21/ 35", "New Year's race", NormalRace, 2, 13, 6},
    {"22/ 35", "SSL Cup - Part 1", NormalRace, 7, 15, 6},
    {"23/ 35", "SSL Cup - Part 2", NormalRace, 5, 15, 7},
    {"24/ 35", "SSL Cup - Part 3", NormalRace, 4, 15, 7},
    {"25/ 35", "SSL Cup - Part 4", NormalRace, 8, 15, 7},
    {"26/ 35", "SSL Cup - Part 5", NormalRace, 2, 15, 8},
    {"27/ 35", "You VS Teskar", Pursuit, 1, 17, 8},
    {"28/ 35", "Race in Salthiem", NormalRace, 8, 19, 8},
    {"29/ 35", "SpeedCup Part 1", NormalRace, 9, 21, 8},
    {"30/ 35", "SpeedCup Part 2", NormalRace, 5, 21, 9},
    {"31/ 35", "SpeedCup Part 3", NormalRace, 8, 21, 9},
    {"32/ 35", "SpeedCup Part 4", NormalRace, 9, 21, 9},
    {"33/ 35", "SpeedCup Part 5", NormalRace, 2, 21, 9},
    {"34/ 35", "SpeedCup Part 6", NormalRace, 7, 21, 9},
    {"35/ 35", "You VS Brundax", Pursuit, 8, 26, 9},
    {"36/ 35", "GO FURTHER!", InfiniteRace, -1, 26, 9},
};

const char* const pilotNames[pilotCount] = {
    "TORVEX", "MIRDO", "BRASKEL", "QUELDA",  "ZUBRIN", "PELTAK",   "FENDRA",  "OMBRIX", "GALVOR",
    "NUSKA",  "TKV",   "DRAVOLT", "CORVALD", "RIX",    "HALMERON", "BUNTA",   "SAVRIK", "TESKAR",
    "ULMARO", "PIRKA", "GRONDEL", "VESSO",   "DUK",    "MARBO",    "QUINTAR", "ZELMO",  "BRUNDAX",
};

// Ship model of pilots 0..36; other numbers map to themselves.
const int pilotShips[37] = {
    1, 2, 3, 4, 5, 6, 1, 2, 6, 3, 5, 6, 1, 2, 3, 4, 6, 1, 6,
    2, 3, 4, 5, 6, 1, 2, 6, 3, 5, 6, 1, 2, 3, 4, 5, 6, 2,
};

bool inCareer(int r) {
    return r >= 0 && r < careerRaces;
}

} // namespace

RaceType careerRaceType(int r) {
    return inCareer(r) ? careerTable[r].type : static_cast<RaceType>(r);
}

int careerEnvironment(int r) {
    if (!inCareer(r)) {
        return r;
    }
    if (careerTable[r].environment < 0) {
        return gameRand() % 9 + 1;
    }
    return careerTable[r].environment;
}

int careerFirstPilot(int r) {
    return inCareer(r) ? careerTable[r].firstPilot : r;
}

int unlockedTracks(int r) {
    return inCareer(r) ? careerTable[r].unlocked : r;
}

int careerPilotShip(int pilot) {
    return pilot >= 0 && pilot < 37 ? pilotShips[pilot] : pilot;
}

const char* careerRaceName(int r) {
    return inCareer(r) ? careerTable[r].name : "";
}

const char* careerRaceLabel(int r) {
    return inCareer(r) ? careerTable[r].label : "";
}

const char* pilotName(int pilot) {
    return pilot >= 0 && pilot < pilotCount ? pilotNames[pilot] : "";
}

const char* trackName(int position) {
    if (position == 0) {
        return "Random";
    }
    const Environment* environment = environmentAt(position - 1);
    return environment != nullptr ? environment->name : "";
}
