// The player's ship: throttle, steering, curve push, road edges and advance.
#include <cmath>

#include "audio/audio.h"
#include "menu/menu.h"
#include "race/internal.h"
#include "race/race.h"
#include "shell/shell.h"

namespace {

// The ship's depth inside the window: its sub-position plus 0.6 segments.
double pivotDepth() {
    return shipSubPos[1] / segmentLength + 0.6;
}

void engineStep() {
    const int model = modelIndex(shipIndex);
    const int ceiling = shipTopSpeed[model] + (difficulty - 2) * 4;
    const float n = shipStep[1];
    const bool throttle = accelerateHeld != 0 || autoAccelerate != 0;
    if (throttle && static_cast<double>(n) * 10 < ceiling * 130 / 55.0) {
        shipSpeed[1] += (22 - 0.5 * (turnRightHeld[1] * n + turnLeftHeld[1] * n)) *
                        shipAcceleration[model] / 60;
    }
    if (throttle) {
        shipSpeed[1] -= ceiling * 0.2;
    } else {
        shipSpeed[1] -= shipSpeed[1] / 60.0;
    }
    if (shipSegment[1] > raceLength || brakeHeld != 0 || raceOver != 0) {
        shipSpeed[1] -= 25;
    }
    if (shipSpeed[1] < 0) {
        shipSpeed[1] = 0;
    }
    const float tenth = shipSpeed[1] * 0.1f;
    shipStep[1] = static_cast<float>(std::floor(static_cast<double>(tenth)));
}

void steerRateStep(double k) {
    if (turnRightHeld[1] != 0) {
        steerRate -= 0.1 * k;
        if (steerRate > -0.5f * steerLimit) {
            steerRate -= 0.39 * k;
        }
        if (steerRate > 0) {
            steerRate -= 0.46 * k;
        }
        if (steerRate < -1.2f * steerLimit) {
            steerRate = -1.2f * steerLimit;
        }
    }
    if (turnLeftHeld[1] != 0) {
        steerRate += 0.1 * k;
        if (steerRate < 0.5f * steerLimit) {
            steerRate += 0.39 * k;
        }
        if (steerRate < 0) {
            steerRate += 0.46 * k;
        }
        if (steerRate > 1.2f * steerLimit) {
            steerRate = 1.2f * steerLimit;
        }
    }
    if (turnLeftHeld[1] == 0 && turnRightHeld[1] == 0) {
        steerRate -= steerRate * k * 0.7;
        if (steerRate > -0.2f && steerRate < 0.2f) {
            steerRate = 0;
        }
    }
}

void turnStep(double k) {
    const float rel = relativeHeading(shipSegment[1]);
    if ((steerRate > 0 && rel < 2 * steerLimit) || (steerRate < 0 && rel > -2 * steerLimit)) {
        const double turn = static_cast<double>(sensitivity) * steerRate *
                            (static_cast<double>(shipStep[1]) * 0.03 + 1) * k * 0.34;
        viewSkew += turn;
        shipLateral[1] -= pivotDepth() * turn;
    } else {
        steerRate = 0;
    }
    const float q = relativeHeading(shipSegment[1]);
    const double push = static_cast<double>(shipStep[1]) * q * 0.1 * k * 0.35;
    viewSkew -= push;
    shipLateral[1] += push * pivotDepth();
}

void edgeHit() {
    if (raceType == 1 && finalDistance == 0) {
        damage = 40010;
        finalDistance = playerDistance;
        if (playerDistance > distanceRecord) {
            distanceRecord = playerDistance;
        }
        raceOver = 1;
        playEffect(sndExplosion);
    }
    playEffect(sndImpact);
}

// Damage and speed loss after the ship has been set back inside the edge.
void edgeCost() {
    if (raceOver == 0) {
        damage = static_cast<int>(static_cast<float>(damage) + shipSpeed[1]);
    }
    shipSpeed[1] -= 150;
}

void edgeStep() {
    const int s = shipSegment[1];
    const float m = trackCenterAt(s + 1) + viewSkew;
    const float d = m - trackCenterAt(s);
    const float g = d * shipSubPos[1] / segmentLength;
    const int h = (roadWidth - 1) / 2;
    if (shipLateral[1] < -m - h - g - 0.2) {
        edgeHit();
        shipLateral[1] = 0.4 - (g + h + m);
        edgeCost();
    }
    if (shipLateral[1] > h - m - g + 0.2) {
        edgeHit();
        shipLateral[1] = h - m - g - 0.4;
        edgeCost();
    }
}

void advanceStep() {
    shipSubPos[1] += frameMs * 0.001 * shipStep[1] * 20;
    while (shipSubPos[1] >= segmentLength) {
        shipLateral[1] += viewSkew;
        shipSubPos[1] -= segmentLength;
        shipSegment[1] += 1;
        playerDistance += 1;
        viewStart += 1;
        if (raceType == 1 || raceType == 2) {
            advanceRing();
        }
        checkpointTest(1);
        refreshView();
    }
}

} // namespace

void playerStep() {
    const double k = frameMs * 0.01;
    engineStep();
    steerRateStep(k);
    turnStep(k);
    pursuitEndTest();
    edgeStep();
    advanceStep();
}

void useBoost() {
    if (explodeFrames != 0) {
        return;
    }
    if (fromCareer != 0 && careerBoosts > 0) {
        if (unlimitedItems == 0) {
            careerBoosts -= 1;
        }
        shipSpeed[1] += 600;
        boostFrames = 50;
        return;
    }
    if (fromCareer == 0 && raceBoosts > 0) {
        shipSpeed[1] += 600;
        boostFrames = 50;
        if (unlimitedItems == 0) {
            raceBoosts -= 1;
        }
    }
}
