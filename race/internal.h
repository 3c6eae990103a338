// Shared by the race files only.
#pragma once

// 1 while the race came from the career page's first entry.
bool championshipRace();
// A race won from the career page: the career counts it once, here.
void countCareerWin();
// The clock as a split time for slot.
void recordSplit(int slot);
// Ship model index kept inside the ship tables.
int modelIndex(int model);
// Pursuit: ends the race once one ship is more than 30 segments ahead.
void pursuitEndTest();
// The heading part of the segment step (style and storage are the caller's).
void headingStep();
// A short rumble of the pad, as strong as the player's ship is fast.
void impactRumble(int ms);
// damage += speed (truncated), kept within 0..1e9.
void addDamage(float speed);
