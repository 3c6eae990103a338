// The race HUD (default and compact), the checkpoint board and the result
// panels with the endless race's record code.
#include <algorithm>
#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "race/career_tables.h"
#include "race/options.h"
#include "race/race.h"
#include "render/render.h"

// Where a record code is submitted; shown under "Submit it at:".
const char* const recordAddress = "www.varlox.example";

namespace {

// The record code: nine digits the web site can recompute from the distance.
constexpr int64_t recordFactor = 7331;
constexpr int64_t recordOffset = 104729;

bool compact() {
    return layout.layoutShift != 0;
}

// The clock stays at 00:00 through the countdown (seconds -4..-1).
int shownSeconds() {
    return race.raceSeconds < 0 ? 0 : race.raceSeconds;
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
    whiteDigit(x, y, race.passOrder[1] < race.passOrder[k] ? -5 : -3);
    whiteDigit(x + 11, y, (d / 1000) % 10);
    whiteDigit(x + 22, y, (d / 100) % 10);
    drawGlyph(x + 33, y, 5, 255, 255, 255, -2);
    whiteDigit(x + 38, y, (d / 10) % 10);
    whiteDigit(x + 49, y, d % 10);
}

// The board's plates: translucent panels drawn with the result panel's blend
// (a quarter of the scene showing through), light behind the black names and
// dark behind the white gaps, so both read over any sky or tunnel ceiling.
constexpr int platePercent = 25;

void plate(int number, int x, int y, int w, int h) {
    blitBlend(backBuffer, x, y, w, h, bitmap(number), platePercent, 0xFFFF, 0, 0);
}

// Width of a race-font text as drawText lays it out (a space is 5 pixels).
int textWidth(const char* text) {
    int w = 0;
    for (const char* c = text; *c != 0; ++c) {
        const int code = static_cast<unsigned char>(*c);
        w += code == ' ' ? 5 : (code < 128 ? glyphWidth[code] : 0);
    }
    return w;
}

void checkpointBoard() {
    const bool blinkOn = race.msIntoSecond % 500 < 250;
    if (!compact()) {
        plate(bmpLightPlate, 22, 3, textWidth("CHECK POINT") + 6, 16);
        for (int k = 1; k <= 5; ++k) {
            if (race.passOrder[k] != 6) {
                const int r = 15 * race.passOrder[k] + 20;
                plate(bmpLightPlate, 2, r - 1, 85, 15);
                if (k != 1) {
                    plate(bmpDarkPlate, 87, r - 1, 66, 15);
                }
            }
        }
        drawText(25, 5, "CHECK POINT", 0, 0, 0, 0);
        if (race.passOrder[1] != 6 && blinkOn) {
            drawText(5, 15 * race.passOrder[1] + 20, "PLAYER", 0, 0, 0, 0);
        }
        for (int k = 2; k <= 5; ++k) {
            if (race.passOrder[k] == 6) {
                continue;
            }
            const int r = 15 * race.passOrder[k] + 20;
            drawText(5, r, pilotName(race.pilotBase + k - 1), 0, 0, 0, 0);
            gap(k, 90, r);
        }
        return;
    }
    const int titleWidth = textWidth("CHECK POINT");
    plate(bmpLightPlate, layout.centerX - titleWidth / 2 - 4, 3, titleWidth + 8, 16);
    if (race.passOrder[1] != 6) {
        plate(bmpLightPlate, 29, 33, textWidth("TIME") + 6, 16);
    }
    plate(bmpDarkPlate, 80, 33, 66, 16);
    drawText(layout.centerX, 5, "CHECK POINT", 1, 0, 0, 0);
    if (race.passOrder[1] != 6) {
        drawText(32, 35, "TIME", 0, 0, 0, 0);
    }
    if (blinkOn) {
        // The leader, or the runner-up when the player leads.
        const int shown = race.passOrder[1] == 0 ? 1 : 0;
        for (int k = 2; k <= 5; ++k) {
            if (race.passOrder[k] == shown) {
                gap(k, 83, 35);
            }
        }
    }
}

// Progress markers (normal race) or the pursuit's gap bar.
void progress(int span, int size, const int rows[6], double barFactor, int leadRow, int behindRow) {
    if (race.raceType == NormalRace && race.raceLength > 0) {
        for (int k = 1; k <= 5; ++k) {
            const int x = static_cast<int>(
                std::min(static_cast<double>(race.shipSegment[k]) * span / race.raceLength,
                         static_cast<double>(span)));
            blitKeyed(backBuffer, x, rows[k], 2, size, bitmap(bmpProgress), colourKey, x,
                      k == 1 ? 2 : 0);
        }
    } else if (race.raceType == Pursuit) {
        if (race.rivalDistance < race.playerDistance) {
            const double w = std::min((race.playerDistance - race.rivalDistance) * barFactor,
                                      static_cast<double>(span));
            blitKeyed(backBuffer, 0, leadRow, static_cast<int>(w), 2, bitmap(bmpProgress),
                      colourKey, 0, 2);
        }
        if (race.rivalDistance > race.playerDistance) {
            const double w = std::min((race.rivalDistance - race.playerDistance) * barFactor,
                                      static_cast<double>(span));
            blitKeyed(backBuffer, 0, behindRow, static_cast<int>(w), 2, bitmap(bmpProgress),
                      colourKey, 0, 0);
        }
    }
}

void defaultHud() {
    const int cx = layout.centerX;
    drawText(cx, 279, ":", 1, 255, 255, 255);
    whiteDigit(cx - 25, 280, race.raceMinutes / 10);
    whiteDigit(cx - 15, 280, race.raceMinutes % 10);
    whiteDigit(cx + 5, 280, shownSeconds() / 10);
    whiteDigit(cx + 15, 280, shownSeconds() % 10);
    if (race.raceType == InfiniteRace) {
        digits(race.playerDistance, 5, cx - 26, 10, 302);
    } else {
        drawText(cx - 26, 302, "POS:", 0, 255, 255, 255);
        whiteDigit(cx + 14, 302, race.racePosition);
    }
    blitKeyed(backBuffer, 5, 276, 64, 38, bitmap(bmpDamageFrame), colourKey, 0, 0);
    blitKeyed(backBuffer, 5, 276, 64, race.damage / 1000 + 1, bitmap(bmpDamageFill), colourKey, 0,
              0);
    blitKeyed(backBuffer, 165, 275, 70, 40, bitmap(bmpSpeedFrame), colourKey, 0, 0);
    blitKeyed(backBuffer, 165, 275, static_cast<int>(race.shipStep[1] * 5.0f + 7.0f), 40,
              bitmap(bmpSpeedFill), colourKey, 0, 0);
    // Three digits: a boosted ship past 999 shows 999, not letters.
    const int v = static_cast<int>(std::min(race.shipStep[1] * 31.0f, 999.0f));
    drawGlyph(186, 288, 11, 0, 0, 0, v / 100);
    drawGlyph(196, 288, 11, 0, 0, 0, (v % 100) / 10);
    drawGlyph(206, 288, 11, 0, 0, 0, v % 10);
    // Slot 1 on top, then slots 2, 5, 4, 3.
    const int rows[6] = {0, 259, 261, 267, 265, 263};
    progress(238, 2, rows, 7.933333333333334, 261, 265);
}

// The compact HUD's plate, copied opaque over the bottom of the screen.
constexpr int plateTop = 195;
constexpr int plateWidth = 176;
constexpr int plateHeight = 25;

void compactHud() {
    const int cx = layout.centerX;
    blit(backBuffer, 0, plateTop, plateWidth, plateHeight, bitmap(bmpCompactHud), 0, 0);
    blitKeyed(backBuffer, 10, 203, 28, race.damage / 2400 + 1, bitmap(bmpCompactDamage), colourKey,
              0, 0);
    const double bar = static_cast<double>(race.shipStep[1]) * 3.5;
    blitKeyed(backBuffer, 127, 196, static_cast<int>(bar), 5, bitmap(bmpBar), colourKey,
              static_cast<int>(60.0 - bar), 0);
    drawText(cx - layout.layoutShift / 4, 206, ":", 1, 255, 255, 255);
    whiteDigit(cx - 30, 206, race.raceMinutes / 10);
    whiteDigit(cx - 20, 206, race.raceMinutes % 10);
    whiteDigit(cx + 0, 206, shownSeconds() / 10);
    whiteDigit(cx + 10, 206, shownSeconds() % 10);
    if (race.raceType == InfiniteRace) {
        digits(race.playerDistance, 5, 125, 10, 206);
    } else {
        drawText(125, 206, "POS:", 0, 255, 255, 255);
        whiteDigit(165, 206, race.racePosition);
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
    drawText(layout.centerX, 57 - layout.layoutShift, text, 1, 0, 0, 0);
}

} // namespace

int sceneClipHeight() {
    const Image* plate = bitmap(bmpCompactHud);
    if (!compact() || plate == nullptr || plate->pixels == nullptr ||
        backBuffer.bitsPerPixel != 16 || plateTop >= clipHeight) {
        return clipHeight;
    }
    const int wide = std::min(plateWidth, plate->width);
    const int bottom = plateTop + std::min(plateHeight, plate->height);
    return wide >= clipWidth && bottom >= clipHeight ? plateTop : clipHeight;
}

int checkpointBoardShown() {
    if (race.raceType != NormalRace) {
        return 0;
    }
    const int q = race.raceLength / 4;
    return q > 0 && race.viewStart % q > 1 && q < race.viewStart &&
                   race.viewStart < race.raceLength &&
                   race.raceMinutes * 60 + race.raceSeconds <
                       race.splitMinutes[1] * 60 + race.splitSeconds[1] + 4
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
    const bool shown = race.raceType == NormalRace ? (race.raceOver != 0 || race.explodeFrames > 0)
                                                   : race.raceOver != 0;
    if (!shown) {
        return;
    }
    const int ls = layout.layoutShift;
    const int x0 = compact() ? 13 : 45;
    const int xt = compact() ? 93 : 125;
    if (compact()) {
        blitBlend(backBuffer, 3, 28, 170, 160, bitmap(bmpResultPanel), 25, 0xFFFF, 0, 0);
    } else {
        blitBlend(backBuffer, 35, 48, 170, 160, bitmap(bmpResultPanel), 25, 0xFFFF, 0, 0);
    }
    const bool odd = race.raceSeconds % 2 != 0;
    if (race.raceType == NormalRace) {
        if (!odd && race.explodeFrames <= 0) {
            title("RACE COMPLETED");
        } else if (odd) {
            if (race.explodeFrames > 0) {
                title("GAME OVER");
            } else if (race.passOrder[1] == 0) {
                title("YOU WON!");
            } else if (race.passOrder[1] > 0) {
                title("YOU LOSE...");
            }
        }
        for (int k = 1; k <= 5; ++k) {
            if (race.passOrder[k] == 6) {
                continue;
            }
            const int r = 25 * race.passOrder[k] + 80 - ls;
            label(x0, r, k == 1 ? "PLAYER" : pilotName(race.pilotBase + k - 1), k == 1);
            drawTime(race.splitMinutes[k], race.splitSeconds[k], race.splitHundredths[k], xt, r - 1,
                     130, 165, 210);
        }
    } else if (race.raceType == InfiniteRace) {
        title(odd && race.finalDistance >= options.distanceRecord ? "NEW RECORD!" : "GAME OVER");
        label(x0, 80 - ls, "PLAYER", true);
        digits(race.finalDistance, 5, x0 + 100, 10, 80 - ls);
        label(x0, 105 - ls, "RECORD", false);
        digits(options.distanceRecord, 5, x0 + 100, 10, 105 - ls);
        label(x0, 130 - ls, "Code", true);
        digits(recordCode(race.finalDistance), 9, x0 + 60, 10, 130 - ls);
        drawText(layout.centerX, 155 - ls, "Submit it at:", 1, 120, 160, 210);
        drawText(layout.centerX, 180 - ls, recordAddress, 1, 250, 250, 250);
    } else {
        if (odd && race.rivalFinalDistance < race.finalDistance) {
            title("YOU WON!");
        } else if (odd && race.finalDistance < race.rivalFinalDistance) {
            title("YOU LOSE...");
        }
        label(x0, 80 - ls, "TIME", true);
        drawTime(race.splitMinutes[1], race.splitSeconds[1], race.splitHundredths[1], xt, 79 - ls,
                 130, 165, 210);
    }
}

// Minutes count too: a checkpoint passed at 0:59 by one ship and 1:01 by the
// other is two seconds apart, not fifty-eight seconds the wrong way.
int checkpointGap(int k) {
    const int player =
        (race.splitMinutes[1] * 60 + race.splitSeconds[1]) * 100 + race.splitHundredths[1];
    const int other =
        (race.splitMinutes[k] * 60 + race.splitSeconds[k]) * 100 + race.splitHundredths[k];
    return race.passOrder[1] < race.passOrder[k] ? other - player : player - other;
}
