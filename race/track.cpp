// The generated track: segment chain, endless ring and the view window.
#include "race/internal.h"
#include "race/simulation.h"

namespace {

void styleStep() {
    switch (gameRand() % 4) {
    case 0:
        race.styleState = race.styleState == 5 ? 1 : 2;
        break;
    case 1:
        race.styleState = 1;
        break;
    case 2:
        if (race.styleState != 5) {
            race.styleState = 0;
        }
        break;
    default:
        if (race.styleState == 1) {
            race.styleState = 5;
        }
        break;
    }
}

void writeSegment(int i) {
    const float previous = i == 0 ? 0.0f : race.segCenterX[i - 1];
    race.segCenterX[i] = previous + race.roadHeading;
    race.segStyle[i] = static_cast<float>(race.styleState);
    race.segScatter[i] = gameRand() % 16 - 8;
}

// Ring indices 1..80 move down to 0..79.
void shiftRing() {
    for (int i = 0; i < ringLast; ++i) {
        race.segCenterX[i] = race.segCenterX[i + 1];
        race.segStyle[i] = race.segStyle[i + 1];
        race.segScatter[i] = race.segScatter[i + 1];
    }
}

// Where the window reads past the generated road it sees the last segment's
// style and scatter.
int clampedIndex(int s) {
    if (race.trackEnd <= 0 || s < 0) {
        return 0;
    }
    return s < race.trackEnd ? s : race.trackEnd - 1;
}

} // namespace

void headingStep() {
    const int r = gameRand();
    if (race.curveLeft < 0 && (r % 15 == 0 || race.curveLeft < -27)) {
        const int a = gameRand();
        const int b = gameRand();
        const int strength = (2 * (b % 2) - 1) * (a % 20 + 10);
        race.curveLeft = static_cast<float>(gameRand() % 12 + 3);
        race.curveRate = static_cast<float>(strength * 0.05 / race.curveLeft) * race.steerLimit;
    }
    race.curveLeft = race.curveLeft - 1;
    if (race.curveLeft < 0) {
        race.curveRate = 0;
    }
    race.roadHeading = race.roadHeading + race.curveRate;
    if (race.raceType == InfiniteRace || race.raceType == Pursuit) {
        if (race.roadHeading > race.steerLimit) {
            race.roadHeading = race.steerLimit;
        } else if (race.roadHeading < -race.steerLimit) {
            race.roadHeading = -race.steerLimit;
        }
    }
}

void generateTrack(int count) {
    if (count > trackCapacity) {
        count = trackCapacity;
    }
    race.curveLeft = 0;
    race.curveRate = 0;
    race.roadHeading = 0;
    for (int i = 0; i < count; ++i) {
        if (i % 20 == 0) {
            styleStep();
        }
        headingStep();
        writeSegment(i);
    }
    race.trackEnd = count > 0 ? count : 0;
    race.viewStart = 0;
    refreshView();
}

void buildRing() {
    race.raceLength = 100;
    for (int i = 0; i < 100; ++i) {
        race.segCenterX[i] = 0;
    }
    race.curveLeft = 0;
    race.curveRate = 0;
    race.roadHeading = 0;
    race.viewSkew = 0;
    for (int i = 0; i < 100; ++i) {
        race.playerDistance += 1;
        race.viewStart = ringPlayer;
        race.shipSegment[1] = ringPlayer;
        if (race.playerDistance % 15 == 0) {
            styleStep();
        }
        shiftRing();
        writeSegment(ringLast);
    }
    race.trackEnd = ringLast + 1;
    race.playerDistance = 0;
    race.viewStart = ringPlayer;
    refreshView();
}

void advanceRing() {
    race.viewStart = ringPlayer;
    race.shipSegment[1] = ringPlayer;
    if (race.playerDistance % 15 == 0) {
        styleStep();
    }
    headingStep();
    shiftRing();
    writeSegment(ringLast);
    race.trackEnd = ringLast + 1;
    refreshView();
}

void refreshView() {
    for (int k = 0; k < viewSize; ++k) {
        const int s = race.viewStart + k;
        const int i = clampedIndex(s);
        race.viewCenterX[k] = trackCenterAt(s);
        race.viewStyle[k] = static_cast<int>(race.segStyle[i]);
        race.viewScatter[k] = race.segScatter[i];
    }
}

// Past the generated road the track runs straight on along the heading of
// its last segment; before segment 0 it stays at segment 0.
float trackCenterAt(int s) {
    if (race.trackEnd <= 0) {
        return 0.0f;
    }
    if (s < 0) {
        return race.segCenterX[0];
    }
    if (s < race.trackEnd) {
        return race.segCenterX[s];
    }
    const float last = race.segCenterX[race.trackEnd - 1];
    const float heading = race.trackEnd > 1 ? last - race.segCenterX[race.trackEnd - 2] : last;
    return last + static_cast<float>(s - (race.trackEnd - 1)) * heading;
}

float relativeHeading(int s) {
    return trackCenterAt(s + 1) - trackCenterAt(s) + race.viewSkew;
}
