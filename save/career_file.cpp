// career.dat: the career state and two options packed into one nine-digit
// decimal number, each field at a fixed digit position with an offset that
// makes a never-written field decode to its default.
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "platform/platform.h"
#include "race/career.h"
#include "race/options.h"
#include "save/save.h"

namespace {

constexpr int lineChars = 14; // one read takes at most this many characters

// Fields most significant first: the variable, its digit count and the
// lowest value that is kept on loading (below it the default applies).
struct CareerField {
    int* value;
    int digits;
    int lowest;
    int fallback;
};

const CareerField careerFields[] = {
    {&career.careerMissiles, 1, 0, 0},  {&options.difficulty, 1, 0, 2},
    {&options.autoAccelerate, 1, 0, 1}, {&career.careerBoosts, 2, 0, 0},
    {&career.shipsUnlocked, 1, 1, 1},   {&career.shipIndex, 1, 1, 1},
    {&career.careerRace, 2, 0, 0},
};

int fieldOffset(int digits) {
    return digits == 1 ? 1 : 10;
}

int fieldLimit(int digits) {
    return digits == 1 ? 9 : 99;
}

// One line read as the C library's line reader does: up to lineChars
// characters, through the first line end. Returns false (buffer untouched)
// at the end of the data.
bool readLine(const uint8_t* data, size_t size, size_t* pos, char* buffer) {
    if (*pos >= size) {
        return false;
    }
    int n = 0;
    while (n < lineChars && *pos < size) {
        char c = static_cast<char>(data[(*pos)++]);
        buffer[n++] = c;
        if (c == '\n') {
            break;
        }
    }
    buffer[n] = '\0';
    return true;
}

} // namespace

void decodeCareerFile(const uint8_t* data, size_t size) {
    // Two reads into the same buffer: the second wins when there is more.
    char text[lineChars + 1] = {};
    size_t pos = 0;
    readLine(data, size, &pos, text);
    readLine(data, size, &pos, text);

    int64_t n = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            n = 0;
            break;
        }
        n = n * 10 + (*c - '0');
    }

    int64_t unit = 1;
    for (int i = static_cast<int>(std::size(careerFields)) - 1; i >= 0; --i) {
        const CareerField& field = careerFields[i];
        int64_t span = field.digits == 1 ? 10 : 100;
        int value = static_cast<int>(((n - n % unit) / unit) % span) - fieldOffset(field.digits);
        *field.value = value < field.lowest ? field.fallback : value;
        unit *= span;
    }
    // The two-digit race field can hold races that do not exist, and the ship
    // digit ships that do not: keep them inside the tables.
    if (career.careerRace > finalRace) {
        career.careerRace = finalRace;
    }
    if (career.shipsUnlocked > 6) {
        career.shipsUnlocked = 6;
    }
}

// A value too large for its digits is stored as the largest the field holds,
// so it never carries into the next field.
void careerText(char out[9]) {
    int at = 0;
    for (const CareerField& field : careerFields) {
        int stored = *field.value + fieldOffset(field.digits);
        if (stored < 0) {
            stored = 0;
        }
        if (stored > fieldLimit(field.digits)) {
            stored = fieldLimit(field.digits);
        }
        if (field.digits == 2) {
            out[at++] = static_cast<char>('0' + stored / 10);
        }
        out[at++] = static_cast<char>('0' + stored % 10);
    }
}

void loadCareer() {
    char path[4096];
    if (!platformSaveReadPath("career.dat", path, sizeof path)) {
        return;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return; // the initial values are the defaults
    }
    // Only the first two reads of a line count: more bytes cannot matter.
    uint8_t data[2 * lineChars + 1];
    size_t size = std::fread(data, 1, sizeof data, file);
    std::fclose(file);
    decodeCareerFile(data, size);
}

void saveCareer() {
    char path[4096];
    if (!platformSavePath("career.dat", path, sizeof path)) {
        return;
    }
    char text[9];
    careerText(text);
    platformWriteFileAtomic(path, text, sizeof text);
}
