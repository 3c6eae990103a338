// Start-up in-process: what the player sees while the game loads.
#include "platform/backend.h"
#include "render_fixture.h"
#include "tests/harness.h"
#include "tests/menu_state.h"

namespace {

using rendertest::RenderTest;

int paints = 0;
bool loadedWhenPainted = false;

void recordPaint(const char* text) {
    paints += std::string(text) == "Loading..." ? 1 : 0;
    loadedWhenPainted = residentImages[250] != nullptr || residentImages[331] != nullptr;
}

class StartUp : public RenderTest {
  protected:
    MenuStateGuard guard;
    harness::TempDir dir;
    Backend recording = headlessBackend;
    void SetUp() override {
        RenderTest::SetUp();
        setGameDir(dir.path.string());
        recording.paintLoading = recordPaint;
        setBackend(&recording);
        paints = 0;
        loadedWhenPainted = false;
    }
    void TearDown() override {
        setBackend(&headlessBackend);
        setGameDir(".");
        RenderTest::TearDown();
    }
};

TEST_F(StartUp, LoadingIsPaintedBeforeTheResourcesLoad) {
    ASSERT_EQ(residentImages[250], nullptr);
    // The guard puts the race state back: keep its picture out of start-up's hands.
    Image* const picture = race.environmentPicture;
    race.environmentPicture = nullptr;
    startUp();
    EXPECT_NE(residentImages[250], nullptr) << "start-up loads the resident images";
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(loadedWhenPainted);
    // What start-up loaded; the fixture puts back what was there before.
    for (Image*& image : residentImages) {
        freeImage(image);
        image = nullptr;
    }
    freeImage(race.environmentPicture);
    race.environmentPicture = picture;
}

} // namespace
