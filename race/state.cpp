// The race state: one global instance, reset by startRace.
#include "race/race.h"

namespace {
uint32_t randState = 1;
}

// The classic rand()/srand() pair, so a seeded race gives the same track on
// every platform.
void gameSrand(unsigned seed) {
    randState = seed;
}

int gameRand() {
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState / 65536u) % 32768u);
}

float segCenterX[trackCapacity];
float segStyle[trackCapacity];
int segScatter[trackCapacity];
int viewStart;
float viewCenterX[viewSize];
int viewStyle[viewSize];
int viewScatter[viewSize];
float curveLeft;
float curveRate;
float roadHeading;
int styleState;
int trackEnd;

const int shipAcceleration[9] = {0, 36, 42, 48, 54, 58, 60, 62, 63};
const int shipTopSpeed[9] = {0, 38, 41, 43, 46, 48, 50, 53, 54};

int raceLength;
int environment;
int fromCareer;
int opponentModel = 1;
int pilotBase;
float steerLimit = 1.14f;
int countdownTint;
Image* environmentPicture;

int shipSegment[6];
float shipSubPos[6];
float shipSpeed[6];
float shipStep[6];
int shipDistance[6];
float shipLateral[6];
float drawLateral[8];
uint8_t turnLeftHeld[6];
uint8_t turnRightHeld[6];
uint8_t leanLeft[6];
uint8_t leanRight[6];
int passOrder[6] = {6, 6, 6, 6, 6, 6};
int splitMinutes[6];
int splitSeconds[6];
int splitHundredths[6];
int shipLook[6];
int hoverPhase[6];

float viewSkew;
float steerRate;
int playerDistance;
int rivalDistance;
int rivalFinalDistance;
int damage;
int explodeFrames;
int boostFrames;
int raceSeconds = -4;
int raceMinutes;
uint32_t lastSecondTick;
int checkpointWave;
int waveCount;
int raceOver;
int careerWin;
int finalDistance;
int racePosition = 1;
int raceStarted;
int raceBoosts = 3;
int raceMissiles = 1;

float missileTravel = noMissile;
int missileOrigin;
float missileLateral;
int missileHitFrames;

int objectRow[objectSlots];
int objectX[objectSlots];
float objectScale[objectSlots];
int cameraPan;
