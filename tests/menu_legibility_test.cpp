// Legibility of the menus' own texts over their moving background: the help
// lines of every page and the key-capture prompt with the falling letters
// run through them, and the track page's arrows, on 240x320 and 176x220.
// The frames are the game's menu frames drawn from the committed bitmaps;
// contrast is measured at the glyphs' edges as for the race overlays, but
// against the part of the ground that is most like the glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/state.h"
#include "race/options.h"
#include "tests/menu_state.h"
#include "tests/race_view_fixture.h"

namespace {

using raceview::edgeContrast;
using raceview::maskOf;

constexpr double white = 1.0;
constexpr int letterColumns = 20;
// The letters pass right behind the texts: the tenth of the ground nearest
// the glyphs' own lightness must keep the contrast, not only the mean.
constexpr double nearestShare = 0.1;

class MenuLegibility : public raceview::RealBitmaps {
  protected:
    MenuStateGuard guard;

    void SetUp() override {
        RealBitmaps::SetUp();
        clearMenuInput();
    }

    // The layout with its menu font loaded afresh for its back buffer
    // (another test may have left a font of its own).
    void useMenuDevice(const raceview::Device& d) {
        useDevice(d);
        loadFont(1);
    }

    // Puts every column of falling letters across row y, `shift` rows
    // lower, for the frame about to be drawn (each column falls by
    // i % 15 + 7 first), spread over the screen's width.
    static void lettersAcross(int y, int shift) {
        for (int i = 0; i < letterColumns; ++i) {
            menu.letterY[i] = y - 54 + shift - (i % 15 + 7);
            menu.letterX[i] = i * (layout.screenWidth - 14) / (letterColumns - 1);
        }
    }

    // The lowest contrast of what `mask` draws in white over frames drawn
    // by `frame` with the letters run through rows `top`..`bottom`.
    template <class Frame, class Mask>
    static double worstOver(int top, int bottom, Frame frame, Mask mask, double glyph) {
        double worst = 99.0;
        for (int y = top; y <= bottom; y += 8) {
            for (int shift : {0, 6}) {
                lettersAcross(y, shift);
                frame();
                worst = std::min(worst, edgeContrast(maskOf(mask), glyph, nearestShare));
            }
        }
        return worst;
    }
};

TEST_F(MenuLegibility, HelpLinesAndCapturePromptReadOverTheFallingLetters) {
    for (const raceview::Device& d : raceview::devices) {
        useMenuDevice(d);
        SCOPED_TRACE(d.name);
        double worstHelp = 99.0;
        for (int index = 0; index < menuPageCount(); ++index) {
            const MenuPageDef& page = menuPageAt(index);
            for (int row = 0; row < 5; ++row) {
                if (page.help1[row] == nullptr) {
                    continue;
                }
                SCOPED_TRACE(page.help1[row]);
                auto frame = [&]() {
                    menu.menuPage = page.id;
                    menu.menuCursor = row;
                    drawMenuFrame();
                };
                auto help = [&]() {
                    centredText(helpY(0), page.help1[row]);
                    if (page.help2[row] != nullptr) {
                        centredText(helpY(1), page.help2[row]);
                    }
                };
                const double c = worstOver(helpY(0), helpY(1) + 14, frame, help, white);
                EXPECT_GE(c, 4.5);
                worstHelp = std::min(worstHelp, c);
            }
        }
        const int half = layout.screenHeight / 2;
        double worstPrompt = 99.0;
        for (int action : {0, static_cast<int>(Accelerate)}) {
            menu.captureIndex = action;
            auto prompt = [&]() {
                centredText(half - 40, "Controls");
                centredText(half - 15, "Please choose a key for");
            };
            const double c = worstOver(half - 40, half + 44, drawCaptureFrame, prompt, white);
            EXPECT_GE(c, 4.5);
            worstPrompt = std::min(worstPrompt, c);
        }
        std::printf("%s: help lines %5.1f  capture prompt %5.1f\n", d.name, worstHelp, worstPrompt);
    }
}

// The track page's navy arrows over their light plates.
TEST_F(MenuLegibility, TrackPageArrowsStandOut) {
    for (const raceview::Device& d : raceview::devices) {
        useMenuDevice(d);
        SCOPED_TRACE(d.name);
        const int l = layout.layoutShift, k = l == 20 ? 9 : 0;
        const int upY = static_cast<int>(74 - 0.8 * l - k);
        const int downY = static_cast<int>((l == 20 ? 130 : 140) - 0.8 * l - k);
        auto frame = []() {
            menu.menuPage = TrackChoice;
            menu.menuCursor = 4;
            drawMenuFrame();
        };
        auto arrows = [&]() {
            blitTinted(backBuffer, layout.centerX - 24, upY, 48, 16, bitmap(bmpArrows), 255, 255,
                       255, 0, 0);
            blitTinted(backBuffer, layout.centerX - 24, downY, 48, 16, bitmap(bmpArrows), 255, 255,
                       255, 0, 16);
        };
        const double navy = raceview::luminanceOf(packColour(backBuffer, 0x0A0A46));
        const double c = worstOver(upY, downY + 16, frame, arrows, navy);
        std::printf("%s: track arrows %5.1f\n", d.name, c);
        EXPECT_GE(c, 4.5);
    }
}

} // namespace
