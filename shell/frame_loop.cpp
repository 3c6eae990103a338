// The window procedure: the two message conversions, the tick and its
// dispatch to the capture screen, the menus or a race: the race simulation
// step, then its drawing.
#include <algorithm>

#include "audio/audio.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "render/render.h"
#include "save/save.h"
#include "shell/shell.h"
#include "shell/state.h"

void measureRaceFrame() {
    if (shell.lastFrameTick == 0) {
        shell.lastFrameTick = platformTicks();
    }
    ++race.framesThisSecond;
    uint32_t now = platformTicks();
    // The first frame of a race after a stay in the menus would span the
    // whole stay.
    race.frameMs = std::min(now - shell.lastFrameTick, largestFrameMs);
    shell.lastFrameTick = platformTicks();
    race.msIntoSecond = now - race.lastSecondTick;
}

namespace {

void raceFrame() {
    // This frame has seen the last stylus release: the next message makes it
    // a press of the right key (windowProc).
    menu.tapUnseen = 0;
    padSteerFrame();
    measureRaceFrame();
    updateEnginePitch();
    raceSimulationStep();
    drawRaceFrameAndTestContacts();
    boostCountdown();
}

} // namespace

void runTick() {
    if (menu.introPending == 1) {
        playIntro();
        menu.introPending = 0;
        chooseMusic();
    }
    if (menu.captureKeys == 1) {
        drawCaptureFrame();
    } else if (menu.inMenus == 1) {
        drawMenuFrame();
    } else {
        raceFrame();
    }
}

int windowProc(const Message& message) {
    // Leaving and focus are the desktop's: no conversion may swallow them.
    if (desktopMessage(message) || pausedDrops(message)) {
        return 0;
    }
    // A tap or digit that picked a menu item: whatever comes next activates it.
    if (menu.pendingActivation == 1) {
        keyDownMessage(message.param);
        return 0;
    }
    // A stylus release that no frame consumed becomes a press of the right key.
    if (menu.tapX != 0 && menu.tapUnseen == 0) {
        menu.tapX = 0;
        // In a race the press is released at once: lifting the stylus must
        // not leave the ship turning. The menus keep the press alone.
        bool inRace = menu.inMenus == 0 && menu.captureKeys == 0;
        keyDownMessage(shell.keyRight);
        if (inRace) {
            keyUpMessage(shell.keyRight);
        }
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
    case MsgDesktopKey:
        desktopKeyDown(message.param);
        break;
    case MsgPadStickX:
        padStickMessage(message.param);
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
