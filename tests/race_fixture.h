// Shared set-up for the race tests: a known race state without the menus.
#pragma once

#include "audio/audio.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "race/race.h"
#include "shell/shell.h"

namespace racetest {

// Keys used by the input tests: left, right, boost, fire, exit, accelerate, brake.
constexpr int keyLeftTurn = 37, keyRightTurn = 39, keyBoost = 66, keyFire = 70, keyExit = 27,
              keyGas = 38, keyBrakes = 40;

inline void bindStandardKeys() {
    const int16_t keys[7] = {keyLeftTurn, keyRightTurn, keyBoost, keyFire,
                             keyExit,     keyGas,       keyBrakes};
    for (int i = 0; i < 7; ++i) {
        keyBindings[i] = keys[i];
    }
    captureKeys = 0;
    captureIndex = 7;
}

// Options and career values every race test starts from.
inline void defaultOptions() {
    difficulty = 2;
    autoAccelerate = 0;
    sensitivity = 1.0f;
    collisionsOn = 1;
    unlimitedItems = 0;
    inGameMusic = 0;
    shipIndex = 1;
    shipsUnlocked = 1;
    careerRace = 0;
    careerBoosts = 0;
    careerMissiles = 0;
    distanceRecord = 0;
}

// A practice normal race on a dead straight road of the full capacity, the
// clock running (second 5), the player standing at segment 10.
inline void straightRace() {
    defaultOptions();
    bindStandardKeys();
    inMenus = 0;
    menuPage = PracticeMenu;
    menuCursor = 0;
    raceType = 0;
    raceLength = 1000;
    steerLimit = 1.14f;
    opponentModel = 1;
    fromCareer = 0;
    for (int i = 0; i < trackCapacity; ++i) {
        segCenterX[i] = 0;
        segStyle[i] = 0;
        segScatter[i] = 0;
    }
    trackEnd = trackCapacity;
    for (int j = 1; j <= 5; ++j) {
        shipSegment[j] = 10;
        shipSubPos[j] = 0;
        shipSpeed[j] = 0;
        shipStep[j] = 0;
        shipDistance[j] = 10;
        shipLateral[j] = 0;
        turnLeftHeld[j] = 0;
        turnRightHeld[j] = 0;
        passOrder[j] = 6;
    }
    for (int k = 0; k < objectSlots; ++k) {
        objectRow[k] = 0;
        objectX[k] = 0;
        objectScale[k] = 0;
    }
    cameraPan = 0;
    centerX = 120;
    layoutShift = 0;
    viewStart = 10;
    refreshView();
    viewSkew = 0;
    steerRate = 0;
    playerDistance = 10;
    rivalDistance = 0;
    damage = 0;
    explodeFrames = 0;
    boostFrames = 0;
    raceSeconds = 5;
    raceMinutes = 0;
    raceOver = 0;
    careerWin = 0;
    finalDistance = 0;
    checkpointWave = 0;
    waveCount = 0;
    raceBoosts = 3;
    raceMissiles = 1;
    missileTravel = noMissile;
    missileHitFrames = 0;
    accelerateHeld = 0;
    brakeHeld = 0;
    frameMs = 33;
    msIntoSecond = 0;
}

// One race frame as the frame loop runs it, on the virtual clock, without
// drawing.
inline void raceFrame(uint32_t ms = 33) {
    platformSleep(ms);
    if (lastFrameTick == 0) {
        lastFrameTick = platformTicks();
    }
    framesThisSecond += 1;
    const uint32_t now = platformTicks();
    frameMs = now - lastFrameTick;
    lastFrameTick = platformTicks();
    msIntoSecond = now - lastSecondTick;
    raceSimulationStep();
}

} // namespace racetest
