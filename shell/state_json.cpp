// The game state as one JSON object, for the headless harness (--state).
// Keys are the code's own names.
#include <cstdio>

#include "audio/audio.h"
#include "menu/menu.h"
#include "race/race.h"
#include "shell/shell.h"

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
        {"menuPage", &menuPage},
        {"inMenus", &inMenus},
        {"menuCursor", &menuCursor},
        {"captureKeys", &captureKeys},
        {"captureIndex", &captureIndex},
        {"raceType", &raceType},
        {"trackChoice", &trackChoice},
        {"careerRace", &careerRace},
        {"shipsUnlocked", &shipsUnlocked},
        {"shipIndex", &shipIndex},
        {"careerBoosts", &careerBoosts},
        {"careerMissiles", &careerMissiles},
        {"difficulty", &difficulty},
        {"autoAccelerate", &autoAccelerate},
        {"collisionsOn", &collisionsOn},
        {"inGameMusic", &inGameMusic},
        {"soundVolume", &soundVolume},
        {"musicVolume", &musicVolume},
        {"distanceRecord", &distanceRecord},
        {"unlimitedItems", &unlimitedItems},
        {"rewardKind", &rewardKind},
        {"screenWidth", &screenWidth},
        {"screenHeight", &screenHeight},
        {"layoutShift", &layoutShift},
        {"rawFrameBuffer", &rawFrameBuffer},
    };
    std::fprintf(f, "{\n");
    writeFields(f, shellFields, sizeof(shellFields) / sizeof(shellFields[0]), "  ");
    std::fprintf(f, "  \"sensitivity\": %.9g,\n", static_cast<double>(sensitivity));
    std::fprintf(f, "  \"keyBindings\": [");
    for (int i = 0; i < 7; ++i) {
        std::fprintf(f, i == 0 ? "%d" : ", %d", keyBindings[i]);
    }
    std::fprintf(f, "],\n  \"race\": {\n");
    const Field raceFields[] = {
        {"environment", &environment},       {"raceLength", &raceLength},
        {"raceSeconds", &raceSeconds},       {"raceMinutes", &raceMinutes},
        {"raceStarted", &raceStarted},       {"raceOver", &raceOver},
        {"careerWin", &careerWin},           {"racePosition", &racePosition},
        {"playerDistance", &playerDistance}, {"rivalDistance", &rivalDistance},
        {"finalDistance", &finalDistance},   {"damage", &damage},
        {"raceBoosts", &raceBoosts},         {"raceMissiles", &raceMissiles},
        {"checkpointWave", &checkpointWave}, {"viewStart", &viewStart},
    };
    writeFields(f, raceFields, sizeof(raceFields) / sizeof(raceFields[0]), "    ");
    writeSlots(f, "shipSegment", shipSegment, false);
    writeSlots(f, "shipSpeed", shipSpeed, false);
    writeSlots(f, "shipStep", shipStep, false);
    writeSlots(f, "passOrder", passOrder, true);
    std::fprintf(f, "  }\n}\n");
}
