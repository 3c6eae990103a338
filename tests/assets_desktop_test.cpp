// The desktop icons: every size decodes as an RGBA square with a transparent
// outside and a solid plate, the window shows the same, and the art generator
// paints exactly these.
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "tests/harness.h"

namespace {

const int iconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

std::string iconPath(const std::string& folder, int size) {
    return folder + "/" + std::to_string(size) + ".png";
}

bool readRgba(const std::string& path, int* w, int* h, std::vector<png_byte>* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels->resize(PNG_IMAGE_SIZE(image));
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
}

} // namespace

TEST(DesktopIcons, EverySizeIsASquareWithTransparentCornersAndASolidPlate) {
    for (int size : iconSizes) {
        SCOPED_TRACE(size);
        int w = 0, h = 0;
        std::vector<png_byte> rgba;
        ASSERT_TRUE(
            readRgba(iconPath(VARLOX_SOURCE_DIR "/assets/desktop/icons", size), &w, &h, &rgba));
        ASSERT_EQ(w, size);
        ASSERT_EQ(h, size);
        auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
        for (int corner : {0, size - 1}) {
            EXPECT_EQ(alpha(corner, 0), 0);
            EXPECT_EQ(alpha(corner, size - 1), 0);
        }
        // The plate is opaque from a fifth of the way in.
        for (int y = size / 5; y < size - size / 5; ++y) {
            for (int x = size / 5; x < size - size / 5; ++x) {
                ASSERT_EQ(alpha(x, y), 255) << x << "," << y;
            }
        }
    }
}

// The window shows the menu entry's icon, built into the game.
TEST(DesktopIcons, TheWindowsIconIsTheMenuEntrys) {
    int w = 0, h = 0;
    std::vector<png_byte> committed;
    ASSERT_TRUE(
        readRgba(iconPath(VARLOX_SOURCE_DIR "/assets/desktop/icons", 64), &w, &h, &committed));
    std::vector<uint8_t> shown;
    int size = 0;
    ASSERT_TRUE(windowIconRgba(&shown, &size));
    EXPECT_EQ(size, 64);
    EXPECT_TRUE(shown == committed);
}

#ifdef VARLOX_TOOLS
TEST(DesktopIcons, ArtGeneratorPaintsTheCommittedIcons) {
    harness::TempDir dir;
    std::string command = std::string("'") + VARLOX_ARTGEN + "' --icons '";
    command += dir.path.string();
    command += "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int size : iconSizes) {
        SCOPED_TRACE(size);
        std::string made = harness::readFile(iconPath(dir.path.string(), size));
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made ==
                    harness::readFile(iconPath(VARLOX_SOURCE_DIR "/assets/desktop/icons", size)))
            << "committed icon differs from the generator's output";
    }
}
#endif
