// Shared set-up for the race tests: a known race state without the menus.
#pragma once

#include "audio/audio.h"
#include "gfx/layout.h"
#include "menu/state.h"
#include "platform/platform.h"
#include "race/career.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace racetest {

// Keys used by the input tests: left, right, boost, fire, exit, accelerate, brake.
constexpr int keyLeftTurn = 37, keyRightTurn = 39, keyBoost = 66, keyFire = 70, keyExit = 27,
              keyGas = 38, keyBrakes = 40;

inline void bindStandardKeys() {
    const int16_t keys[7] = {keyLeftTurn, keyRightTurn, keyBoost, keyFire,
                             keyExit,     keyGas,       keyBrakes};
    for (int i = 0; i < 7; ++i) {
        options.keyBindings[i] = keys[i];
    }
    menu.captureKeys = 0;
    menu.captureIndex = 7;
}

// Options and career values every race test starts from.
inline void defaultOptions() {
    options.difficulty = 2;
    options.autoAccelerate = 0;
    options.sensitivity = 1.0f;
    options.collisionsOn = 1;
    options.unlimitedItems = 0;
    options.inGameMusic = 0;
    career.shipIndex = 1;
    career.shipsUnlocked = 1;
    career.careerRace = 0;
    career.careerBoosts = 0;
    career.careerMissiles = 0;
    options.distanceRecord = 0;
}

// The race tests' options and keys, entered from the practice menu's first
// item (where a race returns to).
inline void fromPracticeMenu() {
    defaultOptions();
    bindStandardKeys();
    menu.menuPage = PracticeMenu;
    menu.menuCursor = 0;
}

// A practice normal race on a dead straight road of the full capacity, the
// clock running (second 5), the player standing at segment 10.
inline void straightRace() {
    defaultOptions();
    bindStandardKeys();
    menu.inMenus = 0;
    menu.menuPage = PracticeMenu;
    menu.menuCursor = 0;
    race.raceType = 0;
    race.raceLength = 1000;
    race.steerLimit = 1.14f;
    race.opponentModel = 1;
    race.fromCareer = 0;
    for (int i = 0; i < trackCapacity; ++i) {
        race.segCenterX[i] = 0;
        race.segStyle[i] = 0;
        race.segScatter[i] = 0;
    }
    race.trackEnd = trackCapacity;
    for (int j = 1; j <= 5; ++j) {
        race.shipSegment[j] = 10;
        race.shipSubPos[j] = 0;
        race.shipSpeed[j] = 0;
        race.shipStep[j] = 0;
        race.shipDistance[j] = 10;
        race.shipLateral[j] = 0;
        race.turnLeftHeld[j] = 0;
        race.turnRightHeld[j] = 0;
        race.passOrder[j] = 6;
    }
    for (int k = 0; k < objectSlots; ++k) {
        race.objectRow[k] = 0;
        race.objectX[k] = 0;
        race.objectScale[k] = 0;
    }
    race.cameraPan = 0;
    layout.centerX = 120;
    layout.layoutShift = 0;
    race.viewStart = 10;
    refreshView();
    race.viewSkew = 0;
    race.steerRate = 0;
    race.playerDistance = 10;
    race.rivalDistance = 0;
    race.damage = 0;
    race.explodeFrames = 0;
    race.boostFrames = 0;
    race.raceSeconds = 5;
    race.raceMinutes = 0;
    race.raceOver = 0;
    race.careerWin = 0;
    race.finalDistance = 0;
    race.checkpointWave = 0;
    race.waveCount = 0;
    race.raceBoosts = 3;
    race.raceMissiles = 1;
    race.missileTravel = noMissile;
    race.missileHitFrames = 0;
    race.accelerateHeld = 0;
    race.brakeHeld = 0;
    race.frameMs = 33;
    race.msIntoSecond = 0;
}

// One race frame as the frame loop runs it, on the virtual clock, without
// drawing.
inline void raceFrame(uint32_t ms = 33) {
    platformSleep(ms);
    measureRaceFrame();
    raceSimulationStep();
}

// Offset of the ship from the middle of the drivable band, in road units
// (positive: toward the right edge).
inline double offsetFromMiddle() {
    const int s = race.shipSegment[1];
    const double m = trackCenterAt(s + 1) + race.viewSkew;
    const double g = (m - trackCenterAt(s)) * race.shipSubPos[1] / segmentLength;
    return race.shipLateral[1] + m + g;
}

// Steers so that the road's heading relative to the ship carries the ship
// back toward the middle.
inline void drive() {
    const double wanted = -0.3 * offsetFromMiddle();
    const double rel = relativeHeading(race.shipSegment[1]);
    race.turnLeftHeld[1] = rel < wanted - 0.05 ? 1 : 0;
    race.turnRightHeld[1] = rel > wanted + 0.05 ? 1 : 0;
}

} // namespace racetest
