// Race frames on the rotated display: drawn upright and moved into the back
// buffer, they are the frames drawn straight into the display's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "gfx/gfx.h"
#include "race/options.h"
#include "race/race.h"
#include "race/simulation.h"
#include "render/render.h"
#include "tests/race_fixture.h"
#include "tests/race_view_fixture.h"

namespace {

class UprightRace : public raceview::UprightSwitch {};

// FNV-1a over the back buffer's block, in memory order.
uint64_t frameHash() {
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = backBuffer.minOffset; i <= backBuffer.maxOffset; ++i) {
        h = (h ^ backBuffer.pixels[i]) * 1099511628211ull;
    }
    return h;
}

// Each frame of a practice race, countdown included, drawn both ways from one
// state: in place, then (the state put back) upright. The driver keeps to the
// road, pulled off line now and then so that the heading (and with it a
// scrolling panorama) swings both ways, and fires a missile. Returns the
// frames that differ and the distinct frames seen.
struct Comparison {
    int differ = 0;
    size_t distinct = 0;
};

Comparison compareRace(int environment) {
    racetest::fromPracticeMenu();
    gameSrand(4);
    startRace(NormalRace, -1, 1000, environment);
    race.accelerateHeld = 1;
    Comparison c;
    std::set<uint64_t> seen;
    for (int f = 0; f < 260; ++f) {
        racetest::drive();
        if (f % 60 >= 40) {
            race.turnLeftHeld[1] = f % 120 < 60 ? 1 : 0;
            race.turnRightHeld[1] = 1 - race.turnLeftHeld[1];
        }
        if (f == 170) {
            fireMissile();
        }
        racetest::raceFrame();
        const RaceState before = race;
        const unsigned seed = gameRandState();
        uprightFrames = false;
        drawRaceFrameAndTestContacts();
        const uint64_t inPlace = frameHash();
        race = before;
        gameSrand(seed);
        uprightFrames = true;
        drawRaceFrameAndTestContacts();
        c.differ += frameHash() != inPlace;
        seen.insert(inPlace);
    }
    c.distinct = seen.size();
    return c;
}

TEST_F(UprightRace, RotatedFramesMatchTheFramesDrawnInPlace) {
    const raceview::Device rotated{"240x320-rotated", 0, 240, 320, 256, 120, 0};
    useDevice(rotated);
    ASSERT_NE(backBuffer.xStep, 1);
    const int32_t xStep = backBuffer.xStep;
    // Ornixan does not scroll its panorama; Dakhonhill, Scifloor and The
    // Earth do.
    for (int environment : {0, 1, 6, 7}) {
        const Comparison c = compareRace(environment);
        EXPECT_EQ(c.differ, 0) << "environment " << environment;
        // The race moved: the frames are not all one picture.
        EXPECT_GT(c.distinct, 100u) << "environment " << environment;
        EXPECT_EQ(backBuffer.xStep, xStep);
    }
}

} // namespace
