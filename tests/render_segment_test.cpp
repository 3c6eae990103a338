// The environment renderers, observed in the back buffer: texture rows and
// road variants, distance fades, object capture, tunnel mouths, far
// overlays and previews, Scifloor's gates, roadside sprites and strips that
// read past their image's width.
#include <algorithm>
#include <functional>
#include <vector>

#include "race/environments.h"
#include "race/race.h"
#include "render/environment.h"
#include "render_fixture.h"

namespace {

using rendertest::picture;
using rendertest::RenderTest;
using rendertest::uniform;

// A road image whose every pixel names its row (1 + row).
const Image* rowNamedRoad(int height) {
    return picture(100, height, [](int, int y) { return static_cast<uint16_t>(1 + y); });
}

// Pixel value naming source position (x, y).
uint16_t sourceId(int x, int y) {
    return static_cast<uint16_t>(1 + x + y * 128);
}

class RenderSegment : public RenderTest {
  protected:
    // A ten-row segment: rows 150..159, left edge 100 -> 90, right 140 -> 150.
    static void paint(int s, int farRow = 150, int nearRow = 160) {
        renderSegment(90, farRow, 100, nearRow, 150, 140, s);
    }
    static void styles(const std::function<int(int)>& style) {
        for (int k = 0; k < viewSize; ++k) {
            race.viewStyle[k] = style(k);
        }
    }
};

TEST_F(RenderSegment, TextureRowsAndRoadVariants) {
    install(321, rowNamedRoad(200)); // Ornixan
    install(327, rowNamedRoad(300)); // Midwest
    install(196, rowNamedRoad(300)); // Dakhonhill, Zeroxan
    install(264, rowNamedRoad(200)); // Salthiem
    struct Case {
        const char* what;
        int env, viewStart, distance, s;
        uint32_t ms;
        int offset;
    };
    const Case cases[] = {
        {"start line", 0, 0, 0, 1, 0, 100},
        {"first checkpoint (251)", 0, 248, 248, 3, 0, 100},
        {"second checkpoint (501)", 0, 500, 500, 1, 0, 100},
        {"third checkpoint (751)", 0, 745, 745, 6, 0, 100},
        {"finish line (1001)", 0, 995, 995, 6, 0, 100},
        {"before a checkpoint", 0, 248, 248, 2, 0, 0},
        {"after a checkpoint", 0, 248, 248, 4, 0, 0},
        {"past the finish, third 1", 0, 1000, 1, 3, 0, 100},
        {"past the finish, third 0", 0, 1000, 0, 3, 0, 0},
        {"third 1 before the finish", 0, 990, 1, 3, 0, 0},
        {"Midwest odd parity", 4, 100, 100, 3, 0, 100},
        {"Midwest even parity", 4, 100, 100, 4, 0, 0},
        {"Midwest marked", 4, 248, 248, 3, 0, 200},
        {"Dakhonhill marked", 1, 248, 248, 3, 0, 200},
        {"Dakhonhill odd parity", 1, 100, 100, 3, 0, 0},
        {"Salthiem marked", 8, 248, 248, 3, 0, 100},
        {"Zeroxan pulse 0 lights segment 0", 3, 20, 20, 0, 0, 100},
        {"Zeroxan pulse 0 leaves segment 1", 3, 20, 20, 1, 0, 0},
        {"Zeroxan pulse 1 lights segment 0", 3, 20, 20, 0, 25, 100},
        {"Zeroxan pulse 1 lights segment 1", 3, 20, 20, 1, 25, 100},
        {"Zeroxan pulse 1 leaves segment 2", 3, 20, 20, 2, 25, 0},
        {"Zeroxan pulse follows the track", 3, 13, 13, 7, 0, 100},
        {"Zeroxan pulse's second segment", 3, 13, 13, 6, 0, 100},
        {"Zeroxan past the pulse", 3, 13, 13, 8, 0, 0},
        {"Zeroxan marking wins over the pulse", 3, 1013, 0, 7, 0, 200},
    };
    for (const Case& c : cases) {
        fill(rendertest::backdropColour);
        race.environment = c.env;
        race.viewStart = c.viewStart;
        race.playerDistance = c.distance;
        race.msIntoSecond = c.ms;
        // Unfaded segment numbers only, so every row shows its texture row as is.
        paint(c.s);
        for (int y = 150; y < 160; ++y) {
            const int v = rowTextureTable[11][y - 150];
            ASSERT_EQ(at(120, y), 1 + v + c.offset) << c.what << ", row " << y;
        }
    }
}

TEST_F(RenderSegment, OneRowSegmentUsesTextureRow50) {
    install(321, rowNamedRoad(200));
    paint(2, 150, 151);
    EXPECT_EQ(at(120, 150), 1 + 50);
    EXPECT_EQ(at(120, 151), rendertest::backdropColour);
}

TEST_F(RenderSegment, DistanceFades) {
    const uint16_t road = 0x07E0;
    fill(0);
    struct Case {
        int env, s;
        int roadP;  // -1: unfaded
        int vergeP; // -1: unfaded or no verge
    };
    const Case cases[] = {
        {0, 7, -1, -1},  {0, 8, 10, 10},  {0, 13, 60, 60}, {0, 17, 100, 100}, // 10·s − 70
        {3, 9, -1, -1},  {3, 12, 16, -1},                                     // 8·(s − 10)
        {4, 11, -1, -1}, {4, 12, 0, 8},   {4, 13, 8, 16},                     // Midwest
        {5, 9, -1, -1},  {5, 13, 20, -1},                                     // 5·s − 45
        {7, 15, 40, -1}, {9, 11, 8, -1},  // The Earth, Winter Park
        {1, 17, -1, -1}, {8, 17, -1, -1}, // never faded
    };
    for (int image : {321, 196, 327, 323, 240, 287, 264}) {
        install(image, uniform(100, 300, road));
    }
    install(322, uniform(500, 100, road)); // Ornixan verge
    install(290, uniform(400, 100, road)); // Midwest verge
    for (const Case& c : cases) {
        fill(0);
        race.environment = c.env;
        paint(c.s);
        const uint16_t roadExpected =
            c.roadP < 0 ? road : blendPercent(backBuffer, road, 0, c.roadP);
        EXPECT_EQ(at(120, 155), roadExpected) << "env " << c.env << " segment " << c.s;
        if (c.env == 0 || c.env == 4) {
            const uint16_t vergeExpected =
                c.vergeP < 0 ? road : blendPercent(backBuffer, road, 0, c.vergeP);
            EXPECT_EQ(at(5, 155), vergeExpected) << "verge, env " << c.env << " segment " << c.s;
        }
    }
    // Faded to 100 %: only the backdrop is seen.
    EXPECT_EQ(blendPercent(backBuffer, road, 0, 100), 0);
}

TEST_F(RenderSegment, ObjectCapture) {
    // Row 155: L = 95, R = 145, W = 50; mid = (146 - 95) / 2 + 95 = 120.5.
    struct Case {
        int slot;
        float lateral;
        int x;
    };
    const Case cases[] = {
        {2, 1.5f, 109},  // 120.5 - 51 * 1.5 / 7 = 109.57: left of the centre
        {3, 0.0f, 120},  // on the centre line
        {7, -1.0f, 127}, // the missile, right of the centre
    };
    for (const Case& c : cases) {
        race.objectRow[c.slot] = 155;
        race.drawLateral[c.slot] = c.lateral;
        race.objectX[c.slot] = -1;
        paint(5);
        EXPECT_EQ(race.objectX[c.slot], c.x) << c.slot;
        EXPECT_FLOAT_EQ(race.objectScale[c.slot], static_cast<float>(50 * 0.19)) << c.slot;
        race.objectRow[c.slot] = 0;
    }
    // Dakhonhill and Salthiem add half a pixel to the size unit.
    race.environment = 1;
    race.objectRow[2] = 155;
    paint(5);
    EXPECT_FLOAT_EQ(race.objectScale[2], static_cast<float>(50 * 0.19 + 0.5));

    // Zone 528 measures along the segment (0.2 x 0.95 x the width from far to
    // near) and captures only on rows it paints, above the view's bottom.
    race.environment = 5;
    paint(5);
    EXPECT_NEAR(race.objectScale[2], 0.2 * (38.0 + 6 * 1.9), 1e-4);
    race.objectRow[2] = 258;
    race.objectX[2] = 999;
    renderSegment(80, 250, 100, 270, 160, 140, 0);
    EXPECT_EQ(race.objectX[2], 999);
    race.environment = 0;
    renderSegment(80, 250, 100, 270, 160, 140, 0);
    EXPECT_NE(race.objectX[2], 999);
    race.objectRow[2] = 0;
}

// An object is captured on the segment's first and last rows and on no row
// outside them, with rows shown where they are projected and 35 higher.
TEST_F(RenderSegment, ObjectCaptureAtTheSegmentEnds) {
    struct Case {
        int row; // projected row; the segment paints rows 150..159
        bool captured;
    };
    const Case cases[] = {{149, false}, {150, true}, {159, true}, {160, false}};
    for (const int shift : {0, 20}) {
        layout.layoutShift = shift;
        const int offset = shift != 0 ? 35 : 0;
        for (const Case& c : cases) {
            race.objectRow[4] = c.row - offset;
            race.objectX[4] = -999;
            paint(5);
            EXPECT_EQ(race.objectX[4] != -999, c.captured)
                << "row " << c.row << ", shift " << shift;
        }
    }
    layout.layoutShift = 0;
    race.objectRow[4] = 0;
}

TEST_F(RenderSegment, TunnelMouths) {
    const uint16_t face = 0x7BEF;
    install(278, uniform(100, 100, face)); // Zeroxan portal faces
    race.environment = 3;
    struct Case {
        const char* what;
        std::function<int(int)> style;
        int s;
        bool portal;
    };
    const Case cases[] = {
        {"mouth", [](int k) { return k >= 5 ? 1 : 0; }, 5, true},
        {"inside the tunnel", [](int k) { return k >= 5 ? 1 : 0; }, 6, false},
        {"before the tunnel", [](int k) { return k >= 5 ? 1 : 0; }, 4, false},
        {"tunnel reaching the player", [](int) { return 1; }, 0, false},
        {"tunnel ending at the player", [](int k) { return k == 0 ? 1 : 0; }, 0, false},
    };
    for (const Case& c : cases) {
        fill(rendertest::backdropColour);
        styles(c.style);
        paint(c.s);
        EXPECT_EQ(count(face) > 0, c.portal) << c.what;
    }
}

TEST_F(RenderSegment, WallPortalReadsPastTheImageOnTheNextRow) {
    // Dakhonhill's portal faces read 200 - LEnd columns into the 101-wide
    // image 205: the columns past its width continue on the next row.
    install(205, picture(101, 100, sourceId));
    race.environment = 1;
    styles([](int k) { return k >= 3 ? 1 : 0; });
    paint(3);
    // Last row: L = 91, R = 149, f = 0.19 * 58 + 0.5; LEnd = 90, REnd = 150.
    // Top row trunc(160 - 3f + 1) = 126; the left face starts at column
    // 200 - 90 = 110, the right face at column 1 from x = trunc(151 + f / 2).
    EXPECT_EQ(at(0, 126), sourceId(110 - 101, 1));
    EXPECT_EQ(at(84, 126), sourceId(110 + 84 - 101, 1));
    EXPECT_EQ(at(156, 126), sourceId(1, 0));
    EXPECT_EQ(at(239, 126), sourceId(84, 0));
}

TEST_F(RenderSegment, FarOverlayAndPreview) {
    const uint16_t dark = 0x39E7;
    install(232, uniform(100, 101, dark));
    struct Case {
        const char* what;
        int env;
        std::function<int(int)> style;
        int percent; // -1: nothing painted there
    };
    const Case cases[] = {
        {"Dakhonhill, 17..31 all tunnel", 1, [](int k) { return k >= 3 ? 1 : 0; }, 25},
        {"Dakhonhill, 17..24 tunnel", 1, [](int k) { return k >= 3 && k <= 24 ? 1 : 0; }, 60},
        {"Dakhonhill, mouth just beyond: preview", 1, [](int k) { return k >= 18 ? 1 : 0; }, 40},
        {"Dakhonhill, no tunnel", 1, [](int) { return 0; }, -1},
        {"Zeroxan, all tunnel", 3, [](int) { return 1; }, 40},
        {"Zeroxan, tunnel from 17 on", 3, [](int k) { return k >= 17 ? 1 : 0; }, 68},
        {"Zeroxan, tunnel from 18 on", 3, [](int k) { return k >= 18 ? 1 : 0; }, -1},
        {"Zone 528, all tunnel", 5, [](int) { return 2; }, 40},
        {"Zone 528, style 1 is no tunnel", 5, [](int) { return 1; }, -1},
    };
    for (const Case& c : cases) {
        fill(rendertest::backdropColour);
        race.environment = c.env;
        styles(c.style);
        // The far segment, 60 pixels wide at its far row.
        renderSegment(99, 103, 100, 104, 161, 160, 17);
        const uint16_t expected =
            c.percent < 0 ? rendertest::backdropColour
                          : blendPercent(backBuffer, dark, rendertest::backdropColour, c.percent);
        EXPECT_EQ(at(100, 90), expected) << c.what;
    }
}

TEST_F(RenderSegment, ScifloorGatePortals) {
    const uint16_t face = 0x7BEF;
    install(313, uniform(100, 100, face));
    race.environment = 6;
    struct Case {
        const char* what;
        int s, distance, nearerStyle;
        bool portal;
    };
    const Case cases[] = {
        {"remainder 0", 3, 101, 0, true},
        {"remainder 1 after a gate segment", 3, 102, 0, false},
        {"remainder 2 cut short by style 2", 3, 103, 2, true},
        {"remainder 4 is no gate", 3, 105, 0, false},
        {"remainder 0 on segment 0", 0, 104, 0, false},
    };
    for (const Case& c : cases) {
        fill(rendertest::backdropColour);
        styles([](int) { return 0; });
        if (c.s >= 1) {
            race.viewStyle[c.s - 1] = c.nearerStyle;
        }
        race.playerDistance = c.distance;
        paint(c.s);
        EXPECT_EQ(count(face) > 0, c.portal) << c.what;
    }
}

TEST_F(RenderSegment, RoadsideSprites) {
    const uint16_t a = 0x7BEF, b = 0x39E7;
    install(269, uniform(100, 101, a)); // Ornixan, style 2
    install(217, uniform(100, 101, a)); // Dakhonhill, odd parity
    install(218, uniform(100, 101, b)); // Dakhonhill, even parity
    install(238, uniform(100, 100, a)); // posts
    struct Case {
        const char* what;
        int env, style, scatter, distance, nearRow;
        uint16_t colour;
        bool left, right;
    };
    const Case cases[] = {
        {"Ornixan, scatter 0 goes right", 0, 2, 0, 100, 160, a, false, true},
        {"Ornixan, negative scatter goes left", 0, 2, -3, 100, 160, a, true, false},
        {"Dakhonhill, scatter 0 goes left", 1, 2, 0, 100, 160, a, true, false},
        {"Dakhonhill, scatter 1 goes right", 1, 2, 1, 100, 160, a, false, true},
        {"Dakhonhill, even parity shows 218", 1, 2, 1, 101, 160, b, false, true},
        {"sprite of a segment ending below the view", 0, 2, 0, 100, 260, a, false, false},
        {"The Earth, posts on third 1", 7, 1, 0, 100, 160, a, true, true},
        {"The Earth, no posts on third 0", 7, 1, 0, 99, 160, a, false, false},
        {"Winter Park, posts below the view", 9, 1, 0, 100, 258, a, true, true},
    };
    for (const Case& c : cases) {
        fill(rendertest::backdropColour);
        race.environment = c.env;
        styles([&c](int) { return c.style; });
        race.viewScatter[3] = c.scatter;
        race.playerDistance = c.distance;
        renderSegment(90, 150, 100, c.nearRow, 150, 140, 3);
        EXPECT_EQ(count(c.colour, 0, 120) > 0, c.left) << c.what;
        EXPECT_EQ(count(c.colour, 120, 240) > 0, c.right) << c.what;
    }
}

} // namespace

TEST_F(RenderSegment, Zone528WallsRiseFromRowsBelowTheView) {
    const uint16_t barrier = 0x7BEF;
    install(326, uniform(200, 100, barrier));
    race.environment = 5;
    // The nearest segment, rows 230..299, its left edge moving outward going
    // down (60 -> 20) and on screen. The barrier strips of the rows below
    // the view's bottom (256) rise into it and close the side of the road.
    renderSegment(20, 230, 60, 300, 220, 180, 0);
    for (int y = 246; y <= 256; ++y) {
        const int edge = static_cast<int>(60.0f - 40.0f * static_cast<float>(y - 230) / 70.0f);
        int gaps = 0;
        for (int x = 4; x < edge - 1; ++x) {
            gaps += at(x, y) != barrier ? 1 : 0;
        }
        EXPECT_EQ(gaps, 0) << "row " << y;
    }
}

// A ceiling row is left out only where the next road row paints over every
// pixel of it, or where it lies off screen; a wall or tunnel wall only where
// it lies beside the screen, a verge only where it has no width, a road row
// only below the scaled blits' bottom. Tunnels and gates of each kind and
// flat, faded and raised verges, on segments that widen, narrow, slide off
// either side, reach below the view and rise above it, with ceiling rows
// that hold a key pixel and faded ones: painted both ways, the frames match.
TEST_F(RenderSegment, SkippedPartsLeaveTheFrameAsPaintingThemAll) {
    struct Env {
        const char* what;
        int env, style, s;
    };
    const Env envs[] = {
        {"Zeroxan tunnel", 3, 1, 4},
        {"Zeroxan faded tunnel", 3, 1, 12},
        {"Scifloor gate", 6, 0, 4},
        {"Scifloor tunnel", 6, 1, 5},
        {"Zone 528 tunnel", 5, 2, 4},
        {"Zone 528 faded tunnel", 5, 2, 11},
        {"Dakhonhill tunnel", 1, 1, 4},
        {"Salthiem tunnel, lower pair", 8, 1, 4},
        {"Zeroxan nearest segment", 3, 1, 0},
        {"Salthiem nearest segment", 8, 1, 0},
        {"Ornixan verges", 0, 0, 3},
        {"Midwest faded verges", 4, 0, 13},
        {"Dakhonhill raised verges", 1, 0, 2},
    };
    struct Shape {
        const char* what;
        int nearLeftX, farRow, farLeftX, nearRow, nearRightX, farRightX;
    };
    const Shape shapes[] = {
        {"widening", 60, 140, 100, 200, 180, 140},
        {"narrowing", 110, 140, 90, 170, 130, 150},
        {"left edge moving in, right out", 104, 150, 100, 175, 200, 150},
        {"sliding off the left", -300, 120, -20, 200, 60, 30},
        {"below the view", -900, 240, 40, 420, 1100, 200},
        {"rising above the view", -700, 150, 60, 330, 900, 170},
        {"leaving past the left edge", -100, 140, -40, 220, -40, 20},
        {"leaving past the right edge", 260, 140, 220, 220, 320, 280},
        {"both edges creeping out past the sides", -30, 140, 30, 220, 270, 210},
        {"one row", 100, 150, 100, 151, 140, 140},
    };
    // Every pixel names its source position; some rows hold one key pixel.
    const Image* keyedRows = picture(100, 100, [](int x, int y) {
        return y % 3 == 1 && x == (y * 7) % 100 ? colourKey : sourceId(x, y);
    });
    const Image* wide = picture(200, 100, [](int x, int y) { return sourceId(x, y) ^ 0x4000; });
    // Verges read up to 400 columns in from the left.
    const Image* verge = picture(640, 100, [](int x, int y) { return sourceId(x, y) ^ 0x2000; });
    const int32_t bottom = spriteBottom;
    for (const bool compact : {false, true}) {
        // 176x220 views reach below the scaled blits' bottom.
        layout.layoutShift = compact ? 20 : 0;
        spriteBottom = compact ? 195 : bottom;
        for (const Env& e : envs) {
            race.environment = e.env;
            const EnvironmentLook& look = environments[e.env].look;
            for (int image : {look.ceiling, look.tunnelWall, look.face, look.lintel}) {
                install(image, keyedRows);
            }
            for (int i = 0; i < look.layerCount; ++i) {
                install(look.layers[i].image, wide);
            }
            install(look.road, wide);
            for (int image : {look.verge, look.raisedVerge}) {
                install(image, verge);
            }
            styles([&](int) { return e.style; });
            for (const Shape& sh : shapes) {
                std::vector<uint16_t> frames[2];
                for (int all = 0; all < 2; ++all) {
                    render::paintEveryPart = all == 1;
                    fill(rendertest::backdropColour);
                    renderSegment(sh.nearLeftX, sh.farRow, sh.farLeftX, sh.nearRow, sh.nearRightX,
                                  sh.farRightX, e.s);
                    for (int y = 0; y < 320; ++y) {
                        for (int x = 0; x < 240; ++x) {
                            frames[all].push_back(at(x, y));
                        }
                    }
                }
                render::paintEveryPart = false;
                const auto diff =
                    std::mismatch(frames[0].begin(), frames[0].end(), frames[1].begin());
                const long first = diff.first - frames[0].begin();
                EXPECT_TRUE(diff.first == frames[0].end())
                    << e.what << ", " << sh.what << (compact ? ", 176x220 rows" : "")
                    << ": first difference at x " << first % 240 << ", y " << first / 240;
            }
        }
    }
    spriteBottom = bottom;
}
