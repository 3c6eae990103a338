// The race step: clock and countdown, place, checkpoints, finish and the
// end of a pursuit.
#include <algorithm>

#include "audio/audio.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "race/internal.h"
#include "race/race.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

void clockStep() {
    if (msIntoSecond <= 1000) {
        return;
    }
    raceSeconds += 1;
    switch (raceSeconds) {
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
        if (inGameMusic != 0) {
            speaker.playMusic(&music, 0x10000000);
        }
        break;
    default:
        break;
    }
    if (raceSeconds == 60) {
        raceSeconds = 0;
        raceMinutes += 1;
    }
    framesThisSecond = 0;
    lastSecondTick = platformTicks();
    msIntoSecond -= 1000;
}

void placeStep() {
    if (viewStart >= raceLength) {
        return;
    }
    int ahead = 0;
    for (int j = 2; j <= 5; ++j) {
        if (shipSegment[j] > shipSegment[1] + 1) {
            ahead += 1;
        }
    }
    racePosition = 1 + ahead;
}

} // namespace

void recordSplit(int slot) {
    splitMinutes[slot] = raceMinutes;
    splitSeconds[slot] = raceSeconds;
    splitHundredths[slot] = static_cast<int>(std::min(msIntoSecond / 10, 99u));
}

void countCareerWin() {
    if (championshipRace()) {
        careerRace += 1;
    }
    careerWin = 1;
}

void pursuitEndTest() {
    if (raceType != 2 || raceOver != 0) {
        return;
    }
    const bool escaped = rivalDistance + 30 < playerDistance;
    if (escaped || playerDistance + 30 < rivalDistance) {
        raceOver = 1;
        finalDistance = playerDistance;
        rivalFinalDistance = rivalDistance;
        recordSplit(1);
        if (fromCareer != 0 && escaped) {
            countCareerWin();
        }
    }
}

void checkpointTest(int slot) {
    const int n = shipSegment[slot];
    const int q = raceLength / 4;
    const int h = raceLength / 8;
    // No checkpoint lies beyond the finish line, so a ship driving on past
    // the road after the finish cannot start a new wave.
    if (q <= 0 || n % q != 1 || n > raceLength + 1 || (slot == 1 && n <= 2)) {
        return;
    }
    const int target = checkpointWave * q;
    if (n <= target - h) {
        return;
    }
    if (n > target + h) {
        checkpointWave += 1;
        for (int j = slot == 1 ? 2 : 1; j <= 5; ++j) {
            passOrder[j] = 6;
        }
        waveCount = 0;
    }
    recordSplit(slot);
    passOrder[slot] = slot == 1 ? std::min(waveCount, 4) : waveCount;
    waveCount += 1;
    if (slot == 1 && n == raceLength + 1) {
        raceOver = 1;
        if (fromCareer != 0 && passOrder[1] == 0) {
            countCareerWin();
        }
    }
}

void raceSimulationStep() {
    clockStep();
    missileFlight();
    placeStep();
    if (raceSeconds >= 0) {
        raceStarted = 1;
        playerStep();
        if (raceType == 0) {
            for (int l = 2; l <= 5; ++l) {
                opponentStep(l);
            }
        } else if (raceType == 2) {
            opponentStep(2);
        }
    }
}

void raceStep() {
    raceSimulationStep();
    drawRaceFrame();
}
