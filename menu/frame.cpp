// The menu frame: backdrop, tiles, falling letters, bars, logo and emblem,
// the button plates with their page-switch ghosts, the pick zones of taps
// and digit keys, the highlight bar and the page's content.
#include <algorithm>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/state.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"

namespace {

constexpr int letterColumns = 20;
constexpr char letterWord[] = "HOVERSHIP"; // nine capitals, read top to bottom

void fallingLetters() {
    for (int i = 0; i < letterColumns; ++i) {
        menu.letterY[i] += i % 15 + 7;
        if (menu.letterY[i] > layout.screenHeight) {
            menu.letterY[i] = -100;
            menu.letterX[i] = gameRand() % (layout.screenWidth - 9);
        }
        for (int k = 0; k < 9; ++k) {
            drawGlyph(menu.letterX[i], menu.letterY[i] + 12 * k, 14, 0, 150, 250,
                      letterWord[k] - 48);
        }
    }
}

// Steps 1 to 7, shared with the key-capture screen. The frame is drawn
// upright where the display's rows are strided; its caller ends it with
// endUprightFrame before presenting.
void drawBackground() {
    if (currentFont != 1) {
        loadFont(1);
    }
    beginUprightFrame(backdrop);
    for (int y = 0; y <= 310; y += 10) {
        blit(backBuffer, 0, y, layout.screenWidth, 10, bitmap(bmpMenuTile), 0, 0);
    }
    menu.tapUnseen = 0;
    fallingLetters();
    for (int y : {0, 12, 24}) {
        blit(backBuffer, 0, y, layout.screenWidth, 12, bitmap(bmpMenuTopBar), 0, 0);
    }
    if (layout.layoutShift == 20) {
        blit(backBuffer, 0, 28, layout.screenWidth, 12, bitmap(bmpMenuTopBar), 0, 0);
    }
    for (int up : {36, 24, 12}) {
        blit(backBuffer, 0, layout.screenHeight - up, layout.screenWidth, 12,
             bitmap(bmpMenuBottomBar), 0, 0);
    }
    blitKeyedSmooth(backBuffer, layout.centerX - 90, layout.layoutShift == 20 ? -1 : 6, 180, 40,
                    bitmap(bmpMenuLogo), colourKey, 0, 0);
    blitKeyedSmooth(backBuffer, layout.centerX - 87, 293, 175, 23, bitmap(bmpMenuEmblem), colourKey,
                    0, 0);
}

bool tapInRow(int j) {
    return layout.centerX - 70 < menu.tapX && menu.tapX < layout.centerX + 70 &&
           rowY(j) < menu.tapY && menu.tapY < rowY(j) + 24;
}

// Step 8: plates, ghosts of the page being left, and picking.
void drawButtons() {
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    // The small layout shows a bare page (the reward page) without its plates.
    const int plates = page.bareOnSmallLayout && layout.layoutShift == 20 ? 0 : page.plates;
    int n = menu.buttonSlideFrames;
    for (int j = 0; j < 5; ++j) {
        if (n == 0) {
            menu.plateSlide[j] = 1000;
        }
        if (n > 0) {
            if (menu.plateSlide[j] != 1000) {
                int spread = menu.plateSlide[j] * (21 - n);
                for (int x : {layout.centerX + spread - 70, layout.centerX - spread - 70}) {
                    blitBlend(backBuffer, x, rowY(j), 140, 24, bitmap(bmpMenuPlate), 100 - 3 * n,
                              colourKey, 0, 0);
                }
            }
            n -= 1;
            menu.buttonSlideFrames = n;
        }
        if ((plates >> j & 1) != 0) {
            blitBlend(backBuffer, layout.centerX - 70, rowY(j), 140, 24, bitmap(bmpMenuPlate),
                      3 * n + 25, colourKey, 0, 0);
            if (n == 0) {
                menu.plateSlide[j] = 1 + gameRand() % 5;
            }
        }
        if ((page.zones >> j & 1) != 0 && (menu.digitShortcut == j + 2 || tapInRow(j))) {
            menu.pendingActivation = 1;
            menu.menuCursor = j;
            playEffect(sndMenu);
            menu.tapX = 0;
            menu.digitShortcut = 0;
        }
    }
}

// A dark translucent band across the screen (the checkpoint board's dark
// plate at the result panel's blend) that quiets the falling letters
// behind help lines and prompts. On 176x220 the help lines sit on the
// bottom bars, whose bright stripes it quiets too.
void shadeBand(int y, int h) {
    const int end = std::min(y + h, layout.screenHeight);
    for (int x = 0; x < layout.screenWidth && end > y; x += 100) {
        blitBlend(backBuffer, x, y, std::min(100, layout.screenWidth - x), end - y,
                  bitmap(bmpDarkPlate), 25, 0xFFFF, 0, 0);
    }
}

} // namespace

int rowY(int j) {
    const int l = layout.layoutShift;
    const int s = l == 20 ? 28 : 33;
    const int k = l == 20 ? 9 : 0;
    return static_cast<int>(70 + j * s - 0.8 * l - k);
}

void drawMenuFrame() {
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    drawBackground();
    drawButtons();
    if (page.helpShade) {
        shadeBand(helpY(0) - 3, helpY(1) - helpY(0) + 19);
    }
    if (page.underlay != nullptr) {
        page.underlay();
    }
    if (page.highlight && !(page.bareOnSmallLayout && layout.layoutShift == 20)) {
        blitBlend(backBuffer, layout.centerX - 71, rowY(menu.menuCursor) - 1, 142, 26,
                  bitmap(bmpMenuHighlight), 25, colourKey, 0, 0);
    }
    drawPageContent();
    endUprightFrame();
    presentFrame();
}

void drawCaptureFrame() {
    static const char* const actionNames[7] = {
        "Turn Left", "Turn Right", "Use Boost", "Fire", "Exit to menu", "Accelerate", "Brake",
    };
    drawBackground();
    const double half = layout.screenHeight * 0.5;
    auto at = [half](int offset) { return static_cast<int>(half + offset); };
    shadeBand(at(-43), 90);
    centredText(at(-40), "Controls");
    centredText(at(-15), "Please choose a key for");
    if (menu.captureIndex >= 0 && menu.captureIndex < 7) {
        centredText(at(0), actionNames[menu.captureIndex]);
    }
    if (menu.captureIndex == Accelerate) {
        centredText(at(15), "(when auto-acceleration");
        centredText(at(30), "is disabled)");
    }
    endUprightFrame();
    presentFrame();
}
