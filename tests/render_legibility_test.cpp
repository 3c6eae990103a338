// Legibility of the race overlays over real race frames: the checkpoint
// board's names and gaps and the countdown digits and start banner, in every
// environment, on the open road and inside its tunnels, on the 240x320 and
// 176x220 layouts. The frames are drawn by the game's own renderer from the
// committed bitmaps.
//
// Contrast is measured as a screen reader's checker does (relative luminance,
// (lighter + 0.05) / (darker + 0.05)) between the glyph colour and what lies
// within two pixels of the glyph's edge, where the eye tells letter from
// ground. Every text must reach 4.5:1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "race/race.h"
#include "race/simulation.h"
#include "render/render.h"
#include "tests/race_view_fixture.h"

namespace {

using raceview::Device;
using raceview::devices;
using raceview::edgeContrast;
using raceview::environmentNames;
using raceview::maskOf;

// The segment style that makes a tunnel, or -1 where there are none.
const int tunnelStyle[] = {-1, 1, -1, 1, -1, 2, 1, -1, 1, -1};

// The game's race set-up with every bitmap loaded, on one layout.
class Legibility : public raceview::RealBitmaps {
  protected:
    // A normal race in `environment` with all five ships past a checkpoint,
    // the clock at `second` (negative: the countdown); tunnel: every visible
    // segment a tunnel segment.
    static void raceFrame(int environment, int second, bool tunnel) {
        startRace(0, 151, 1000, environment);
        race.viewStart = race.raceLength / 4 + 6;
        race.raceSeconds = second;
        race.raceMinutes = 0;
        race.msIntoSecond = 100;
        for (int k = 1; k <= 5; ++k) {
            race.passOrder[k] = k - 1;
            race.splitMinutes[k] = 0;
            race.splitSeconds[k] = 3;
            race.splitHundredths[k] = 17 * k;
        }
        if (tunnel) {
            for (int& style : race.viewStyle) {
                style = tunnelStyle[environment];
            }
        }
        drawRaceFrameAndTestContacts();
    }
};

// The board's black texts (title and names) and its white gaps, as the
// board lays them out.
void boardNames() {
    if (layout.layoutShift == 0) {
        drawText(25, 5, "CHECK POINT", 0, 255, 255, 255);
        drawText(5, 15 * race.passOrder[1] + 20, "PLAYER", 0, 255, 255, 255);
        for (int k = 2; k <= 5; ++k) {
            drawText(5, 15 * race.passOrder[k] + 20, pilotName(race.pilotBase + k - 1), 0, 255, 255,
                     255);
        }
    } else {
        drawText(layout.centerX, 5, "CHECK POINT", 1, 255, 255, 255);
        drawText(32, 35, "TIME", 0, 255, 255, 255);
    }
}

void boardGaps() {
    auto gapAt = [](int x, int y) {
        for (int i : {0, 1, 2, 4, 5}) {
            drawGlyph(x + 11 * i - (i > 3 ? 6 : 0), y, 11, 255, 255, 255, i == 0 ? -5 : 8);
        }
        drawGlyph(x + 33, y, 5, 255, 255, 255, -2);
    };
    if (layout.layoutShift == 0) {
        for (int k = 2; k <= 5; ++k) {
            gapAt(90, 15 * race.passOrder[k] + 20);
        }
    } else {
        gapAt(83, 35);
    }
}

void countdownDigit() {
    blitTinted(backBuffer, layout.centerX - 50, 8 - layout.layoutShift, 100, 100,
               residentImages[273], 255, 255, 255, 100 * race.raceSeconds + 300, 0);
}

void startBanner() {
    blitTinted(backBuffer, layout.centerX - 75, 33 - layout.layoutShift, 150, 50,
               residentImages[274], 255, 255, 255, 0, 0);
}

// Frames a check failed on, or every measured frame with
// VARLOX_LEGIBILITY_FRAMES set, go to <build>/legibility-frames/ to be looked at.
std::string framePath(const std::string& where, const char* what) {
    std::string name = where + "-" + what + ".png";
    for (char& c : name) {
        c = c == ' ' ? '-' : c;
    }
    const std::string dir = std::string(VARLOX_BINARY_DIR) + "/legibility-frames";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

TEST_F(Legibility, BoardAndCountdownReadInEveryEnvironmentOnBothLayouts) {
    const bool keepAll = std::getenv("VARLOX_LEGIBILITY_FRAMES") != nullptr;
    auto keep = [keepAll](bool readable, const std::string& where, const char* what) {
        if (keepAll || !readable) {
            EXPECT_TRUE(raceview::saveFrame(framePath(where, what), layout.screenWidth,
                                            layout.screenHeight));
        }
    };
    for (const Device& d : devices) {
        useDevice(d);
        for (int e = 0; e < 10; ++e) {
            for (bool tunnel : {false, true}) {
                if (tunnel && tunnelStyle[e] < 0) {
                    continue;
                }
                const std::string where = std::string(d.name) + " " + environmentNames[e] +
                                          (tunnel ? " in a tunnel" : " on the open road");
                SCOPED_TRACE(where);
                raceFrame(e, 4, tunnel);
                ASSERT_EQ(checkpointBoardShown(), 1);
                const double names = edgeContrast(maskOf(boardNames), 0.0);
                const double gaps = edgeContrast(maskOf(boardGaps), 1.0);
                keep(names >= 4.5 && gaps >= 4.5, where, "board");
                double digits = 99.0;
                const double tint = race.countdownTint == 255 ? 1.0 : 0.0;
                const char* const digitNames[] = {"three", "two", "one"};
                for (int second : {-3, -2, -1}) {
                    raceFrame(e, second, tunnel);
                    const double c = edgeContrast(maskOf(countdownDigit), tint);
                    keep(c >= 4.5, where, digitNames[second + 3]);
                    digits = std::min(digits, c);
                }
                raceFrame(e, 0, tunnel);
                const double banner = edgeContrast(maskOf(startBanner), tint);
                keep(banner >= 4.5, where, "go");
                std::printf("%-34s names %5.1f  gaps %5.1f  digits %5.1f  banner %5.1f\n",
                            where.c_str(), names, gaps, digits, banner);
                EXPECT_GE(names, 4.5);
                EXPECT_GE(gaps, 4.5);
                EXPECT_GE(digits, 4.5);
                EXPECT_GE(banner, 4.5);
            }
        }
    }
}

} // namespace
