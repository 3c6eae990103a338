// career.dat: any bytes decode to a career the game can use, and saving that
// career then loading it again gives the same career.
#include <cstdint>
#include <cstdlib>

#include "menu/menu.h"
#include "race/career.h"
#include "race/options.h"
#include "save/save.h"

namespace {

struct Career {
    int values[7];
    bool operator==(const Career&) const = default;
};

Career current() {
    return {{career.careerMissiles, options.difficulty, options.autoAccelerate, career.careerBoosts,
             career.shipsUnlocked, career.shipIndex, career.careerRace}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decodeCareerFile(data, size);
    const Career loaded = current();
    if (career.careerRace < 0 || career.careerRace > finalRace || career.shipsUnlocked < 1 ||
        career.shipsUnlocked > 6 || career.shipIndex < 1 || career.careerBoosts < 0 ||
        career.careerMissiles < 0) {
        std::abort();
    }
    char text[9];
    careerText(text);
    decodeCareerFile(reinterpret_cast<const uint8_t*>(text), sizeof text);
    if (!(current() == loaded)) {
        std::abort(); // what the game saves must load as what it had
    }
    return 0;
}
