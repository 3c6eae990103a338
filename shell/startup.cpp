// Program entry, start-up with the choice of screen layout, the intro
// animation and the exit sequence.
#include <cstdio>
#include <iterator>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/environments.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "render/render.h"
#include "save/save.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// Bitmaps kept loaded for the whole run besides the environments' own
// (race/environments.h).
const int sharedResidents[] = {
    bmpSpare192,   bmpSpare204,      bmpSpare206,      bmpShip2,       bmpShip1,
    bmpShip3,      bmpShip4,         bmpShip5,         bmpSpare215,    bmpExplosion,
    bmpIntroStrip, bmpIntroLogo,     bmpIntroLogoFull, bmpDamageFill,  bmpDamageFrame,
    bmpSpeedFill,  bmpSpeedFrame,    bmpSpare236,      bmpLightPlate,  bmpDarkPlate,
    bmpMenuTile,   bmpMenuBottomBar, bmpMenuTopBar,    bmpMenuPlate,   bmpMenuHighlight,
    bmpMenuLogo,   bmpMenuEmblem,    bmpGlow,          bmpProgress,    bmpResultPanel,
    bmpCountdown,  bmpStartBanner,   bmpSpare279,      bmpCompactHud,  bmpCompactDamage,
    bmpBar,        bmpShipMasks,     bmpShipPanel,     bmpRewardPanel, bmpExitPicture,
    bmpArrows,     bmpMissile,       bmpShip6,
};

int chooseLayout() {
    int gapiWidth = static_cast<int>(screenSurface.displayWidth);
    int gapiHeight = static_cast<int>(screenSurface.displayHeight);
    int rawWidth = platformRawFrameInfo().width;
    if (gapiWidth == 176 && rawWidth == 240) {
        layout.rawFrameBuffer = 1;
    } else if (gapiWidth == 176) {
        layout.screenWidth = 176;
        layout.screenHeight = 220;
        layout.viewBottom = 219;
        layout.centerX = 88;
        layout.layoutShift = 20;
    } else if (gapiHeight == 240) {
        layout.screenHeight = 240;
        layout.viewBottom = 239;
    }
    if (layout.rawFrameBuffer == 1) {
        return 3;
    }
    if (layout.layoutShift == 20) {
        return 1;
    }
    return layout.screenHeight == 240 ? 2 : 0;
}

void loadBackdrop() {
    Image* picture = loadImage(backBuffer, bmpTitle);
    allocSurfaceBuffer(backdrop);
    if (picture != nullptr) {
        blit(backdrop, 0, 0, layout.screenWidth, layout.screenHeight, picture, 0, 0);
        freeImage(picture);
    }
}

// Loads in ascending number order, whoever asks for a bitmap.
void loadResidentImages() {
    constexpr int slots = static_cast<int>(std::size(residentImages));
    bool resident[slots] = {};
    auto mark = [&resident](int id) {
        if (id > 0 && id < slots) {
            resident[id] = true;
        }
    };
    for (int id : sharedResidents) {
        mark(id);
    }
    for (const Environment& environment : environments) {
        for (int id : environment.residents) {
            mark(id);
        }
        if (environment.panoramaResident) {
            mark(environment.picture);
        }
    }
    for (int id = 0; id < slots; ++id) {
        if (resident[id]) {
            residentImages[id] = loadImage(backBuffer, id);
        }
    }
}

void drawIntroLogo(float a) {
    clearBackBuffer();
    float b = a - static_cast<float>(layout.screenWidth);
    int x = static_cast<int>(static_cast<double>(b) * -0.5);
    int y = static_cast<int>(layout.centerX - static_cast<double>(b) * 0.125);
    blitScaled(backBuffer, x, y, static_cast<int>(a), static_cast<int>(a * 0.25f),
               bitmap(bmpIntroLogo), 0xFFFF);
}

} // namespace

void startUp() {
    int chosen = chooseLayout();
    initGraphics(chosen);
    if (layout.rawFrameBuffer == 1) {
        layout.rawFrameInfo = platformRawFrameInfo();
    }
    gameSrand(platformTicks());
    buildRenderTables();
    platformOpenInput();
    if (layout.rawFrameBuffer == 0 && platformOpenDisplay() == 0) {
        // Without a display there is nothing to run frames on: end in order.
        std::fprintf(stderr, "varlox: cannot open the display\n");
        platformPostQuit(1);
        return;
    }
    // The player waits for the pictures and sounds below: say so first.
    platformPaintLoading("Loading...");
    platformDefaultKeys(shell.gapiKeys);
    int* const keys[8] = {&shell.keyUp, &shell.keyDown, &shell.keyLeft, &shell.keyRight,
                          &shell.keyA,  &shell.keyB,    &shell.keyC,    &shell.keyStart};
    for (int i = 0; i < 8; ++i) {
        *keys[i] = shell.gapiKeys[i];
    }
    loadBackdrop();
    loadResidentImages();
    colourKey = packColour(backBuffer, 0x800080);
    loadFont(1);
    allocSurfaceBuffer(backBuffer);
    openSoundOutput();
    loadSoundEffects();
    loadCareer();
    loadSettings();
    goToPage(MainMenu, 0);
    prepareTrackAndEnvironment(-1);
    for (int i = 0; i < 50; ++i) {
        menu.letterY[i] = gameRand() % layout.screenHeight - 100;
        menu.letterX[i] = (gameRand() % ((layout.screenWidth - 9) / 5)) * 5;
    }
}

void playIntro() {
    chooseMusic(); // only stops the music while the intro is pending
    playEffect(sndMissile);
    float a = static_cast<float>((100 - layout.layoutShift) * 10);
    while (a > static_cast<float>(layout.screenWidth)) {
        drawIntroLogo(a);
        presentFrame();
        a = a - (a * 0.04f + 1.0f);
    }
    auto finalFrame = [a]() {
        drawIntroLogo(a);
        if (layout.layoutShift == 0) {
            blitKeyed(backBuffer, 0, 120, 240, 60, bitmap(bmpIntroLogoFull), 0xFFFF, 0, 0);
        }
    };
    finalFrame();
    presentFrame();
    int revealX = layout.layoutShift == 20 ? -2 : 30;
    int revealY = static_cast<int>(200 - layout.layoutShift * 4.5);
    for (int n = 0; n <= 177; n += 3) {
        finalFrame();
        blitKeyed(backBuffer, revealX, revealY, n, 24, bitmap(bmpIntroStrip), 0xFFFF, 0, 0);
        presentFrame();
    }
    platformSleep(1000);
}

int programEntry() {
    platformSetStateWriter(writeStateJson);
    platformSetReplayHooks(
        {writeResultLine, writeReplayState, restoreReplayState, replayRaceState});
    initSurfaces();
    windowProc(Message{MsgCreate, 0, 0, 0});
    startUp();
    Message message;
    while (platformGetMessage(&message)) {
        windowProc(message);
    }
    platformCloseDisplay();
    platformCloseInput();
    return platformQuitCode();
}
