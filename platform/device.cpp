// The emulated handheld: display geometry, frame memory, raw frame buffer,
// default keys, and the dispatch of platform calls to the active backend.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/replay.h"

extern const Backend headlessBackend;

namespace {

// Pitches in bytes. The rotated profile is a landscape panel used upright:
// a step right in the picture is a row up in memory.
const DeviceProfile profiles[] = {
    {"240x320", {240, 320, 2, 480, 16, 0x80}, 0, 0},
    {"240x240", {240, 240, 2, 480, 16, 0x80}, 0, 0},
    {"176x220", {176, 220, 2, 352, 16, 0x80}, 0, 0},
    {"raw", {176, 220, 2, 352, 16, 0x80}, 240, 320},
    {"240x320-rotated", {240, 320, -640, 2, 16, 0x80}, 0, 0},
};

const DeviceProfile* device = &profiles[0];

// Display frame memory shaped like the device's: pixel (0, 0) is at
// displayOrigin, other pixels are reached through the pitches.
std::vector<uint16_t> displayMemory;
uint16_t* displayOrigin = nullptr;
std::vector<uint16_t> rawMemory;
bool displayOpen = false;

// The upright picture, made from the display memory only when asked for
// and only where that memory is not upright already.
std::vector<uint16_t> lastFrame;
unsigned framesShown = 0;
unsigned framesConverted = 0;
bool lastFromRaw = false;

const Backend* activeBackend = &headlessBackend;
std::deque<Message> posted;
bool quitRequested = false;
int quitCode = 0;
int timerMessages = 0;
StateWriter stateWriter = nullptr;
FramePacer pacer;
bool clockPaused = false;
uint32_t pausedAt = 0;    // backend clock when the pause began
uint32_t pausedTotal = 0; // backend milliseconds spent paused so far
volatile std::sig_atomic_t exitSignal = 0;
bool exitSignalSent = false;

void onExitSignal(int) {
    exitSignal = 1;
}

void prepareMemory() {
    const DisplayProperties& d = device->display;
    int xStep = d.xPitch / 2;
    int yStep = d.yPitch / 2;
    long minOffset = 0;
    long maxOffset = 0;
    long x = static_cast<long>(xStep) * (static_cast<long>(d.width) - 1);
    long y = static_cast<long>(yStep) * (static_cast<long>(d.height) - 1);
    (x < 0 ? minOffset : maxOffset) += x;
    (y < 0 ? minOffset : maxOffset) += y;
    displayMemory.assign(static_cast<size_t>(maxOffset - minOffset + 1), 0);
    displayOrigin = displayMemory.data() - minOffset;
    rawMemory.assign(static_cast<size_t>(device->rawWidth * device->rawHeight), 0);
}

} // namespace

const DeviceProfile& currentDevice() {
    return *device;
}

bool platformUseDevice(const char* profile) {
    for (const DeviceProfile& p : profiles) {
        if (std::strcmp(p.name, profile) == 0) {
            device = &p;
            prepareMemory();
            framesShown = 0;
            framesConverted = 0;
            return true;
        }
    }
    return false;
}

int deviceScreenWidth() {
    return device->rawWidth != 0 ? device->rawWidth : static_cast<int>(device->display.width);
}

int deviceScreenHeight() {
    return device->rawHeight != 0 ? device->rawHeight : static_cast<int>(device->display.height);
}

bool deviceIs565() {
    return (device->display.formatFlags & 0x80) != 0;
}

void deviceExpandRgb(uint16_t p, bool is565, uint8_t rgb[3]) {
    int r5 = is565 ? (p >> 11) & 31 : (p >> 10) & 31;
    int b5 = p & 31;
    rgb[0] = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
    if (is565) {
        int g6 = (p >> 5) & 63;
        rgb[1] = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
    } else {
        int g5 = (p >> 5) & 31;
        rgb[1] = static_cast<uint8_t>((g5 << 3) | (g5 >> 2));
    }
    rgb[2] = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
}

size_t deviceFramePixels() {
    if (displayMemory.empty()) {
        prepareMemory();
    }
    return displayMemory.size();
}

long deviceOriginOffset() {
    if (displayMemory.empty()) {
        prepareMemory();
    }
    return displayOrigin - displayMemory.data();
}

namespace {

// True where the display memory is the upright picture, row after row.
bool uprightMemory() {
    const DisplayProperties& d = device->display;
    return d.xPitch == 2 && d.yPitch == static_cast<int32_t>(d.width) * 2;
}

void convertUpright() {
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    lastFrame.resize(static_cast<size_t>(width * height));
    const DisplayProperties& d = device->display;
    int xStep = d.xPitch / 2;
    int yStep = d.yPitch / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            lastFrame[static_cast<size_t>(y * width + x)] =
                displayOrigin[static_cast<long>(x) * xStep + static_cast<long>(y) * yStep];
        }
    }
}

} // namespace

DisplayProperties platformDisplayProperties() {
    return device->display;
}

RawFrameInfo platformRawFrameInfo() {
    RawFrameInfo info{};
    if (device->rawWidth == 0) {
        return info;
    }
    if (rawMemory.empty()) {
        prepareMemory();
    }
    info.format = 0x80;
    info.bitsPerPixel = 16;
    info.frame = rawMemory.data();
    info.xStride = 2;
    info.yStride = device->rawWidth * 2;
    info.width = device->rawWidth;
    info.height = device->rawHeight;
    return info;
}

// The device's key input needs no opening on the desktop; the calls keep the
// game's start-up and shutdown order.
int platformOpenInput() {
    return 1;
}

int platformOpenDisplay() {
    if (displayMemory.empty()) {
        prepareMemory();
    }
    displayOpen = true;
    return 1;
}

void platformCloseDisplay() {
    displayOpen = false;
}
void platformCloseInput() {}
// The handheld suspended its display interface when the window lost focus;
// on the desktop the game ends right after (the close is posted) and there is
// nothing to suspend.
void platformSuspend() {}

uint16_t* platformBeginDraw() {
    if (!displayOpen) {
        return nullptr;
    }
    // The frame goes straight to what the display shows when the backend
    // has such memory: one copy per frame.
    uint16_t* block = activeBackend->beginDraw != nullptr ? activeBackend->beginDraw() : nullptr;
    return block != nullptr ? block + deviceOriginOffset() : displayOrigin;
}

namespace {
void framePresented(bool fromRaw) {
    // Pacing needs a clock and a wait; a backend without them is not paced.
    if (activeBackend->ticks != nullptr && activeBackend->sleep != nullptr) {
        pacer.beforePresent(activeBackend->ticks, activeBackend->sleep);
    }
    ++framesShown;
    lastFromRaw = fromRaw;
    if (activeBackend != nullptr && activeBackend->framePresented != nullptr) {
        activeBackend->framePresented(fromRaw);
    }
}
} // namespace

int platformEndDraw() {
    if (!displayOpen) {
        return 0;
    }
    framePresented(false);
    return 1;
}

void platformRawFrameWritten() {
    if (device->rawWidth != 0) {
        framePresented(true);
    }
}

const uint16_t* platformLastFrame(int* width, int* height) {
    if (framesShown == 0) {
        *width = 0;
        *height = 0;
        return nullptr;
    }
    *width = deviceScreenWidth();
    *height = deviceScreenHeight();
    if (lastFromRaw) {
        return rawMemory.data();
    }
    if (uprightMemory()) {
        return displayOrigin;
    }
    if (framesConverted != framesShown) {
        convertUpright();
        framesConverted = framesShown;
    }
    return lastFrame.data();
}

// Pocket PC codes: the d-pad's virtual keys, the application keys and the
// d-pad's action key (F23). Enter on the desktop sends the action key.
void platformDefaultKeys(uint16_t keys[8]) {
    static const uint16_t list[8] = {0x26, 0x28, 0x25, 0x27, 0xC1, 0xC2, 0xC3, 0x86};
    std::memcpy(keys, list, sizeof(list));
}

// --- dispatch to the backend ---

void setBackend(const Backend* b) {
    activeBackend = b;
}
const Backend& backend() {
    return *activeBackend;
}

namespace {
// A backend without a clock stands at tick 0.
uint32_t backendTicks() {
    return activeBackend->ticks != nullptr ? activeBackend->ticks() : 0;
}
} // namespace

// The game's clock: the backend's, less the time spent paused.
uint32_t platformTicks() {
    uint32_t raw = clockPaused ? pausedAt : backendTicks();
    return replayClock(raw - pausedTotal);
}

uint32_t platformReportTicks() {
    uint32_t raw = clockPaused ? pausedAt : backendTicks();
    return replayReportClock(raw - pausedTotal);
}

void platformPauseClock(bool paused) {
    if (paused == clockPaused) {
        return;
    }
    // A replay's clock readings already leave out the pauses it recorded.
    if (replayPlaying()) {
        clockPaused = paused;
        return;
    }
    uint32_t raw = backendTicks();
    if (paused) {
        pausedAt = raw;
    } else {
        pausedTotal += raw - pausedAt;
    }
    clockPaused = paused;
    if (activeBackend->pauseAudio != nullptr) {
        activeBackend->pauseAudio(paused);
    }
}

bool platformClockPaused() {
    return clockPaused;
}

void setFramePeriod(uint32_t ms) {
    pacer = FramePacer{};
    pacer.period = ms;
}

const FramePacer& framePacer() {
    return pacer;
}

void installExitSignals() {
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    // A repeated signal changes nothing: process managers often send SIGTERM
    // to the process and to its group, and the Exit path takes half a second.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void platformSleep(uint32_t ms) {
    if (activeBackend->sleep != nullptr) {
        activeBackend->sleep(ms);
    }
}

bool platformGetMessage(Message* message) {
    replayResume();
    // The clock when the game asks: what a state dump between messages shows.
    platformTicks();
    replayAsked();
    if (replayPlaying()) {
        if (quitRequested) {
            replayQuit();
            return false;
        }
        // A backend without messages has no ticks to replay on.
        if (exitSignal != 0 || activeBackend->getMessage == nullptr ||
            !replayGetMessage(message, activeBackend->getMessage)) {
            return false;
        }
        if (message->type == MsgTimer) {
            ++timerMessages;
        }
        return true;
    }
    if (quitRequested) {
        return false;
    }
    for (;;) {
        if (exitSignal != 0 && !exitSignalSent) {
            exitSignalSent = true;
            *message = Message{MsgExit, 2, 0, 0};
            replayDelivered(*message);
            return true;
        }
        if (activeBackend->getMessage == nullptr || !activeBackend->getMessage(message)) {
            return false;
        }
        // F12: the frame as the player sees it; the game never hears of it.
        if (message->type == MsgPlatformScreenshot) {
            takeScreenshot();
            continue;
        }
        if (message->type == MsgTimer) {
            ++timerMessages;
        }
        replayDelivered(*message);
        return true;
    }
}

void setTickIndex(int index) {
    timerMessages = index;
}

bool platformQuitRequested() {
    return quitRequested;
}
int platformTickIndex() {
    return timerMessages;
}

void platformPostMessage(const Message& message) {
    posted.push_back(message);
}

void platformPostQuit(int code) {
    quitRequested = true;
    quitCode = code;
}

int platformQuitCode() {
    return quitCode;
}

bool popPostedMessage(Message* message) {
    if (posted.empty()) {
        return false;
    }
    *message = posted.front();
    posted.pop_front();
    return true;
}

bool quitPosted() {
    return quitRequested;
}

void platformPaintLoading(const char* text) {
    if (activeBackend->paintLoading != nullptr) {
        activeBackend->paintLoading(text);
    }
}

void platformShowAbout() {
    if (activeBackend->showAbout != nullptr) {
        activeBackend->showAbout();
    }
}

bool platformOpenAudio(int rate, AudioMixFunction mix) {
    return activeBackend->openAudio != nullptr && activeBackend->openAudio(rate, mix);
}

void platformRumble(int strength, int ms) {
    if (activeBackend->rumble != nullptr && strength > 0 && ms > 0) {
        activeBackend->rumble(std::min(strength, 100), ms);
    }
}

void platformCloseAudio() {
    if (activeBackend->closeAudio != nullptr) {
        activeBackend->closeAudio();
    }
}

void platformSetStateWriter(StateWriter writer) {
    stateWriter = writer;
}
StateWriter currentStateWriter() {
    return stateWriter;
}
