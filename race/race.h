// The race state: one global instance, `race`, reset by startRace field by
// field. Data only; the race calls are in race/simulation.h.
//
// Per-ship arrays are indexed by ship slot 1..5 (slot 1 the player, 2..5 the
// opponents); index 0 is never used. The projection arrays add slot 7 for the
// player's missile.
#pragma once

#include <cstdint>

struct Image;

// --- track ---
constexpr int segmentLength = 10;   // sub-units per segment; one segment is 10 metres
constexpr int roadWidth = 7;        // lateral units
constexpr int trackCapacity = 2000; // entries of every per-segment array
constexpr int viewSize = 50;        // entries of the view window
constexpr int ringLast = 80;        // endless modes: ring indices 0..80
constexpr int ringPlayer = 30;      // endless modes: the player's ring index

// How far a ship is counted (segments) and how fast it goes. After the finish
// no damage is charged, so with unlimited items boosts raise the speed without
// end; it stops at maxSpeed, and a ship stops at maxDistance, so every track
// index, window sum and speed conversion stays inside an int.
constexpr int maxDistance = 2000000000;
constexpr float maxSpeed = 1.0e6f;

constexpr float noMissile = 25000.0f;
constexpr int objectSlots = 16; // slots 2..15 are tracked, 7 is the missile

// The kinds of race (raceType), in the practice page's item order.
enum RaceType : int { NormalRace = 0, InfiniteRace = 1, Pursuit = 2 };

struct RaceState {
    // --- track ---
    float segCenterX[trackCapacity] = {};
    float segStyle[trackCapacity] = {};
    int segScatter[trackCapacity] = {};
    int viewStart = 0;
    float viewCenterX[viewSize] = {};
    int viewStyle[viewSize] = {};
    int viewScatter[viewSize] = {};
    float curveLeft = 0;
    float curveRate = 0;
    float roadHeading = 0;
    int styleState = 0;
    int trackEnd = 0; // segments generated for this race (the readable part of the arrays)

    // --- mode and parameters ---
    int raceType = NormalRace; // a RaceType
    int raceLength = 0;
    int environment = 0;
    int fromCareer = 0;
    int opponentModel = 1;
    int pilotBase = 0;
    float steerLimit = 1.14f;
    int countdownTint = 0;
    Image* environmentPicture = nullptr; // the race background image (panorama), or null

    // --- per-ship arrays, slots 1..5 ---
    int shipSegment[6] = {};
    float shipSubPos[6] = {};
    float shipSpeed[6] = {};
    float shipStep[6] = {};
    int shipDistance[6] = {};
    float shipLateral[6] = {};
    float drawLateral[8] = {}; // entry 7: the missile
    uint8_t turnLeftHeld[6] = {};
    uint8_t turnRightHeld[6] = {};
    uint8_t leanLeft[6] = {};
    uint8_t leanRight[6] = {};
    int passOrder[6] = {6, 6, 6, 6, 6, 6}; // 6: not yet passed the current checkpoint
    int splitMinutes[6] = {};
    int splitSeconds[6] = {};
    int splitHundredths[6] = {};
    int shipLook[6] = {};
    int hoverPhase[6] = {};
    int playerHoverPhase = 0; // 0..19; startRace leaves it, it goes on from race to race

    // --- player and race values ---
    float viewSkew = 0;
    float steerRate = 0;
    int playerDistance = 0;
    int rivalDistance = 0;
    int rivalFinalDistance = 0;
    int damage = 0; // 40000 or more destroys the ship
    int explodeFrames = 0;
    int boostFrames = 0;
    int raceSeconds = -4;
    int raceMinutes = 0;
    uint32_t lastSecondTick = 0;
    int checkpointWave = 0;
    int waveCount = 0;
    int raceOver = 0;
    int careerWin = 0;
    int finalDistance = 0;
    int racePosition = 1;
    int raceStarted = 0;
    int raceBoosts = 3;
    int raceMissiles = 1;
    int recordAtStart = 0; // the infinite-race record when the race began

    // --- missile ---
    float missileTravel = noMissile;
    int missileOrigin = 0;
    float missileLateral = 0;
    int missileHitFrames = 0;

    // --- projected positions, written by the road projection and the renderers ---
    int objectRow[objectSlots] = {};
    int objectX[objectSlots] = {};
    float objectScale[objectSlots] = {};
    int cameraPan = 0;

    // --- set between race frames: the frame loop's timing and the race keys ---
    uint32_t frameMs = 0;
    uint32_t msIntoSecond = 0;
    int framesThisSecond = 0;
    int accelerateHeld = 0;
    int brakeHeld = 0;
};

extern RaceState race;
