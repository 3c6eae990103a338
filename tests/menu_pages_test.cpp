// Page texts as drawn: the career page's items and the credits on every
// layout.
#include <algorithm>

#include "render_fixture.h"
// After the menu header, which pages.h builds on.
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/state.h"

namespace {

using rendertest::GlyphReader;
using rendertest::RenderTest;

class MenuPages : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        savedFontNumber = currentFont;
        std::copy(glyphStart, glyphStart + 128, savedStart);
        std::copy(glyphWidth, glyphWidth + 128, savedWidth);
    }
    void TearDown() override {
        // The strip a test loaded; the fixture then puts back the one before.
        if (fontImage != nullptr) {
            freeImage(fontImage);
            fontImage = nullptr;
        }
        currentFont = savedFontNumber;
        std::copy(savedStart, savedStart + 128, glyphStart);
        std::copy(savedWidth, savedWidth + 128, glyphWidth);
        RenderTest::TearDown();
    }
    int savedFontNumber = 0;
    int32_t savedStart[128];
    int32_t savedWidth[128];
};

TEST_F(MenuPages, CareerItemsAreSpelledRight) {
    GlyphReader font;
    menu.menuPage = CareerMenu;
    menu.menuCursor = 4;
    const char* const items[5] = {"Championships", "Single race", "Single pursuit", "Garage",
                                  "Back"};
    for (int j = 0; j < 5; ++j) {
        fill(0x0000);
        drawPageContent();
        EXPECT_EQ(GlyphReader::line(itemY(j), 255, 255, 255, 0x0000), items[j]) << "row " << j;
    }
}

// Every credits line ends inside the picture, with the real menu font.
TEST_F(MenuPages, CreditsFitEveryLayout) {
    loadFont(1);
    ASSERT_NE(fontImage, nullptr);
    struct Screen {
        int width, height, centre, shift;
    };
    const Screen screens[] = {{240, 320, 120, 0}, {240, 240, 120, 0}, {176, 220, 88, 20}};
    for (const Screen& l : screens) {
        layout.screenWidth = l.width;
        layout.screenHeight = l.height;
        layout.centerX = l.centre;
        layout.layoutShift = l.shift;
        menu.menuPage = AboutPage;
        fill(0x0000);
        drawPageContent();
        int rightmost = -1;
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < 240; ++x) {
                if (at(x, y) != 0x0000 && x > rightmost) {
                    rightmost = x;
                }
            }
        }
        EXPECT_LT(rightmost, l.width - 1) << l.width << "x" << l.height;
    }
}

} // namespace
