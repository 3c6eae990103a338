// Measuring the two font strips and laying out text, on small strips built
// here.
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_fixtures.h"

using gfxtest::TestImage;

namespace {

constexpr uint16_t ink = 0x001F; // full coverage

// Widths of the fixture glyphs by character code.
int fixtureWidth(int code) {
    switch (code) {
    case '!':
        return 3;
    case '0':
        return 3;
    case '1':
        return 5;
    case '5':
        return 7;
    case '7':
        return 9;
    case ':':
        return 2;
    case '.':
        return 1;
    case '\'':
        return 4;
    default:
        return 1 + code % 6;
    }
}

// Menu strip: "!" between markers in columns 4 and 8, columns 9..15 blank
// (the space), then a marker pair around every further glyph. One extra
// pair after "{" must be ignored, and a colour next to magenta is no marker.
TestImage menuStrip(uint16_t marker, uint16_t nearMarker) {
    TestImage strip(1212, 14, [](int, int) { return uint16_t{0}; });
    auto set = [&](int x, int y, uint16_t v) { strip.store[y * 1212 + x] = v; };
    int pos = 4;
    for (int code = 33; code <= 124; ++code) {
        int w = fixtureWidth(code);
        set(pos, 0, marker);
        for (int x = pos + 1; x <= pos + w; ++x) {
            for (int y = 0; y < 14; ++y) {
                set(x, y, ink);
            }
        }
        set(pos + w + 1, 0, marker);
        if (code == 40) {
            set(pos + 1, 0, nearMarker);
        }
        pos += w + 2 + (code == 33 ? 7 : 1);
    }
    return strip;
}

// Race strip: columns 0..25 black, "!" in 26..29, then glyphs separated by
// runs of two or three black columns. Each glyph column lights one pixel in a
// different row, so separators need all 14 rows.
TestImage raceStrip(int glyphs, std::vector<int>* starts) {
    TestImage strip(1212, 14, [](int, int) { return uint16_t{0}; });
    int pos = 26;
    for (int k = 0; k < glyphs; ++k) {
        int w = fixtureWidth(33 + k) + (k == 0 ? 1 : 0);
        starts->push_back(pos);
        for (int x = pos; x < pos + w; ++x) {
            strip.store[((x * 5) % 14) * 1212 + x] = 0x0841;
        }
        pos += w + 2 + k % 2;
    }
    return strip;
}

struct GfxFont : gfxtest::GfxTest {
    void SetUp() override {
        platformUseDevice("240x320");
        initSurfaces();
        initGraphics(0);
        ASSERT_EQ(allocSurfaceBuffer(backBuffer), 1);
        for (int c = 0; c < 128; ++c) {
            glyphStart[c] = -7;
            glyphWidth[c] = -7;
        }
    }
    void TearDown() override {
        fontImage = nullptr; // the strips belong to the tests
        gfxtest::restoreDefaults();
    }
    // Columns of screen row y that show ink.
    static std::set<int> inkColumns(int y) {
        std::set<int> out;
        for (int x = 0; x < 240; ++x) {
            if (backBuffer.pixels[y * 240 + x] != 0) {
                out.insert(x);
            }
        }
        return out;
    }
    static std::set<int> range(int first, int count) {
        std::set<int> out;
        for (int i = 0; i < count; ++i) {
            out.insert(first + i);
        }
        return out;
    }
};

TEST_F(GfxFont, MenuStripMarkers) {
    uint16_t marker = packColour(backBuffer, 0xFF00FF);
    uint16_t near = packColour(backBuffer, 0xF000FF);
    ASSERT_NE(marker, near);
    TestImage strip = menuStrip(marker, near);
    measureMenuFont(strip.get());
    EXPECT_EQ(glyphStart[int('!')], 5);
    EXPECT_EQ(glyphWidth[int('!')], 3);
    int pos = 4;
    for (int code = 33; code <= 123; ++code) {
        EXPECT_EQ(glyphStart[code], pos + 1) << code;
        EXPECT_EQ(glyphWidth[code], fixtureWidth(code)) << code;
        pos += fixtureWidth(code) + 2 + (code == 33 ? 7 : 1);
    }
    EXPECT_EQ(glyphStart[int('|')], -7); // 91 glyphs only
    EXPECT_EQ(glyphStart[int(' ')], 9);
    EXPECT_EQ(glyphWidth[int(' ')], 5);
    EXPECT_EQ(glyphWidth[31], -7);
}

TEST_F(GfxFont, RaceStripSeparators) {
    std::vector<int> starts;
    TestImage strip = raceStrip(90, &starts);
    measureRaceFont(strip.get());
    EXPECT_EQ(glyphStart[int('!')], 26);
    EXPECT_EQ(glyphWidth[int('!')], 4);
    for (int k = 0; k < 90; ++k) {
        EXPECT_EQ(glyphStart[33 + k], starts[k]) << k;
        EXPECT_EQ(glyphWidth[33 + k], fixtureWidth(33 + k) + (k == 0 ? 1 : 0)) << k;
    }
    EXPECT_EQ(glyphWidth[int('{')], -7);
    EXPECT_EQ(glyphStart[int(' ')], 9);
    EXPECT_EQ(glyphWidth[int(' ')], 5);

    // More glyphs than codes fill the table up to 127 and no further.
    std::vector<int> more;
    TestImage crowded = raceStrip(150, &more);
    measureRaceFont(crowded.get());
    EXPECT_EQ(glyphStart[127], more[94]);
    EXPECT_EQ(glyphWidth[127], fixtureWidth(127));
}

TEST_F(GfxFont, SmallOrMissingStripsMeasureWhatTheyHave) {
    // Narrower and shorter than the real strips: measured without reading
    // past them.
    TestImage narrow(40, 5, [](int x, int) { return x >= 10 && x < 13 ? uint16_t{9} : 0; });
    measureRaceFont(narrow.get());
    EXPECT_EQ(glyphStart[int('!')], 10);
    EXPECT_EQ(glyphWidth[int('!')], 3);
    Image empty{nullptr, 1212, 14};
    glyphStart[int('!')] = 77;
    measureMenuFont(&empty);
    measureRaceFont(nullptr);
    EXPECT_EQ(glyphStart[int('!')], 77);
}

TEST_F(GfxFont, TextAlignment) {
    TestImage strip = menuStrip(packColour(backBuffer, 0xFF00FF), 0);
    measureMenuFont(strip.get());
    fontImage = &strip.image;
    const std::string text(10, '\''); // ten glyphs of 4 pixels
    struct Case {
        int align, first;
    };
    for (Case c : {Case{0, 120}, Case{1, 100}, Case{2, 80}}) {
        clearBackBuffer();
        drawText(120, 50, text.c_str(), c.align, 255, 255, 255);
        EXPECT_EQ(inkColumns(50), range(c.first, 40)) << "align " << c.align;
        EXPECT_TRUE(inkColumns(49).empty());
        EXPECT_EQ(inkColumns(63), range(c.first, 40));
        EXPECT_TRUE(inkColumns(64).empty());
    }
    // Odd totals: the half width truncates toward zero.
    clearBackBuffer();
    drawText(120, 50, "'''.", 1, 255, 255, 255);
    EXPECT_EQ(*inkColumns(50).begin(), 120 - 13 / 2);

    // A space advances 5 pixels; characters past 7 bits draw nothing and do
    // not advance.
    clearBackBuffer();
    drawText(10, 50, "' \x80'", 0, 255, 255, 255);
    std::set<int> want = range(10, 4);
    want.merge(range(19, 4));
    EXPECT_EQ(inkColumns(50), want);

    // The tint colour reaches the screen.
    EXPECT_EQ(backBuffer.pixels[50 * 240 + 10], 0xFFDF);
    drawText(10, 70, "'", 0, 255, 0, 0);
    EXPECT_EQ(backBuffer.pixels[70 * 240 + 10], 0xF800);
}

TEST_F(GfxFont, GlyphsAndTimes) {
    TestImage strip = menuStrip(packColour(backBuffer, 0xFF00FF), 0);
    measureMenuFont(strip.get());
    fontImage = &strip.image;
    // Index 32 is "P", centred in its cell.
    clearBackBuffer();
    drawGlyph(100, 10, 20, 255, 255, 255, 32);
    int w = fixtureWidth('P');
    EXPECT_EQ(inkColumns(10), range(100 + (20 - w) / 2, w));
    clearBackBuffer();
    drawGlyph(100, 10, 11, 255, 255, 255, 0);
    EXPECT_EQ(inkColumns(10), range(104, 3));

    // 01:05.07 at x 20: digit cells every 10 pixels, separators centred.
    clearBackBuffer();
    drawTime(1, 5, 7, 20, 30, 255, 255, 255);
    std::set<int> want;
    for (auto [first, count] :
         {std::pair{24, 3}, {33, 5}, {43, 2}, {49, 3}, {57, 7}, {68, 1}, {74, 3}, {81, 9}}) {
        want.merge(range(first, count));
    }
    EXPECT_EQ(inkColumns(32), want);
    EXPECT_EQ(inkColumns(45), want);
    EXPECT_TRUE(inkColumns(31).empty());
    EXPECT_TRUE(inkColumns(46).empty());
}

TEST_F(GfxFont, NumberTexts) {
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(std::string(numberText(n)), std::to_string(n));
    }
    EXPECT_EQ(std::string(numberText(40)), "");
    EXPECT_EQ(std::string(numberText(-1)), "");
}

} // namespace
