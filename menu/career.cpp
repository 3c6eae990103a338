// The reward for a won career race, and the ship pages' third figure.
#include "race/career.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/simulation.h"

const int shipThirdBar[7] = {0, 60, 53, 45, 38, 30, 30};

void careerReward() {
    career.rewardKind = 0;
    // Ships come only from championship races (the career page's first
    // entry); single races and pursuits always pay items.
    if (menu.menuCursor == 0) {
        if (career.careerRace / 6 >= career.shipsUnlocked && career.shipsUnlocked < 6) {
            career.shipsUnlocked += 1;
            career.rewardKind = 1;
        }
    } else if (gameRand() % 3 < 2) {
        career.careerBoosts += 3;
        career.rewardKind = 2;
    } else {
        career.careerMissiles += 2;
        career.rewardKind = 3;
    }
    goToPage(CareerResult, 4);
}
