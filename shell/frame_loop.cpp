// The window procedure: the two message conversions, the tick and its
// dispatch to the capture screen, the menus or a race, and the page switch.
#include "audio/audio.h"
#include "menu/menu.h"
#include "race/race.h"
#include "save/save.h"
#include "shell/shell.h"

void goToPage(int page, int cursor) {
    if (shipIndex > shipsUnlocked) {
        shipIndex = shipsUnlocked;
    }
    bool changeMusic = false;
    if (inMenus == 0) {
        speaker.stopSounds();
        changeMusic = true;
    }
    inMenus = 1;
    int oldPage = menuPage;
    menuPage = page;
    menuCursor = cursor;
    if ((oldPage == MainMenu && page == CareerMenu) ||
        (oldPage == CareerMenu && page == MainMenu)) {
        changeMusic = true;
    }
    if (changeMusic) {
        chooseMusic();
    }
    buttonSlideFrames = 20;
}

namespace {

void raceFrame() {
    if (lastFrameTick == 0) {
        lastFrameTick = platformTicks();
    }
    ++framesThisSecond;
    uint32_t now = platformTicks();
    frameMs = now - lastFrameTick;
    lastFrameTick = platformTicks();
    msIntoSecond = now - lastSecondTick;
    updateEnginePitch();
    raceStep();
}

} // namespace

void runTick() {
    if (introPending == 1) {
        playIntro();
        introPending = 0;
        chooseMusic();
    }
    if (captureKeys == 1) {
        drawCaptureFrame();
    } else if (inMenus == 1) {
        drawMenuFrame();
    } else {
        raceFrame();
    }
}

int windowProc(const Message& message) {
    // A tap or digit that picked a menu item: whatever comes next activates it.
    if (pendingActivation == 1) {
        keyDownMessage(message.param);
        return 0;
    }
    // A stylus release that no frame consumed becomes a press of the right key.
    if (tapX != 0 && tapUnseen == 0) {
        tapX = 0;
        keyDownMessage(keyRight);
        return 0;
    }
    switch (message.type) {
    case MsgTimer:
        runTick();
        break;
    case MsgKeyDown:
        keyDownMessage(message.param);
        break;
    case MsgKeyUp:
        keyUpMessage(message.param);
        break;
    case MsgMouseDown:
        stylusDownMessage(message.x, message.y);
        break;
    case MsgMouseMove:
        stylusMoveMessage(message.x, message.y);
        break;
    case MsgMouseUp:
        stylusUpMessage(message.x, message.y);
        break;
    case MsgActivate:
        if ((message.param & 0xFFFF) == 0) {
            // Another program took over: the handheld's game ends here.
            saveCareer();
            platformPostMessage(Message{MsgClose, 0, 0, 0});
            platformSuspend();
        }
        break;
    case MsgClose:
        windowProc(Message{MsgDestroy, 0, 0, 0});
        break;
    case MsgDestroy:
        platformPostQuit(0);
        break;
    case MsgPaint:
        platformPaintLoading("Loading...");
        break;
    case MsgCommand:
        if (message.param == 40003) {
            platformShowAbout();
        }
        break;
    default:
        break;
    }
    return 0;
}
