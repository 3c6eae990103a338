// Gamepads, whatever backend reads them: which pad drives the game, its
// buttons as key codes of their own, the stick and the triggers as buttons
// past a threshold, and the stick's steering once a frame. The desktop feeds
// SDL's events in, the headless harness its script's; both get the same
// messages out.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backend.h"

namespace {

// The stick counts as a d-pad direction past stickPress and until it falls
// back under stickRelease; the triggers likewise. The gap keeps a stick
// resting near the threshold from sending a stream of presses.
constexpr int stickPress = 16384;
constexpr int stickRelease = 12288;
constexpr int triggerPress = 8192;
constexpr int triggerRelease = 4096;
// The game hears the stick in steps of 256: finer jitter sends nothing.
constexpr int stickStep = 256;

// Every pad key by the name SDL gives it; the triggers and the stick's
// directions after the buttons.
const char* const keyNames[PadKeyEnd - PadKeyBase] = {"a",
                                                      "b",
                                                      "x",
                                                      "y",
                                                      "back",
                                                      "guide",
                                                      "start",
                                                      "leftstick",
                                                      "rightstick",
                                                      "leftshoulder",
                                                      "rightshoulder",
                                                      "dpup",
                                                      "dpdown",
                                                      "dpleft",
                                                      "dpright",
                                                      "misc1",
                                                      "lefttrigger",
                                                      "righttrigger",
                                                      "stickup",
                                                      "stickdown",
                                                      "stickleft",
                                                      "stickright"};
const char* const axisNames[padAxisCount] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

// Whether a pad that is not driving takes over with this axis value.
bool decisive(int axis, int value) {
    if (axis == PadLeftTrigger || axis == PadRightTrigger) {
        return value >= triggerPress;
    }
    return axis <= PadLeftY && std::abs(value) >= stickPress;
}

// The held state of a thresholded direction after a new value: pressed past
// press, released under release, unchanged between.
bool thresholded(bool held, int value, int press, int release) {
    if (value >= press) {
        return true;
    }
    if (value < release) {
        return false;
    }
    return held;
}

} // namespace

bool PadHub::connected(int id) const {
    return std::find(pads.begin(), pads.end(), id) != pads.end();
}

void PadHub::connect(int id) {
    if (!connected(id)) {
        pads.push_back(id);
    }
    if (active < 0) {
        active = id;
    }
}

void PadHub::remove(int id) {
    pads.erase(std::remove(pads.begin(), pads.end(), id), pads.end());
    if (id == active) {
        releaseAll();
        active = pads.empty() ? -1 : pads.front();
    }
}

void PadHub::send(int code, bool down) {
    bool& h = held[code - PadKeyBase];
    if (h == down) {
        return;
    }
    h = down;
    Message m;
    m.type = down ? MsgKeyDown : MsgKeyUp;
    m.param = code;
    out.push_back(m);
}

void PadHub::releaseAll() {
    for (int code = PadKeyBase; code < PadKeyEnd; ++code) {
        send(code, false);
    }
    // The stick lets go at once, not at the next frame: the pad may be gone.
    stickX = 0;
    if (sentStickX != 0) {
        sentStickX = 0;
        Message m;
        m.type = MsgPadStickX;
        out.push_back(m);
    }
}

void PadHub::drive(int id) {
    if (id == active) {
        return;
    }
    releaseAll();
    connect(id);
    active = id;
}

void PadHub::button(int id, int button, bool down) {
    if (button < 0 || button >= padButtonCount) {
        return;
    }
    connect(id);
    if (id != active) {
        if (!down) {
            return; // a release from a pad that does not drive changes nothing
        }
        drive(id);
    }
    send(PadKeyBase + button, down);
}

void PadHub::axis(int id, int axis, int value) {
    if (axis < 0 || axis >= padAxisCount) {
        return;
    }
    value = std::clamp(value, -32768, 32767);
    connect(id);
    if (id != active) {
        if (!decisive(axis, value)) {
            return;
        }
        drive(id);
    }
    switch (axis) {
    case PadLeftX:
        stickX = value / stickStep * stickStep;
        send(PadKeyStickLeft,
             thresholded(held[PadKeyStickLeft - PadKeyBase], -value, stickPress, stickRelease));
        send(PadKeyStickRight,
             thresholded(held[PadKeyStickRight - PadKeyBase], value, stickPress, stickRelease));
        break;
    case PadLeftY: // up is negative
        send(PadKeyStickUp,
             thresholded(held[PadKeyStickUp - PadKeyBase], -value, stickPress, stickRelease));
        send(PadKeyStickDown,
             thresholded(held[PadKeyStickDown - PadKeyBase], value, stickPress, stickRelease));
        break;
    case PadLeftTrigger:
    case PadRightTrigger: {
        int code = axis == PadLeftTrigger ? PadKeyLeftTrigger : PadKeyRightTrigger;
        send(code, thresholded(held[code - PadKeyBase], value, triggerPress, triggerRelease));
        break;
    }
    default:
        break; // the right stick does nothing in this game
    }
}

void PadHub::frameTick() {
    if (stickX != sentStickX) {
        sentStickX = stickX;
        Message m;
        m.type = MsgPadStickX;
        m.param = stickX;
        out.push_back(m);
    }
}

bool PadHub::pop(Message* message) {
    if (outNext >= out.size()) {
        out.clear();
        outNext = 0;
        return false;
    }
    *message = out[outNext++];
    return true;
}

PadHub& padHub() {
    static PadHub hub;
    return hub;
}

const char* padKeyName(int key) {
    return isPadKey(key) ? keyNames[key - PadKeyBase] : "";
}

int padButtonByName(const std::string& name) {
    for (int i = 0; i < padButtonCount; ++i) {
        if (name == keyNames[i]) {
            return i;
        }
    }
    return -1;
}

int padAxisByName(const std::string& name) {
    for (int i = 0; i < padAxisCount; ++i) {
        if (name == axisNames[i]) {
            return i;
        }
    }
    return -1;
}

bool feedPadScriptEvent(const Message& message) {
    // The script speaks for one pad, plugged in from the start.
    if (message.type == MsgPlatformPadButton) {
        padHub().button(0, message.param, message.x != 0);
        return true;
    }
    if (message.type == MsgPlatformPadAxis) {
        padHub().axis(0, message.param, message.x);
        return true;
    }
    return false;
}
