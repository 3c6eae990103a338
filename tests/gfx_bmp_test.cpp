// The BMP reader: the layouts it reads, the files it refuses, and a
// deterministic stream of damaged files it must survive.
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "tests/gfx_bmp_fixture.h"
#include "tests/gfx_fixtures.h"

namespace {

using gfxtest::BmpShape;
using gfxtest::Bytes;
using gfxtest::makeBmp;
using gfxtest::paletteColour;
using gfxtest::put16;
using gfxtest::put32;

// 0x00RRGGBB as the game's 0x00BBGGRR colour.
uint32_t gameColour(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

struct GfxBmp : gfxtest::GfxTest {
    Surface reference{DeferGeometry{}};
    void SetUp() override {
        setDisplayGeometry(reference, DisplayProperties{240, 320, 2, 480, 16, 0x80}, 0);
    }
};

TEST_F(GfxBmp, ReadsTheSupportedLayouts) {
    auto rgb = [](int x, int y) { return static_cast<uint32_t>(0x10 * x + 0x2000 * y + 0x800000); };
    auto index8 = [](int x, int y) { return static_cast<uint32_t>((x * 37 + y * 11) % 256); };
    auto index4 = [](int x, int y) { return static_cast<uint32_t>((x * 3 + y) % 16); };
    struct Case {
        const char* name;
        BmpShape shape;
        std::function<uint32_t(int, int)> value;
        bool paletted;
    };
    const Case cases[] = {
        {"24-bit, 101 wide", {24, 101, 3, 40, 0, 0}, rgb, false},
        {"24-bit top-down", {24, 5, -4, 40, 0, 0}, rgb, false},
        {"8-bit", {8, 7, 3, 40, 0, 256}, index8, true},
        {"8-bit, core header", {8, 6, 2, 12, 0, 256}, index8, true},
        {"4-bit, odd width", {4, 5, 3, 40, 0, 16}, index4, true},
        {"4-bit top-down", {4, 9, -2, 40, 16, 16}, index4, true},
        {"header of 124 bytes", {24, 3, 2, 124, 0, 0}, rgb, false},
    };
    for (const Case& c : cases) {
        Bytes file = makeBmp(c.shape, c.value);
        Image* image = decodeImage(reference, file.data(), file.size());
        ASSERT_NE(image, nullptr) << c.name;
        int rows = c.shape.height < 0 ? -c.shape.height : c.shape.height;
        ASSERT_NE(image->pixels, nullptr) << c.name;
        EXPECT_EQ(image->width, c.shape.width) << c.name;
        EXPECT_EQ(image->height, rows) << c.name;
        int wrong = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < c.shape.width; ++x) {
                uint32_t v = c.value(x, y);
                uint32_t colour = gameColour(c.paletted ? paletteColour(static_cast<int>(v)) : v);
                wrong += image->pixels[y * c.shape.width + x] != packColour(reference, colour);
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        freeImage(image);
    }
}

TEST_F(GfxBmp, IntermediateBufferIsBottomUpWithPaddedRows) {
    Bytes file = makeBmp({24, 101, -2, 40, 0, 0},
                         [](int x, int y) { return y == 0 ? 0x112233u + x : 0x445566u; });
    uint8_t* rgb = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(decodeBmp(file.data(), file.size(), &rgb, &w, &h), 1);
    EXPECT_EQ(w, 101);
    EXPECT_EQ(h, 2);
    // Row length 104 pixels; the top image row is the last buffer row.
    const uint8_t* top = rgb + 104 * 3;
    EXPECT_EQ(top[0], 0x33);
    EXPECT_EQ(top[1], 0x22);
    EXPECT_EQ(top[2], 0x11);
    EXPECT_EQ(rgb[2], 0x44);
    EXPECT_EQ(rgb[101 * 3], 0); // padding column
    delete[] rgb;
}

TEST_F(GfxBmp, IndicesPastThePaletteAreBlack) {
    BmpShape shape{8, 4, 1, 40, 2, 2};
    Bytes file =
        makeBmp(shape, [](int x, int) { return x == 3 ? 200u : static_cast<uint32_t>(x % 2); });
    Image* image = decodeImage(reference, file.data(), file.size());
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->pixels[1], packColour(reference, gameColour(paletteColour(1))));
    EXPECT_EQ(image->pixels[3], 0);
    freeImage(image);
}

TEST_F(GfxBmp, RefusedFilesGiveImagesWithoutPixels) {
    auto flat = [](int, int) { return 0x123456u; };
    auto damage = [&](BmpShape shape, const std::function<void(Bytes&)>& change) {
        Bytes b = makeBmp(shape, flat);
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"1-bit", makeBmp({1, 8, 2, 40, 0, 2}, flat)},
        {"16-bit", makeBmp({16, 4, 2, 40, 0, 0}, flat)},
        {"32-bit", makeBmp({32, 4, 2, 40, 0, 0}, flat)},
        {"run-length compressed", damage({8, 4, 2, 40, 0, 256}, [](Bytes& b) { put32(b, 30, 1); })},
        {"last byte missing", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { b.pop_back(); })},
        {"zero width", makeBmp({24, 0, 2, 40, 0, 0}, flat)},
        {"zero height", makeBmp({24, 4, 0, 40, 0, 0}, flat)},
        {"negative width",
         damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put32(b, 18, 0xFFFFFFFC); })},
        {"huge height", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put32(b, 22, 0x7FFFFFFF); })},
        {"most negative height",
         damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put32(b, 22, 0x80000000); })},
        {"not BM", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { b[1] = 'A'; })},
        {"pixels past the end", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put32(b, 10, 4000); })},
        {"unknown header size", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put32(b, 14, 20); })},
        {"header past the end", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put32(b, 14, 124); })},
        {"palette past the end",
         damage({8, 4, 2, 40, 0, 256}, [](Bytes& b) { b.resize(54 + 512); })},
        {"two planes", damage({24, 4, 2, 40, 0, 0}, [](Bytes& b) { put16(b, 26, 2); })},
        {"header only", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        // An exact-size copy, so a read past the end is caught by the sanitizer.
        std::unique_ptr<uint8_t[]> data(new uint8_t[c.file.size()]);
        if (!c.file.empty()) {
            std::memcpy(data.get(), c.file.data(), c.file.size());
        }
        Image* image = decodeImage(reference, data.get(), c.file.size());
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->pixels, nullptr) << c.name;
        EXPECT_EQ(image->width, 0) << c.name;
        EXPECT_EQ(image->height, 0) << c.name;
        freeImage(image);
    }
    EXPECT_EQ(loadImage(reference, 9999), nullptr);
}

TEST_F(GfxBmp, OtherReferenceDepthsKeepTheSizeButNoPixels) {
    Bytes file = makeBmp({24, 6, 5, 40, 0, 0}, [](int, int) { return 0xFFFFFFu; });
    Surface eightBit{DeferGeometry{}};
    setDisplayGeometry(eightBit, DisplayProperties{240, 320, 1, 240, 8, 0}, 0);
    Image* image = decodeImage(eightBit, file.data(), file.size());
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 5);
    freeImage(image);
}

TEST_F(GfxBmp, SurvivesDamagedFiles) {
    const Bytes bases[] = {
        makeBmp({24, 13, 7, 40, 0, 0}, [](int x, int y) { return 0x010203u * (x + y); }),
        makeBmp({8, 9, 5, 40, 16, 16}, [](int x, int y) { return (x + y) % 16u; }),
        makeBmp({4, 11, -6, 40, 0, 16}, [](int x, int y) { return (x * y) % 16u; }),
        makeBmp({8, 3, 3, 12, 0, 256}, [](int x, int) { return x * 50u; }),
    };
    const uint32_t interesting[] = {
        0, 1, 2, 4, 8, 24, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000, 40, 12, 124, 54};
    std::mt19937 random(20240611);
    int decoded = 0, refused = 0;
    for (int round = 0; round < 6000; ++round) {
        Bytes file = bases[round % 4];
        int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            switch (random() % 5) {
            case 0: // one byte anywhere
                if (!file.empty()) {
                    file[random() % file.size()] = static_cast<uint8_t>(random());
                }
                break;
            case 1: // a header field
                if (file.size() >= 54) {
                    size_t at = 2 + 4 * (random() % 12);
                    put32(file, at, interesting[random() % std::size(interesting)]);
                }
                break;
            case 2: // a small header field
                if (file.size() >= 54) {
                    put16(file, 18 + 2 * (random() % 16), static_cast<uint32_t>(random() % 300));
                }
                break;
            case 3: // cut short
                file.resize(random() % (file.size() + 1));
                break;
            default: // trailing bytes
                file.resize(file.size() + random() % 64, static_cast<uint8_t>(random()));
                break;
            }
        }
        std::unique_ptr<uint8_t[]> data(new uint8_t[file.size()]);
        if (!file.empty()) {
            std::memcpy(data.get(), file.data(), file.size());
        }
        Image* image = decodeImage(reference, data.get(), file.size());
        ASSERT_NE(image, nullptr) << round;
        if (image->pixels == nullptr) {
            ++refused;
            EXPECT_EQ(image->width * image->height, 0) << round;
        } else {
            ++decoded;
            // A picture never holds more pixels than its bytes can describe.
            ASSERT_GE(image->width, 1) << round;
            ASSERT_GE(image->height, 1) << round;
            ASSERT_LE(static_cast<size_t>(image->width) * image->height, 2 * file.size()) << round;
            // Every pixel is the packed colour of the decoded 24-bit buffer,
            // top row first.
            uint8_t* rgb = nullptr;
            int32_t w = 0, h = 0;
            ASSERT_EQ(decodeBmp(data.get(), file.size(), &rgb, &w, &h), 1) << round;
            ASSERT_EQ(w, image->width);
            ASSERT_EQ(h, image->height);
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = rgb + static_cast<size_t>(h - 1 - y) * ((w + 3) & ~3) * 3;
                for (int x = 0; x < w; ++x) {
                    uint32_t colour = row[x * 3 + 2] | row[x * 3 + 1] << 8 | row[x * 3] << 16;
                    wrong += image->pixels[y * w + x] != packColour(reference, colour);
                }
            }
            EXPECT_EQ(wrong, 0) << round;
            delete[] rgb;
        }
        freeImage(image);
    }
    // Both outcomes occur, so the damage reaches the checks and the decoding.
    EXPECT_GT(decoded, 600);
    EXPECT_GT(refused, 600);
}

} // namespace
