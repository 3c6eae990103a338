// The ship choice, the garage, the track choice and the reward page.
#include <initializer_list>

#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/simulation.h"

namespace {

void drawShip(int x, int y) {
    if (career.shipIndex < 1 || career.shipIndex > 6) {
        return;
    }
    if (career.shipIndex <= career.shipsUnlocked) {
        int frame = race.turnLeftHeld[1] + 2 * race.turnRightHeld[1];
        blitScaled64(backBuffer, x, y, 64, 44, bitmap(shipSheets[career.shipIndex - 1]), colourKey,
                     frame * 64);
    } else {
        blitTinted(backBuffer, x, y, 64, 44, bitmap(bmpShipMasks), 0, 0, 0,
                   (career.shipIndex - 1) * 64, 0);
    }
}

void figureBar(int x, int y, int v) {
    blitKeyed(backBuffer, x, y, v, 5, bitmap(bmpBar), colourKey, 60 - v, 0);
}

void shipFigures(int x, int firstY) {
    if (career.shipIndex < 1 || career.shipIndex > 6) {
        return;
    }
    figureBar(x, firstY, shipTopSpeed[career.shipIndex]);
    figureBar(x, firstY + 15, shipAcceleration[career.shipIndex]);
    figureBar(x, firstY + 30, shipThirdBar[career.shipIndex]);
}

} // namespace

void drawCareerResultPanel() {
    const int l = layout.layoutShift;
    blitBlend(backBuffer, layout.centerX - 88, 63 - l, 176, 40, bitmap(bmpRewardPanel), 25, 0xFFFF,
              0, 0);
    blitBlend(backBuffer, layout.centerX - 88, 103 - l, 176, 93, bitmap(bmpRewardPanel), 25, 0xFFFF,
              0, 40);
}

void drawShipPage(bool garage) {
    const int l = layout.layoutShift;
    // The garage sits half a shift higher on the small layout.
    const double lift = garage ? 1.5 * l : l;
    const int top = static_cast<int>(68 - lift);
    blitBlend(backBuffer, l == 20 ? 3 : 35, top, 170, 160, bitmap(bmpShipPanel), 25, 0xFFFF, 0, 0);
    drawShip(layout.centerX - 32, static_cast<int>(108 - lift));
    shipFigures(l == 20 ? 101 : 133, static_cast<int>(68 - lift + 111));
    if (!garage) {
        if (career.shipsUnlocked < 6 && l == 0) {
            centredText(243, "Unlock more ships");
            centredText(258, "in career mode");
        }
        return;
    }
    const int y = static_cast<int>(243 - 2.6 * l) + (l == 20 ? 12 : 0);
    drawText(layout.centerX - 27, y, "Missiles:", 2, 255, 255, 255);
    drawText(layout.centerX - 15, y, countText(career.careerMissiles), 0, 255, 255, 255);
    drawText(layout.centerX + 2, y, " Boosts:", 0, 255, 255, 255);
    drawText(layout.centerX + 70, y, countText(career.careerBoosts), 0, 255, 255, 255);
}

void drawTrackChoice() {
    const int l = layout.layoutShift;
    const double k = l == 20 ? 9 : 0;
    blitBlend(backBuffer, layout.centerX - 71, rowY(4) - 1, 142, 26, bitmap(bmpMenuHighlight), 25,
              colourKey, 0, 0);
    const int grey = unlockedTracks(career.careerRace) + 1 < menu.trackChoice ? 135 : 255;
    drawText(layout.centerX, itemY(1), trackName(menu.trackChoice), 1, grey, grey, grey);
    const int upY = static_cast<int>(74 - 0.8 * l - k);
    const int downY = static_cast<int>((l == 20 ? 130 : 140) - 0.8 * l - k);
    // Light plates (the board's, at the result panel's blend) so the navy arrows stand
    // out from the blue background.
    for (int y : {upY, downY}) {
        blitBlend(backBuffer, layout.centerX - 27, y - 2, 54, 20, bitmap(bmpLightPlate), 25, 0xFFFF,
                  0, 0);
    }
    blitTinted(backBuffer, layout.centerX - 24, upY, 48, 16, bitmap(bmpArrows), 10, 10, 70, 0, 0);
    blitTinted(backBuffer, layout.centerX - 24, downY, 48, 16, bitmap(bmpArrows), 10, 10, 70, 0,
               16);
    centredText(itemY(4), "Race now!");
    centredText(helpY(0), "Choose the track you");
    centredText(helpY(1), "want to race on");
}

void drawCareerResult() {
    static const char* const rewards[4] = {nullptr, "a new ship!", "3 boost!", "2 missiles!"};
    const int l = layout.layoutShift;
    centredText(90 - l, "You have won");
    centredText(109 - l, "this race!");
    if (career.rewardKind == 0) {
        centredText(142 - l, "Next race:");
        centredText(156 - l, careerRaceName(career.careerRace));
    } else if (career.rewardKind >= 1 && career.rewardKind <= 3) {
        centredText(142 - l, "You have won");
        centredText(156 - l, rewards[career.rewardKind]);
    }
    if (l != 20) {
        centredText(itemY(4), "Back to menu");
    }
    if (career.rewardKind == 0 &&
        unlockedTracks(career.careerRace) != unlockedTracks(career.careerRace - 1)) {
        centredText(helpY(0), "You have");
        centredText(helpY(1), "unlocked a track!");
    }
}
