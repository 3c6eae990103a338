// The generated track: straight start, seeds, curve rules, the endless ring,
// checkpoints and the view window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race_fixture.h"

namespace {

struct TrackCopy {
    std::vector<float> center, style;
    std::vector<int> scatter;
    bool operator==(const TrackCopy&) const = default;
};

TrackCopy copyTrack(int count) {
    TrackCopy t;
    t.center.assign(segCenterX, segCenterX + count);
    t.style.assign(segStyle, segStyle + count);
    t.scatter.assign(segScatter, segScatter + count);
    return t;
}

void normalTrack(unsigned seed, int count, float limit = 1.14f) {
    raceType = 0;
    steerLimit = limit;
    styleState = 0;
    gameSrand(seed);
    generateTrack(count);
}

float headingAt(int i) {
    return segCenterX[i] - (i == 0 ? 0.0f : segCenterX[i - 1]);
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
        EXPECT_EQ(segCenterX[0], 0.0f) << "seed " << seed;
        // Until the first curve the heading stays 0, so every centre is 0.
        int i = 0;
        while (i < 1200 && headingAt(i) == 0.0f) {
            EXPECT_EQ(segCenterX[i], 0.0f);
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
            const int style = static_cast<int>(segStyle[i]);
            EXPECT_TRUE(style == 0 || style == 1 || style == 2 || style == 5);
            if (i % 20 != 0) {
                EXPECT_EQ(segStyle[i], segStyle[i - 1]) << "styles change every 20 segments";
            }
            EXPECT_GE(segScatter[i], -8);
            EXPECT_LE(segScatter[i], 7);
        }
        // A straight ends at the latest 28 segments after the last curve.
        EXPECT_LE(longestStraight, 29) << "seed " << seed;
        EXPECT_GE(longestStraight, 5) << "seed " << seed;
    }
}

TEST(RaceTrack, endlessRingHeadingNeverExceedsSteerLimit) {
    for (float limit : {0.95f, 1.14f, 1.33f}) {
        raceType = 1;
        steerLimit = limit;
        styleState = 0;
        gameSrand(5);
        generateTrack(150);
        playerDistance = 0;
        buildRing();
        EXPECT_EQ(raceLength, 100);
        EXPECT_EQ(viewStart, 30);
        EXPECT_EQ(playerDistance, 0);
        for (int i = 0; i <= 80; ++i) {
            ASSERT_EQ(segCenterX[i], 0.0f) << "the ring starts straight";
        }
        float widest = 0;
        for (int step = 1; step <= 5000; ++step) {
            playerDistance = step;
            const int scatter31 = segScatter[31];
            advanceRing();
            ASSERT_EQ(segScatter[30], scatter31) << "the ring moves down by one";
            ASSERT_LE(std::fabs(roadHeading), limit);
            ASSERT_NEAR(segCenterX[80] - segCenterX[79], roadHeading, 1e-3);
            widest = std::max(widest, std::fabs(roadHeading));
            ASSERT_EQ(viewStart, 30);
            ASSERT_EQ(shipSegment[1], 30);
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
        raceLength = c.length;
        std::vector<int> seen;
        int finish = 0;
        for (int n = 1; n <= c.length + 200; ++n) {
            shipSegment[1] = n;
            const int wave = checkpointWave;
            checkpointTest(1);
            if (checkpointWave != wave) {
                seen.push_back(n);
            }
            if (raceOver != 0 && finish == 0) {
                finish = n;
            }
        }
        EXPECT_EQ(seen, c.waves) << "length " << c.length;
        EXPECT_EQ(finish, c.length + 1);
        EXPECT_EQ(passOrder[1], 0);
    }
}

TEST(RaceTrack, windowCopiesFromViewStart) {
    normalTrack(42, 1200);
    EXPECT_EQ(trackEnd, 1200);
    for (int start : {0, 1, 517, 1150}) {
        viewStart = start;
        refreshView();
        for (int k = 0; k < viewSize; ++k) {
            ASSERT_EQ(viewCenterX[k], segCenterX[start + k]);
            ASSERT_EQ(viewStyle[k], static_cast<int>(segStyle[start + k]));
            ASSERT_EQ(viewScatter[k], segScatter[start + k]);
        }
    }
}

TEST(RaceTrack, pastTheGeneratedRoadTheTrackRunsStraightOn) {
    // The longest career track fills 1980 of the 2000 entries; a ship boosted
    // past it sees the road continue along its last heading.
    normalTrack(184, 1980);
    const float last = segCenterX[1979];
    const float heading = segCenterX[1979] - segCenterX[1978];
    for (int start : {1960, 1979, 1995, 2500, 100000}) {
        viewStart = start;
        refreshView();
        for (int k = 0; k < viewSize; ++k) {
            const int s = start + k;
            const float expected = s < 1980 ? segCenterX[s] : last + (s - 1979) * heading;
            ASSERT_FLOAT_EQ(viewCenterX[k], expected) << "segment " << s;
            ASSERT_EQ(viewStyle[k], static_cast<int>(segStyle[std::min(s, 1979)]));
            ASSERT_EQ(viewScatter[k], segScatter[std::min(s, 1979)]);
        }
    }
    viewSkew = 0.25f;
    EXPECT_NEAR(relativeHeading(5000), heading + 0.25f, 1e-2);
    EXPECT_FLOAT_EQ(trackCenterAt(-7), segCenterX[0]);
}

TEST(RaceTrack, generationNeverWritesPastTheCapacity) {
    segCenterX[trackCapacity - 1] = 12345.0f;
    normalTrack(3, trackCapacity + 500);
    EXPECT_EQ(trackEnd, trackCapacity);
    EXPECT_NE(segCenterX[trackCapacity - 1], 12345.0f);
}
