// Race setup: mode and parameters, the starting grid, items, track and
// environment picture.
#include "audio/audio.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/career_tables.h"
#include "race/environments.h"
#include "race/internal.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"

namespace {

// The environment's panorama, kept as the race background image and drawn
// over the top of the backdrop.
void loadEnvironmentPicture() {
    freeImage(race.environmentPicture);
    race.environmentPicture = nullptr;
    const Environment* environment = environmentAt(race.environment);
    if (environment == nullptr) {
        return;
    }
    race.countdownTint = environment->countdownTint;
    const int id = layout.layoutShift != 0 ? environment->smallPicture : environment->picture;
    race.environmentPicture = loadImage(backBuffer, id);
    if (race.environmentPicture == nullptr) {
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
        race.shipSegment[j] = j == 1 ? 0 : 1;
        race.shipSubPos[j] = j >= 4 ? 6.25f : 0.3f;
        race.shipDistance[j] = j == 1 ? 0 : 1;
        race.shipLateral[j] = 0;
        race.drawLateral[j] = lanes[j];
    }
}

void clearRaceState() {
    race.waveCount = 0;
    race.finalDistance = 0;
    race.careerWin = 0;
    race.raceMinutes = 0;
    race.lastSecondTick = 0;
    race.raceOver = 0;
    race.damage = 0;
    race.explodeFrames = 0;
    race.rivalDistance = 0;
    for (int k = 0; k < viewSize; ++k) {
        race.viewCenterX[k] = 0;
        race.viewStyle[k] = 0;
        race.viewScatter[k] = 0;
    }
    for (int j = 1; j <= 5; ++j) {
        race.shipSpeed[j] = 0;
        race.shipStep[j] = 0;
        race.leanLeft[j] = 0;
        race.leanRight[j] = 0;
        race.turnLeftHeld[j] = 0;
        race.turnRightHeld[j] = 0;
        race.objectRow[j] = 0;
        race.objectX[j] = 0;
        // A split of an earlier race must not show on this race's board.
        race.splitMinutes[j] = 0;
        race.splitSeconds[j] = 0;
        race.splitHundredths[j] = 0;
    }
    race.styleState = 0;
    race.viewStart = 0;
    race.playerDistance = 0;
}

} // namespace

bool championshipRace() {
    return menu.menuPage == CareerMenu && menu.menuCursor == 0;
}

int modelIndex(int model) {
    if (model < 1) {
        return 1;
    }
    return model > 8 ? 8 : model;
}

void prepareTrackAndEnvironment(int environmentChoice) {
    if (environmentChoice == -1) {
        race.environment = gameRand() % (unlockedTracks(career.careerRace) + 1);
    } else {
        race.environment = environmentChoice;
    }
    generateTrack(race.raceType == NormalRace ? race.raceLength + 200 : 150);
    loadEnvironmentPicture();
}

void startRace(int type, int seed, int length, int environmentChoice) {
    if (currentFont != 2) {
        loadFont(2);
    }
    race.checkpointWave = 0;
    race.missileTravel = noMissile;
    race.missileHitFrames = 0;
    race.raceMissiles = 1;
    race.raceStarted = 0;
    chooseRaceMusic();
    race.pilotBase = gameRand() % 23;
    race.curveRate = 0;
    race.roadHeading = 0;
    race.viewSkew = 0;
    race.curveLeft = 0;
    race.opponentModel = championshipRace() ? career.careerRace / 6 + 1 : career.shipIndex;
    race.steerLimit = static_cast<float>((options.difficulty - 1) * 0.19 + 0.95);
    if (seed != -1) {
        gameSrand(static_cast<unsigned>(seed));
        race.pilotBase = careerFirstPilot(career.careerRace);
    }
    race.fromCareer = menu.menuPage == CareerMenu ? 1 : 0;
    race.raceLength = length;
    race.raceType = type;
    for (int j = 1; j <= 5; ++j) {
        race.passOrder[j] = 6;
        race.shipDistance[j] = 0;
    }
    for (int j = 1; j <= 5; ++j) {
        race.hoverPhase[j] = gameRand() % 20;
    }
    for (int j = 2; j <= 5; ++j) {
        const int m = careerPilotShip(race.pilotBase + j - 1);
        race.shipLook[j] = (m - 1 + (m == career.shipIndex ? 1 : 0)) % 6;
    }
    race.raceSeconds = -4;
    if (race.raceType == InfiniteRace) {
        for (int j = 1; j <= 5; ++j) {
            race.shipLook[j] = 1;
        }
    }
    clearRaceState();
    placeGrid();
    race.steerRate = 0;
    race.brakeHeld = 0;
    race.raceBoosts = 3;
    race.recordAtStart = options.distanceRecord;
    // No ghosts of the page left before the race when the menus come back.
    for (int& slide : menu.plateSlide) {
        slide = 1000;
    }
    prepareTrackAndEnvironment(environmentChoice);
    if (race.raceType != NormalRace) {
        buildRing();
        race.rivalDistance = 1;
        race.shipDistance[2] = 1;
        race.shipSegment[2] = ringPlayer + 1;
    }
    speaker.stopSounds();
    startEngineSound();
    race.viewSkew = -(race.segCenterX[1] - race.segCenterX[0]);
}

void raceTestForceWin() {
    race.fromCareer = 1;
    race.passOrder[1] = 0;
    race.raceOver = 1;
    countCareerWin();
}
