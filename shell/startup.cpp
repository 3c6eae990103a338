// Program entry, start-up with the choice of screen layout, the intro
// animation and the exit sequence.
#include <cstdio>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "menu/menu.h"
#include "race/race.h"
#include "render/render.h"
#include "save/save.h"
#include "shell/shell.h"

namespace {

// Bitmaps kept loaded for the whole run, as inclusive ranges.
const int residentRanges[][2] = {
    {192, 192}, {196, 196}, {201, 202}, {204, 207}, {210, 218}, {222, 228}, {231, 232}, {236, 238},
    {240, 241}, {244, 244}, {247, 253}, {261, 261}, {264, 264}, {268, 274}, {278, 279}, {281, 281},
    {284, 290}, {292, 294}, {299, 303}, {310, 311}, {313, 314}, {319, 329}, {331, 331}, {343, 343},
};

int chooseLayout() {
    int gapiWidth = static_cast<int>(screenSurface.displayWidth);
    int gapiHeight = static_cast<int>(screenSurface.displayHeight);
    int rawWidth = platformRawFrameInfo().width;
    if (gapiWidth == 176 && rawWidth == 240) {
        rawFrameBuffer = 1;
    } else if (gapiWidth == 176) {
        screenWidth = 176;
        screenHeight = 220;
        viewBottom = 219;
        centerX = 88;
        layoutShift = 20;
    } else if (gapiHeight == 240) {
        screenHeight = 240;
        viewBottom = 239;
    }
    if (rawFrameBuffer == 1) {
        return 3;
    }
    if (layoutShift == 20) {
        return 1;
    }
    return screenHeight == 240 ? 2 : 0;
}

void loadBackdrop() {
    Image* picture = loadImage(backBuffer, 157);
    allocSurfaceBuffer(backdrop);
    if (picture != nullptr) {
        blit(backdrop, 0, 0, screenWidth, screenHeight, picture, 0, 0);
        freeImage(picture);
    }
}

void loadResidentImages() {
    for (const auto& range : residentRanges) {
        for (int id = range[0]; id <= range[1]; ++id) {
            residentImages[id] = loadImage(backBuffer, id);
        }
    }
}

void drawIntroLogo(float a) {
    clearBackBuffer();
    float b = a - static_cast<float>(screenWidth);
    int x = static_cast<int>(static_cast<double>(b) * -0.5);
    int y = static_cast<int>(centerX - static_cast<double>(b) * 0.125);
    blitScaled(backBuffer, x, y, static_cast<int>(a), static_cast<int>(a * 0.25f),
               residentImages[223], 0xFFFF);
}

} // namespace

void startUp() {
    int layout = chooseLayout();
    initGraphics(layout);
    if (rawFrameBuffer == 1) {
        rawFrameInfo = platformRawFrameInfo();
    }
    gameSrand(platformTicks());
    buildRenderTables();
    platformOpenInput();
    if (rawFrameBuffer == 0 && platformOpenDisplay() == 0) {
        // Without a display there is nothing to run frames on: end in order.
        std::fprintf(stderr, "varlox: cannot open the display\n");
        platformPostQuit(1);
        return;
    }
    platformDefaultKeys(gapiKeys);
    int* const keys[8] = {&keyUp, &keyDown, &keyLeft, &keyRight, &keyA, &keyB, &keyC, &keyStart};
    for (int i = 0; i < 8; ++i) {
        *keys[i] = gapiKeys[i];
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
        letterY[i] = gameRand() % screenHeight - 100;
        letterX[i] = (gameRand() % ((screenWidth - 9) / 5)) * 5;
    }
}

void playIntro() {
    chooseMusic(); // only stops the music while the intro is pending
    playEffect(sndMissile);
    float a = static_cast<float>((100 - layoutShift) * 10);
    while (a > static_cast<float>(screenWidth)) {
        drawIntroLogo(a);
        presentFrame();
        a = a - (a * 0.04f + 1.0f);
    }
    auto finalFrame = [a]() {
        drawIntroLogo(a);
        if (layoutShift == 0) {
            blitKeyed(backBuffer, 0, 120, 240, 60, residentImages[224], 0xFFFF, 0, 0);
        }
    };
    finalFrame();
    presentFrame();
    int revealX = layoutShift == 20 ? -2 : 30;
    int revealY = static_cast<int>(200 - layoutShift * 4.5);
    for (int n = 0; n <= 177; n += 3) {
        finalFrame();
        blitKeyed(backBuffer, revealX, revealY, n, 24, residentImages[222], 0xFFFF, 0, 0);
        presentFrame();
    }
    platformSleep(1000);
}

void exitGame() {
    speaker.stopMusics();
    clearBackBuffer();
    blitBlend(backBuffer, centerX - 88, layoutShift == 20 ? 42 : 92, 176, 135, residentImages[302],
              0, 0xFFFF, 0, 0);
    presentFrame();
    saveCareer();
    saveSettings();
    platformSleep(500);
    platformCloseDisplay();
    platformCloseInput();
    platformPostQuit(0);
}

int programEntry() {
    platformSetStateWriter(writeStateJson);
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
