// Race setup: mode and parameters, the starting grid, items, track and
// environment picture.
#include "audio/audio.h"
#include "gfx/gfx.h"
#include "menu/menu.h"
#include "race/internal.h"
#include "race/race.h"
#include "shell/shell.h"

namespace {

struct EnvironmentLook {
    int picture;
    int smallPicture; // the 176x220 layout
    int tint;
};

const EnvironmentLook environmentLooks[10] = {
    {317, 337, 255}, {275, 334, 0},   {267, 342, 0},   {231, 340, 255}, {315, 339, 0},
    {291, 335, 255}, {316, 336, 255}, {275, 334, 255}, {318, 338, 0},   {231, 340, 255},
};

// The environment's panorama, kept as the race background image and drawn
// over the top of the backdrop.
void loadEnvironmentPicture() {
    freeImage(environmentPicture);
    environmentPicture = nullptr;
    if (environment < 0 || environment > 9) {
        return;
    }
    const EnvironmentLook& look = environmentLooks[environment];
    countdownTint = look.tint;
    const int id = layoutShift != 0 ? look.smallPicture : look.picture;
    environmentPicture = loadImage(backBuffer, id);
    if (environmentPicture == nullptr) {
        return;
    }
    Image* copy = loadImage(backBuffer, id);
    if (copy == nullptr) {
        return;
    }
    allocSurfaceBuffer(backdrop);
    blit(backdrop, 0, 0, copy->width, copy->height, copy, 0, 0);
    freeImage(copy);
}

void placeGrid() {
    static const float lanes[6] = {0.0f, 0.0f, 1.5f, -1.5f, 1.3f, -1.3f};
    for (int j = 1; j <= 5; ++j) {
        shipSegment[j] = j == 1 ? 0 : 1;
        shipSubPos[j] = j >= 4 ? 6.25f : 0.3f;
        shipDistance[j] = j == 1 ? 0 : 1;
        shipLateral[j] = 0;
        drawLateral[j] = lanes[j];
    }
}

void clearRaceState() {
    waveCount = 0;
    finalDistance = 0;
    careerWin = 0;
    raceMinutes = 0;
    lastSecondTick = 0;
    raceOver = 0;
    damage = 0;
    explodeFrames = 0;
    rivalDistance = 0;
    for (int k = 0; k < viewSize; ++k) {
        viewCenterX[k] = 0;
        viewStyle[k] = 0;
        viewScatter[k] = 0;
    }
    for (int j = 1; j <= 5; ++j) {
        shipSpeed[j] = 0;
        shipStep[j] = 0;
        leanLeft[j] = 0;
        leanRight[j] = 0;
        turnLeftHeld[j] = 0;
        turnRightHeld[j] = 0;
        objectRow[j] = 0;
        objectX[j] = 0;
    }
    styleState = 0;
    viewStart = 0;
    playerDistance = 0;
}

} // namespace

bool championshipRace() {
    return menuPage == CareerMenu && menuCursor == 0;
}

int modelIndex(int model) {
    if (model < 1) {
        return 1;
    }
    return model > 8 ? 8 : model;
}

void prepareTrackAndEnvironment(int environmentChoice) {
    if (environmentChoice == -1) {
        environment = gameRand() % (unlockedTracks(careerRace) + 1);
    } else {
        environment = environmentChoice;
    }
    generateTrack(raceType == 0 ? raceLength + 200 : 150);
    loadEnvironmentPicture();
}

void startRace(int type, int seed, int length, int environmentChoice) {
    inMenus = 0;
    if (keyBindings[Fire] == Unbound) {
        startCapture();
    }
    if (currentFont != 2) {
        loadFont(2);
    }
    checkpointWave = 0;
    missileTravel = noMissile;
    missileHitFrames = 0;
    raceMissiles = 1;
    raceStarted = 0;
    chooseMusic();
    pilotBase = gameRand() % 23;
    curveRate = 0;
    roadHeading = 0;
    viewSkew = 0;
    curveLeft = 0;
    opponentModel = championshipRace() ? careerRace / 6 + 1 : shipIndex;
    steerLimit = static_cast<float>((difficulty - 1) * 0.19 + 0.95);
    if (seed != -1) {
        gameSrand(static_cast<unsigned>(seed));
        pilotBase = careerFirstPilot(careerRace);
    }
    fromCareer = menuPage == CareerMenu ? 1 : 0;
    raceLength = length;
    raceType = type;
    for (int j = 1; j <= 5; ++j) {
        passOrder[j] = 6;
        shipDistance[j] = 0;
    }
    for (int j = 1; j <= 5; ++j) {
        hoverPhase[j] = gameRand() % 20;
    }
    for (int j = 2; j <= 5; ++j) {
        const int m = careerPilotShip(pilotBase + j - 1);
        shipLook[j] = (m - 1 + (m == shipIndex ? 1 : 0)) % 6;
    }
    raceSeconds = -4;
    if (raceType == 1) {
        for (int j = 1; j <= 5; ++j) {
            shipLook[j] = 1;
        }
    }
    clearRaceState();
    placeGrid();
    steerRate = 0;
    brakeHeld = 0;
    raceBoosts = 3;
    prepareTrackAndEnvironment(environmentChoice);
    if (raceType != 0) {
        buildRing();
        rivalDistance = 1;
        shipDistance[2] = 1;
        shipSegment[2] = ringPlayer + 1;
    }
    speaker.stopSounds();
    startEngineSound();
    viewSkew = -(segCenterX[1] - segCenterX[0]);
}

void raceTestForceWin() {
    fromCareer = 1;
    passOrder[1] = 0;
    raceOver = 1;
    countCareerWin();
}
