// The game state as one JSON object, for the headless harness (--state).
// Keys are the code's own names.
#include <cstdio>

#include "audio/audio.h"
#include "gfx/layout.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "race/sound.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

struct Field {
    const char* name;
    const int* value;
};

void writeFields(FILE* f, const Field* fields, int count, const char* indent) {
    for (int i = 0; i < count; ++i) {
        std::fprintf(f, "%s\"%s\": %d,\n", indent, fields[i].name, *fields[i].value);
    }
}

template <typename T> void writeSlots(FILE* f, const char* name, const T* values, bool last) {
    std::fprintf(f, "    \"%s\": [", name);
    for (int slot = 1; slot <= 5; ++slot) {
        std::fprintf(f, slot == 1 ? "%.9g" : ", %.9g", static_cast<double>(values[slot]));
    }
    std::fprintf(f, last ? "]\n" : "],\n");
}

} // namespace

void writeStateJson(void* file) {
    FILE* f = static_cast<FILE*>(file);
    int tick = platformTickIndex();
    int quit = platformQuitRequested() ? 1 : 0;
    int soundVolume = static_cast<int>(speaker.volumeSounds());
    int musicVolume = static_cast<int>(speaker.volumeMusics());
    const Field shellFields[] = {
        {"tick", &tick},
        {"quit", &quit},
        {"racePaused", &shell.racePaused},
        {"menuPage", &menu.menuPage},
        {"inMenus", &menu.inMenus},
        {"menuCursor", &menu.menuCursor},
        {"captureKeys", &menu.captureKeys},
        {"captureIndex", &menu.captureIndex},
        {"raceType", &race.raceType},
        {"trackChoice", &menu.trackChoice},
        {"careerRace", &career.careerRace},
        {"shipsUnlocked", &career.shipsUnlocked},
        {"shipIndex", &career.shipIndex},
        {"careerBoosts", &career.careerBoosts},
        {"careerMissiles", &career.careerMissiles},
        {"difficulty", &options.difficulty},
        {"autoAccelerate", &options.autoAccelerate},
        {"collisionsOn", &options.collisionsOn},
        {"inGameMusic", &options.inGameMusic},
        {"soundVolume", &soundVolume},
        {"musicVolume", &musicVolume},
        {"distanceRecord", &options.distanceRecord},
        {"unlimitedItems", &options.unlimitedItems},
        {"rewardKind", &career.rewardKind},
        {"screenWidth", &layout.screenWidth},
        {"screenHeight", &layout.screenHeight},
        {"layoutShift", &layout.layoutShift},
        {"rawFrameBuffer", &layout.rawFrameBuffer},
    };
    std::fprintf(f, "{\n");
    writeFields(f, shellFields, sizeof(shellFields) / sizeof(shellFields[0]), "  ");
    std::fprintf(f, "  \"clock\": %lu,\n", static_cast<unsigned long>(platformReportTicks()));
    std::fprintf(f, "  \"sensitivity\": %.9g,\n", static_cast<double>(options.sensitivity));
    std::fprintf(f, "  \"keyBindings\": [");
    for (int i = 0; i < 7; ++i) {
        std::fprintf(f, i == 0 ? "%d" : ", %d", options.keyBindings[i]);
    }
    std::fprintf(f, "],\n  \"race\": {\n");
    const Field raceFields[] = {
        {"environment", &race.environment},       {"raceLength", &race.raceLength},
        {"raceSeconds", &race.raceSeconds},       {"raceMinutes", &race.raceMinutes},
        {"raceStarted", &race.raceStarted},       {"raceOver", &race.raceOver},
        {"careerWin", &race.careerWin},           {"racePosition", &race.racePosition},
        {"playerDistance", &race.playerDistance}, {"rivalDistance", &race.rivalDistance},
        {"finalDistance", &race.finalDistance},   {"damage", &race.damage},
        {"raceBoosts", &race.raceBoosts},         {"raceMissiles", &race.raceMissiles},
        {"checkpointWave", &race.checkpointWave}, {"viewStart", &race.viewStart},
    };
    writeFields(f, raceFields, sizeof(raceFields) / sizeof(raceFields[0]), "    ");
    std::fprintf(f, "    \"turnLeftHeld\": %d,\n    \"turnRightHeld\": %d,\n", race.turnLeftHeld[1],
                 race.turnRightHeld[1]);
    writeSlots(f, "shipSegment", race.shipSegment, false);
    writeSlots(f, "shipSpeed", race.shipSpeed, false);
    writeSlots(f, "shipStep", race.shipStep, false);
    writeSlots(f, "passOrder", race.passOrder, true);
    std::fprintf(f, "  }\n}\n");
}
