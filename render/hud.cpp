// The race HUD (default and compact), the checkpoint board and the result
// panels with the endless race's record code.
#include <algorithm>
#include <cstdint>

#include "gfx/gfx.h"
#include "menu/menu.h"
#include "race/race.h"
#include "render/render.h"
#include "shell/shell.h"

// Where a record code is submitted; shown under "Submit it at:".
const char* const recordAddress = "www.varlox.example";

namespace {

// The record code: nine digits the web site can recompute from the distance.
constexpr int64_t recordFactor = 7331;
constexpr int64_t recordOffset = 104729;

const Image* img(int number) {
    return residentImages[number];
}

bool compact() {
    return layoutShift != 0;
}

void whiteDigit(int x, int y, int digit) {
    drawGlyph(x, y, 11, 255, 255, 255, digit);
}

// n as `count` digits, most significant first, `pitch` pixels apart.
void digits(int n, int count, int x, int pitch, int y) {
    int scale = 1;
    for (int i = 1; i < count; ++i) {
        scale *= 10;
    }
    for (int i = 0; i < count; ++i, scale /= 10) {
        whiteDigit(x + pitch * i, y, (n / scale) % 10);
    }
}

// The gap between the player and opponent k at the last checkpoint, in
// hundredths: sign glyph, two digits, a point in a 5-pixel cell, two digits.
void gap(int k, int x, int y) {
    const int d = checkpointGap(k);
    whiteDigit(x, y, passOrder[1] < passOrder[k] ? -5 : -3);
    whiteDigit(x + 11, y, (d / 1000) % 10);
    whiteDigit(x + 22, y, (d / 100) % 10);
    drawGlyph(x + 33, y, 5, 255, 255, 255, -2);
    whiteDigit(x + 38, y, (d / 10) % 10);
    whiteDigit(x + 49, y, d % 10);
}

void checkpointBoard() {
    const bool blinkOn = msIntoSecond % 500 < 250;
    if (!compact()) {
        drawText(25, 5, "CHECK POINT", 0, 0, 0, 0);
        if (passOrder[1] != 6 && blinkOn) {
            drawText(5, 15 * passOrder[1] + 20, "PLAYER", 0, 0, 0, 0);
        }
        for (int k = 2; k <= 5; ++k) {
            if (passOrder[k] == 6) {
                continue;
            }
            const int r = 15 * passOrder[k] + 20;
            drawText(5, r, pilotName(pilotBase + k - 1), 0, 0, 0, 0);
            gap(k, 90, r);
        }
        return;
    }
    drawText(centerX, 5, "CHECK POINT", 1, 0, 0, 0);
    if (passOrder[1] != 6) {
        drawText(32, 35, "TIME", 0, 0, 0, 0);
    }
    if (blinkOn) {
        // The leader, or the runner-up when the player leads.
        const int shown = passOrder[1] == 0 ? 1 : 0;
        for (int k = 2; k <= 5; ++k) {
            if (passOrder[k] == shown) {
                gap(k, 83, 35);
            }
        }
    }
}

// Progress markers (normal race) or the pursuit's gap bar.
void progress(int span, int size, const int rows[6], double barFactor, int leadRow, int behindRow) {
    if (raceType == 0 && raceLength > 0) {
        for (int k = 1; k <= 5; ++k) {
            const int x =
                static_cast<int>(std::min(static_cast<double>(shipSegment[k]) * span / raceLength,
                                          static_cast<double>(span)));
            blitKeyed(backBuffer, x, rows[k], 2, size, img(271), colourKey, x, k == 1 ? 2 : 0);
        }
    } else if (raceType == 2) {
        if (rivalDistance < playerDistance) {
            const double w =
                std::min((playerDistance - rivalDistance) * barFactor, static_cast<double>(span));
            blitKeyed(backBuffer, 0, leadRow, static_cast<int>(w), 2, img(271), colourKey, 0, 2);
        }
        if (rivalDistance > playerDistance) {
            const double w =
                std::min((rivalDistance - playerDistance) * barFactor, static_cast<double>(span));
            blitKeyed(backBuffer, 0, behindRow, static_cast<int>(w), 2, img(271), colourKey, 0, 0);
        }
    }
}

void defaultHud() {
    const int cx = centerX;
    drawText(cx, 279, ":", 1, 255, 255, 255);
    whiteDigit(cx - 25, 280, raceMinutes / 10);
    whiteDigit(cx - 15, 280, raceMinutes % 10);
    whiteDigit(cx + 5, 280, raceSeconds / 10);
    whiteDigit(cx + 15, 280, raceSeconds % 10);
    if (raceType == 1) {
        digits(playerDistance, 5, cx - 26, 10, 302);
    } else {
        drawText(cx - 26, 302, "POS:", 0, 255, 255, 255);
        whiteDigit(cx + 14, 302, racePosition);
    }
    blitKeyed(backBuffer, 5, 276, 64, 38, img(226), colourKey, 0, 0);
    blitKeyed(backBuffer, 5, 276, 64, damage / 1000 + 1, img(225), colourKey, 0, 0);
    blitKeyed(backBuffer, 165, 275, 70, 40, img(228), colourKey, 0, 0);
    blitKeyed(backBuffer, 165, 275, static_cast<int>(shipStep[1] * 5.0f + 7.0f), 40, img(227),
              colourKey, 0, 0);
    const int v = static_cast<int>(shipStep[1] * 31.0f);
    drawGlyph(186, 288, 11, 0, 0, 0, v / 100);
    drawGlyph(196, 288, 11, 0, 0, 0, (v % 100) / 10);
    drawGlyph(206, 288, 11, 0, 0, 0, v % 10);
    // Slot 1 on top, then slots 2, 5, 4, 3.
    const int rows[6] = {0, 259, 261, 267, 265, 263};
    progress(238, 2, rows, 7.933333333333334, 261, 265);
}

void compactHud() {
    const int cx = centerX;
    blit(backBuffer, 0, 195, 176, 25, img(292), 0, 0);
    blitKeyed(backBuffer, 10, 203, 28, damage / 2400 + 1, img(293), colourKey, 0, 0);
    const double bar = static_cast<double>(shipStep[1]) * 3.5;
    blitKeyed(backBuffer, 127, 196, static_cast<int>(bar), 5, img(294), colourKey,
              static_cast<int>(60.0 - bar), 0);
    drawText(cx - layoutShift / 4, 206, ":", 1, 255, 255, 255);
    whiteDigit(cx - 30, 206, raceMinutes / 10);
    whiteDigit(cx - 20, 206, raceMinutes % 10);
    whiteDigit(cx + 0, 206, raceSeconds / 10);
    whiteDigit(cx + 10, 206, raceSeconds % 10);
    if (raceType == 1) {
        digits(playerDistance, 5, 125, 10, 206);
    } else {
        drawText(125, 206, "POS:", 0, 255, 255, 255);
        whiteDigit(165, 206, racePosition);
    }
    const int rows[6] = {0, 196, 197, 200, 199, 198};
    progress(123, 1, rows, 4.1, 197, 198);
}

void label(int x, int y, const char* text, bool light) {
    if (light) {
        drawText(x, y, text, 0, 250, 250, 250);
    } else {
        drawText(x, y, text, 0, 120, 160, 210);
    }
}

void title(const char* text) {
    drawText(centerX, 57 - layoutShift, text, 1, 0, 0, 0);
}

} // namespace

int checkpointBoardShown() {
    if (raceType != 0) {
        return 0;
    }
    const int q = raceLength / 4;
    return q > 0 && viewStart % q > 1 && q < viewStart && viewStart < raceLength &&
                   raceMinutes * 60 + raceSeconds < splitMinutes[1] * 60 + splitSeconds[1] + 4
               ? 1
               : 0;
}

int recordCode(int distance) {
    const int64_t code = static_cast<int64_t>(distance) * recordFactor + recordOffset;
    const int64_t mod = 1000000000;
    return static_cast<int>(((code % mod) + mod) % mod);
}

void drawRaceHud() {
    if (checkpointBoardShown() != 0) {
        checkpointBoard();
    }
    if (compact()) {
        compactHud();
    } else {
        defaultHud();
    }
}

void drawResultPanels() {
    const bool shown = raceType == 0 ? (raceOver != 0 || explodeFrames > 0) : raceOver != 0;
    if (!shown) {
        return;
    }
    const int ls = layoutShift;
    const int x0 = compact() ? 13 : 45;
    const int xt = compact() ? 93 : 125;
    if (compact()) {
        blitBlend(backBuffer, 3, 28, 170, 160, img(272), 25, 0xFFFF, 0, 0);
    } else {
        blitBlend(backBuffer, 35, 48, 170, 160, img(272), 25, 0xFFFF, 0, 0);
    }
    const bool odd = raceSeconds % 2 != 0;
    if (raceType == 0) {
        if (!odd && explodeFrames <= 0) {
            title("RACE COMPLETED");
        } else if (odd) {
            if (explodeFrames > 0) {
                title("GAME OVER");
            } else if (passOrder[1] == 0) {
                title("YOU WON!");
            } else if (passOrder[1] > 0) {
                title("YOU LOSE...");
            }
        }
        for (int k = 1; k <= 5; ++k) {
            if (passOrder[k] == 6) {
                continue;
            }
            const int r = 25 * passOrder[k] + 80 - ls;
            label(x0, r, k == 1 ? "PLAYER" : pilotName(pilotBase + k - 1), k == 1);
            drawTime(splitMinutes[k], splitSeconds[k], splitHundredths[k], xt, r - 1, 130, 165,
                     210);
        }
    } else if (raceType == 1) {
        title(odd && finalDistance >= distanceRecord ? "NEW RECORD!" : "GAME OVER");
        label(x0, 80 - ls, "PLAYER", true);
        digits(finalDistance, 5, x0 + 100, 10, 80 - ls);
        label(x0, 105 - ls, "RECORD", false);
        digits(distanceRecord, 5, x0 + 100, 10, 105 - ls);
        label(x0, 130 - ls, "Code", true);
        digits(recordCode(finalDistance), 9, x0 + 60, 10, 130 - ls);
        drawText(centerX, 155 - ls, "Submit it at:", 1, 120, 160, 210);
        drawText(centerX, 180 - ls, recordAddress, 1, 250, 250, 250);
    } else {
        if (odd && rivalFinalDistance < finalDistance) {
            title("YOU WON!");
        } else if (odd && finalDistance < rivalFinalDistance) {
            title("YOU LOSE...");
        }
        label(x0, 80 - ls, "TIME", true);
        drawTime(splitMinutes[1], splitSeconds[1], splitHundredths[1], xt, 79 - ls, 130, 165, 210);
    }
}

// Minutes count too: a checkpoint passed at 0:59 by one ship and 1:01 by the
// other is two seconds apart, not fifty-eight seconds the wrong way.
int checkpointGap(int k) {
    const int player = (splitMinutes[1] * 60 + splitSeconds[1]) * 100 + splitHundredths[1];
    const int other = (splitMinutes[k] * 60 + splitSeconds[k]) * 100 + splitHundredths[k];
    return passOrder[1] < passOrder[k] ? other - player : player - other;
}
