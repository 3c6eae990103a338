// The game's state at a menu frame, as one line of name=value words: what a
// race's replay starts from besides the saves. Only what a race or the menu
// frames before it read and what no race setup resets; every value is
// checked on the way back in, so a damaged line is refused, never used.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "gfx/layout.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "race/simulation.h"
#include "race/sound.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

struct IntField {
    const char* name;
    int* value;
    int count;
    long low;
    long high;
};

struct FloatField {
    const char* name;
    float* value;
    int count;
};

// Filled in when used: some bounds follow the layout.
int lastFrameTick = 0; // as bits
int soundVolume = 0;
int musicVolume = 0;
int keyBindings[7] = {};
int keysBeforeCapture[7] = {};
int randState = 0; // as bits
int turnHeld[2] = {};
int shipLook = 0;

IntField intFields[] = {
    {"rand", &randState, 1, INT32_MIN, INT32_MAX},
    {"intro", &menu.introPending, 1, 0, 1},
    {"lastFrameTick", &lastFrameTick, 1, INT32_MIN, INT32_MAX},
    // Four stray keys leave a race; a race started by taps alone counts on.
    {"strayKeyCount", &shell.strayKeyCount, 1, 0, 1000000},
    {"strayKeyReset", &shell.strayKeyReset, 1, 0, 1},
    {"stylusDownX", &shell.stylusDownX, 1, -100000, 100000},
    {"racePaused", &shell.racePaused, 1, 0, 2},
    {"padStickX", &shell.padStickX, 1, -32768, 32767},
    {"padSteering", &shell.padSteering, 1, 0, 1},
    {"padSteerSide", &shell.padSteerSide, 1, -1, 1},
    {"padSteerError", &shell.padSteerError, 1, -100000, 100000},
    {"lastKeyFromPad", &menu.lastKeyFromPad, 1, 0, 1},
    {"keysBeforeCapture", keysBeforeCapture, 7, INT16_MIN, INT16_MAX},
    {"menuPage", &menu.menuPage, 1, 0, 51},
    {"menuCursor", &menu.menuCursor, 1, 0, 4},
    {"pendingActivation", &menu.pendingActivation, 1, 0, 1},
    {"buttonSlideFrames", &menu.buttonSlideFrames, 1, 0, 20},
    {"plateSlide", menu.plateSlide, 5, 0, 1000},
    {"letterY", menu.letterY, 50, -400, 400},
    {"letterX", menu.letterX, 50, 0, 240},
    {"tapX", &menu.tapX, 1, -100000, 100000},
    {"tapY", &menu.tapY, 1, -100000, 100000},
    {"tapUnseen", &menu.tapUnseen, 1, 0, 1},
    {"digitShortcut", &menu.digitShortcut, 1, 0, 6},
    {"trackChoice", &menu.trackChoice, 1, 0, 10},
    {"careerRace", &career.careerRace, 1, 0, 36},
    {"shipsUnlocked", &career.shipsUnlocked, 1, 1, 6},
    {"shipIndex", &career.shipIndex, 1, 1, 6},
    // Won items pile up past the two digits career.dat keeps.
    {"careerBoosts", &career.careerBoosts, 1, 0, 1000000},
    {"careerMissiles", &career.careerMissiles, 1, 0, 1000000},
    {"rewardKind", &career.rewardKind, 1, 0, 3},
    {"difficulty", &options.difficulty, 1, 1, 3},
    {"autoAccelerate", &options.autoAccelerate, 1, 0, 1},
    {"collisionsOn", &options.collisionsOn, 1, 0, 1},
    {"distanceRecord", &options.distanceRecord, 1, 0, INT32_MAX},
    {"unlimitedItems", &options.unlimitedItems, 1, 0, 1},
    {"keyBindings", keyBindings, 7, INT16_MIN, INT16_MAX},
    {"inGameMusic", &options.inGameMusic, 1, 0, 1},
    {"soundVolume", &soundVolume, 1, 0, 64},
    {"musicVolume", &musicVolume, 1, 0, 64},
    // What races leave behind and the next one's setup does not reset.
    {"raceType", &race.raceType, 1, 0, 2},
    {"environment", &race.environment, 1, 0, 9},
    {"accelerateHeld", &race.accelerateHeld, 1, 0, 1},
    {"turnHeld", turnHeld, 2, 0, 1},
    {"boostFrames", &race.boostFrames, 1, 0, 100000},
    {"racePosition", &race.racePosition, 1, 1, 5},
    {"shipLook", &shipLook, 1, 0, 5},
    {"rivalFinalDistance", &race.rivalFinalDistance, 1, 0, INT32_MAX},
    // The segment the missile left from, as the view's.
    {"missileOrigin", &race.missileOrigin, 1, 0, maxDistance},
    {"objectRow", race.objectRow + 6, objectSlots - 6, -100000, 100000},
    {"objectX", race.objectX + 6, objectSlots - 6, -100000, 100000},
    {"cameraPan", &race.cameraPan, 1, -100000, 100000},
    {"framesThisSecond", &race.framesThisSecond, 1, 0, INT32_MAX},
    // The ship's hover goes on from race to race; the contacts see it.
    {"hover", &race.playerHoverPhase, 1, 0, 19},
    // The last race's figures that the state dump shows in the menus.
    {"fromCareer", &race.fromCareer, 1, 0, 1},
    {"raceLength", &race.raceLength, 1, INT32_MIN, INT32_MAX},
    {"raceSeconds", &race.raceSeconds, 1, INT32_MIN, INT32_MAX},
    {"raceMinutes", &race.raceMinutes, 1, INT32_MIN, INT32_MAX},
    {"raceStarted", &race.raceStarted, 1, INT32_MIN, INT32_MAX},
    {"raceOver", &race.raceOver, 1, INT32_MIN, INT32_MAX},
    {"careerWin", &race.careerWin, 1, INT32_MIN, INT32_MAX},
    {"playerDistance", &race.playerDistance, 1, INT32_MIN, INT32_MAX},
    {"rivalDistance", &race.rivalDistance, 1, INT32_MIN, INT32_MAX},
    {"finalDistance", &race.finalDistance, 1, INT32_MIN, INT32_MAX},
    {"damage", &race.damage, 1, INT32_MIN, INT32_MAX},
    {"raceBoosts", &race.raceBoosts, 1, INT32_MIN, INT32_MAX},
    {"raceMissiles", &race.raceMissiles, 1, INT32_MIN, INT32_MAX},
    {"checkpointWave", &race.checkpointWave, 1, INT32_MIN, INT32_MAX},
    // Boosts with unlimited items carry the view past the generated road, up
    // to the farthest counted distance.
    {"viewStart", &race.viewStart, 1, 0, maxDistance},
    // A pursuit's rival may be behind the ring's start, or far ahead; every
    // race puts the ships on the grid before it reads these.
    {"shipSegment", race.shipSegment, 6, INT32_MIN, INT32_MAX},
    {"passOrder", race.passOrder, 6, 0, 6},
};

FloatField floatFields[] = {
    {"missileDraw", &race.drawLateral[7], 1},
    {"missileLateral", &race.missileLateral, 1},
    {"objectScale", race.objectScale + 6, objectSlots - 6},
    {"sensitivity", &options.sensitivity, 1},
    {"shipSpeed", race.shipSpeed, 6},
    {"shipStep", race.shipStep, 6},
};

// The pages of the page table (every row is named; an id without a row is not).
bool validPage(int page) {
    return menuPageDef(page).name != nullptr;
}

// The values that do not live as plain ints into the table's own.
void gather() {
    lastFrameTick = static_cast<int>(shell.lastFrameTick);
    soundVolume = static_cast<int>(speaker.volumeSounds());
    musicVolume = static_cast<int>(speaker.volumeMusics());
    randState = static_cast<int>(gameRandState());
    for (int i = 0; i < 7; ++i) {
        keyBindings[i] = options.keyBindings[i];
        keysBeforeCapture[i] = menu.keysBeforeCapture[i];
    }
    turnHeld[0] = race.turnLeftHeld[1];
    turnHeld[1] = race.turnRightHeld[1];
    shipLook = race.shipLook[1];
}

void scatter() {
    shell.lastFrameTick = static_cast<uint32_t>(lastFrameTick);
    speaker.volumeSounds(static_cast<unsigned>(soundVolume));
    speaker.volumeMusics(static_cast<unsigned>(musicVolume));
    gameSrand(static_cast<unsigned>(randState));
    for (int i = 0; i < 7; ++i) {
        options.keyBindings[i] = static_cast<int16_t>(keyBindings[i]);
        menu.keysBeforeCapture[i] = static_cast<int16_t>(keysBeforeCapture[i]);
    }
    race.turnLeftHeld[1] = static_cast<uint8_t>(turnHeld[0]);
    race.turnRightHeld[1] = static_cast<uint8_t>(turnHeld[1]);
    race.shipLook[1] = shipLook;
}

// The next word "name=v,v,..." of the line; false when it is not that.
bool word(const char** at, const char* name, std::string* values) {
    const char* p = *at;
    size_t n = std::strlen(name);
    if (std::strncmp(p, name, n) != 0 || p[n] != '=') {
        return false;
    }
    p += n + 1;
    const char* end = std::strchr(p, ' ');
    if (end == nullptr) {
        end = p + std::strlen(p);
    }
    values->assign(p, end);
    *at = *end == ' ' ? end + 1 : end;
    return true;
}

bool numbers(const std::string& text, int count, long low, long high, long* out) {
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && *p++ != ',') {
            return false;
        }
        if (!(*p == '-' || (*p >= '0' && *p <= '9'))) {
            return false;
        }
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p || end - p > 11 || value < low || value > high) {
            return false;
        }
        out[i] = value;
        p = end;
    }
    return *p == '\0';
}

float floatOf(long bits) {
    uint32_t raw = static_cast<uint32_t>(bits);
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

} // namespace

void writeReplayState(void* file) {
    gather();
    // Written at every menu frame: one buffer and one write, no formatting
    // per number.
    static std::string line;
    line.clear();
    auto put = [](long value) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        line.append(digits, end);
    };
    for (const IntField& field : intFields) {
        line += field.name;
        line += '=';
        for (int i = 0; i < field.count; ++i) {
            if (i != 0) {
                line += ',';
            }
            put(field.value[i]);
        }
        line += ' ';
    }
    for (const FloatField& field : floatFields) {
        line += field.name;
        line += '=';
        for (int i = 0; i < field.count; ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, &field.value[i], sizeof bits);
            if (i != 0) {
                line += ',';
            }
            put(static_cast<long>(bits));
        }
        line += ' ';
    }
    std::fwrite(line.data(), 1, line.size(), static_cast<FILE*>(file));
}

bool restoreReplayState(const char* line) {
    // Read everything before changing anything.
    const char* at = line;
    std::string text;
    std::vector<std::vector<long>> ints;
    for (const IntField& field : intFields) {
        ints.emplace_back(static_cast<size_t>(field.count));
        if (!word(&at, field.name, &text) ||
            !numbers(text, field.count, field.low, field.high, ints.back().data())) {
            return false;
        }
    }
    std::vector<std::vector<long>> floats;
    for (const FloatField& field : floatFields) {
        floats.emplace_back(static_cast<size_t>(field.count));
        if (!word(&at, field.name, &text) ||
            !numbers(text, field.count, 0, UINT32_MAX, floats.back().data())) {
            return false;
        }
        for (long bits : floats.back()) {
            if (!std::isfinite(floatOf(bits))) {
                return false;
            }
        }
    }
    if (*at != '\0') {
        return false;
    }
    auto value = [&](int* where) {
        for (size_t f = 0; f < ints.size(); ++f) {
            if (intFields[f].value == where) {
                return ints[f][0];
            }
        }
        return 0L;
    };
    // What the menus' frames index by, and the career's own rule.
    if (!validPage(static_cast<int>(value(&menu.menuPage))) ||
        value(&career.shipIndex) > value(&career.shipsUnlocked)) {
        return false;
    }
    for (size_t f = 0; f < ints.size(); ++f) {
        for (int i = 0; i < intFields[f].count; ++i) {
            intFields[f].value[i] = static_cast<int>(ints[f][static_cast<size_t>(i)]);
        }
    }
    for (size_t f = 0; f < floats.size(); ++f) {
        for (int i = 0; i < floatFields[f].count; ++i) {
            floatFields[f].value[i] = floatOf(floats[f][static_cast<size_t>(i)]);
        }
    }
    scatter();
    menu.inMenus = 1;
    menu.captureKeys = 0;
    menu.captureIndex = 7;
    return true;
}

int replayRaceState() {
    if (menu.inMenus != 0) {
        // The capture screen's own state is not in the line above.
        return menu.captureKeys != 0 ? -1 : 0;
    }
    const bool newRecord = race.raceType == InfiniteRace && race.raceOver != 0 &&
                           race.finalDistance == options.distanceRecord &&
                           race.finalDistance > race.recordAtStart;
    return newRecord ? 2 : 1;
}
