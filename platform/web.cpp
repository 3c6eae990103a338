// The browser backend: the canvas shows the device's picture, the page's key
// and pointer events become device messages, its gamepad's go through the pad
// layer, Web Audio pulls from our mixer, and frames keep the handheld's pace
// on requestAnimationFrame. The game's blocking message loop waits through
// Asyncify, so the page stays responsive between frames. The page's half
// lives in tools/web/page.js.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <string>

#include "platform/web.h"

namespace {

// --- the page's half (tools/web/page.js defines Module.varlox) ---

EM_ASYNC_JS(void, jsWaitFrame, (), { await Module.varlox.nextFrame(); });
EM_JS(void, jsShowFrame, (const uint8_t* rgba, int width, int height), {
    Module.varlox.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// One queued page event: kind, x, y, modifiers, value into ints[0..4], the
// key's name into name. 0 when the queue is empty.
EM_JS(int, jsPollEvent, (int32_t * ints, char* name, int nameSize), {
    const e = Module.varlox.events.shift();
    if (!e) {
        return 0;
    }
    HEAP32[(ints >> 2) + 0] = e.kind;
    HEAP32[(ints >> 2) + 1] = e.x | 0;
    HEAP32[(ints >> 2) + 2] = e.y | 0;
    HEAP32[(ints >> 2) + 3] = e.mods | 0;
    HEAP32[(ints >> 2) + 4] = e.value | 0;
    stringToUTF8(e.name || "", name, nameSize);
    return 1;
});
EM_JS(int, jsOpenAudio, (int rate), { return Module.varlox.openAudio(rate) ? 1 : 0; });
EM_JS(void, jsCloseAudio, (), { Module.varlox.closeAudio(); });
EM_JS(void, jsToggleFullscreen, (), { Module.varlox.toggleFullscreen(); });
EM_JS(void, jsRumble, (int pad, int strength, int ms),
      { Module.varlox.rumble(pad, strength, ms); });
EM_JS(void, jsShowAbout, (const char* text), { Module.varlox.showAbout(UTF8ToString(text)); });

enum EventKind {
    EvKeyDown = 1,
    EvKeyUp,
    EvStylusDown,
    EvStylusMove,
    EvStylusUp,
    EvPadDown, // x the pad, y its standard-mapping button
    EvPadUp,
    EvPadAxis, // x the pad, y the axis as SDL numbers it, value -32768..32767
    EvPadConnect,
    EvPadRemove
};
enum Modifier { ModCtrl = 1, ModAlt = 2 };

constexpr uint32_t tickBase = 1000; // the game treats a tick count of 0 as "unset"
constexpr double periodMs = 1000.0 / 30.0;
// A display frame this early still counts as on time: rAF's times jitter.
constexpr double slackMs = 5.0;

AudioMixFunction mixer = nullptr;
std::vector<uint8_t> rgba;
double nextTickAt = 0;
bool presentedThisTick = false;

uint32_t ticks() {
    return static_cast<uint32_t>(emscripten_get_now()) + tickBase;
}

// Waits display frames until the next tick of the device's pace is due.
void waitForTick() {
    for (;;) {
        double now = emscripten_get_now();
        if (now >= nextTickAt - slackMs) {
            // A long stall (hidden tab) starts the pace afresh instead of racing.
            nextTickAt = now - nextTickAt > periodMs ? now + periodMs : nextTickAt + periodMs;
            return;
        }
        jsWaitFrame();
    }
}

void sleepMs(uint32_t ms) {
    double until = emscripten_get_now() + ms;
    while (emscripten_get_now() < until - slackMs) {
        jsWaitFrame();
    }
}

// Browser key names (KeyboardEvent.code) to the device's key codes, as the
// desktop maps the keys its shared table leaves: arrows the d-pad, Enter the
// action key, letters and digits their Windows virtual-key codes.
int keyCode(const std::string& name) {
    uint16_t keys[8];
    platformDefaultKeys(keys);
    static const struct {
        const char* name;
        int code; // below 8: an entry of the default key list
    } named[] = {
        {"ArrowUp", 0},        {"ArrowDown", 1},       {"ArrowLeft", 2},       {"ArrowRight", 3},
        {"Enter", 7},          {"NumpadEnter", 7},     {"Numpad0", 0x60},      {"Space", 0x20},
        {"Backspace", 0x08},   {"Tab", 0x09},          {"ShiftLeft", 0x10},    {"ShiftRight", 0x10},
        {"ControlLeft", 0x11}, {"ControlRight", 0x11}, {"AltLeft", 0x12},      {"AltRight", 0x12},
        {"PageUp", 0x21},      {"PageDown", 0x22},     {"End", 0x23},          {"Home", 0x24},
        {"Insert", 0x2D},      {"Delete", 0x2E},       {"Comma", 0xBC},        {"Minus", 0xBD},
        {"Period", 0xBE},      {"Slash", 0xBF},        {"Semicolon", 0xBA},    {"Equal", 0xBB},
        {"BracketLeft", 0xDB}, {"Backslash", 0xDC},    {"BracketRight", 0xDD}, {"Quote", 0xDE},
    };
    for (const auto& n : named) {
        if (name == n.name) {
            return n.code < 8 ? keys[n.code] : n.code;
        }
    }
    auto suffix = [&](const char* prefix) -> int {
        size_t length = std::strlen(prefix);
        return name.size() == length + 1 && name.compare(0, length, prefix) == 0 ? name[length] : 0;
    };
    if (int c = suffix("Key"); c >= 'A' && c <= 'Z') {
        return c;
    }
    if (int c = suffix("Digit"); c >= '0' && c <= '9') {
        return c;
    }
    if (int c = suffix("Numpad"); c >= '1' && c <= '9') {
        return 0x61 + (c - '1');
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int f = std::atoi(name.c_str() + 1);
        if (f >= 4 && f <= 10) {
            return 0x70 + f - 1;
        }
    }
    return 0;
}

// A standard-mapping gamepad button into the pad layer, numbered as SDL
// numbers it. The triggers (6 and 7) come as axes instead.
void padButton(int pad, int button, bool down) {
    static const int sdlButtons[17] = {0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14, 5};
    if (button >= 0 && button < 17 && sdlButtons[button] >= 0) {
        padHub().button(pad, sdlButtons[button], down);
    }
}

// One page event into at most one message; false when it makes none.
bool translate(const int32_t* ints, const std::string& name, Message* message) {
    const int kind = ints[0];
    const int x = ints[1];
    const int y = ints[2];
    const int mods = ints[3];
    *message = Message{};
    switch (kind) {
    case EvKeyDown:
    case EvKeyUp: {
        bool down = kind == EvKeyDown;
        // The desktop's own keys first, by the names its table uses: "F1", "P", "Ctrl+Q".
        const std::string plain =
            name.size() == 4 && name.compare(0, 3, "Key") == 0 ? name.substr(3) : name;
        std::string deskName = std::string((mods & ModCtrl) != 0 ? "Ctrl+" : "") +
                               ((mods & ModAlt) != 0 ? "Alt+" : "") + plain;
        const DesktopKeyRow* row = desktopKeyByName(deskName);
        // The table's plain keys stay the desktop's with Ctrl or Alt held:
        // Ctrl+P would otherwise bind P on the capture screen.
        if (row == nullptr && desktopKeyByName(plain) != nullptr) {
            return false;
        }
        if (row != nullptr) {
            if (row->action == DeskAction::Fullscreen) {
                if (down) {
                    jsToggleFullscreen();
                }
                return false;
            }
            // The browser keeps F12 for itself; the canvas is its own screenshot.
            return row->action != DeskAction::Screenshot && desktopKeyMessage(*row, down, message);
        }
        message->type = down ? MsgKeyDown : MsgKeyUp;
        message->param = keyCode(name);
        return message->param != 0;
    }
    case EvPadDown:
    case EvPadUp:
        padButton(x, y, kind == EvPadDown);
        return padHub().pop(message);
    case EvPadAxis:
        padHub().axis(x, y, ints[4]);
        return padHub().pop(message);
    case EvPadConnect:
        padHub().connect(x);
        return padHub().pop(message);
    case EvPadRemove:
        padHub().remove(x);
        return padHub().pop(message);
    case EvStylusDown:
        *message = Message{MsgMouseDown, 1, x, y};
        return true;
    case EvStylusMove:
        *message = Message{MsgMouseMove, 1, x, y};
        return true;
    case EvStylusUp:
        *message = Message{MsgMouseUp, 0, x, y};
        return true;
    default:
        return false;
    }
}

bool getMessage(Message* message) {
    for (;;) {
        if (popPostedMessage(message) || padHub().pop(message)) {
            return true;
        }
        if (quitPosted()) {
            return false;
        }
        if (webPollMessage(message)) {
            return true;
        }
        double now = emscripten_get_now();
        if (now >= nextTickAt - slackMs) {
            // The stick's steering reaches the game before the frame it steers.
            padHub().frameTick();
            if (padHub().pop(message)) {
                return true;
            }
            waitForTick();
            presentedThisTick = false;
            *message = Message{MsgTimer, 10, 0, 0};
            return true;
        }
        jsWaitFrame();
    }
}

void framePresented(bool) {
    // Frames made outside the timer's ticks (intro, exit) keep the pace too.
    if (presentedThisTick) {
        waitForTick();
    }
    presentedThisTick = true;
    webShowFrame();
}

void showAbout() {
    char text[128];
    std::snprintf(text, sizeof(text), "Varlox\nVersion %s", VARLOX_VERSION);
    jsShowAbout(text);
}

bool openAudio(int rate, AudioMixFunction mix) {
    mixer = mix;
    if (jsOpenAudio(rate) == 0) {
        mixer = nullptr;
        return false;
    }
    return true;
}

void closeAudio() {
    jsCloseAudio();
    mixer = nullptr;
}

void rumble(int strength, int ms) {
    if (padHub().driving() >= 0) {
        jsRumble(padHub().driving(), strength, ms);
    }
}

const Backend webBackend = {
    .getMessage = getMessage,
    .ticks = ticks,
    .sleep = sleepMs,
    .framePresented = framePresented,
    .showAbout = showAbout,
    .openAudio = openAudio,
    .closeAudio = closeAudio,
    .rumble = rumble,
};

} // namespace

bool webPollMessage(Message* message) {
    int32_t ints[5];
    char name[32];
    while (jsPollEvent(ints, name, sizeof(name)) != 0) {
        if (translate(ints, name, message)) {
            return true;
        }
    }
    return false;
}

void webShowFrame() {
    int width = 0;
    int height = 0;
    const uint16_t* frame = platformLastFrame(&width, &height);
    if (frame == nullptr) {
        return;
    }
    // 565 (or 555) widened by bit replication, as the headless screenshots are.
    static uint32_t table[65536];
    static bool tableFor565 = false;
    static bool tableReady = false;
    bool is565 = deviceIs565();
    if (!tableReady || tableFor565 != is565) {
        for (uint32_t p = 0; p < 65536; ++p) {
            uint8_t rgb[3];
            deviceExpandRgb(static_cast<uint16_t>(p), is565, rgb);
            table[p] = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16) | 0xFF000000u;
        }
        tableReady = true;
        tableFor565 = is565;
    }
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&rgba[i * 4], &table[frame[i]], 4);
    }
    jsShowFrame(rgba.data(), width, height);
}

void webStart() {
    nextTickAt = emscripten_get_now();
    setBackend(&webBackend);
    platformPostMessage(Message{MsgPaint, 0, 0, 0});
}

// The page's audio callback: fills `frames` float samples from our mixer.
extern "C" EMSCRIPTEN_KEEPALIVE void webMix(float* out, int frames) {
    static std::vector<int16_t> samples;
    samples.assign(static_cast<size_t>(frames), 0);
    if (mixer != nullptr) {
        mixer(samples.data(), frames);
    }
    for (int i = 0; i < frames; ++i) {
        out[i] = static_cast<float>(samples[static_cast<size_t>(i)]) / 32768.0f;
    }
}
