// The career state (stored in career.dat): one global instance, `career`.
// Data only; the career tables are named in race/career_tables.h.
#pragma once

constexpr int careerRaces = 37;
constexpr int finalRace = 36;
constexpr int pilotCount = 27;

struct CareerState {
    int careerRace = 0;    // 0..36: the next career race; 36 is the endless final
    int shipsUnlocked = 1; // 1..6
    int shipIndex = 1;     // the player's ship, 1..6
    int careerBoosts = 0;  // career item stocks
    int careerMissiles = 0;
    int rewardKind = 0; // what the reward page announces: 0 nothing, 1 ship, 2 boosts, 3 missiles
};

extern CareerState career;
