// The career's tables: the race list, the pilots and their ships, the track
// names. The career state is in race/career.h.
#pragma once

#include "race/race.h"

// Numeric tables return an index outside their range unchanged.
RaceType careerRaceType(int r);
int careerEnvironment(int r); // race 36 draws rand() % 9 + 1 on every call
int careerFirstPilot(int r);
int unlockedTracks(int r); // highest environment the practice list offers
int careerPilotShip(int pilot);
// Names: "" outside their tables.
const char* careerRaceName(int r);  // "Exam", "GSC - Part 1", ...
const char* careerRaceLabel(int r); // "0/ 35", ...
const char* pilotName(int pilot);
const char* trackName(int position);
