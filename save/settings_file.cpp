// settings.ini: a table of 40-byte records (id, value, 32 reserved bytes),
// little-endian, read by id and rewritten in place.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/audio.h"
#include "platform/platform.h"
#include "race/options.h"
#include "save/save.h"

namespace {

// Record ids of the seven bindings, in binding order.
constexpr int bindingIds[7] = {1, 2, 3, 5, 4, 18, 19};
// The order in which the ids are read and written.
constexpr int settingOrder[14] = {1, 2, 3, 4, 5, 18, 19, 6, 7, 8, 9, 16, 17, 12};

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

// Offset of the first whole record with this id, or -1.
long findRecord(const uint8_t* data, size_t size, int id) {
    for (size_t at = 0; at + settingsRecordSize <= size; at += settingsRecordSize) {
        if (readInt(data + at) == id) {
            return static_cast<long>(at);
        }
    }
    return -1;
}

bool settingsPath(char* path, size_t size) {
    return platformSavePath("settings.ini", path, size);
}

// The game's file is 2000 bytes; anything past this is not a settings file
// and is treated as unreadable rather than read into memory whole.
constexpr size_t largestSettingsFile = 1 << 20;

// The whole file; false when it cannot be read (missing, a folder, too large).
bool readSettingsFile(std::vector<uint8_t>* bytes) {
    char path[4096];
    if (!settingsPath(path, sizeof path)) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t chunk[4096];
    size_t n;
    while (bytes->size() <= largestSettingsFile &&
           (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + n);
    }
    bool ok = std::ferror(file) == 0 && bytes->size() <= largestSettingsFile;
    std::fclose(file);
    return ok;
}

struct Setting {
    int id;
    int value;
};

// Rewrites the first record of each id in one atomic save. A file that
// cannot be read, or that holds not even one record (it could never be
// saved into again), is created anew with the 50 zero records first; ids the
// file lacks are not appended.
void writeSettings(const Setting* settings, int count) {
    std::vector<uint8_t> bytes;
    if (!readSettingsFile(&bytes) || bytes.size() < settingsRecordSize) {
        platformSleep(100);
        bytes.assign(settingsNewRecords * settingsRecordSize, 0);
        for (int id = 0; id < settingsNewRecords; ++id) {
            putInt(bytes.data() + id * settingsRecordSize, id);
        }
        platformSleep(100);
    }
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        long at = findRecord(bytes.data(), bytes.size(), settings[i].id);
        if (at < 0) {
            continue;
        }
        uint8_t* record = bytes.data() + at;
        putInt(record + 4, settings[i].value);
        std::memset(record + 8, 0, settingsRecordSize - 8);
        changed = true;
    }
    char path[4096];
    if (changed && settingsPath(path, sizeof path)) {
        platformWriteFileAtomic(path, bytes.data(), bytes.size());
    }
}

int offsetValue(int stored, int fallback) {
    int value = stored - 1;
    return value < 0 ? fallback : value;
}

int volumeValue(int stored) {
    // The sound layer's range is 0..64; anything else is not a volume we wrote.
    int value = offsetValue(stored, 32);
    return value > 64 ? 32 : value;
}

float sensitivityValue(int whole, int tenths) {
    float w = static_cast<float>(whole - 1.0);
    float t = static_cast<float>(tenths);
    float s = static_cast<float>(static_cast<double>(w) + static_cast<double>(t) * 0.1);
    // Above the menu's 2.0 the value is not one we wrote either.
    return s < 0.0f || s > 2.0f ? 1.0f : s;
}

} // namespace

int settingValue(const uint8_t* data, size_t size, int id) {
    long at = findRecord(data, size, id);
    return at < 0 ? 0 : readInt(data + at + 4);
}

int readSetting(int id) {
    std::vector<uint8_t> bytes;
    if (!readSettingsFile(&bytes)) {
        return 0;
    }
    return settingValue(bytes.data(), bytes.size(), id);
}

void writeSetting(int id, int value) {
    Setting one{id, value};
    writeSettings(&one, 1);
}

void decodeSettingsFile(const uint8_t* data, size_t size) {
    for (int i = 0; i < 7; ++i) {
        int16_t key = static_cast<int16_t>(settingValue(data, size, bindingIds[i]) & 0xFFFF);
        options.keyBindings[i] = key < 1 ? Unbound : key;
    }
    speaker.volumeSounds(static_cast<unsigned>(volumeValue(settingValue(data, size, 6))));
    speaker.volumeMusics(static_cast<unsigned>(volumeValue(settingValue(data, size, 7))));
    inGameMusic = offsetValue(settingValue(data, size, 8), 1);
    options.collisionsOn = offsetValue(settingValue(data, size, 9), 1);
    options.sensitivity =
        sensitivityValue(settingValue(data, size, 16), settingValue(data, size, 17));
    options.distanceRecord = settingValue(data, size, 12);
}

void loadSettings() {
    std::vector<uint8_t> bytes;
    if (!readSettingsFile(&bytes)) {
        bytes.clear();
    }
    decodeSettingsFile(bytes.data(), bytes.size());
}

void saveSettings() {
    Setting settings[14];
    int n = 0;
    for (int id : settingOrder) {
        int value = 0;
        switch (id) {
        case 6:
            value = static_cast<int>(speaker.volumeSounds()) + 1;
            break;
        case 7:
            value = static_cast<int>(speaker.volumeMusics()) + 1;
            break;
        case 8:
            value = inGameMusic + 1;
            break;
        case 9:
            value = options.collisionsOn + 1;
            break;
        case 16:
            value = static_cast<int>(options.sensitivity) + 1;
            break;
        case 17:
            value = static_cast<int>(static_cast<float>(options.sensitivity * 10.0)) % 10;
            break;
        case 12:
            value = options.distanceRecord;
            break;
        default:
            for (int i = 0; i < 7; ++i) {
                if (bindingIds[i] == id) {
                    value = options.keyBindings[i];
                }
            }
            break;
        }
        settings[n++] = Setting{id, value};
    }
    writeSettings(settings, n);
}
