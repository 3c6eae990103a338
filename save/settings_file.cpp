// settings.ini: a table of 40-byte records (id, value, 32 reserved bytes),
// little-endian, read by id and rewritten in place. The file is read one
// record at a time, never whole, and a file the game could not read is never
// replaced.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "audio/audio.h"
#include "platform/platform.h"
#include "race/options.h"
#include "race/sound.h"
#include "save/save.h"

namespace {

// Record ids of the seven bindings, in binding order.
constexpr int bindingIds[7] = {setting::TurnLeft, setting::TurnRight,  setting::UseBoost,
                               setting::Fire,     setting::ExitToMenu, setting::Accelerate,
                               setting::Brake};
// The order in which the ids are read and written.
constexpr int settingOrder[14] = {setting::TurnLeft,
                                  setting::TurnRight,
                                  setting::UseBoost,
                                  setting::ExitToMenu,
                                  setting::Fire,
                                  setting::Accelerate,
                                  setting::Brake,
                                  setting::EffectsVolume,
                                  setting::MusicVolume,
                                  setting::InGameMusic,
                                  setting::Collisions,
                                  setting::SensitivityWhole,
                                  setting::SensitivityTenths,
                                  setting::DistanceRecord};
constexpr int settingCount = 14;

// The values a record may hold; anything else was not written by the game
// and reads as the fallback (itself stored as is, -10 being Unbound).
struct Range {
    int id;
    int lowest;
    int highest;
    int fallback;
};

constexpr Range ranges[] = {
    {setting::TurnLeft, 1, INT16_MAX, Unbound},
    {setting::TurnRight, 1, INT16_MAX, Unbound},
    {setting::UseBoost, 1, INT16_MAX, Unbound},
    {setting::ExitToMenu, 1, INT16_MAX, Unbound},
    {setting::Fire, 1, INT16_MAX, Unbound},
    {setting::Accelerate, 1, INT16_MAX, Unbound},
    {setting::Brake, 1, INT16_MAX, Unbound},
    {setting::EffectsVolume, 1, 65, 33},
    {setting::MusicVolume, 1, 65, 33},
    {setting::InGameMusic, 1, 2, 2},
    {setting::Collisions, 1, 2, 2},
    {setting::SensitivityWhole, 1, 3, 2},
    {setting::SensitivityTenths, 0, 9, 0},
    {setting::DistanceRecord, 0, INT_MAX, 0},
};

int checked(int id, int stored) {
    for (const Range& r : ranges) {
        if (r.id == id) {
            return stored >= r.lowest && stored <= r.highest ? stored : r.fallback;
        }
    }
    return stored;
}

int32_t readInt(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void putInt(uint8_t* p, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

int orderIndex(int id) {
    for (int i = 0; i < settingCount; ++i) {
        if (settingOrder[i] == id) {
            return i;
        }
    }
    return -1;
}

// The stored value of each id in settingOrder (0 when missing).
struct Stored {
    int value[settingCount] = {};
    bool seen[settingCount] = {};
    int count = 0;

    void note(int id, int v) {
        int i = orderIndex(id);
        if (i >= 0 && !seen[i]) {
            seen[i] = true;
            value[i] = v;
            ++count;
        }
    }
    int of(int id) const {
        int i = orderIndex(id);
        return i >= 0 ? value[i] : 0;
    }
};

// A file the game could not read at start-up: never saved over in this run.
std::string unreadablePath;

bool settingsPath(char* path, size_t size) {
    return platformSavePath("settings.ini", path, size);
}

// Where the settings are read: the saved file, or a read-only game folder's
// until the first save.
bool settingsReadPath(char* path, size_t size) {
    return platformSaveReadPath("settings.ini", path, size);
}

// Opens the file for reading. Missing is not a failure: *file stays null.
// Anything else that stops the read gives false and the reason in *why.
bool openSettings(const char* path, std::FILE** file, std::string* why) {
    *file = nullptr;
    // Non-blocking, so that a pipe in its place cannot hang the game.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return true;
        }
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, 0);
    *file = ::fdopen(fd, "rb");
    if (*file == nullptr) {
        *why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;
}

// Reads whole records until every id the game uses has been seen.
bool scanRecords(std::FILE* file, Stored* stored, std::string* why) {
    uint8_t record[settingsRecordSize];
    while (stored->count < settingCount &&
           std::fread(record, 1, sizeof record, file) == sizeof record) {
        stored->note(readInt(record), readInt(record + 4));
    }
    if (std::ferror(file) != 0) {
        *why = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

struct Setting {
    int id;
    int value;
};

// What a save writes: the source file (null for a fresh one) with the first
// record of each id rewritten.
struct SaveJob {
    const char* path;
    std::FILE* source;
    const Setting* settings;
    int count;
    std::string why;
};

bool writeRecord(AtomicFile* out, uint8_t* record, const SaveJob& job, bool* done) {
    int id = readInt(record);
    for (int i = 0; i < job.count; ++i) {
        if (job.settings[i].id == id && !done[i]) {
            done[i] = true;
            putInt(record + 4, job.settings[i].value);
            std::memset(record + 8, 0, settingsRecordSize - 8);
        }
    }
    return platformAtomicWrite(out, record, settingsRecordSize);
}

bool fillSettings(void* context, AtomicFile* out) {
    SaveJob& job = *static_cast<SaveJob*>(context);
    bool done[settingCount] = {};
    uint8_t record[settingsRecordSize];
    if (job.source == nullptr) {
        for (int id = 0; id < settingsNewRecords; ++id) {
            std::memset(record, 0, sizeof record);
            putInt(record, id);
            if (!writeRecord(out, record, job, done)) {
                return false;
            }
        }
        return true;
    }
    size_t n;
    while ((n = std::fread(record, 1, sizeof record, job.source)) == sizeof record) {
        if (!writeRecord(out, record, job, done)) {
            return false;
        }
    }
    if (std::ferror(job.source) != 0) {
        job.why = std::strerror(errno != 0 ? errno : EIO);
        std::fprintf(stderr, "varlox: settings not saved: cannot read %s (%s); it is kept\n",
                     job.path, job.why.c_str());
        return false;
    }
    return platformAtomicWrite(out, record, n); // a cut record at the end stays as it was
}

// True when writing would change a record the file holds.
bool anyChange(std::FILE* file, const Setting* settings, int count) {
    bool done[settingCount] = {};
    uint8_t record[settingsRecordSize];
    static const uint8_t zeros[settingsRecordSize - 8] = {};
    int found = 0;
    while (found < count && std::fread(record, 1, sizeof record, file) == sizeof record) {
        int id = readInt(record);
        for (int i = 0; i < count; ++i) {
            if (settings[i].id == id && !done[i]) {
                done[i] = true;
                ++found;
                if (readInt(record + 4) != settings[i].value ||
                    std::memcmp(record + 8, zeros, sizeof zeros) != 0) {
                    return true;
                }
            }
        }
    }
    return std::ferror(file) != 0; // let the copy report the failure
}

// Rewrites the first record of each id in one atomic save. A missing file,
// or one without a single whole record (it could never be saved into), is
// created anew with the 50 zero records first; ids the file lacks are not
// appended. A file that cannot be read is left alone.
void writeSettings(const Setting* settings, int count) {
    char path[4096];
    char from[4096];
    if (!settingsPath(path, sizeof path) || !settingsReadPath(from, sizeof from)) {
        return;
    }
    if (unreadablePath == from) {
        std::fprintf(stderr, "varlox: settings not saved: %s could not be read and is kept\n",
                     from);
        return;
    }
    std::FILE* source = nullptr;
    std::string why;
    if (!openSettings(from, &source, &why)) {
        std::fprintf(stderr, "varlox: settings not saved: cannot read %s (%s); it is kept\n", from,
                     why.c_str());
        return;
    }
    if (source != nullptr) {
        std::fseek(source, 0, SEEK_END);
        long size = std::ftell(source);
        std::rewind(source);
        if (size >= 0 && size < settingsRecordSize) {
            std::fclose(source);
            source = nullptr;
        } else if (!anyChange(source, settings, count)) {
            std::fclose(source);
            return;
        } else {
            std::rewind(source);
        }
    }
    if (source == nullptr) {
        platformSleep(100);
        platformSleep(100);
    }
    SaveJob job{path, source, settings, count, {}};
    platformWriteFileAtomicBy(path, fillSettings, &job);
    if (source != nullptr) {
        std::fclose(source);
    }
}

// The stored value for each setting, each inside its field's range.
void currentSettings(Setting* out) {
    // The tenths the player was shown, rounded: a float of 0.8 may be 0.79999.
    const double s = options.sensitivity;
    long tenths = std::isfinite(s) && s >= 0.0 && s <= 2.0 ? std::lround(s * 10.0) : 10;
    for (int i = 0; i < settingCount; ++i) {
        int id = settingOrder[i];
        int value = 0;
        switch (id) {
        case setting::EffectsVolume:
            value = static_cast<int>(speaker.volumeSounds() > 64 ? 64 : speaker.volumeSounds()) + 1;
            break;
        case setting::MusicVolume:
            value = static_cast<int>(speaker.volumeMusics() > 64 ? 64 : speaker.volumeMusics()) + 1;
            break;
        case setting::InGameMusic:
            value = options.inGameMusic + 1;
            break;
        case setting::Collisions:
            value = options.collisionsOn + 1;
            break;
        case setting::SensitivityWhole:
            value = static_cast<int>(tenths / 10) + 1;
            break;
        case setting::SensitivityTenths:
            value = static_cast<int>(tenths % 10);
            break;
        case setting::DistanceRecord:
            value = options.distanceRecord;
            break;
        default:
            for (int b = 0; b < 7; ++b) {
                if (bindingIds[b] == id) {
                    value = options.keyBindings[b];
                }
            }
            break;
        }
        out[i] = Setting{id, checked(id, value)};
    }
}

void applySettings(const Stored& stored) {
    for (int i = 0; i < 7; ++i) {
        options.keyBindings[i] =
            static_cast<int16_t>(checked(bindingIds[i], stored.of(bindingIds[i])));
    }
    speaker.volumeSounds(static_cast<unsigned>(
        checked(setting::EffectsVolume, stored.of(setting::EffectsVolume)) - 1));
    speaker.volumeMusics(
        static_cast<unsigned>(checked(setting::MusicVolume, stored.of(setting::MusicVolume)) - 1));
    options.inGameMusic = checked(setting::InGameMusic, stored.of(setting::InGameMusic)) - 1;
    options.collisionsOn = checked(setting::Collisions, stored.of(setting::Collisions)) - 1;
    // The two records are one value: either out of range, or above the
    // menu's 2.0, gives the default 1.0.
    int whole = stored.of(setting::SensitivityWhole);
    int tenths = stored.of(setting::SensitivityTenths);
    if (checked(setting::SensitivityWhole, whole) != whole ||
        checked(setting::SensitivityTenths, tenths) != tenths || (whole == 3 && tenths > 0)) {
        options.sensitivity = 1.0f;
    } else {
        float w = static_cast<float>(whole - 1.0);
        float t = static_cast<float>(tenths);
        options.sensitivity =
            static_cast<float>(static_cast<double>(w) + static_cast<double>(t) * 0.1);
    }
    options.distanceRecord = checked(setting::DistanceRecord, stored.of(setting::DistanceRecord));
}

} // namespace

int settingValue(const uint8_t* data, size_t size, int id) {
    for (size_t at = 0; at + settingsRecordSize <= size; at += settingsRecordSize) {
        if (readInt(data + at) == id) {
            return readInt(data + at + 4);
        }
    }
    return 0;
}

int readSetting(int id) {
    char path[4096];
    std::FILE* file = nullptr;
    std::string why;
    if (!settingsReadPath(path, sizeof path) || !openSettings(path, &file, &why) ||
        file == nullptr) {
        return 0;
    }
    uint8_t record[settingsRecordSize];
    int value = 0;
    while (std::fread(record, 1, sizeof record, file) == sizeof record) {
        if (readInt(record) == id) {
            value = readInt(record + 4);
            break;
        }
    }
    std::fclose(file);
    return value;
}

void writeSetting(int id, int value) {
    Setting one{id, value};
    writeSettings(&one, 1);
}

void decodeSettingsFile(const uint8_t* data, size_t size) {
    Stored stored;
    for (size_t at = 0; at + settingsRecordSize <= size && stored.count < settingCount;
         at += settingsRecordSize) {
        stored.note(readInt(data + at), readInt(data + at + 4));
    }
    applySettings(stored);
}

void loadSettings() {
    Stored stored;
    char path[4096];
    std::FILE* file = nullptr;
    std::string why;
    bool ok = settingsReadPath(path, sizeof path) && openSettings(path, &file, &why);
    if (ok && file != nullptr) {
        ok = scanRecords(file, &stored, &why);
        std::fclose(file);
    }
    if (!ok && !why.empty()) {
        // Its records may be the player's keys: run on defaults, keep the file.
        unreadablePath = path;
        std::fprintf(stderr,
                     "varlox: cannot read %s (%s): default settings, and the file is kept as "
                     "it is\n",
                     path, why.c_str());
        stored = Stored{};
    }
    applySettings(stored);
}

void saveSettings() {
    Setting settings[settingCount];
    currentSettings(settings);
    writeSettings(settings, settingCount);
}
