// The committed bitmaps: sizes and depths, decodable by the game's reader,
// the roles their art must respect (key backgrounds, coverage masks, the
// enlargement row, wrapping panoramas, exhaust points), both font strips as
// the game measures them, and a generator that reproduces them exactly.
#include "gfx/gfx.h"
#include "race/environments.h"
#include "tests/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Expected {
    int number, w, h, depth;
};

const Expected bitmaps[] = {
    {157, 240, 320, 24}, {192, 192, 44, 24},  {196, 100, 300, 24}, {201, 410, 100, 24},
    {202, 100, 100, 24}, {204, 21, 21, 24},   {205, 101, 100, 24}, {206, 100, 105, 24},
    {207, 101, 100, 24}, {210, 192, 44, 24},  {211, 192, 44, 24},  {212, 192, 44, 24},
    {213, 192, 44, 24},  {214, 192, 44, 24},  {215, 21, 21, 24},   {216, 56, 448, 24},
    {217, 100, 101, 24}, {218, 100, 101, 24}, {222, 180, 24, 24},  {223, 100, 101, 24},
    {224, 240, 60, 24},  {225, 64, 38, 24},   {226, 64, 38, 24},   {227, 70, 40, 24},
    {228, 70, 40, 24},   {231, 240, 130, 24}, {232, 100, 101, 24}, {236, 100, 101, 24},
    {237, 100, 100, 24}, {238, 100, 100, 24}, {240, 100, 200, 24}, {241, 100, 100, 24},
    {244, 200, 100, 24}, {247, 240, 10, 24},  {248, 240, 12, 24},  {249, 240, 12, 24},
    {250, 140, 24, 24},  {251, 142, 26, 24},  {252, 180, 44, 24},  {253, 175, 23, 24},
    {254, 1212, 14, 4},  {261, 100, 101, 24}, {263, 240, 163, 24}, {264, 100, 200, 24},
    {267, 240, 140, 24}, {268, 500, 100, 24}, {269, 100, 101, 24}, {270, 100, 101, 24},
    {271, 240, 4, 24},   {272, 170, 160, 24}, {273, 300, 100, 24}, {274, 150, 50, 24},
    {275, 240, 120, 24}, {278, 100, 100, 24}, {279, 100, 100, 24}, {281, 200, 100, 24},
    {284, 100, 101, 24}, {285, 100, 100, 24}, {286, 100, 100, 24}, {287, 100, 200, 24},
    {288, 100, 101, 24}, {289, 100, 101, 24}, {290, 400, 100, 24}, {291, 240, 120, 24},
    {292, 176, 25, 24},  {293, 28, 16, 24},   {294, 60, 5, 24},    {299, 384, 44, 24},
    {300, 170, 160, 24}, {301, 176, 133, 24}, {302, 176, 135, 24}, {303, 48, 32, 24},
    {310, 100, 100, 24}, {311, 100, 100, 24}, {313, 100, 100, 24}, {314, 100, 100, 24},
    {315, 240, 110, 24}, {316, 240, 110, 24}, {317, 240, 120, 24}, {318, 240, 110, 24},
    {319, 100, 100, 24}, {320, 100, 101, 24}, {321, 100, 200, 24}, {322, 500, 100, 24},
    {323, 100, 200, 24}, {324, 100, 101, 24}, {325, 100, 101, 24}, {326, 200, 100, 24},
    {327, 100, 300, 24}, {328, 100, 200, 24}, {329, 100, 100, 24}, {330, 1212, 14, 8},
    {331, 64, 44, 24},   {334, 176, 88, 24},  {335, 176, 90, 24},  {336, 176, 120, 24},
    {337, 176, 114, 24}, {338, 176, 117, 24}, {339, 176, 98, 24},  {340, 176, 100, 24},
    {342, 176, 100, 24}, {343, 192, 44, 24},
};

std::string bitmapPath(const std::string& dir, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/bitmaps/%03d.bmp", number);
    return dir + name;
}

uint32_t le32(const std::string& f, size_t at) {
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 |
           uint32_t(uint8_t(f[at + 2])) << 16 | uint32_t(uint8_t(f[at + 3])) << 24;
}

// The game's reader with a 240 x 320 565 display behind backBuffer.
class BitmapAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        DisplayProperties display{240, 320, 2, 480, 16, 0x80};
        setDisplayGeometry(backBuffer, display, 0);
        key = packColour(backBuffer, 0x800080);
    }
    void TearDown() override {
        for (Image* i : loaded) {
            freeImage(i);
        }
    }
    const Image* load(int number) {
        Image* image = loadImage(backBuffer, number);
        loaded.push_back(image);
        return image;
    }
    static int blue(uint16_t p) { return p & 0x1F; }
    uint16_t key = 0;
    std::vector<Image*> loaded;
};

TEST_F(BitmapAssets, EveryBitmapHasItsSizeAndDepthAndDecodes) {
    for (const Expected& e : bitmaps) {
        SCOPED_TRACE(e.number);
        std::string file = harness::readFile(bitmapPath(VARLOX_SOURCE_DIR "/assets", e.number));
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(int32_t(le32(file, 18)), e.w);
        EXPECT_EQ(int32_t(le32(file, 22)), e.h) << "positive height: stored bottom-up";
        EXPECT_EQ(uint8_t(file[28]), e.depth);
        EXPECT_EQ(le32(file, 30), 0u) << "uncompressed";
        const Image* image = load(e.number);
        ASSERT_NE(image, nullptr) << "not built into the executable";
        ASSERT_NE(image->pixels, nullptr);
        EXPECT_EQ(image->width, e.w);
        EXPECT_EQ(image->height, e.h);
    }
}

// Sprites drawn with the key stand on a transparent background: each frame's
// corners are key, and each frame shows something.
TEST_F(BitmapAssets, KeyedPicturesHaveTransparentCornersAroundVisibleArt) {
    struct Frames {
        int number, frameW, frameH, count;
        bool vertical;
    };
    const Frames cases[] = {
        {210, 64, 44, 3, false},   {211, 64, 44, 3, false},   {212, 64, 44, 3, false},
        {213, 64, 44, 3, false},   {214, 64, 44, 3, false},   {343, 64, 44, 3, false},
        {331, 64, 44, 1, false},   {216, 56, 56, 8, true},    {217, 100, 100, 1, false},
        {218, 100, 100, 1, false}, {269, 100, 100, 1, false}, {270, 100, 100, 1, false},
        {288, 100, 100, 1, false}, {289, 100, 100, 1, false}, {252, 180, 40, 1, false},
        {253, 175, 23, 1, false},
    };
    for (const Frames& f : cases) {
        const Image* image = load(f.number);
        ASSERT_TRUE(image && image->pixels);
        for (int k = 0; k < f.count; ++k) {
            SCOPED_TRACE(::testing::Message() << f.number << " frame " << k);
            int x0 = f.vertical ? 0 : k * f.frameW, y0 = f.vertical ? k * f.frameH : 0;
            auto at = [&](int x, int y) { return image->pixels[(y0 + y) * image->width + x0 + x]; };
            EXPECT_EQ(at(0, 0), key);
            EXPECT_EQ(at(f.frameW - 1, 0), key);
            EXPECT_EQ(at(0, f.frameH - 1), key);
            EXPECT_EQ(at(f.frameW - 1, f.frameH - 1), key);
            int visible = 0;
            for (int y = 0; y < f.frameH; ++y) {
                for (int x = 0; x < f.frameW; ++x) {
                    visible += at(x, y) != key ? 1 : 0;
                }
            }
            EXPECT_GT(visible, f.frameW * f.frameH / 20);
        }
    }
}

// Coverage masks: grey light on black. Black corners draw nothing; the
// brightest part reaches nearly full coverage.
// Coverage masks are grey, light on black. Glows, digits, banner and arrows
// reach full cover; the ship masks, which are the shadows, stop at about half
// (a mid-grey shadow with the floor showing through).
TEST_F(BitmapAssets, CoveragePicturesAreGreyLightOnBlack) {
    struct Cover {
        int number, lowest, highest; // of the brightest pixel, in 5-bit levels
    };
    const Cover cases[] = {
        {261, 30, 31}, {273, 30, 31}, {274, 30, 31}, {299, 14, 18}, {303, 30, 31}};
    for (const Cover& c : cases) {
        SCOPED_TRACE(c.number);
        const Image* image = load(c.number);
        ASSERT_TRUE(image && image->pixels);
        int w = image->width, h = image->height, brightest = 0;
        for (int i = 0; i < w * h; ++i) {
            uint16_t p = image->pixels[i];
            ASSERT_EQ(p >> 11, blue(p)) << "pixel " << i % w << "," << i / w << " not grey";
            brightest = std::max(brightest, blue(p));
        }
        EXPECT_GE(brightest, c.lowest);
        EXPECT_LE(brightest, c.highest);
        EXPECT_EQ(image->pixels[0], 0);
        EXPECT_EQ(image->pixels[w * h - 1], 0);
    }
}

// Enlargements can sample row 100: it must continue row 99.
TEST_F(BitmapAssets, ScaledPicturesRepeatRow99InRow100) {
    for (const Expected& e : bitmaps) {
        if (e.w != 100 || e.h != 101) {
            continue;
        }
        SCOPED_TRACE(e.number);
        const Image* image = load(e.number);
        ASSERT_TRUE(image && image->pixels);
        EXPECT_EQ(0, std::memcmp(image->pixels + 99 * 100, image->pixels + 100 * 100, 200));
    }
}

// Scrolling panoramas wrap: the jump from the last column to the first is no
// larger than the usual step between neighbouring columns.
// Each race setup copies the panorama over the backdrop's top rows: as wide
// as its layout's screen and lower than it.
TEST_F(BitmapAssets, PanoramasFitTheirLayouts) {
    for (const Environment& e : environments) {
        SCOPED_TRACE(e.name);
        for (auto [number, width, height] :
             {std::tuple{e.picture, 240, 240}, std::tuple{e.smallPicture, 176, 220}}) {
            const Image* image = load(number);
            ASSERT_TRUE(image && image->pixels) << number;
            EXPECT_EQ(image->width, width) << number;
            EXPECT_LT(image->height, height) << number;
        }
    }
}

TEST_F(BitmapAssets, ScrollingPanoramasWrapWithoutSeam) {
    std::vector<int> scrolling;
    for (const Environment& e : environments) {
        if (e.scrolling) {
            scrolling.push_back(e.picture);
            scrolling.push_back(e.smallPicture);
        }
    }
    for (int number : scrolling) {
        SCOPED_TRACE(number);
        const Image* image = load(number);
        ASSERT_TRUE(image && image->pixels);
        int w = image->width, h = image->height;
        auto diff = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < h; ++y) {
                uint16_t p = image->pixels[y * w + a], q = image->pixels[y * w + b];
                sum += std::abs((p >> 11) - (q >> 11)) +
                       std::abs(((p >> 6) & 31) - ((q >> 6) & 31)) + std::abs(blue(p) - blue(q));
            }
            return sum / h;
        };
        double usual = 0;
        for (int x = 0; x + 1 < w; ++x) {
            usual += diff(x, x + 1);
        }
        usual /= w - 1;
        EXPECT_LE(diff(w - 1, 0), usual * 2.5 + 0.5);
    }
}

// The glows are placed by a table of exhaust points; the nozzles must be
// there in the straight frame, and the shadow mask must cover them too.
TEST_F(BitmapAssets, ShipsHaveNozzlesAtTheExhaustPoints) {
    struct Exhaust {
        int sheet, look, spread, drop;
    };
    const Exhaust ships[] = {{211, 0, 0, 37},  {210, 1, 27, 39}, {212, 2, 0, 37},
                             {213, 3, 26, 36}, {214, 4, 16, 33}, {343, 5, 16, 31}};
    const Image* masks = load(299);
    ASSERT_TRUE(masks && masks->pixels);
    for (const Exhaust& s : ships) {
        SCOPED_TRACE(s.sheet);
        const Image* sheet = load(s.sheet);
        ASSERT_TRUE(sheet && sheet->pixels);
        for (int x : {31 + s.spread, 31 - s.spread}) {
            EXPECT_NE(sheet->pixels[s.drop * 192 + x], key);
            EXPECT_GT(blue(masks->pixels[s.drop * 384 + s.look * 64 + x]), 16);
        }
    }
}

class FontAssets : public BitmapAssets {
  protected:
    int width(const char* text) {
        int w = 0;
        for (const char* p = text; *p; ++p) {
            w += glyphWidth[int(*p)];
        }
        return w;
    }
    // Every glyph of first..last measured, in order, with some ink, and the
    // space's columns 9..13 blank in all rows.
    void checkStrip(const Image* strip, int first, int last) {
        int previousEnd = 13;
        for (int c = first; c <= last; ++c) {
            SCOPED_TRACE(std::string("glyph ") + char(c));
            ASSERT_GT(glyphWidth[c], 0);
            EXPECT_GT(glyphStart[c], previousEnd);
            previousEnd = glyphStart[c] + glyphWidth[c] - 1;
            ASSERT_LT(previousEnd, strip->width);
            int ink = 0;
            for (int y = 0; y < 14; ++y) {
                for (int x = glyphStart[c]; x <= previousEnd; ++x) {
                    ink = std::max(ink, blue(strip->pixels[y * strip->width + x]));
                }
            }
            EXPECT_GE(ink, 24);
        }
        for (int y = 0; y < 14; ++y) {
            for (int x = 9; x <= 13; ++x) {
                EXPECT_EQ(strip->pixels[y * strip->width + x], 0) << x << "," << y;
            }
        }
    }
};

TEST_F(FontAssets, MenuFontMeasuresAllGlyphsAndFitsItsTexts) {
    std::memset(glyphWidth, 0, sizeof glyphWidth);
    const Image* strip = load(330);
    ASSERT_TRUE(strip && strip->pixels);
    measureMenuFont(strip);
    checkStrip(strip, '!', '{');
    EXPECT_LE(width("In-game music [X]"), 140);
    EXPECT_LE(width("In-game music [ ]"), 140);
    EXPECT_LE(width("Pro Contest 2029 (1)"), 176);
    EXPECT_LE(width("Please choose a key for"), 176);
    EXPECT_LE(width("Graphics : "), 80);
    EXPECT_LE(width("Sound"), 64);
    for (int c = 'A'; c <= 'Z'; ++c) {
        EXPECT_LE(glyphWidth[c], 14) << char(c);
    }
}

TEST_F(FontAssets, RaceFontMeasuresAllGlyphsAndFitsItsTexts) {
    std::memset(glyphWidth, 0, sizeof glyphWidth);
    const Image* strip = load(254);
    ASSERT_TRUE(strip && strip->pixels);
    measureRaceFont(strip);
    checkStrip(strip, '!', 'z');
    EXPECT_EQ(glyphWidth[int('{')], 0) << "the race strip ends at z";
    EXPECT_LE(width("RACE COMPLETED"), 170);
    EXPECT_LE(width("HALMERON"), 85);
    EXPECT_LE(width("POS:"), 40);
    EXPECT_LE(width("TIME"), 51);
    EXPECT_LE(width("Code"), 60);
    for (int c = '0'; c <= '9'; ++c) {
        EXPECT_LE(glyphWidth[c], 11) << char(c);
    }
    EXPECT_LE(glyphWidth[int(':')], 5);
    EXPECT_LE(glyphWidth[int('.')], 5);
}

#ifdef VARLOX_TOOLS
// Same command, same bytes: two runs agree with each other and with the
// committed files.
TEST(ArtGenerator, RegeneratesTheCommittedBitmapsExactly) {
    harness::TempDir first, second;
    for (const harness::TempDir* dir : {&first, &second}) {
        std::string command = std::string("'") + VARLOX_ARTGEN + "' '" + dir->path.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const Expected& e : bitmaps) {
        SCOPED_TRACE(e.number);
        std::string a = harness::readFile(bitmapPath(first.path.string(), e.number));
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == harness::readFile(bitmapPath(second.path.string(), e.number)));
        EXPECT_TRUE(a == harness::readFile(bitmapPath(VARLOX_SOURCE_DIR "/assets", e.number)))
            << "committed bitmap differs from the generator's output";
    }
}

// The contact sheets too: two runs write the same bytes, sheet by sheet.
TEST(ArtGenerator, WritesTheSameContactSheetsEveryRun) {
    harness::TempDir first, second;
    for (const harness::TempDir* dir : {&first, &second}) {
        std::string command = std::string("'") + VARLOX_ARTGEN + "' --sheets '" +
                              dir->path.string() + "' '" VARLOX_SOURCE_DIR "/assets'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const char* sheet :
         {"all", "env0", "env1", "env2", "env3", "env4", "env5", "env6", "env7", "env8", "env9"}) {
        SCOPED_TRACE(sheet);
        const std::string name = std::string(sheet) + ".png";
        const std::string a = harness::readFile((first.path / name).string());
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == harness::readFile((second.path / name).string()));
    }
}

#endif

} // namespace
