// Page contents: item texts and help lines from the page's row, the option
// values of the settings pages, the career page's help and the credits.
#include <cstdio>

#include "audio/audio.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/sound.h"

namespace {

void drawListPage(const MenuPageDef& page) {
    for (int j = 0; j < 5; ++j) {
        if (page.items[j] != nullptr) {
            centredText(itemY(j), page.items[j]);
        }
    }
    if (menu.menuCursor >= 0 && menu.menuCursor < 5) {
        if (page.help1[menu.menuCursor] != nullptr) {
            centredText(helpY(0), page.help1[menu.menuCursor]);
        }
        if (page.help2[menu.menuCursor] != nullptr) {
            centredText(helpY(1), page.help2[menu.menuCursor]);
        }
    }
}

// A bar of bitmap 294: w pixels from source column sx, four below the text.
void valueBar(int row, int w, int sx) {
    blitKeyed(backBuffer, layout.centerX + 2, itemY(row) + 4, w, 5, bitmap(bmpBar), colourKey, sx,
              0);
}

const char* checkbox(int flag, const char* on, const char* off) {
    return flag == 1 ? on : off;
}

} // namespace

void drawSoundOptions() {
    drawText(layout.centerX - 30, itemY(0), "Sound", 1, 255, 255, 255);
    int effects = static_cast<int>(speaker.volumeSounds());
    valueBar(0, effects, 64 - effects);
    drawText(layout.centerX - 30, itemY(1), "Music", 1, 255, 255, 255);
    int musics = static_cast<int>(speaker.volumeMusics());
    valueBar(1, musics, 64 - musics);
    centredText(itemY(2), checkbox(options.inGameMusic, "In-game music [X]", "In-game music [ ]"));
}

void drawGameplayOptions() {
    static const char* const levels[4] = {nullptr, "Easy", "Medium", "Advanced"};
    drawText(layout.centerX, itemY(0), "Sensit. ", 2, 255, 255, 255);
    const double s = options.sensitivity;
    valueBar(0, static_cast<int>(s * 32), static_cast<int>(64 - s * 32));
    // A difficulty outside 1..3 (possible from a career file) has no name.
    if (options.difficulty >= 1 && options.difficulty <= 3) {
        centredText(itemY(1), levels[options.difficulty]);
    }
    centredText(itemY(2), checkbox(options.collisionsOn, "Collisions [X]", "Collisions [ ]"));
    centredText(itemY(3), checkbox(options.autoAccelerate, "Auto-acc [X]", "Auto-acc [ ]"));
}

void drawCareerHelp() {
    if (menu.menuCursor != 0) {
        return;
    }
    drawText(layout.centerX + 3, helpY(0), "Race ", 2, 255, 255, 255);
    drawText(layout.centerX + 3, helpY(0), careerRaceLabel(career.careerRace), 0, 255, 255, 255);
    centredText(helpY(1), careerRaceName(career.careerRace));
}

void drawAbout() {
    const int shift = layout.layoutShift == 20 ? 23 : 0;
    const int left = layout.centerX - 8;
    auto line = [&](int y, const char* heading, const char* name) {
        if (heading != nullptr) {
            drawText(left, y - shift, heading, 2, 255, 255, 255);
        }
        drawText(left, y - shift, name, 0, 255, 255, 255);
    };
    drawText(left, 76 - shift, "Version 3.20", 1, 255, 255, 255);
    line(91, "Coder : ", "Alex Moreau");
    line(116, "Graphics : ", "Lena Vogt");
    line(131, nullptr, "Tomas Reyes");
    line(146, nullptr, "Ines Barral");
    line(171, "Testers : ", "Hugo Lind");
    line(186, nullptr, "Maya Kern");
    line(194, nullptr, ". . .");
    centredText(219 - shift, "Thanks for playing!");
}

int helpY(int line) {
    const int base = line == 0 ? 243 : 258;
    if (layout.layoutShift != 20) {
        return base;
    }
    return static_cast<int>(base - 2.6 * layout.layoutShift - 3);
}

void centredText(int y, const char* text) {
    drawText(layout.centerX, y, text, 1, 255, 255, 255);
}

const char* countText(int n) {
    if (n >= 0 && n <= 39) {
        return numberText(n);
    }
    static char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

void drawPageContent() {
    const MenuPageDef& page = menuPageDef(menu.menuPage);
    drawListPage(page);
    if (page.draw != nullptr) {
        page.draw();
    }
}
