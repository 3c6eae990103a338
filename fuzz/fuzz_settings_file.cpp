// settings.ini through the real files: load, save, load again. The second
// load gives what the first did, a save never grows or shrinks a file it
// could read, and records the game does not use stay as they were.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/audio.h"
#include "fuzz/scratch.h"
#include "menu/menu.h"
#include "platform/backend.h"
#include "race/options.h"
#include "race/sound.h"
#include "save/save.h"
#include "shell/shell.h"

namespace {

struct Loaded {
    int16_t keys[7];
    unsigned effects, musics;
    int music, collisions, record;
    float sens;
    bool operator==(const Loaded&) const = default;
};

Loaded current() {
    Loaded o{};
    std::memcpy(o.keys, options.keyBindings, sizeof o.keys);
    o.effects = speaker.volumeSounds();
    o.musics = speaker.volumeMusics();
    o.music = options.inGameMusic;
    o.collisions = options.collisionsOn;
    o.record = options.distanceRecord;
    o.sens = options.sensitivity;
    return o;
}

std::string folder() {
    static std::string path;
    if (path.empty()) {
        std::string pattern = scratchFolder() + "/varlox-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
        setGameDir(path);
        chooseSaveFolder(true, "");
    }
    return path;
}

std::vector<uint8_t> readBack(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t block[4096];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
            bytes.insert(bytes.end(), block, block + n);
        }
        std::fclose(f);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder() + "/settings.ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();
    }
    loadSettings();
    const Loaded loaded = current();
    saveSettings();
    const std::vector<uint8_t> saved = readBack(path);
    if (size >= settingsRecordSize ? saved.size() != size : saved.size() != 2000) {
        std::abort();
    }
    // Past the last whole record nothing changes.
    const size_t whole = size / settingsRecordSize * settingsRecordSize;
    if (size >= settingsRecordSize &&
        std::memcmp(saved.data() + whole, data + whole, size - whole)) {
        std::abort();
    }
    loadSettings();
    if (!(current() == loaded)) {
        std::abort();
    }
    return 0;
}
