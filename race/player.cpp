// The player's ship: throttle, steering, curve push, road edges and advance.
#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "platform/platform.h"
#include "race/career.h"
#include "race/internal.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"

namespace {

// The ship's depth inside the window: its sub-position plus 0.6 segments.
double pivotDepth() {
    return race.shipSubPos[1] / segmentLength + 0.6;
}

void engineStep() {
    const int model = modelIndex(career.shipIndex);
    const int ceiling = shipTopSpeed[model] + (options.difficulty - 2) * 4;
    const float n = race.shipStep[1];
    const bool throttle = race.accelerateHeld != 0 || options.autoAccelerate != 0;
    if (throttle && static_cast<double>(n) * 10 < ceiling * 130 / 55.0) {
        race.shipSpeed[1] += (22 - 0.5 * (race.turnRightHeld[1] * n + race.turnLeftHeld[1] * n)) *
                             shipAcceleration[model] / 60;
    }
    if (throttle) {
        race.shipSpeed[1] -= ceiling * 0.2;
    } else {
        race.shipSpeed[1] -= race.shipSpeed[1] / 60.0;
    }
    if (race.shipSegment[1] > race.raceLength || race.brakeHeld != 0 || race.raceOver != 0) {
        race.shipSpeed[1] -= 25;
    }
    race.shipSpeed[1] = std::clamp(race.shipSpeed[1], 0.0f, maxSpeed);
    const float tenth = race.shipSpeed[1] * 0.1f;
    race.shipStep[1] = static_cast<float>(std::floor(static_cast<double>(tenth)));
}

void steerRateStep(double k) {
    if (race.turnRightHeld[1] != 0) {
        race.steerRate -= 0.1 * k;
        if (race.steerRate > -0.5f * race.steerLimit) {
            race.steerRate -= 0.39 * k;
        }
        if (race.steerRate > 0) {
            race.steerRate -= 0.46 * k;
        }
        if (race.steerRate < -1.2f * race.steerLimit) {
            race.steerRate = -1.2f * race.steerLimit;
        }
    }
    if (race.turnLeftHeld[1] != 0) {
        race.steerRate += 0.1 * k;
        if (race.steerRate < 0.5f * race.steerLimit) {
            race.steerRate += 0.39 * k;
        }
        if (race.steerRate < 0) {
            race.steerRate += 0.46 * k;
        }
        if (race.steerRate > 1.2f * race.steerLimit) {
            race.steerRate = 1.2f * race.steerLimit;
        }
    }
    if (race.turnLeftHeld[1] == 0 && race.turnRightHeld[1] == 0) {
        race.steerRate -= race.steerRate * k * 0.7;
        if (race.steerRate > -0.2f && race.steerRate < 0.2f) {
            race.steerRate = 0;
        }
    }
}

void turnStep(double k) {
    const float rel = relativeHeading(race.shipSegment[1]);
    if ((race.steerRate > 0 && rel < 2 * race.steerLimit) ||
        (race.steerRate < 0 && rel > -2 * race.steerLimit)) {
        const double turn = static_cast<double>(options.sensitivity) * race.steerRate *
                            (static_cast<double>(race.shipStep[1]) * 0.03 + 1) * k * 0.34;
        race.viewSkew += turn;
        race.shipLateral[1] -= pivotDepth() * turn;
    } else {
        race.steerRate = 0;
    }
    const float q = relativeHeading(race.shipSegment[1]);
    const double push = static_cast<double>(race.shipStep[1]) * q * 0.1 * k * 0.35;
    race.viewSkew -= push;
    race.shipLateral[1] += push * pivotDepth();
}

void edgeHit() {
    impactRumble(120);
    if (race.raceType == InfiniteRace && race.finalDistance == 0) {
        race.damage = 40010;
        race.finalDistance = race.playerDistance;
        if (race.playerDistance > options.distanceRecord) {
            options.distanceRecord = race.playerDistance;
        }
        race.raceOver = 1;
        playEffect(sndExplosion);
    }
    playEffect(sndImpact);
}

} // namespace

void impactRumble(int ms) {
    // Top speeds run from about 90 to 130 (more under a boost): a scrape at
    // a crawl is a light tap, a crash at full speed the full rumble.
    platformRumble(static_cast<int>(std::clamp(race.shipSpeed[1] * 0.8f, 10.0f, 100.0f)), ms);
}

namespace {

// Damage and speed loss after the ship has been set back inside the edge.
void edgeCost() {
    if (race.raceOver == 0) {
        addDamage(race.shipSpeed[1]);
    }
    race.shipSpeed[1] -= 150;
}

void edgeStep() {
    const int s = race.shipSegment[1];
    const float m = trackCenterAt(s + 1) + race.viewSkew;
    const float d = m - trackCenterAt(s);
    const float g = d * race.shipSubPos[1] / segmentLength;
    const int h = (roadWidth - 1) / 2;
    if (race.shipLateral[1] < -m - h - g - 0.2) {
        edgeHit();
        race.shipLateral[1] = 0.4 - (g + h + m);
        edgeCost();
    }
    if (race.shipLateral[1] > h - m - g + 0.2) {
        edgeHit();
        race.shipLateral[1] = h - m - g - 0.4;
        edgeCost();
    }
}

void advanceStep() {
    race.shipSubPos[1] += race.frameMs * 0.001 * race.shipStep[1] * 20;
    while (race.shipSubPos[1] >= segmentLength) {
        if (race.playerDistance >= maxDistance) {
            race.shipSubPos[1] = 0; // the end of the counted road
            break;
        }
        race.shipLateral[1] += race.viewSkew;
        race.shipSubPos[1] -= segmentLength;
        race.shipSegment[1] += 1;
        race.playerDistance += 1;
        race.viewStart += 1;
        if (race.raceType == InfiniteRace || race.raceType == Pursuit) {
            advanceRing();
        }
        checkpointTest(1);
        refreshView();
    }
}

} // namespace

void addDamage(float speed) {
    // A shove can leave the speed below 0: damage never falls below 0, and it
    // stays well inside an int however fast the ship.
    const float total = static_cast<float>(race.damage) + speed;
    race.damage = static_cast<int>(std::clamp(total, 0.0f, 1.0e9f));
}

void playerStep() {
    const double k = race.frameMs * 0.01;
    engineStep();
    steerRateStep(k);
    turnStep(k);
    pursuitEndTest();
    edgeStep();
    advanceStep();
}

// Starts at frame 8, advances every other frame and loops while the ship
// stays destroyed.
int playerExplosionStep() {
    if (race.damage <= 39999) {
        return -1;
    }
    const int e = race.explodeFrames;
    if (e == 0) {
        playEffect(sndExplosion);
        platformRumble(100, 500);
    }
    race.explodeFrames = e - 1 + (race.framesThisSecond % 2 != 0 ? 1 : 0);
    race.brakeHeld = 1;
    if (race.explodeFrames < 1) {
        race.explodeFrames = 8;
    }
    return e;
}

void useBoost() {
    if (race.explodeFrames != 0) {
        return;
    }
    if (race.fromCareer != 0 && career.careerBoosts > 0) {
        if (options.unlimitedItems == 0) {
            career.careerBoosts -= 1;
        }
        race.shipSpeed[1] += 600;
        race.boostFrames = 50;
        return;
    }
    if (race.fromCareer == 0 && race.raceBoosts > 0) {
        race.shipSpeed[1] += 600;
        race.boostFrames = 50;
        if (options.unlimitedItems == 0) {
            race.raceBoosts -= 1;
        }
    }
}
