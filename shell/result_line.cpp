// How a run ended, in one line: the race's result as its panel shows it, or
// the menu page. Replays keep this line and compare it when played back.
#include <cstdio>

#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

const char* pageName(int page) {
    const char* name = menuPageDef(page).name;
    return name != nullptr ? name : "unknown";
}

void writeRace(FILE* f) {
    static const char* const types[3] = {"normal race", "infinite race", "pursuit"};
    const int type =
        race.raceType >= NormalRace && race.raceType <= Pursuit ? race.raceType : NormalRace;
    std::fprintf(f, "%s, %s, ", types[type], trackName(race.environment + 1));
    if (race.fromCareer != 0) {
        std::fprintf(f, "career race %d, ", career.careerRace);
    }
    if (race.raceOver == 0) {
        std::fprintf(f, "not over at %02d:%02d, %d m", race.raceMinutes, race.raceSeconds,
                     race.playerDistance * segmentLength);
        return;
    }
    if (type == InfiniteRace) {
        // The panel's digits: the distance and record in five, the code in nine.
        std::fprintf(f, "distance %05d, record %05d, code %09d", race.finalDistance % 100000,
                     options.distanceRecord % 100000, recordCode(race.finalDistance));
        return;
    }
    const char* outcome = type == NormalRace
                              ? (race.passOrder[1] == 0 ? "won" : "finished")
                              : (race.rivalFinalDistance < race.finalDistance ? "won" : "lost");
    std::fprintf(f, "%s, time %02d:%02d.%02d", outcome, race.splitMinutes[1], race.splitSeconds[1],
                 race.splitHundredths[1]);
    if (type == NormalRace) {
        std::fprintf(f, ", place %d", race.passOrder[1] + 1);
    } else {
        std::fprintf(f, ", %d m against %d m", race.finalDistance * segmentLength,
                     race.rivalFinalDistance * segmentLength);
    }
}

} // namespace

void writeResultLine(void* file) {
    FILE* f = static_cast<FILE*>(file);
    if (menu.inMenus == 0) {
        writeRace(f);
    } else {
        std::fprintf(f, "page %s", pageName(menu.menuPage));
    }
}
