// The opponents, the missile and the two contact rules.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/audio.h"
#include "menu/menu.h"
#include "race/internal.h"
#include "race/race.h"
#include "shell/shell.h"

namespace {

// Thrust rule by difficulty: threshold multiplier (of 55ths) minus a random
// 0..spread-1, and the thrust base.
struct ThrustRule {
    int multiplier;
    int spread;
    int base;
};

const ThrustRule thrustRules[3] = {{133, 5, 21}, {132, 4, 22}, {130, 3, 23}};

void thrust(int l, int cap) {
    if (difficulty < 1 || difficulty > 3) {
        return;
    }
    const ThrustRule& rule = thrustRules[difficulty - 1];
    const int model = modelIndex(opponentModel);
    const float n = shipStep[l];
    if (10.0 * n < cap * static_cast<double>(rule.multiplier - gameRand() % rule.spread) / 55) {
        const int d = gameRand() % 3;
        shipSpeed[l] += (opponentModel + l - d + rule.base) * shipAcceleration[model] / 60.0;
    }
}

void randomEvents(int l) {
    const bool pursuit = raceType == 2;
    const int x = pursuit ? raceSeconds / 2 : 0;
    const int m = 60 - std::min(x, 30);
    if (gameRand() % m == 1 && (playerDistance < shipDistance[l] || pursuit)) {
        shipSpeed[l] *= pursuit ? 0.82 : 0.7;
    }
    if (gameRand() % (pursuit ? 100 : 300) == 1 &&
        (playerDistance < raceLength * 2 / 3.0 || pursuit) && raceSeconds > 0) {
        if (!pursuit) {
            shipSpeed[l] += difficulty * 200;
        } else if (raceSeconds < difficulty * 10 + 20) {
            shipSpeed[l] += difficulty * 100;
        }
    }
}

void launchMissile() {
    missileTravel = 0;
    playEffect(sndMissile);
    missileOrigin = viewStart;
    const double depth = static_cast<double>(shipSubPos[1]) / segmentLength + 0.6;
    missileLateral = static_cast<float>(
        (static_cast<double>(viewSkew) + viewCenterX[1] - viewCenterX[0]) * depth + viewCenterX[0] +
        shipLateral[1]);
    drawLateral[7] = missileLateral;
}

} // namespace

void opponentStep(int l) {
    if (l < 2 || l > 5) {
        return;
    }
    const int s = shipSegment[l];
    const float r = trackCenterAt(s + 2) - trackCenterAt(s + 1) + viewSkew;
    leanLeft[l] = r < -0.26f * steerLimit ? 1 : 0;
    leanRight[l] = r > 0.26f * steerLimit ? 1 : 0;

    const int cap = shipTopSpeed[modelIndex(opponentModel)] + difficulty * 4 - 9;
    thrust(l, cap);
    shipSpeed[l] -= cap * 0.2;
    if (shipSegment[l] > raceLength || (raceType == 2 && raceOver != 0)) {
        shipSpeed[l] -= 50;
    }
    if (shipSpeed[l] < 0) {
        shipSpeed[l] = 0;
    }
    randomEvents(l);
    const float k15 = 1.0f / 15.0f;
    shipStep[l] = std::floor(shipSpeed[l] * k15);

    shipSubPos[l] += frameMs * 0.001 * shipStep[l] * 20;
    while (shipSubPos[l] >= segmentLength) {
        shipDistance[l] += 1;
        shipSubPos[l] -= segmentLength;
        shipSegment[l] += 1;
        checkpointTest(l);
        if (raceType == 2) {
            rivalDistance += 1;
            shipSegment[l] = ringPlayer + rivalDistance - playerDistance;
        }
    }
}

void fireMissile() {
    if (explodeFrames != 0) {
        return;
    }
    if (raceMissiles > 0 && fromCareer == 0) {
        launchMissile();
        if (unlimitedItems == 0) {
            raceMissiles -= 1;
        }
    }
    if (careerMissiles > 0 && fromCareer != 0) {
        launchMissile();
        if (unlimitedItems == 0) {
            careerMissiles -= 1;
        }
    }
}

void missileFlight() {
    const float a = (missileOrigin - viewStart) + missileTravel;
    if (a < 20) {
        missileTravel +=
            static_cast<double>(shipTopSpeed[modelIndex(shipIndex)]) * frameMs * 0.00066;
    }
}

void contactTests(int l, int playerHover, int shipHover) {
    if (l < 2 || l > 5) {
        return;
    }
    const int e = explodeFrames != 0 ? 4 : -playerHover;
    const int y = objectRow[l] - shipHover;

    if (missileHitFrames % 10 == l) {
        missileHitFrames = std::max(missileHitFrames - 10, 0);
        shipSpeed[l] = 0;
    }

    const int playerX = centerX + cameraPan;
    if (collisionsOn != 0 && objectX[l] > playerX - 46 && objectX[l] < playerX + 46) {
        // The opponent's speed on the player's scale while the two are compared.
        shipSpeed[l] = static_cast<float>(shipSpeed[l] * 2.0 / 3);
        const float w = shipSpeed[l];
        const float p = shipSpeed[1];
        const int band = 2 * layoutShift - e;
        if (y > 165 - band && y < 233 - band) {
            if (y < 193 - band) {
                shipSpeed[l] = std::max(p + 20, w + 20);
                shipSpeed[1] = std::min(p - 5, static_cast<float>(static_cast<int>(w) - 5));
                playEffect(sndImpact);
                if (raceOver == 0) {
                    damage = static_cast<int>(static_cast<float>(damage) + shipSpeed[1]);
                }
            } else {
                shipSpeed[1] = std::max(p + 20, w + 20);
                shipSpeed[l] = std::min(static_cast<float>(static_cast<int>(p) - 5), w - 5);
                playEffect(sndImpact);
            }
        }
        shipSpeed[l] = static_cast<float>(shipSpeed[l] * 1.5);
    }

    if (objectRow[7] != 0) {
        const int64_t dx = static_cast<int64_t>(objectX[7]) - objectX[l];
        const int64_t dy = static_cast<int64_t>(objectRow[7]) - objectRow[l] - shipHover;
        const float scale2 = objectScale[l] * objectScale[l];
        if (static_cast<float>(dx * dx) < scale2 &&
            static_cast<double>(dy * dy) < static_cast<double>(scale2) * 0.472) {
            playEffect(sndExplosion);
            missileTravel = noMissile;
            missileHitFrames = 60 + l;
        }
    }
}
