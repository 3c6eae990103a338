// Race simulation calls: race setup, the generated track, the player's and the
// opponents' steps, the missile, the contact rules and the race rules of the
// three modes. The state they work on is in race/race.h.
#pragma once

#include "race/race.h"

// --- random numbers: rand()/srand() semantics, 0..32767, the same everywhere ---
void gameSrand(unsigned seed);
int gameRand();
// The generator's whole state: gameSrand(gameRandState()) changes nothing.
unsigned gameRandState();

// --- track ---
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

// --- calls ---
// type: a RaceType; seed -1: do not seed;
// environmentChoice -1: random among the unlocked tracks. The caller has
// stopped the menus (inMenus 0) and started the key capture where it is due
// (startRaceFromMenu).
void startRace(int type, int seed, int length, int environmentChoice);
// Setup's track and environment steps: generate the track and draw the
// environment's panorama over the backdrop. Start-up calls it with -1.
void prepareTrackAndEnvironment(int environmentChoice);
// One race frame's simulation: clock, missile, ranking, the player's and the
// opponents' steps, the hover phases. The frame loop has measured frameMs and
// msIntoSecond; the drawing follows (drawRaceFrameAndTestContacts), which runs
// contactTests and playerExplosionStep, then the frame loop calls
// boostCountdown.
void raceSimulationStep();
// Every third frame each ship's hover moves one of its 20 phases on.
void hoverStep();
// After the drawing, which showed this frame's boost glow.
void boostCountdown();
void playerStep();
void opponentStep(int l);
void useBoost();
void fireMissile();
void missileFlight();
void checkpointTest(int slot);
// Run by the scene for opponent slot l, between drawing it and its effects, once its projected
// position is known. playerHover and shipHover are the current hover offsets of the player's ship
// and of ship l (the latter already divided by its lead).
void contactTests(int l, int playerHover, int shipHover);
// Run by the scene after the missile, before the HUD: the player's ship is drawn
// still hovering on the first frame of its explosion and the HUD sees it
// destroyed. Starts the explosion's sound and rumble, holds the brake and moves
// the explosion's frame on. Returns the frame to draw (the count before the
// step: 8 the first picture, 0 none), or -1 while the ship is whole.
int playerExplosionStep();

// Test hook for the career tests: makes the current race count as a career
// race won at the finish (fromCareer, raceOver, first place, careerWin).
void raceTestForceWin();
