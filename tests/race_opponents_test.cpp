// Opponents, the missile and the contact rules.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/layout.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "race_fixture.h"

using racetest::straightRace;

TEST(RaceOpponents, thrustTestUsesThePreviousFramesStep) {
    // A ship standing still but carrying a large step from the last frame
    // gets no thrust; with step 0 it does.
    for (int previousStep : {0, 100}) {
        straightRace();
        race.frameMs = 0;
        race.raceSeconds = 0; // no bursts
        gameSrand(11);
        race.shipSpeed[2] = 0;
        race.shipStep[2] = static_cast<float>(previousStep);
        opponentStep(2);
        if (previousStep == 0) {
            EXPECT_GT(race.shipSpeed[2], 0.0f);
        } else {
            EXPECT_EQ(race.shipSpeed[2], 0.0f);
        }
        EXPECT_EQ(race.shipStep[2], std::floor(race.shipSpeed[2] * (1.0f / 15.0f)));
    }
}

TEST(RaceOpponents, burstsStopAfterTwoThirdsOfTheRace) {
    // A burst adds difficulty x 200 at random (1 frame in 300), only while the
    // player has covered less than two thirds of the race.
    for (int level = 1; level <= 3; ++level) {
        for (int distance : {666, 667}) {
            straightRace();
            race.frameMs = 0;
            options.difficulty = level;
            race.playerDistance = distance; // behind slot 2 never brakes at random
            race.shipDistance[2] = 0;
            gameSrand(3);
            const int cap = shipTopSpeed[1] + level * 4 - 9;
            int bursts = 0;
            for (int i = 0; i < 6000; ++i) {
                race.shipSpeed[2] = 300;
                race.shipStep[2] = 100; // no thrust
                opponentStep(2);
                const double gain = race.shipSpeed[2] - (300 - cap * 0.2);
                if (gain > 1) {
                    EXPECT_NEAR(gain, level * 200, 1e-3);
                    ++bursts;
                }
            }
            if (distance == 666) {
                EXPECT_GT(bursts, 5) << "difficulty " << level;
            } else {
                EXPECT_EQ(bursts, 0) << "difficulty " << level;
            }
        }
    }
}

TEST(RaceOpponents, leadingOpponentBrakesNowAndThen) {
    for (int lead : {0, 1}) {
        straightRace();
        race.frameMs = 0;
        race.raceSeconds = 0;
        gameSrand(8);
        race.playerDistance = 10;
        race.shipDistance[2] = 10 + lead;
        const int cap = shipTopSpeed[1] + 2 * 4 - 9;
        int brakes = 0;
        for (int i = 0; i < 3000; ++i) {
            race.shipSpeed[2] = 300;
            race.shipStep[2] = 100;
            opponentStep(2);
            const float plain = static_cast<float>(300 - cap * 0.2);
            if (race.shipSpeed[2] != plain) {
                EXPECT_FLOAT_EQ(race.shipSpeed[2], static_cast<float>(plain * 0.7));
                ++brakes;
            }
        }
        EXPECT_EQ(brakes > 0, lead == 1) << "lead " << lead;
    }
}

TEST(RaceOpponents, opponentsMoveAndCrossCheckpoints) {
    straightRace();
    race.shipSegment[3] = 250;
    race.shipDistance[3] = 250;
    race.shipSubPos[3] = 9.9f;
    race.shipSpeed[3] = 30; // a step of 1 or 2
    race.raceSeconds = 0;   // no bursts
    race.frameMs = 33;
    opponentStep(3);
    EXPECT_EQ(race.shipSegment[3], 251);
    EXPECT_EQ(race.shipDistance[3], 251);
    EXPECT_EQ(race.checkpointWave, 1) << "the opponent started the first wave";
    EXPECT_EQ(race.passOrder[3], 0);
}

TEST(RaceOpponents, pursuitRunsTheRivalOnly) {
    racetest::fromPracticeMenu();
    options.autoAccelerate = 1;
    gameSrand(21);
    startRace(2, -1, 1000, 0);
    EXPECT_EQ(race.shipSegment[2], 31);
    EXPECT_EQ(race.rivalDistance, 1);
    for (int i = 0; i < 900; ++i) {
        const int before = race.rivalDistance;
        racetest::raceFrame();
        if (race.rivalDistance != before) {
            ASSERT_EQ(race.shipSegment[2], 30 + race.rivalDistance - race.playerDistance)
                << "the rival's ring index follows the gap";
        }
    }
    EXPECT_GT(race.rivalDistance, 10);
    for (int j = 3; j <= 5; ++j) {
        EXPECT_EQ(race.shipSegment[j], 1) << "slot " << j;
        EXPECT_EQ(race.shipSpeed[j], 0.0f) << "slot " << j;
    }
}

TEST(RaceOpponents, infiniteRaceHasNoOpponents) {
    racetest::defaultOptions();
    racetest::bindStandardKeys();
    menu.menuPage = PracticeMenu;
    options.autoAccelerate = 1;
    startRace(1, -1, 1000, 0);
    for (int i = 0; i < 300; ++i) {
        racetest::raceFrame();
    }
    EXPECT_GT(race.playerDistance, 10);
    for (int j = 2; j <= 5; ++j) {
        EXPECT_EQ(race.shipSpeed[j], 0.0f) << "slot " << j;
    }
    EXPECT_EQ(race.shipDistance[2], 1);
}

TEST(RaceOpponents, rivalOutsideTheRingReadsInsideTheTrack) {
    // After a pursuit the rival's ring index can leave 0..80 either way; its
    // lean then follows the clamped road.
    racetest::defaultOptions();
    racetest::bindStandardKeys();
    menu.menuPage = PracticeMenu;
    startRace(2, -1, 1000, 0);
    race.raceOver = 1;
    race.frameMs = 33;
    for (int index : {-5000, -1, 79, 80, 81, 5000}) {
        race.shipSegment[2] = index;
        race.viewSkew = 0.5f; // with a straight ring only the heading decides
        opponentStep(2);
        EXPECT_EQ(race.leanRight[2], 1) << "index " << index;
        race.viewSkew = -0.5f;
        race.shipSegment[2] = index;
        opponentStep(2);
        EXPECT_EQ(race.leanLeft[2], 1) << "index " << index;
    }
}

TEST(RaceOpponents, shipsStopAtTheFarthestDistanceAndSpeed) {
    // A shove from a player boosted without end lifts an opponent to any
    // speed: it keeps within its scale's ceiling, 1.5 x maxSpeed, covers at
    // most 6600 segments in a 33 ms frame there, and stops at maxDistance.
    struct Case {
        int distance;
        int lowest, highest; // where it ends the frame
    };
    const Case cases[] = {
        {1000, 1001, 7600},
        {maxDistance - 5, maxDistance, maxDistance},
        {maxDistance, maxDistance, maxDistance},
    };
    for (const Case& c : cases) {
        straightRace();
        race.raceSeconds = 0; // no bursts
        race.shipDistance[2] = c.distance;
        race.shipSegment[2] = c.distance;
        race.shipSpeed[2] = 1.0e9f;
        opponentStep(2);
        EXPECT_LE(race.shipSpeed[2], 1.5f * maxSpeed) << c.distance;
        EXPECT_GE(race.shipDistance[2], c.lowest) << c.distance;
        EXPECT_LE(race.shipDistance[2], c.highest) << c.distance;
        EXPECT_EQ(race.shipSegment[2], race.shipDistance[2]) << c.distance;
    }
}

TEST(RaceOpponents, missileStockFollowsTheRacesPage) {
    struct Case {
        int career, unlimited, exploding, raceStock, careerStock;
        bool launched;
        int raceStockAfter, careerStockAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 2, true, 0, 2},  {0, 0, 0, 0, 2, false, 0, 2}, {1, 0, 0, 1, 2, true, 1, 1},
        {1, 0, 0, 1, 0, false, 1, 0}, {1, 1, 0, 0, 2, true, 0, 2},  {0, 0, 1, 1, 2, false, 1, 2},
    };
    for (const Case& c : cases) {
        straightRace();
        race.fromCareer = c.career;
        options.unlimitedItems = c.unlimited;
        race.explodeFrames = c.exploding;
        race.raceMissiles = c.raceStock;
        career.careerMissiles = c.careerStock;
        fireMissile();
        EXPECT_EQ(race.missileTravel == 0.0f, c.launched);
        EXPECT_EQ(race.raceMissiles, c.raceStockAfter);
        EXPECT_EQ(career.careerMissiles, c.careerStockAfter);
    }
}

TEST(RaceOpponents, missileStartsAtTheShipAndFliesWithinTwentySegments) {
    straightRace();
    race.viewStart = 10;
    race.shipLateral[1] = 0.75f;
    race.shipSubPos[1] = 4;
    fireMissile();
    EXPECT_EQ(race.missileOrigin, 10);
    EXPECT_FLOAT_EQ(race.missileLateral, 0.75f); // straight road: the ship's offset
    EXPECT_EQ(race.drawLateral[7], race.missileLateral);
    race.frameMs = 100; // ship 1: 38 x 100 x 0.00066 = 2.508 segments a frame
    missileFlight();
    EXPECT_FLOAT_EQ(race.missileTravel, 2.508f);
    race.missileTravel = 19.9f;
    missileFlight();
    EXPECT_FLOAT_EQ(race.missileTravel, 19.9f + 2.508f);
    missileFlight();
    EXPECT_FLOAT_EQ(race.missileTravel, 19.9f + 2.508f) << "waits 20 segments ahead";
    race.viewStart = 15; // the player catches up: it flies again
    missileFlight();
    EXPECT_GT(race.missileTravel, 19.9f + 2.508f);
    race.missileTravel = noMissile;
    missileFlight();
    EXPECT_EQ(race.missileTravel, noMissile);
}

TEST(RaceContact, shipsTouchByScreenPosition) {
    // Player at speed 90, opponent at 150 (100 on the player's scale), both
    // on the player's column; y is the opponent's row minus its hover.
    struct Case {
        int row, x, collisions, shift, exploding, over;
        float playerAfter, opponentAfter;
        int damageAfter;
    };
    const float untouched = static_cast<float>(static_cast<float>(150 * 2.0 / 3) * 1.5);
    const Case cases[] = {
        {180, 120, 1, 0, 0, 0, 85, 180, 85},      // just ahead: opponent shoved
        {180, 120, 1, 0, 0, 1, 85, 180, 0},       // after the finish: no damage
        {200, 120, 1, 0, 0, 0, 120, 127.5f, 0},   // level: the player is shoved
        {165, 120, 1, 0, 0, 0, 90, untouched, 0}, // above the band
        {233, 120, 1, 0, 0, 0, 90, untouched, 0}, // below the band
        {180, 166, 1, 0, 0, 0, 90, 150, 0},       // beside the player's column
        {180, 165, 1, 0, 0, 0, 85, 180, 85},      // just inside it
        {180, 120, 0, 0, 0, 0, 90, 150, 0},       // collisions off
        {140, 120, 1, 20, 0, 0, 85, 180, 85},     // small layout: 40 rows higher
        {169, 120, 1, 0, 1, 0, 90, untouched, 0}, // exploding: band 4 lower
        {170, 120, 1, 0, 1, 0, 85, 180, 85},
    };
    for (const Case& c : cases) {
        straightRace();
        race.shipSpeed[1] = 90;
        race.shipSpeed[2] = 150;
        race.objectRow[2] = c.row;
        race.objectX[2] = c.x;
        options.collisionsOn = c.collisions;
        layout.layoutShift = c.shift;
        race.explodeFrames = c.exploding;
        race.raceOver = c.over;
        contactTests(2, 0, 0);
        EXPECT_FLOAT_EQ(race.shipSpeed[1], c.playerAfter) << "row " << c.row << " x " << c.x;
        EXPECT_FLOAT_EQ(race.shipSpeed[2], c.opponentAfter) << "row " << c.row << " x " << c.x;
        EXPECT_EQ(race.damage, c.damageAfter) << "row " << c.row << " x " << c.x;
    }
}

TEST(RaceContact, hoverOffsetsMoveTheBand) {
    struct Case {
        int row, playerHover, shipHover;
        bool touch;
    };
    // The band is 165 < row - shipHover < 233, moved by -playerHover.
    const Case cases[] = {
        {166, 0, 0, true},  {166, 0, 1, false}, {164, 0, -2, true}, {162, 4, 0, true},
        {161, 4, 0, false}, {230, 4, 0, false}, {234, -2, 0, true},
    };
    for (const Case& c : cases) {
        straightRace();
        race.shipSpeed[1] = 90;
        race.shipSpeed[2] = 0;
        race.objectRow[2] = c.row;
        race.objectX[2] = 120;
        contactTests(2, c.playerHover, c.shipHover);
        EXPECT_EQ(race.shipSpeed[1] != 90.0f, c.touch) << "row " << c.row;
    }
}

TEST(RaceContact, missileHitWindow) {
    // Hit while dx^2 < scale^2 and dy^2 < scale^2 x 0.472 (scale 40: |dy| <= 27).
    struct Case {
        int dx, dy, shipHover, collisions;
        bool visible, hit;
    };
    const Case cases[] = {
        {0, 0, 0, 1, true, true},   {39, 0, 0, 1, true, true}, {40, 0, 0, 1, true, false},
        {-39, 0, 0, 1, true, true}, {0, 27, 0, 1, true, true}, {0, 28, 0, 1, true, false},
        {0, -27, 0, 1, true, true}, {0, 30, 3, 1, true, true}, {0, 0, 0, 0, true, true},
        {0, 0, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        straightRace();
        race.objectRow[3] = 150;
        race.objectX[3] = 60; // away from the player's column
        race.objectScale[3] = 40;
        race.objectRow[7] = c.visible ? 150 + c.dy : 0;
        race.objectX[7] = 60 + c.dx;
        options.collisionsOn = c.collisions;
        race.missileTravel = 5;
        contactTests(3, 0, c.shipHover);
        EXPECT_EQ(race.missileHitFrames, c.hit ? 63 : 0) << "dx " << c.dx << " dy " << c.dy;
        EXPECT_EQ(race.missileTravel, c.hit ? noMissile : 5.0f);
    }
}

TEST(RaceContact, missileHitStopsTheShipWhileItsExplosionRuns) {
    straightRace();
    race.missileHitFrames = 64; // slot 4 was hit
    const int expected[] = {54, 44, 34, 24, 14, 4, 0};
    for (int frame = 0; frame < 7; ++frame) {
        race.shipSpeed[4] = 200;
        race.shipSpeed[5] = 200;
        contactTests(5, 0, 0); // another ship is not affected
        EXPECT_EQ(race.shipSpeed[5], 200.0f);
        contactTests(4, 0, 0);
        EXPECT_EQ(race.missileHitFrames, expected[frame]);
        EXPECT_EQ(race.shipSpeed[4], 0.0f) << "frame " << frame;
    }
    race.shipSpeed[4] = 200;
    contactTests(4, 0, 0);
    EXPECT_EQ(race.shipSpeed[4], 200.0f) << "the effect is over";
}

TEST(RaceContact, finishedShipsDoNotHoldThePlayer) {
    // The opponent just ahead on the player's column; the finish line is
    // segment 1001 of a 1000-segment race.
    struct Case {
        int segment;
        float player, opponent;
        int damageBefore;
        float playerAfter, opponentAfter;
        int damageAfter;
    };
    const Case cases[] = {
        {1001, 0, 0, 500, 0, 0, 500},       // stopped past the line: passed through
        {1005, 90, 150, 500, 90, 150, 500}, // still rolling past the line
        {1000, 90, 150, 500, 85, 180, 585}, // short of the line: shoved as ever
        {1000, 2, 0, 3, -5, 33, 0},         // a shove below 0 takes no damage below 0
        {1000, 2, 0, 0, -5, 33, 0},
    };
    for (const Case& c : cases) {
        straightRace();
        race.shipSegment[2] = c.segment;
        race.shipSpeed[1] = c.player;
        race.shipSpeed[2] = c.opponent;
        race.damage = c.damageBefore;
        race.objectRow[2] = 180;
        race.objectX[2] = 120;
        contactTests(2, 0, 0);
        EXPECT_FLOAT_EQ(race.shipSpeed[1], c.playerAfter) << "segment " << c.segment;
        EXPECT_FLOAT_EQ(race.shipSpeed[2], c.opponentAfter) << "segment " << c.segment;
        EXPECT_EQ(race.damage, c.damageAfter) << "segment " << c.segment;
    }
}
