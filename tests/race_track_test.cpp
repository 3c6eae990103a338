// The generated track: straight start, seeds, curve rules, the endless ring,
// checkpoints and the view window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/race.h"
#include "race_fixture.h"

namespace {

struct TrackCopy {
    std::vector<float> center, style;
    std::vector<int> scatter;
    bool operator==(const TrackCopy&) const = default;
};

TrackCopy copyTrack(int count) {
    TrackCopy t;
    t.center.assign(race.segCenterX, race.segCenterX + count);
    t.style.assign(race.segStyle, race.segStyle + count);
    t.scatter.assign(race.segScatter, race.segScatter + count);
    return t;
}

void normalTrack(unsigned seed, int count, float limit = 1.14f) {
    race.raceType = 0;
    race.steerLimit = limit;
    race.styleState = 0;
    gameSrand(seed);
    generateTrack(count);
}

float headingAt(int i) {
    return race.segCenterX[i] - (i == 0 ? 0.0f : race.segCenterX[i - 1]);
}

} // namespace

TEST(RaceTrack, randomGeneratorFollowsTheClassicSequence) {
    // Seed 1 of the classic rand(): the sequence every platform shares.
    gameSrand(1);
    EXPECT_EQ(gameRand(), 16838);
    EXPECT_EQ(gameRand(), 5758);
    EXPECT_EQ(gameRand(), 10113);
    gameSrand(1);
    EXPECT_EQ(gameRand(), 16838);
}

TEST(RaceTrack, normalTrackStartsStraight) {
    for (unsigned seed : {1u, 7u, 150u, 186u}) {
        normalTrack(seed, 1200);
        EXPECT_EQ(race.segCenterX[0], 0.0f) << "seed " << seed;
        // Until the first curve the heading stays 0, so every centre is 0.
        int i = 0;
        while (i < 1200 && headingAt(i) == 0.0f) {
            EXPECT_EQ(race.segCenterX[i], 0.0f);
            ++i;
        }
        EXPECT_GE(i, 1) << "segment 0 is straight, seed " << seed;
        EXPECT_LT(i, 1200) << "the road curves somewhere, seed " << seed;
    }
}

TEST(RaceTrack, sameSeedSameTrackWhateverCameBefore) {
    normalTrack(163, 1980);
    const TrackCopy first = copyTrack(1980);
    gameSrand(99);
    for (int i = 0; i < 1000; ++i) {
        gameRand();
    }
    normalTrack(163, 1980);
    EXPECT_TRUE(copyTrack(1980) == first);
    normalTrack(164, 1980);
    EXPECT_FALSE(copyTrack(1980) == first);
}

TEST(RaceTrack, curvesStraightsStylesAndScatterStayInTheirRanges) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        normalTrack(seed, 1980, 1.33f);
        int straightRun = 0;
        int longestStraight = 0;
        for (int i = 1; i < 1980; ++i) {
            const float change = headingAt(i) - headingAt(i - 1);
            // A curve changes the heading by at most 29 * 0.05 / 3 * steerLimit a segment.
            EXPECT_LE(std::fabs(change), 29 * 0.05 / 3 * 1.33 + 1e-3) << "segment " << i;
            straightRun = change == 0.0f ? straightRun + 1 : 0;
            longestStraight = std::max(longestStraight, straightRun);
            const int style = static_cast<int>(race.segStyle[i]);
            EXPECT_TRUE(style == 0 || style == 1 || style == 2 || style == 5);
            if (i % 20 != 0) {
                EXPECT_EQ(race.segStyle[i], race.segStyle[i - 1])
                    << "styles change every 20 segments";
            }
            EXPECT_GE(race.segScatter[i], -8);
            EXPECT_LE(race.segScatter[i], 7);
        }
        // A straight ends at the latest 28 segments after the last curve.
        EXPECT_LE(longestStraight, 29) << "seed " << seed;
        EXPECT_GE(longestStraight, 5) << "seed " << seed;
    }
}

TEST(RaceTrack, endlessRingHeadingNeverExceedsSteerLimit) {
    for (float limit : {0.95f, 1.14f, 1.33f}) {
        race.raceType = 1;
        race.steerLimit = limit;
        race.styleState = 0;
        gameSrand(5);
        generateTrack(150);
        race.playerDistance = 0;
        buildRing();
        EXPECT_EQ(race.raceLength, 100);
        EXPECT_EQ(race.viewStart, 30);
        EXPECT_EQ(race.playerDistance, 0);
        for (int i = 0; i <= 80; ++i) {
            ASSERT_EQ(race.segCenterX[i], 0.0f) << "the ring starts straight";
        }
        float widest = 0;
        for (int step = 1; step <= 5000; ++step) {
            race.playerDistance = step;
            const int scatter31 = race.segScatter[31];
            advanceRing();
            ASSERT_EQ(race.segScatter[30], scatter31) << "the ring moves down by one";
            ASSERT_LE(std::fabs(race.roadHeading), limit);
            ASSERT_NEAR(race.segCenterX[80] - race.segCenterX[79], race.roadHeading, 1e-3);
            widest = std::max(widest, std::fabs(race.roadHeading));
            ASSERT_EQ(race.viewStart, 30);
            ASSERT_EQ(race.shipSegment[1], 30);
        }
        EXPECT_EQ(widest, limit) << "the clamp is reached";
    }
    // Without the clamp a normal road drifts past the limit.
    bool drifted = false;
    for (unsigned seed = 1; seed <= 20 && !drifted; ++seed) {
        normalTrack(seed, 1980, 0.95f);
        for (int i = 0; i < 1980; ++i) {
            drifted = drifted || std::fabs(headingAt(i)) > 0.95f;
        }
    }
    EXPECT_TRUE(drifted);
}

TEST(RaceTrack, checkpointsAtQuartersAndFinishOneAfterTheLength) {
    struct Case {
        int length;
        std::vector<int> waves;
    };
    const Case cases[] = {{1000, {251, 501, 751, 1001}}, {1780, {446, 891, 1336, 1781}}};
    for (const Case& c : cases) {
        racetest::straightRace();
        race.raceLength = c.length;
        std::vector<int> seen;
        int finish = 0;
        for (int n = 1; n <= c.length + 200; ++n) {
            race.shipSegment[1] = n;
            const int wave = race.checkpointWave;
            checkpointTest(1);
            if (race.checkpointWave != wave) {
                seen.push_back(n);
            }
            if (race.raceOver != 0 && finish == 0) {
                finish = n;
            }
        }
        EXPECT_EQ(seen, c.waves) << "length " << c.length;
        EXPECT_EQ(finish, c.length + 1);
        EXPECT_EQ(race.passOrder[1], 0);
    }
}

TEST(RaceTrack, windowCopiesFromViewStart) {
    normalTrack(42, 1200);
    EXPECT_EQ(race.trackEnd, 1200);
    for (int start : {0, 1, 517, 1150}) {
        race.viewStart = start;
        refreshView();
        for (int k = 0; k < viewSize; ++k) {
            ASSERT_EQ(race.viewCenterX[k], race.segCenterX[start + k]);
            ASSERT_EQ(race.viewStyle[k], static_cast<int>(race.segStyle[start + k]));
            ASSERT_EQ(race.viewScatter[k], race.segScatter[start + k]);
        }
    }
}

TEST(RaceTrack, pastTheGeneratedRoadTheTrackRunsStraightOn) {
    // The longest career track fills 1980 of the 2000 entries; a ship boosted
    // past it sees the road continue along its last heading.
    normalTrack(184, 1980);
    const float last = race.segCenterX[1979];
    const float heading = race.segCenterX[1979] - race.segCenterX[1978];
    for (int start : {1960, 1979, 1995, 2500, 100000}) {
        race.viewStart = start;
        refreshView();
        for (int k = 0; k < viewSize; ++k) {
            const int s = start + k;
            const float expected = s < 1980 ? race.segCenterX[s] : last + (s - 1979) * heading;
            ASSERT_FLOAT_EQ(race.viewCenterX[k], expected) << "segment " << s;
            ASSERT_EQ(race.viewStyle[k], static_cast<int>(race.segStyle[std::min(s, 1979)]));
            ASSERT_EQ(race.viewScatter[k], race.segScatter[std::min(s, 1979)]);
        }
    }
    race.viewSkew = 0.25f;
    EXPECT_NEAR(relativeHeading(5000), heading + 0.25f, 1e-2);
    EXPECT_FLOAT_EQ(trackCenterAt(-7), race.segCenterX[0]);
}

TEST(RaceTrack, generationNeverWritesPastTheCapacity) {
    race.segCenterX[trackCapacity - 1] = 12345.0f;
    normalTrack(3, trackCapacity + 500);
    EXPECT_EQ(race.trackEnd, trackCapacity);
    EXPECT_NE(race.segCenterX[trackCapacity - 1], 12345.0f);
}
