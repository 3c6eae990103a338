// The race scene: backdrop and panorama, road, shadows, ships with their
// hover and engine glows, the missile, explosions, then the HUD layers.
#include <algorithm>
#include <cmath>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "race/career.h"
#include "race/environments.h"
#include "race/simulation.h"
#include "render/render.h"

int farSizeUnit;

namespace {

// Looks 0..5 are ship models 1..6.
const Image* sheet(int look) {
    return look >= 0 && look < 6 ? bitmap(shipSheets[look]) : nullptr;
}

const ExhaustRow& exhaust(int model) {
    return exhaustTable[model >= 1 && model <= 6 ? model : 0];
}

int opponentHover(int k) {
    const int lead = race.shipDistance[k] - race.playerDistance;
    return hoverTable[race.hoverPhase[k]] / (lead > 1 ? lead : 1);
}

void capScale(int k) {
    if (0.8 * race.objectScale[k] > 64.0) {
        race.objectScale[k] = 80.0f;
    }
}

void opponentShadows(int first, int last) {
    for (int k = first; k <= last; ++k) {
        capScale(k);
        if (race.objectRow[k] == 0) {
            continue;
        }
        const double w = 0.8 * race.objectScale[k];
        blitScaled64Tinted(backBuffer, static_cast<int>(race.objectX[k] - 0.5 * w),
                           static_cast<int>(race.objectRow[k] + 0.234375 * w), static_cast<int>(w),
                           0, bitmap(bmpShipMasks), 20, 20, 20, 64 * race.shipLook[k]);
    }
}

// The player's ship, its shadow and its engine glows.
void playerShip() {
    const int x = layout.centerX + race.cameraPan;
    const int hover = hoverTable[race.playerHoverPhase];
    blitTinted(backBuffer, x - 32, 208 - 2 * layout.layoutShift, 64, 44, bitmap(bmpShipMasks), 20,
               20, 20, 64 * (career.shipIndex - 1), 0);
    const int lift = race.explodeFrames != 0 ? 0 : 4 + hover;
    const int top = 197 - 2 * layout.layoutShift - lift;
    const int frame = race.turnLeftHeld[1] + 2 * race.turnRightHeld[1];
    blitScaled64(backBuffer, x - 32, top, 64, 0, sheet(career.shipIndex - 1), colourKey,
                 64 * frame);
    if (!race.raceStarted) {
        return;
    }
    const int b = race.boostFrames;
    const int blink = race.brakeHeld && race.msIntoSecond % 500 < 250 ? 1 : 0;
    // Boost and brake together would take the channels below 0.
    const int green = std::max(255 - 4 * b - 118 * blink, 0);
    const int blue = std::max(255 - 4 * b - 255 * blink, 0);
    const int l = race.turnLeftHeld[1];
    const int r = race.turnRightHeld[1];
    const ExhaustRow& e = exhaust(career.shipIndex);
    blitScaledTinted(backBuffer, x + e.spread - 17 + l * e.leftX - r * e.rightX,
                     top - 16 + e.drop + l * e.leftY + r * e.rightY, 32, 32, bitmap(bmpGlow), 255,
                     green, blue);
    if (e.spread != 0) {
        blitScaledTinted(backBuffer, x - e.spread - 17 + l * e.rightX - r * e.leftX,
                         top - 16 + e.drop + l * e.rightY + r * e.leftY, 32, 32, bitmap(bmpGlow),
                         255, green, blue);
    }
}

void opponentGlows(int k, int h) {
    const double w = 0.8 * race.objectScale[k];
    const int size = static_cast<int>(0.5 * w);
    const int l = race.leanLeft[k];
    const int r = race.leanRight[k];
    const ExhaustRow& e = exhaust(race.shipLook[k] + 1);
    const double row = race.objectRow[k] - h;
    const double unit = w * 0.015625;
    blitScaledTinted(
        backBuffer,
        static_cast<int>(race.objectX[k] + unit * (l * e.leftX + r * e.rightX + e.spread - 17)),
        static_cast<int>(row + unit * (l * e.leftY + r * e.rightY + e.drop - 16)), size, size,
        bitmap(bmpGlow), 255, 255, 255);
    if (e.spread != 0) {
        blitScaledTinted(
            backBuffer,
            static_cast<int>(race.objectX[k] + unit * (l * e.rightX + r * e.leftX - e.spread - 17)),
            static_cast<int>(row + unit * (l * e.rightY + r * e.leftY + e.drop - 16)), size, size,
            bitmap(bmpGlow), 255, 255, 255);
    }
}

// Each opponent is drawn, then tested against the player and the missile on
// the screen position just drawn.
void opponents(int first, int last) {
    const int playerHover = hoverTable[race.playerHoverPhase];
    for (int k = first; k <= last; ++k) {
        const int h = opponentHover(k);
        if (race.objectRow[k] != 0) {
            const double w = 0.8 * race.objectScale[k];
            blitScaled64(backBuffer, static_cast<int>(race.objectX[k] - 0.5 * w),
                         race.objectRow[k] - h, static_cast<int>(w), 0, sheet(race.shipLook[k]),
                         colourKey, 64 * (race.leanLeft[k] + 2 * race.leanRight[k]));
        }
        const bool hitShowing = race.missileHitFrames % 10 == k;
        contactTests(k, playerHover, h);
        // A hit ship that has left the view has no place to explode at.
        if (hitShowing && race.objectRow[k] != 0) {
            blitKeyed(backBuffer, race.objectX[k] - 28, race.objectRow[k] - 28, 56, 56,
                      bitmap(bmpExplosion), colourKey, 0, 56 * (race.missileHitFrames / 10));
        }
        capScale(k);
        if (race.raceSeconds >= 0 && race.objectRow[k] != 0) {
            opponentGlows(k, h);
        }
        race.objectRow[k] = 0;
    }
}

void missile() {
    if (race.objectRow[7] == 0) {
        return;
    }
    const double w = 0.8 * race.objectScale[7];
    const int x = static_cast<int>(race.objectX[7] - 0.5 * w);
    blitScaled64(backBuffer, x, race.objectRow[7], static_cast<int>(w), 0, bitmap(bmpMissile),
                 colourKey, 0);
    blitScaledTinted(backBuffer, x, race.objectRow[7], static_cast<int>(w), static_cast<int>(w),
                     bitmap(bmpGlow), 255, 255, 255);
}

// Frame e = 8 is the sheet's first picture; e = 0 lies past it and draws
// nothing.
void playerExplosion() {
    const int e = playerExplosionStep();
    if (e < 0) {
        return;
    }
    blitKeyed(backBuffer, layout.centerX + race.cameraPan - 28, 190 - 2 * layout.layoutShift, 56,
              56, bitmap(bmpExplosion), colourKey, 0, 448 - 56 * e);
}

// A coverage mask in `tint`, ringed two pixels wide in the opposite grey so
// that it reads over anything: white digits over a lit tunnel ceiling, black
// ones over a dark sky.
void outlined(int x, int y, int w, int h, const Image* mask, int tint, int sx) {
    const int ring = 255 - tint;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (dx != 0 || dy != 0) {
                blitTinted(backBuffer, x + dx, y + dy, w, h, mask, ring, ring, ring, sx, 0);
            }
        }
    }
    blitTinted(backBuffer, x, y, w, h, mask, tint, tint, tint, sx, 0);
}

void countdown() {
    const int t = race.countdownTint;
    if (race.raceSeconds == 0 && race.raceMinutes == 0 && race.msIntoSecond != 0) {
        outlined(layout.centerX - 75, 33 - layout.layoutShift, 150, 50, bitmap(bmpStartBanner), t,
                 0);
    }
    if (race.raceSeconds < 0 && race.raceSeconds >= -3) {
        outlined(layout.centerX - 50, 8 - layout.layoutShift, 100, 100, bitmap(bmpCountdown), t,
                 100 * race.raceSeconds + 300);
    }
}

// The panorama's shift for a heading, wrapped into 0..width-1. The heading of
// a ship boosted past the curve push's reach runs to any float, infinity and
// not-a-number included: the truncated product is wrapped in double, where it
// always fits, and a heading with no value does not scroll.
int panoramaShift(float skew, int width) {
    const float scale = static_cast<float>(static_cast<double>(layout.centerX) * 0.65);
    const double n = std::fmod(std::trunc(static_cast<double>(scale * skew)), width);
    if (std::isnan(n)) {
        return 0;
    }
    return static_cast<int>(n < 0 ? n + width : n);
}

} // namespace

void drawRaceScene() {
    const int32_t screenClip = clipHeight;
    clipHeight = sceneClipHeight();
    projectRoad();
    // Opponent slots in use: 2..5 in a normal race, the rival in a pursuit.
    const int first = 2;
    const int last = race.raceType == NormalRace ? 5 : (race.raceType == Pursuit ? 2 : 1);
    opponentShadows(first, last);
    playerShip();
    opponents(first, last);
    missile();
    playerExplosion();
    clipHeight = screenClip;
    drawRaceHud();
    drawResultPanels();
    countdown();
}

void drawRaceFrameAndTestContacts() {
    const Environment* environment = environmentAt(race.environment);
    if (environment != nullptr && environment->scrolling && layout.screenWidth > 0) {
        const int n = panoramaShift(race.viewSkew, layout.screenWidth);
        beginUprightFrameScrolled(backdrop, n);
        // Row 0 has no row above to wrap from: take it from the panorama.
        blit(backBuffer, 0, 0, n, 1, race.environmentPicture, layout.screenWidth - n, 0);
    } else {
        beginUprightFrame(backdrop);
    }
    drawRaceScene();
    endUprightFrame();
    presentFrame();
}
