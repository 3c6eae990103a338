// The opponents, the missile and the two contact rules.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/audio.h"
#include "gfx/layout.h"
#include "platform/platform.h"
#include "race/career.h"
#include "race/internal.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"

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
    if (options.difficulty < 1 || options.difficulty > 3) {
        return;
    }
    const ThrustRule& rule = thrustRules[options.difficulty - 1];
    const int model = modelIndex(race.opponentModel);
    const float n = race.shipStep[l];
    if (10.0 * n < cap * static_cast<double>(rule.multiplier - gameRand() % rule.spread) / 55) {
        const int d = gameRand() % 3;
        race.shipSpeed[l] +=
            (race.opponentModel + l - d + rule.base) * shipAcceleration[model] / 60.0;
    }
}

void randomEvents(int l) {
    const bool pursuit = race.raceType == Pursuit;
    const int x = pursuit ? race.raceSeconds / 2 : 0;
    const int m = 60 - std::min(x, 30);
    if (gameRand() % m == 1 && (race.playerDistance < race.shipDistance[l] || pursuit)) {
        race.shipSpeed[l] *= pursuit ? 0.82 : 0.7;
    }
    if (gameRand() % (pursuit ? 100 : 300) == 1 &&
        (race.playerDistance < race.raceLength * 2 / 3.0 || pursuit) && race.raceSeconds > 0) {
        if (!pursuit) {
            race.shipSpeed[l] += options.difficulty * 200;
        } else if (race.raceSeconds < options.difficulty * 10 + 20) {
            race.shipSpeed[l] += options.difficulty * 100;
        }
    }
}

void launchMissile() {
    race.missileTravel = 0;
    playEffect(sndMissile);
    race.missileOrigin = race.viewStart;
    const double depth = static_cast<double>(race.shipSubPos[1]) / segmentLength + 0.6;
    race.missileLateral = static_cast<float>(
        (static_cast<double>(race.viewSkew) + race.viewCenterX[1] - race.viewCenterX[0]) * depth +
        race.viewCenterX[0] + race.shipLateral[1]);
    race.drawLateral[7] = race.missileLateral;
}

} // namespace

void opponentStep(int l) {
    if (l < 2 || l > 5) {
        return;
    }
    const int s = race.shipSegment[l];
    const float r = trackCenterAt(s + 2) - trackCenterAt(s + 1) + race.viewSkew;
    race.leanLeft[l] = r < -0.26f * race.steerLimit ? 1 : 0;
    race.leanRight[l] = r > 0.26f * race.steerLimit ? 1 : 0;

    const int cap = shipTopSpeed[modelIndex(race.opponentModel)] + options.difficulty * 4 - 9;
    thrust(l, cap);
    race.shipSpeed[l] -= cap * 0.2;
    if (race.shipSegment[l] > race.raceLength || (race.raceType == Pursuit && race.raceOver != 0)) {
        race.shipSpeed[l] -= 50;
    }
    // An opponent's speed is on a scale 1.5 times the player's.
    race.shipSpeed[l] = std::clamp(race.shipSpeed[l], 0.0f, 1.5f * maxSpeed);
    randomEvents(l);
    const float k15 = 1.0f / 15.0f;
    race.shipStep[l] = std::floor(race.shipSpeed[l] * k15);

    race.shipSubPos[l] += race.frameMs * 0.001 * race.shipStep[l] * 20;
    while (race.shipSubPos[l] >= segmentLength) {
        if (race.shipDistance[l] >= maxDistance) {
            race.shipSubPos[l] = 0;
            break;
        }
        race.shipDistance[l] += 1;
        race.shipSubPos[l] -= segmentLength;
        race.shipSegment[l] += 1;
        checkpointTest(l);
        if (race.raceType == Pursuit) {
            race.rivalDistance += 1;
            race.shipSegment[l] = ringPlayer + race.rivalDistance - race.playerDistance;
        }
    }
}

void fireMissile() {
    if (race.explodeFrames != 0) {
        return;
    }
    if (race.raceMissiles > 0 && race.fromCareer == 0) {
        launchMissile();
        if (options.unlimitedItems == 0) {
            race.raceMissiles -= 1;
        }
    }
    if (career.careerMissiles > 0 && race.fromCareer != 0) {
        launchMissile();
        if (options.unlimitedItems == 0) {
            career.careerMissiles -= 1;
        }
    }
}

void missileFlight() {
    const float a = (race.missileOrigin - race.viewStart) + race.missileTravel;
    if (a < 20) {
        race.missileTravel += static_cast<double>(shipTopSpeed[modelIndex(career.shipIndex)]) *
                              race.frameMs * 0.00066;
    }
}

void contactTests(int l, int playerHover, int shipHover) {
    if (l < 2 || l > 5) {
        return;
    }
    const int e = race.explodeFrames != 0 ? 4 : -playerHover;
    const int y = race.objectRow[l] - shipHover;

    if (race.missileHitFrames % 10 == l) {
        race.missileHitFrames = std::max(race.missileHitFrames - 10, 0);
        race.shipSpeed[l] = 0;
    }

    const int playerX = layout.centerX + race.cameraPan;
    // A ship past the finish line stops there and no longer takes part in
    // contact, so it cannot hold the player short of the line.
    const bool finished = race.raceType == NormalRace && race.shipSegment[l] > race.raceLength;
    if (options.collisionsOn != 0 && !finished && race.objectX[l] > playerX - 46 &&
        race.objectX[l] < playerX + 46) {
        // The opponent's speed on the player's scale while the two are compared.
        race.shipSpeed[l] = static_cast<float>(race.shipSpeed[l] * 2.0 / 3);
        const float w = race.shipSpeed[l];
        const float p = race.shipSpeed[1];
        const int band = 2 * layout.layoutShift - e;
        if (y > 165 - band && y < 233 - band) {
            if (y < 193 - band) {
                race.shipSpeed[l] = std::max(p + 20, w + 20);
                race.shipSpeed[1] = std::min(p - 5, static_cast<float>(static_cast<int>(w) - 5));
                playEffect(sndImpact);
                impactRumble(150);
                if (race.raceOver == 0) {
                    addDamage(race.shipSpeed[1]);
                }
            } else {
                race.shipSpeed[1] = std::max(p + 20, w + 20);
                race.shipSpeed[l] = std::min(static_cast<float>(static_cast<int>(p) - 5), w - 5);
                playEffect(sndImpact);
                impactRumble(150);
            }
        }
        race.shipSpeed[l] = static_cast<float>(race.shipSpeed[l] * 1.5);
    }

    if (race.objectRow[7] != 0) {
        const int64_t dx = static_cast<int64_t>(race.objectX[7]) - race.objectX[l];
        const int64_t dy = static_cast<int64_t>(race.objectRow[7]) - race.objectRow[l] - shipHover;
        const float scale2 = race.objectScale[l] * race.objectScale[l];
        if (static_cast<float>(dx * dx) < scale2 &&
            static_cast<double>(dy * dy) < static_cast<double>(scale2) * 0.472) {
            playEffect(sndExplosion);
            platformRumble(60, 250);
            race.missileTravel = noMissile;
            race.missileHitFrames = 60 + l;
        }
    }
}
