// The generated track: segment chain, endless ring and the view window.
#include "race/internal.h"
#include "race/race.h"
#include "shell/shell.h"

namespace {

void styleStep() {
    switch (gameRand() % 4) {
    case 0:
        styleState = styleState == 5 ? 1 : 2;
        break;
    case 1:
        styleState = 1;
        break;
    case 2:
        if (styleState != 5) {
            styleState = 0;
        }
        break;
    default:
        if (styleState == 1) {
            styleState = 5;
        }
        break;
    }
}

void writeSegment(int i) {
    const float previous = i == 0 ? 0.0f : segCenterX[i - 1];
    segCenterX[i] = previous + roadHeading;
    segStyle[i] = static_cast<float>(styleState);
    segScatter[i] = gameRand() % 16 - 8;
}

// Ring indices 1..80 move down to 0..79.
void shiftRing() {
    for (int i = 0; i < ringLast; ++i) {
        segCenterX[i] = segCenterX[i + 1];
        segStyle[i] = segStyle[i + 1];
        segScatter[i] = segScatter[i + 1];
    }
}

// Where the window reads past the generated road it sees the last segment's
// style and scatter.
int clampedIndex(int s) {
    if (trackEnd <= 0 || s < 0) {
        return 0;
    }
    return s < trackEnd ? s : trackEnd - 1;
}

} // namespace

void headingStep() {
    const int r = gameRand();
    if (curveLeft < 0 && (r % 15 == 0 || curveLeft < -27)) {
        const int a = gameRand();
        const int b = gameRand();
        const int strength = (2 * (b % 2) - 1) * (a % 20 + 10);
        curveLeft = static_cast<float>(gameRand() % 12 + 3);
        curveRate = static_cast<float>(strength * 0.05 / curveLeft) * steerLimit;
    }
    curveLeft = curveLeft - 1;
    if (curveLeft < 0) {
        curveRate = 0;
    }
    roadHeading = roadHeading + curveRate;
    if (raceType == 1 || raceType == 2) {
        if (roadHeading > steerLimit) {
            roadHeading = steerLimit;
        } else if (roadHeading < -steerLimit) {
            roadHeading = -steerLimit;
        }
    }
}

void generateTrack(int count) {
    if (count > trackCapacity) {
        count = trackCapacity;
    }
    curveLeft = 0;
    curveRate = 0;
    roadHeading = 0;
    for (int i = 0; i < count; ++i) {
        if (i % 20 == 0) {
            styleStep();
        }
        headingStep();
        writeSegment(i);
    }
    trackEnd = count > 0 ? count : 0;
    viewStart = 0;
    refreshView();
}

void buildRing() {
    raceLength = 100;
    for (int i = 0; i < 100; ++i) {
        segCenterX[i] = 0;
    }
    curveLeft = 0;
    curveRate = 0;
    roadHeading = 0;
    viewSkew = 0;
    for (int i = 0; i < 100; ++i) {
        playerDistance += 1;
        viewStart = ringPlayer;
        shipSegment[1] = ringPlayer;
        if (playerDistance % 15 == 0) {
            styleStep();
        }
        shiftRing();
        writeSegment(ringLast);
    }
    trackEnd = ringLast + 1;
    playerDistance = 0;
    viewStart = ringPlayer;
    refreshView();
}

void advanceRing() {
    viewStart = ringPlayer;
    shipSegment[1] = ringPlayer;
    if (playerDistance % 15 == 0) {
        styleStep();
    }
    headingStep();
    shiftRing();
    writeSegment(ringLast);
    trackEnd = ringLast + 1;
    refreshView();
}

void refreshView() {
    for (int k = 0; k < viewSize; ++k) {
        const int s = viewStart + k;
        const int i = clampedIndex(s);
        viewCenterX[k] = trackCenterAt(s);
        viewStyle[k] = static_cast<int>(segStyle[i]);
        viewScatter[k] = segScatter[i];
    }
}

// Past the generated road the track runs straight on along the heading of
// its last segment; before segment 0 it stays at segment 0.
float trackCenterAt(int s) {
    if (trackEnd <= 0) {
        return 0.0f;
    }
    if (s < 0) {
        return segCenterX[0];
    }
    if (s < trackEnd) {
        return segCenterX[s];
    }
    const float last = segCenterX[trackEnd - 1];
    const float heading = trackEnd > 1 ? last - segCenterX[trackEnd - 2] : last;
    return last + static_cast<float>(s - (trackEnd - 1)) * heading;
}

float relativeHeading(int s) {
    return trackCenterAt(s + 1) - trackCenterAt(s) + viewSkew;
}
