// A whole practice race with the scene drawn, so that the contact tests run
// on the projected positions as in the game.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "render_fixture.h"

namespace {

using rendertest::RenderTest;

class RaceFinish : public RenderTest {};

// Opponents stop dead a few segments past the finish line, in their lanes.
// On this track (Medium, seed 3) the driver comes up behind one of them just
// short of the line; the stopped ship must not hold the player there.
TEST_F(RaceFinish, StoppedShipsPastTheLineDoNotPinThePlayer) {
    racetest::fromPracticeMenu();
    options.difficulty = 2;
    gameSrand(3);
    startRace(0, -1, 1000, 0);
    race.accelerateHeld = 1;
    int frames = 0;
    int lowest = 0;
    for (; frames < 6000 && race.raceOver == 0; ++frames) {
        racetest::drive();
        racetest::raceFrame();
        drawRaceScene();
        lowest = std::min(lowest, race.damage);
    }
    EXPECT_EQ(race.raceOver, 1) << "at segment " << race.shipSegment[1] << " after " << frames;
    EXPECT_GE(lowest, 0);
    EXPECT_LT(race.damage, 40000);
}

// The farthest the game goes: after the finish, or a pursuit's end, no damage
// is charged, so with unlimited items boosts lift the speed and the distance
// without end. The speed stops at maxSpeed and a ship at maxDistance; from any
// distance up to there every frame is simulated and drawn (the sanitizer build
// checks each sum and conversion on the way), and its rows stay on the
// screen's scale.
TEST_F(RaceFinish, EndlessBoostsStopAtTheFarthestDistance) {
    struct Case {
        RaceType type;
        int environment; // 1, 3, 6 and 7 scroll their panorama with the heading
        int distance;
    };
    const Case cases[] = {
        {NormalRace, 1, 1001},
        {NormalRace, 3, 1000000},
        {NormalRace, 0, 1000000000},
        {NormalRace, 6, maxDistance - 30000},
        {NormalRace, 1, maxDistance},
        {Pursuit, 1, 100},
        {Pursuit, 7, maxDistance - 30000},
    };
    for (const Case& c : cases) {
        racetest::fromPracticeMenu();
        options.unlimitedItems = 1;
        gameSrand(5);
        startRace(c.type, -1, 1000, c.environment);
        race.raceSeconds = 5;
        race.raceOver = 1;
        race.playerDistance = c.distance;
        if (c.type == NormalRace) {
            race.viewStart = c.distance;
            race.shipSegment[1] = c.distance;
            // The opponents stopped just ahead, past the line.
            for (int j = 2; j <= 5; ++j) {
                race.shipDistance[j] = std::min(c.distance + j, maxDistance);
                race.shipSegment[j] = race.shipDistance[j];
            }
            refreshView();
        } else {
            race.rivalDistance = c.distance - 40;
            race.shipDistance[2] = race.rivalDistance;
            race.shipSegment[2] = ringPlayer - 40;
        }
        fireMissile();
        const std::string what = std::to_string(c.type) + " from " + std::to_string(c.distance);
        for (int frame = 0; frame < 40; ++frame) {
            for (int i = 0; i < 100; ++i) {
                useBoost();
            }
            racetest::raceFrame();
            ASSERT_LE(race.shipSpeed[1], maxSpeed) << what;
            ASSERT_GE(race.playerDistance, c.distance) << what;
            ASSERT_LE(race.playerDistance, maxDistance) << what;
            for (int j = 2; j <= 5; ++j) {
                ASSERT_LE(race.shipDistance[j], maxDistance) << what;
            }
            drawRaceFrameAndTestContacts();
            EXPECT_LE(std::abs(static_cast<int64_t>(race.cameraPan)), int64_t{1} << 18) << what;
            EXPECT_LE(std::abs(static_cast<int64_t>(race.objectRow[7])), int64_t{1} << 18) << what;
        }
        EXPECT_EQ(race.shipSpeed[1], maxSpeed) << what;
        if (c.distance >= maxDistance - 30000) {
            EXPECT_EQ(race.playerDistance, maxDistance) << what;
        }
    }
}

} // namespace
