// The race step: clock and countdown, place, checkpoints, finish and the
// end of a pursuit.
#include <algorithm>

#include "audio/audio.h"
#include "platform/platform.h"
#include "race/career.h"
#include "race/internal.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"

namespace {

void clockStep() {
    if (race.msIntoSecond <= 1000) {
        return;
    }
    race.raceSeconds += 1;
    switch (race.raceSeconds) {
    case -3:
        playEffect(sndCount3);
        break;
    case -2:
        playEffect(sndCount2);
        break;
    case -1:
        playEffect(sndCount1);
        break;
    case 0:
        playEffect(sndGo);
        break;
    case 1:
        if (options.inGameMusic != 0) {
            speaker.playMusic(&music, 0x10000000);
        }
        break;
    default:
        break;
    }
    if (race.raceSeconds == 60) {
        race.raceSeconds = 0;
        race.raceMinutes += 1;
    }
    race.framesThisSecond = 0;
    race.lastSecondTick = platformTicks();
    race.msIntoSecond -= 1000;
}

void placeStep() {
    if (race.viewStart >= race.raceLength) {
        return;
    }
    int ahead = 0;
    for (int j = 2; j <= 5; ++j) {
        if (race.shipSegment[j] > race.shipSegment[1] + 1) {
            ahead += 1;
        }
    }
    race.racePosition = 1 + ahead;
}

} // namespace

void recordSplit(int slot) {
    race.splitMinutes[slot] = race.raceMinutes;
    race.splitSeconds[slot] = race.raceSeconds;
    race.splitHundredths[slot] = static_cast<int>(std::min(race.msIntoSecond / 10, 99u));
}

void countCareerWin() {
    if (championshipRace()) {
        career.careerRace += 1;
    }
    race.careerWin = 1;
}

void pursuitEndTest() {
    if (race.raceType != Pursuit || race.raceOver != 0) {
        return;
    }
    const bool escaped = race.rivalDistance + 30 < race.playerDistance;
    if (escaped || race.playerDistance + 30 < race.rivalDistance) {
        race.raceOver = 1;
        race.finalDistance = race.playerDistance;
        race.rivalFinalDistance = race.rivalDistance;
        recordSplit(1);
        if (race.fromCareer != 0 && escaped) {
            countCareerWin();
        }
    }
}

void checkpointTest(int slot) {
    const int n = race.shipSegment[slot];
    const int q = race.raceLength / 4;
    const int h = race.raceLength / 8;
    // No checkpoint lies beyond the finish line, so a ship driving on past
    // the road after the finish cannot start a new wave.
    if (q <= 0 || n % q != 1 || n > race.raceLength + 1 || (slot == 1 && n <= 2)) {
        return;
    }
    const int target = race.checkpointWave * q;
    if (n <= target - h) {
        return;
    }
    if (n > target + h) {
        race.checkpointWave += 1;
        for (int j = slot == 1 ? 2 : 1; j <= 5; ++j) {
            race.passOrder[j] = 6;
        }
        race.waveCount = 0;
    }
    recordSplit(slot);
    race.passOrder[slot] = slot == 1 ? std::min(race.waveCount, 4) : race.waveCount;
    race.waveCount += 1;
    if (slot == 1 && n == race.raceLength + 1) {
        race.raceOver = 1;
        if (race.fromCareer != 0 && race.passOrder[1] == 0) {
            countCareerWin();
        }
    }
}

void raceSimulationStep() {
    clockStep();
    missileFlight();
    placeStep();
    if (race.raceSeconds >= 0) {
        race.raceStarted = 1;
        playerStep();
        if (race.raceType == NormalRace) {
            for (int l = 2; l <= 5; ++l) {
                opponentStep(l);
            }
        } else if (race.raceType == Pursuit) {
            opponentStep(2);
        }
    }
    hoverStep();
}

void hoverStep() {
    if (race.framesThisSecond % 3 != 1) {
        return;
    }
    for (int k = 2; k <= 5; ++k) {
        race.hoverPhase[k] = race.hoverPhase[k] >= 19 ? 0 : race.hoverPhase[k] + 1;
    }
    race.playerHoverPhase = race.playerHoverPhase >= 19 ? 0 : race.playerHoverPhase + 1;
}

void boostCountdown() {
    if (race.boostFrames > 0) {
        --race.boostFrames;
    }
}
