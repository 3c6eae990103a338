// Menus and career: the career state and its tables, the options, the menu
// frame with its pages, the settings pages and the key-capture screen.
#pragma once

// --- career state (stored in career.dat) ---
extern int careerRace;    // 0..36: the next career race; 36 is the endless final
extern int shipsUnlocked; // 1..6
extern int shipIndex;     // the player's ship, 1..6
extern int careerBoosts;  // career item stocks
extern int careerMissiles;
extern int rewardKind; // what the reward page announces: 0 nothing, 1 ship, 2 boosts, 3 missiles

// --- options (difficulty and autoAccelerate in career.dat, the rest in settings.ini) ---
extern int difficulty;     // 1 Easy, 2 Medium, 3 Advanced
extern int autoAccelerate; // 0 or 1
extern float sensitivity;  // 0.1..2.0
extern int collisionsOn;   // 0 or 1
extern int distanceRecord; // best infinite-race distance
extern int unlimitedItems; // the About page's hidden tap: items are not used up

// --- career tables ---
constexpr int careerRaces = 37;
constexpr int finalRace = 36;
constexpr int pilotCount = 27;
constexpr int trackCount = 11; // list positions: 0 "Random", 1..10 the environments

// Numeric tables return an index outside their range unchanged.
int careerRaceType(int r);    // 0 normal, 1 infinite, 2 pursuit
int careerEnvironment(int r); // race 36 draws rand() % 9 + 1 on every call
int careerFirstPilot(int r);
int unlockedTracks(int r); // highest environment the practice list offers
int careerPilotShip(int pilot);
// Names: "" outside their tables.
const char* careerRaceName(int r);  // "Exam", "GSC - Part 1", ...
const char* careerRaceLabel(int r); // "0/ 35", ...
const char* pilotName(int pilot);
const char* trackName(int position);
// Third figure of the ship pages, ships 1..6 (index 0 unused).
extern const int shipThirdBar[7];

// A won career race left with the exit key: hands out the reward and shows
// the reward page.
void careerReward();

// --- menu frame ---
// Per row: speed 1..5 of the row's two ghosts at the next page switch, 1000 none.
extern int plateSlide[5];

// Top of menu row j (0..4) on the current layout.
int rowY(int j);
// One frame of the current menu page, drawn and presented.
void drawMenuFrame();
// One frame of the key-capture screen, drawn and presented.
void drawCaptureFrame();
