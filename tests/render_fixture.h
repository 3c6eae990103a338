// Shared set-up of the race-view tests: a 240x320 back buffer, every
// resident image removed except the synthetic ones a test installs, and a
// known race state on a straight road.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "platform/platform.h"
#include "race/options.h"
#include "race/race.h"
#include "render/render.h"
#include "tests/race_fixture.h"

namespace rendertest {

// Synthetic pictures live until the program ends, so no picture is ever
// replaced by another at the same address.
inline const Image* picture(int w, int h, const std::function<uint16_t(int, int)>& pixel) {
    struct Store {
        std::vector<uint16_t> pixels;
        Image image;
    };
    static std::list<Store> stores;
    Store& s = stores.emplace_back();
    s.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.pixels[static_cast<size_t>(y) * w + x] = pixel(x, y);
        }
    }
    s.image = Image{s.pixels.data(), w, h};
    return &s.image;
}

inline const Image* uniform(int w, int h, uint16_t value) {
    return picture(w, h, [value](int, int) { return value; });
}

constexpr uint16_t backdropColour = 0x0841;

class RenderTest : public ::testing::Test {
  protected:
    Image* savedImages[344] = {};
    Image* savedFont = nullptr;

    void SetUp() override {
        platformUseDevice("240x320");
        initSurfaces();
        initGraphics(0);
        ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
        colourKey = packColour(backBuffer, 0x800080);
        buildRenderTables();
        for (int i = 0; i < 344; ++i) {
            savedImages[i] = residentImages[i];
            residentImages[i] = nullptr;
        }
        savedFont = fontImage;
        fontImage = nullptr;
        layout.screenWidth = 240;
        layout.screenHeight = 320;
        layout.viewBottom = 256;
        layout.centerX = 120;
        layout.layoutShift = 0;
        race.raceType = 0;
        race.raceLength = 1000;
        race.environment = 0;
        race.viewStart = 100;
        race.playerDistance = 100;
        race.msIntoSecond = 0;
        for (int k = 0; k < viewSize; ++k) {
            race.viewStyle[k] = 0;
            race.viewScatter[k] = 0;
            race.viewCenterX[k] = 0;
        }
        for (int k = 0; k < objectSlots; ++k) {
            race.objectRow[k] = 0;
            race.objectX[k] = 0;
            race.objectScale[k] = 0;
        }
        for (int k = 0; k < 8; ++k) {
            race.drawLateral[k] = 0;
        }
        fill(backdropColour);
    }
    void TearDown() override {
        for (int i = 0; i < 344; ++i) {
            residentImages[i] = savedImages[i];
        }
        // A strip the test loaded (a race start loads the race font).
        if (fontImage != nullptr && fontImage != savedFont) {
            freeImage(fontImage);
        }
        fontImage = savedFont;
    }

    // A normal race on a dead straight road, the clock at second 5, the
    // player and the opponents standing level at segment 10.
    static void straightRoadRace() {
        racetest::straightRace();
        for (int j = 1; j <= 5; ++j) {
            race.leanLeft[j] = 0;
            race.leanRight[j] = 0;
            race.shipLook[j] = 0;
            race.hoverPhase[j] = 0;
        }
        race.raceStarted = 1;
        options.collisionsOn = 0;
        race.framesThisSecond = 0;
    }

    static void install(int number, const Image* img) {
        residentImages[number] = const_cast<Image*>(img);
    }
    static void fill(uint16_t value) {
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                at(x, y) = value;
            }
        }
    }
    static uint16_t& at(int x, int y) {
        return backBuffer.pixels[static_cast<intptr_t>(x) * backBuffer.xStep +
                                 static_cast<intptr_t>(y) * backBuffer.yStep];
    }
    // Pixels equal to value inside columns x0..x1 - 1 and rows y0..y1 - 1.
    static int count(uint16_t value, int x0 = 0, int x1 = 240, int y0 = 0, int y1 = 320) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += at(x, y) == value ? 1 : 0;
            }
        }
        return n;
    }
};

// A font of one-pixel-wide glyphs whose character code is written in ink
// coverage, high half in the glyph's top row and low half below it, so the
// text a drawText or drawGlyph call chose can be read back from the pixels.
class GlyphReader {
  public:
    GlyphReader() {
        for (int ch = 0; ch < 128; ++ch) {
            savedStart[ch] = glyphStart[ch];
            savedWidth[ch] = glyphWidth[ch];
            glyphStart[ch] = ch;
            glyphWidth[ch] = 1;
        }
        savedFont = fontImage;
        fontImage = const_cast<Image*>(picture(128, 14, [](int x, int y) {
            return static_cast<uint16_t>(y == 0 ? (x >> 4) + 1 : (y == 1 ? (x & 15) + 1 : 0));
        }));
    }
    ~GlyphReader() {
        for (int ch = 0; ch < 128; ++ch) {
            glyphStart[ch] = savedStart[ch];
            glyphWidth[ch] = savedWidth[ch];
        }
        fontImage = savedFont;
    }
    GlyphReader(const GlyphReader&) = delete;
    GlyphReader& operator=(const GlyphReader&) = delete;

    // The character drawn in column x with its top at row y, in colour
    // (r, g, b) over background bg: '\0' when nothing was drawn, '#' when
    // the pixels are no glyph of this font.
    static char at(int x, int y, int r, int g, int b, uint16_t bg) {
        const int high = level(x, y, r, g, b, bg);
        const int low = level(x, y + 1, r, g, b, bg);
        if (high == 0 && low == 0) {
            return '\0';
        }
        return high > 0 && low > 0 ? static_cast<char>((high - 1) * 16 + low - 1) : '#';
    }
    // The glyph drawGlyph put in the 11-pixel cell at (x, y).
    static char cell(int x, int y, int r, int g, int b, uint16_t bg) {
        return at(x + 5, y, r, g, b, bg);
    }
    // Every character drawn on the row with its top at y, left to right.
    static std::string line(int y, int r, int g, int b, uint16_t bg, int width = 240) {
        std::string text;
        for (int x = 0; x < width; ++x) {
            const char c = at(x, y, r, g, b, bg);
            if (c != '\0') {
                text += c;
            }
        }
        return text;
    }

  private:
    static uint16_t pixel(int x, int y) {
        return backBuffer.pixels[static_cast<intptr_t>(x) * backBuffer.xStep +
                                 static_cast<intptr_t>(y) * backBuffer.yStep];
    }
    // The coverage 1..16 of the ink at (x, y), 0 for none or unknown.
    static int level(int x, int y, int r, int g, int b, uint16_t bg) {
        const uint16_t seen = pixel(x, y);
        for (int k = 1; k <= 16; ++k) {
            if (seen != bg &&
                blendTint(backBuffer, static_cast<uint16_t>(k), bg, r, g, b) == seen) {
                return k;
            }
        }
        return 0;
    }
    int32_t savedStart[128];
    int32_t savedWidth[128];
    Image* savedFont;
};

} // namespace rendertest
