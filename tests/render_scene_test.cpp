// The race scene: explosion and missile-hit frame sequences, the countdown
// and start banner, the checkpoint board's window, hover and boost counters,
// the panorama scroll and the record code.
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "gfx/layout.h"
#include "race/race.h"
#include "render_fixture.h"

namespace {

using rendertest::picture;
using rendertest::RenderTest;
using rendertest::uniform;

// The explosion strip with every 56-row frame filled with its own number.
const Image* numberedExplosion() {
    return picture(56, 448, [](int, int y) { return static_cast<uint16_t>(0x0100 + y / 56); });
}

int frameSeen(uint16_t pixel) {
    return pixel >= 0x0100 && pixel < 0x0108 ? pixel - 0x0100 : -1;
}

class RenderScene : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        straightRoadRace();
    }
};

TEST_F(RenderScene, PlayerExplosionStartsAtFrame0AndLoops) {
    install(216, numberedExplosion());
    race.raceType = 1;
    race.damage = 40010;
    race.explodeFrames = 0;
    // Frame 0 only plays the sound; then each frame shows twice and the
    // animation wraps from 7 back to 0.
    const int expected[] = {-1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1};
    for (int i = 0; i < static_cast<int>(sizeof expected / sizeof expected[0]); ++i) {
        race.framesThisSecond = i;
        race.brakeHeld = 0;
        fill(rendertest::backdropColour);
        drawRaceScene();
        EXPECT_EQ(frameSeen(at(layout.centerX + race.cameraPan, 190 + 28)), expected[i])
            << "frame " << i;
        EXPECT_EQ(race.brakeHeld, 1) << "frame " << i;
        EXPECT_GE(race.explodeFrames, 1);
        EXPECT_LE(race.explodeFrames, 8);
    }
    // An intact ship shows nothing and leaves the brake alone.
    race.damage = 39999;
    race.explodeFrames = 0;
    race.brakeHeld = 0;
    fill(rendertest::backdropColour);
    drawRaceScene();
    EXPECT_EQ(frameSeen(at(layout.centerX + race.cameraPan, 190 + 28)), -1);
    EXPECT_EQ(race.brakeHeld, 0);
}

TEST_F(RenderScene, MissileHitPlaysFramesBackwards) {
    install(216, numberedExplosion());
    // Opponent 2 three segments ahead: row 136.
    race.shipSegment[2] = 13;
    race.shipDistance[2] = 13;
    race.missileHitFrames = 62; // just hit
    const int expected[] = {5, 4, 3, 2, 1, 0, 0, -1, -1};
    for (int i = 0; i < static_cast<int>(sizeof expected / sizeof expected[0]); ++i) {
        fill(rendertest::backdropColour);
        race.shipSpeed[2] = 100;
        drawRaceScene();
        EXPECT_EQ(frameSeen(at(race.objectX[2], 136)), expected[i]) << "frame " << i;
        // The hit ship stands still while its explosion plays.
        EXPECT_EQ(race.shipSpeed[2] == 0, expected[i] >= 0) << "frame " << i;
        // Drawn opponents are not drawn again unless projected anew.
        EXPECT_EQ(race.objectRow[2], 0);
    }
    EXPECT_EQ(race.missileHitFrames, 0);
}

TEST_F(RenderScene, CountdownDigitsAndStartBanner) {
    // Coverage masks: each countdown digit with its own coverage.
    install(273, picture(300, 100, [](int x, int) {
                return static_cast<uint16_t>(x < 100 ? 0x001F : (x < 200 ? 0x000F : 0x0007));
            }));
    install(274, uniform(150, 50, 0x0013));
    race.countdownTint = 255;
    auto tinted = [](uint16_t coverage) {
        return blendTint(backBuffer, coverage, rendertest::backdropColour, 255, 255, 255);
    };
    struct Case {
        int seconds, minutes;
        uint32_t ms;
        int digitCoverage;  // at (centerX, 20): -1 nothing
        int bannerCoverage; // at (centerX - 70, 40): -1 nothing
    };
    const Case cases[] = {
        {-4, 0, 500, -1, -1},     {-3, 0, 500, 0x001F, -1}, {-2, 0, 500, 0x000F, -1},
        {-1, 0, 500, 0x0007, -1}, {0, 0, 500, -1, 0x0013},  {0, 0, 0, -1, -1},
        {1, 0, 500, -1, -1},      {0, 1, 500, -1, -1},
    };
    for (const Case& c : cases) {
        race.raceSeconds = c.seconds;
        race.raceMinutes = c.minutes;
        race.msIntoSecond = c.ms;
        fill(rendertest::backdropColour);
        drawRaceScene();
        const uint16_t digit =
            c.digitCoverage < 0 ? rendertest::backdropColour : tinted(c.digitCoverage);
        const uint16_t banner =
            c.bannerCoverage < 0 ? rendertest::backdropColour : tinted(c.bannerCoverage);
        EXPECT_EQ(at(layout.centerX, 20), digit) << c.seconds << " " << c.ms;
        EXPECT_EQ(at(layout.centerX - 70, 40), banner) << c.seconds << " " << c.ms;
    }
}

TEST_F(RenderScene, CheckpointBoardWindow) {
    struct Case {
        const char* what;
        int type, viewStart, minutes, seconds, splitMinutes, splitSeconds;
        int shown;
    };
    const Case cases[] = {
        {"just past the first checkpoint", 0, 252, 0, 30, 0, 28, 1},
        {"four seconds after the split", 0, 252, 0, 32, 0, 28, 0},
        {"on the checkpoint segment", 0, 251, 0, 29, 0, 28, 0},
        {"before the first checkpoint", 0, 250, 0, 29, 0, 28, 0},
        {"start of the race", 0, 120, 0, 1, 0, 0, 0},
        {"past the finish", 0, 1000, 2, 1, 2, 0, 0},
        {"across a minute", 0, 502, 1, 1, 0, 59, 1},
        {"pursuit", 2, 252, 0, 30, 0, 28, 0},
        {"infinite race", 1, 252, 0, 30, 0, 28, 0},
    };
    for (const Case& c : cases) {
        race.raceType = c.type;
        race.raceLength = 1000;
        race.viewStart = c.viewStart;
        race.raceMinutes = c.minutes;
        race.raceSeconds = c.seconds;
        race.splitMinutes[1] = c.splitMinutes;
        race.splitSeconds[1] = c.splitSeconds;
        EXPECT_EQ(checkpointBoardShown(), c.shown) << c.what;
    }
}

TEST_F(RenderScene, CheckpointGapCountsMinutesAndTheOrderOfPassing) {
    struct Case {
        const char* what;
        int playerOrder, otherOrder;
        int player[3], other[3]; // minutes, seconds, hundredths
        int gap;
    };
    const Case cases[] = {
        {"player first, same second", 0, 1, {0, 40, 10}, {0, 40, 95}, 85},
        {"player second", 1, 0, {0, 41, 20}, {0, 39, 50}, 170},
        {"across a minute, player first", 0, 1, {0, 59, 80}, {1, 1, 30}, 150},
        {"across a minute, player second", 1, 0, {2, 0, 5}, {1, 58, 0}, 205},
    };
    for (const Case& c : cases) {
        race.passOrder[1] = c.playerOrder;
        race.passOrder[3] = c.otherOrder;
        race.splitMinutes[1] = c.player[0];
        race.splitSeconds[1] = c.player[1];
        race.splitHundredths[1] = c.player[2];
        race.splitMinutes[3] = c.other[0];
        race.splitSeconds[3] = c.other[1];
        race.splitHundredths[3] = c.other[2];
        EXPECT_EQ(checkpointGap(3), c.gap) << c.what;
    }
}

TEST_F(RenderScene, PanoramaScroll) {
    if (backdrop.pixels == nullptr) {
        ASSERT_EQ(allocSurfaceBuffer(backdrop), 1);
    }
    auto backdropAt = [](int x, int y) -> uint16_t& {
        return backdrop.pixels[static_cast<intptr_t>(x) * backdrop.xStep +
                               static_cast<intptr_t>(y) * backdrop.yStep];
    };
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            backdropAt(x, y) = static_cast<uint16_t>(0x4000 + x + 240 * (y % 8));
        }
    }
    const Image* panorama = picture(240, 120, [](int x, int) { return static_cast<uint16_t>(x); });
    Image* savedPicture = race.environmentPicture;
    race.environmentPicture = const_cast<Image*>(panorama);
    struct Case {
        int env;
        float skew;
        int shift;
    };
    // n = trunc(trunc-free 120 * 0.65 * skew), wrapped into 0..239. A runaway
    // heading (any float) still gives a shift on the screen; none without a
    // value.
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{3, 0.5f, 39}, {3, -0.5f, 201},   {9, 4.0f, 72},     {0, 0.5f, 0},
                          {5, 1.0f, 0},  {3, 0x1p30f, 192}, {3, -0x1p30f, 48}, {9, 3.0e9f, 208},
                          {3, big, 0},   {3, inf, 0},       {3, -inf, 0},      {3, nan, 0}};
    for (const Case& c : cases) {
        race.environment = c.env;
        race.viewSkew = c.skew;
        drawRaceFrameAndTestContacts();
        const int n = c.shift;
        EXPECT_EQ(at(n + 10, 50), backdropAt(10, 50)) << c.env << " " << c.skew;
        if (n > 0) {
            // Each row's start takes the end of the row above; row 0 the
            // panorama's own last columns.
            EXPECT_EQ(at(5, 50), backdropAt(240 - n + 5, 49)) << c.env << " " << c.skew;
            EXPECT_EQ(at(5, 0), 240 - n + 5) << c.env << " " << c.skew;
        }
    }
    race.environmentPicture = savedPicture;
}

TEST_F(RenderScene, RecordCodeIdentifiesTheDistance) {
    std::unordered_set<int> seen;
    for (int d = 0; d < 100000; ++d) {
        const int code = recordCode(d);
        ASSERT_GE(code, 0);
        ASSERT_LT(code, 1000000000);
        ASSERT_TRUE(seen.insert(code).second) << "two distances share code " << code;
    }
}

} // namespace

TEST_F(RenderScene, SpeedFigureShowsAtMost999) {
    rendertest::GlyphReader font;
    struct Case {
        float step;
        const char* shown;
    };
    const Case cases[] = {
        {0, "000"}, {3, "093"}, {32, "992"}, {33, "999"}, {40, "999"}, {1000, "999"},
    };
    for (const Case& c : cases) {
        race.shipStep[1] = c.step;
        fill(0xFFFF);
        drawRaceHud();
        std::string seen;
        for (int x : {186, 196, 206}) {
            seen += rendertest::GlyphReader::cell(x, 288, 0, 0, 0, 0xFFFF);
        }
        EXPECT_EQ(seen, c.shown) << "shipStep " << c.step;
    }
}

TEST_F(RenderScene, ClockShowsNoNegativeSecondsDuringTheCountdown) {
    rendertest::GlyphReader font;
    struct Case {
        int seconds, minutes;
        const char* shown;
    };
    const Case cases[] = {
        {-4, 0, "0000"}, {-3, 0, "0000"}, {-2, 0, "0000"}, {-1, 0, "0000"},
        {0, 0, "0000"},  {7, 0, "0007"},  {59, 0, "0059"}, {5, 2, "0205"},
    };
    struct Screen {
        int centre, shift, row;
        int xs[4];
    };
    const Screen screens[] = {{120, 0, 280, {95, 105, 125, 135}}, {88, 20, 206, {58, 68, 88, 98}}};
    for (const Screen& l : screens) {
        layout.centerX = l.centre;
        layout.layoutShift = l.shift;
        for (const Case& c : cases) {
            race.raceSeconds = c.seconds;
            race.raceMinutes = c.minutes;
            fill(0x0000);
            drawRaceHud();
            std::string seen;
            for (int x : l.xs) {
                seen += rendertest::GlyphReader::cell(x, l.row, 255, 255, 255, 0x0000);
            }
            EXPECT_EQ(seen, c.shown) << c.minutes << ":" << c.seconds << " shift " << l.shift;
        }
    }
}

TEST_F(RenderScene, GlowChannelsStayInRangeAtBoostAndBrake) {
    install(261, uniform(32, 32, 0x001F));
    struct Case {
        int boost;
        int brake;
        int green, blue; // the glow's tint
    };
    const Case cases[] = {
        {0, 0, 255, 255}, {50, 0, 55, 55}, {0, 1, 137, 0},
        {30, 1, 17, 0},   {40, 1, 0, 0},   {50, 1, 0, 0},
    };
    for (const Case& c : cases) {
        race.boostFrames = c.boost;
        race.brakeHeld = c.brake;
        race.msIntoSecond = 100; // the brake blink is on
        fill(rendertest::backdropColour);
        drawRaceScene();
        const uint16_t glow =
            blendTint(backBuffer, 0x001F, rendertest::backdropColour, 255, c.green, c.blue);
        EXPECT_GT(count(glow, 0, 240, 150, 256), 0) << "boost " << c.boost << " brake " << c.brake;
    }
}

TEST_F(RenderScene, ExplosionOfAShipThatLeftTheViewIsNotDrawn) {
    install(216, numberedExplosion());
    // Opponent 2 was hit and has fallen behind the player: it is not
    // projected, and objectX keeps its last place on the road.
    race.shipSegment[2] = 9;
    race.shipDistance[2] = 9;
    race.objectX[2] = 120;
    race.missileHitFrames = 62;
    fill(rendertest::backdropColour);
    drawRaceScene();
    EXPECT_EQ(race.missileHitFrames, 52) << "its explosion frames still run";
    int drawn = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            drawn += frameSeen(at(x, y)) >= 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 0);
}

// On the compact layout the scene stops above the HUD's plate only where the
// plate covers every column and row below it; the row just above it is
// drawn, and rows a short plate leaves open show the scene.
TEST_F(RenderScene, SceneStopsAboveTheCompactPlateOnlyWhereItCoversAll) {
    const int32_t savedWidth = clipWidth, savedHeight = clipHeight, savedBottom = spriteBottom;
    clipWidth = 176;
    clipHeight = 220;
    spriteBottom = 195;
    layout.screenWidth = 176;
    layout.screenHeight = 220;
    layout.viewBottom = 219;
    layout.centerX = 88;
    layout.layoutShift = 20;
    struct Case {
        const char* what;
        int plateWidth, plateHeight; // 0: no plate
        int clip;
    };
    // The first case draws the scene as it is without a plate.
    const Case cases[] = {
        {"no plate", 0, 0, 220},
        {"whole plate", 176, 25, 195},
        {"plate a column narrow", 175, 25, 220},
        {"plate a row short", 176, 24, 220},
        {"plate ten rows high", 176, 10, 220},
        {"plate larger than drawn", 200, 40, 195},
    };
    const uint16_t plate = 0x5555;
    const uint16_t mask = 0xFFFF;
    // The player's shadow reaches from row 168 to 211, over the backdrop
    // below the road's last row (195).
    install(299, uniform(384, 44, mask));
    const uint16_t shadow = blendTint(backBuffer, mask, rendertest::backdropColour, 20, 20, 20);
    std::vector<uint16_t> unclipped;
    for (const Case& c : cases) {
        install(292, c.plateWidth == 0 ? nullptr : uniform(c.plateWidth, c.plateHeight, plate));
        EXPECT_EQ(sceneClipHeight(), c.clip) << c.what;
        fill(rendertest::backdropColour);
        drawRaceScene();
        EXPECT_EQ(clipHeight, 220) << c.what;
        const int x = layout.centerX + race.cameraPan;
        std::vector<uint16_t> column;
        for (int y = 160; y < 220; ++y) {
            column.push_back(at(x, y));
        }
        if (c.plateWidth == 0) {
            unclipped = column;
            EXPECT_EQ(at(x, 211), shadow);
        }
        if (c.plateHeight == 10) {
            EXPECT_EQ(at(x, 204), plate);
            EXPECT_EQ(at(x, 205), shadow) << "the shadow shows below a short plate";
        }
        // Above the plate the scene is drawn as without it.
        for (int y = 160; y < 195; ++y) {
            EXPECT_EQ(column[static_cast<size_t>(y - 160)], unclipped[static_cast<size_t>(y - 160)])
                << c.what << ", row " << y;
        }
    }
    clipWidth = savedWidth;
    clipHeight = savedHeight;
    spriteBottom = savedBottom;
}
