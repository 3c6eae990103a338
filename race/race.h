// Race simulation: the race state (one global instance, reset by startRace),
// the generated track, the player's and the opponents' steps, the missile,
// the contact rules and the race rules of the three modes.
//
// Per-ship arrays are indexed by ship slot 1..5 (slot 1 the player, 2..5 the
// opponents); index 0 is never used. The projection arrays add slot 7 for the
// player's missile. raceType lives with the game state (shell/shell.h).
#pragma once

#include <cstdint>

struct Image;

// --- random numbers: rand()/srand() semantics, 0..32767, the same everywhere ---
void gameSrand(unsigned seed);
int gameRand();

// --- track ---
constexpr int segmentLength = 10;   // sub-units per segment; one segment is 10 metres
constexpr int roadWidth = 7;        // lateral units
constexpr int trackCapacity = 2000; // entries of every per-segment array
constexpr int viewSize = 50;        // entries of the view window
constexpr int ringLast = 80;        // endless modes: ring indices 0..80
constexpr int ringPlayer = 30;      // endless modes: the player's ring index

extern float segCenterX[trackCapacity];
extern float segStyle[trackCapacity];
extern int segScatter[trackCapacity];
extern int viewStart;
extern float viewCenterX[viewSize];
extern int viewStyle[viewSize];
extern int viewScatter[viewSize];
extern float curveLeft;
extern float curveRate;
extern float roadHeading;
extern int styleState;
extern int trackEnd; // segments generated for this race (the readable part of the arrays)

void generateTrack(int count);
void buildRing();
void advanceRing();
void refreshView();
// segCenterX[s + 1] - segCenterX[s] + viewSkew, with s kept inside the track.
float relativeHeading(int s);
// segCenterX[s] with s clamped to the generated track.
float trackCenterAt(int s);

// --- ship tables (models 1..8) ---
extern const int shipAcceleration[9];
extern const int shipTopSpeed[9];

// --- mode and parameters ---
extern int raceLength;
extern int environment;
extern int fromCareer;
extern int opponentModel;
extern int pilotBase;
extern float steerLimit;
extern int countdownTint;
extern Image* environmentPicture; // the race background image (panorama), or null

// --- per-ship arrays, slots 1..5 ---
extern int shipSegment[6];
extern float shipSubPos[6];
extern float shipSpeed[6];
extern float shipStep[6];
extern int shipDistance[6];
extern float shipLateral[6];
extern float drawLateral[8]; // entry 7: the missile
extern uint8_t turnLeftHeld[6];
extern uint8_t turnRightHeld[6];
extern uint8_t leanLeft[6];
extern uint8_t leanRight[6];
extern int passOrder[6]; // 6: not yet passed the current checkpoint
extern int splitMinutes[6];
extern int splitSeconds[6];
extern int splitHundredths[6];
extern int shipLook[6];
extern int hoverPhase[6];

// --- player and race values ---
extern float viewSkew;
extern float steerRate;
extern int playerDistance;
extern int rivalDistance;
extern int rivalFinalDistance;
extern int damage; // 40000 or more destroys the ship
extern int explodeFrames;
extern int boostFrames;
extern int raceSeconds;
extern int raceMinutes;
extern uint32_t lastSecondTick;
extern int checkpointWave;
extern int waveCount;
extern int raceOver;
extern int careerWin;
extern int finalDistance;
extern int racePosition;
extern int raceStarted;
extern int raceBoosts;
extern int raceMissiles;

// --- missile ---
constexpr float noMissile = 25000.0f;
extern float missileTravel;
extern int missileOrigin;
extern float missileLateral;
extern int missileHitFrames;

// --- projected positions, written by the road projection and the renderers ---
constexpr int objectSlots = 16; // slots 2..15 are tracked, 7 is the missile
extern int objectRow[objectSlots];
extern int objectX[objectSlots];
extern float objectScale[objectSlots];
extern int cameraPan;

// --- calls ---
// type: 0 normal, 1 infinite, 2 pursuit; seed -1: do not seed;
// environmentChoice -1: random among the unlocked tracks.
void startRace(int type, int seed, int length, int environmentChoice);
// Setup's track and environment steps: generate the track and draw the
// environment's panorama over the backdrop. Start-up calls it with -1.
void prepareTrackAndEnvironment(int environmentChoice);
// One race frame: the simulation, then the drawing (which runs the contact
// tests). The frame loop has measured frameMs and msIntoSecond.
void raceStep();
// The simulation half of a race frame, without drawing.
void raceSimulationStep();
void playerStep();
void opponentStep(int l);
void useBoost();
void fireMissile();
void missileFlight();
void checkpointTest(int slot);
// Run by the scene for opponent slot l once its projected position is known.
// playerHover and shipHover are the current hover offsets of the player's ship
// and of ship l (the latter already divided by its lead).
void contactTests(int l, int playerHover, int shipHover);

// Test hook for the career tests: makes the current race count as a career
// race won at the finish (fromCareer, raceOver, first place, careerWin).
void raceTestForceWin();
