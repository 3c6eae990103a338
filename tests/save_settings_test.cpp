// settings.ini: reading records from any bytes, what each id decodes to,
// and the file the game writes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio.h"
#include "platform/backend.h"
#include "race/options.h"
#include "race/sound.h"
#include "save/save.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "tests/harness.h"
#include "tests/menu_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

void putRecord(Bytes& bytes, int id, int value, uint8_t fill = 0) {
    size_t at = bytes.size();
    bytes.resize(at + settingsRecordSize, fill);
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
        bytes[at + 4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

int recordValue(const std::string& file, int index) {
    int32_t v;
    std::memcpy(&v, file.data() + index * settingsRecordSize + 4, 4);
    return v;
}

int recordId(const std::string& file, int index) {
    int32_t v;
    std::memcpy(&v, file.data() + index * settingsRecordSize, 4);
    return v;
}

TEST(SettingsFile, FirstWholeRecordWithTheIdCounts) {
    MenuStateGuard guard;
    Bytes bytes;
    putRecord(bytes, 7, 11);
    putRecord(bytes, 3, 22);
    putRecord(bytes, 3, 33);
    bytes.insert(bytes.end(), {9, 0, 0, 0, 44, 0, 0}); // a cut record
    EXPECT_EQ(settingValue(bytes.data(), bytes.size(), 3), 22);
    EXPECT_EQ(settingValue(bytes.data(), bytes.size(), 7), 11);
    EXPECT_EQ(settingValue(bytes.data(), bytes.size(), 9), 0);
    EXPECT_EQ(settingValue(bytes.data(), bytes.size(), 5), 0);
    EXPECT_EQ(settingValue(nullptr, 0, 1), 0);
}

struct Decoded {
    int16_t keys[7];
    unsigned effects, musics;
    int music, collisions, record;
    float sens;
};

Decoded decodeRecords(std::initializer_list<std::pair<int, int>> records) {
    // Start away from every default so that an untouched value shows.
    for (int16_t& key : options.keyBindings) {
        key = 77;
    }
    speaker.volumeSounds(8);
    speaker.volumeMusics(8);
    options.inGameMusic = options.collisionsOn = 7;
    options.sensitivity = 0.5f;
    options.distanceRecord = 5;
    Bytes bytes;
    for (auto [id, value] : records) {
        putRecord(bytes, id, value);
    }
    decodeSettingsFile(bytes.data(), bytes.size());
    Decoded d{};
    std::memcpy(d.keys, options.keyBindings, sizeof d.keys);
    d.effects = speaker.volumeSounds();
    d.musics = speaker.volumeMusics();
    d.music = options.inGameMusic;
    d.collisions = options.collisionsOn;
    d.record = options.distanceRecord;
    d.sens = options.sensitivity;
    return d;
}

TEST(SettingsFile, MissingRecordsGiveTheDefaults) {
    MenuStateGuard guard;
    Decoded d = decodeRecords({});
    for (int16_t key : d.keys) {
        EXPECT_EQ(key, Unbound);
    }
    EXPECT_EQ(d.effects, 32u);
    EXPECT_EQ(d.musics, 32u);
    EXPECT_EQ(d.music, 1);
    EXPECT_EQ(d.collisions, 1);
    EXPECT_EQ(d.record, 0);
    EXPECT_EQ(d.sens, 1.0f);
}

TEST(SettingsFile, KeyRecordsGoToTheirActions) {
    MenuStateGuard guard;
    Decoded d = decodeRecords({{1, 65}, {2, 66}, {3, 67}, {4, 68}, {5, 69}, {18, 70}, {19, 71}});
    const int16_t expected[7] = {65, 66, 67, 69, 68, 70, 71};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d.keys[i], expected[i]) << "action " << i;
    }
}

// A key record holds a 16-bit key code; anything else was never written by
// the game and leaves the action unbound.
TEST(SettingsFile, KeyValuesOutsideTheKeyRangeAreUnbound) {
    MenuStateGuard guard;
    struct Case {
        int stored;
        int16_t key;
    } cases[] = {{0, Unbound},         {-10, Unbound},       {1, 1},
                 {0x26, 0x26},         {0x10041, Unbound},   {0xFFF6, Unbound},
                 {0x10000, Unbound},   {0x7FFF, 0x7FFF},     {0x8000, Unbound},
                 {INT32_MIN, Unbound}, {INT32_MAX, Unbound}, {-0x10000 + 0x41, Unbound}};
    for (const Case& c : cases) {
        EXPECT_EQ(decodeRecords({{5, c.stored}}).keys[Fire], c.key) << c.stored;
    }
}

TEST(SettingsFile, OffsetValuesAndTheirDefaults) {
    MenuStateGuard guard;
    struct Case {
        int id, stored;
        int effects, musics, music, collisions;
    } cases[] = {
        {6, 1, 0, 32, 1, 1},
        {6, 0, 32, 32, 1, 1},
        {6, 65, 64, 32, 1, 1},
        {6, 63, 62, 32, 1, 1},
        {6, -5, 32, 32, 1, 1},
        {6, 66, 32, 32, 1, 1},
        {7, 1, 32, 0, 1, 1},
        {7, 41, 32, 40, 1, 1},
        {8, 1, 32, 32, 0, 1},
        {8, 2, 32, 32, 1, 1},
        {9, 1, 32, 32, 1, 0},
        {9, 0, 32, 32, 1, 1},
        // Outside each field's range: the default, never an overflow.
        {6, INT32_MIN, 32, 32, 1, 1},
        {7, INT32_MIN, 32, 32, 1, 1},
        {8, INT32_MIN, 32, 32, 1, 1},
        {9, INT32_MIN, 32, 32, 1, 1},
        {6, INT32_MAX, 32, 32, 1, 1},
        {7, 66, 32, 32, 1, 1},
        {8, 3, 32, 32, 1, 1},
        {9, 3, 32, 32, 1, 1},
        {9, INT32_MAX, 32, 32, 1, 1},
    };
    for (const Case& c : cases) {
        Decoded d = decodeRecords({{c.id, c.stored}});
        EXPECT_EQ(static_cast<int>(d.effects), c.effects) << c.id << " " << c.stored;
        EXPECT_EQ(static_cast<int>(d.musics), c.musics) << c.id << " " << c.stored;
        EXPECT_EQ(d.music, c.music) << c.id << " " << c.stored;
        EXPECT_EQ(d.collisions, c.collisions) << c.id << " " << c.stored;
    }
    EXPECT_EQ(decodeRecords({{12, 12345}}).record, 12345);
    EXPECT_EQ(decodeRecords({{12, INT32_MAX}}).record, INT32_MAX);
    EXPECT_EQ(decodeRecords({{12, -1}}).record, 0);
    EXPECT_EQ(decodeRecords({{12, INT32_MIN}}).record, 0);
}

TEST(SettingsFile, SensitivityIsRebuiltFromTwoRecords) {
    MenuStateGuard guard;
    struct Case {
        int whole, tenths;
        float expected;
    } cases[] = {
        {2, 3, 1.3f},   {1, 1, 0.1f},         {3, 0, 2.0f},
        {0, 0, 1.0f},   {1, 0, 0.0f},         {0, 5, 1.0f}, // -1 + 0.5 is negative
        {2, 9, 1.9f},   {3, 1, 1.0f},         {100000, 0, 1.0f},
        {2, -30, 1.0f}, {INT32_MIN, 0, 1.0f}, {2, INT32_MIN, 1.0f},
        {2, 10, 1.0f},  {4, 0, 1.0f},         {3, 9, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeRecords({{16, c.whole}, {17, c.tenths}}).sens, c.expected)
            << c.whole << " " << c.tenths;
    }
}

TEST(SettingsFile, AnyBytesDecodeToUsableSettings) {
    MenuStateGuard guard;
    std::mt19937 rng(49);
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes(rng() % 700);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(rng());
        }
        // Half the cases with real ids, so that values are actually read.
        for (size_t at = 0; i % 2 == 0 && at + 4 <= bytes.size(); at += settingsRecordSize) {
            bytes[at] = static_cast<uint8_t>(rng() % 20);
            bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0;
        }
        decodeSettingsFile(bytes.data(), bytes.size());
        for (int16_t key : options.keyBindings) {
            ASSERT_TRUE(key == Unbound || key >= 1) << i;
        }
        ASSERT_LE(speaker.volumeSounds(), 64u);
        ASSERT_LE(speaker.volumeMusics(), 64u);
        ASSERT_GE(options.inGameMusic, 0);
        ASSERT_GE(options.collisionsOn, 0);
        ASSERT_GE(options.sensitivity, 0.0f);
        ASSERT_LE(options.sensitivity, 2.0f);
    }
}

// Save folder for the in-process file tests.
struct SaveFolder {
    harness::TempDir dir;
    SaveFolder() {
        setGameDir(dir.path.string());
        chooseSaveFolder(true, "");
    }
    ~SaveFolder() {
        setGameDir(".");
        chooseSaveFolder(true, "");
    }
    std::string settings() const { return dir / "settings.ini"; }
};

void setOptions() {
    const int16_t keys[7] = {0x25, 0x27, 0xC1, 0xC2, 0x86, 0x26, -10};
    std::memcpy(options.keyBindings, keys, sizeof keys);
    speaker.volumeSounds(0);
    speaker.volumeMusics(64);
    options.inGameMusic = 0;
    options.collisionsOn = 1;
    options.sensitivity = 1.3f;
    options.distanceRecord = 4321;
}

TEST(SettingsFile, FirstSaveCreatesFiftyRecords) {
    MenuStateGuard guard;
    SaveFolder folder;
    setOptions();
    saveSettings();
    std::string file = harness::readFile(folder.settings());
    ASSERT_EQ(file.size(), 2000u);
    const std::pair<int, int> written[] = {
        {1, 0x25}, {2, 0x27}, {3, 0xC1}, {5, 0xC2}, {4, 0x86}, {18, 0x26}, {19, -10},
        {6, 1},    {7, 65},   {8, 1},    {9, 2},    {16, 2},   {17, 3},    {12, 4321},
    };
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(recordId(file, i), i);
        int expected = 0;
        for (auto [id, value] : written) {
            if (id == i) {
                expected = value;
            }
        }
        EXPECT_EQ(recordValue(file, i), expected) << "id " << i;
        EXPECT_EQ(file.substr(i * 40 + 8, 32), std::string(32, '\0')) << "id " << i;
    }
    // And read back.
    decodeRecords({});
    loadSettings();
    EXPECT_EQ(options.sensitivity, 1.3f);
    EXPECT_EQ(options.keyBindings[Fire], 0xC2);
    EXPECT_EQ(options.keyBindings[Brake], Unbound);
    EXPECT_EQ(speaker.volumeSounds(), 0u);
    EXPECT_EQ(speaker.volumeMusics(), 64u);
    EXPECT_EQ(options.inGameMusic, 0);
    EXPECT_EQ(options.distanceRecord, 4321);
    EXPECT_EQ(readSetting(12), 4321);
}

// The game rewrites the first record of each id in place: other records,
// duplicates, cut tails and foreign text bytes stay as they were.
TEST(SettingsFile, SavingRewritesOnlyTheFirstRecordOfEachId) {
    MenuStateGuard guard;
    SaveFolder folder;
    Bytes bytes;
    putRecord(bytes, 30, 5, 0xAA);
    putRecord(bytes, 16, 9, 0xBB);
    putRecord(bytes, 16, 9, 0xCC);
    putRecord(bytes, 12, 7, 0xDD);
    bytes.insert(bytes.end(), {1, 0, 0, 0, 9}); // a cut record 1: never written
    harness::writeFile(folder.settings(), std::string(bytes.begin(), bytes.end()));
    setOptions();
    saveSettings();
    std::string file = harness::readFile(folder.settings());
    ASSERT_EQ(file.size(), bytes.size());
    Bytes expected;
    putRecord(expected, 30, 5, 0xAA);
    putRecord(expected, 16, 2);
    putRecord(expected, 16, 9, 0xCC);
    putRecord(expected, 12, 4321);
    expected.insert(expected.end(), {1, 0, 0, 0, 9});
    EXPECT_EQ(file, std::string(expected.begin(), expected.end()));

    writeSetting(30, -2);
    EXPECT_EQ(readSetting(30), -2);
    EXPECT_EQ(readSetting(16), 2);
    writeSetting(99, 1); // no such record: nothing appended
    EXPECT_EQ(harness::readFile(folder.settings()).size(), bytes.size());
}

// A file too short to hold one record could never be saved into again; it
// is started afresh like a missing one.
TEST(SettingsFile, AFileWithoutAWholeRecordIsCreatedAgain) {
    MenuStateGuard guard;
    for (const std::string& content : {std::string(), std::string(39, 'x')}) {
        SaveFolder folder;
        harness::writeFile(folder.settings(), content);
        writeSetting(8, 2);
        std::string file = harness::readFile(folder.settings());
        ASSERT_EQ(file.size(), 2000u);
        EXPECT_EQ(recordValue(file, 8), 2);
        EXPECT_EQ(recordId(file, 49), 49);
    }
}

// Far larger than the game writes: its records are read one by one (the file
// is never held whole) and a save rewrites them in place, keeping the rest.
TEST(SettingsFile, ALargeFileIsReadRecordByRecordAndKept) {
    MenuStateGuard guard;
    SaveFolder folder;
    Bytes bytes;
    putRecord(bytes, 6, 5);
    putRecord(bytes, 5, 0x41);
    bytes.resize((3 << 20) / settingsRecordSize * settingsRecordSize, 0x5A);
    putRecord(bytes, 7, 9);
    harness::writeFile(folder.settings(), std::string(bytes.begin(), bytes.end()));
    decodeRecords({});
    loadSettings();
    EXPECT_EQ(speaker.volumeSounds(), 4u);
    EXPECT_EQ(options.keyBindings[Fire], 0x41);
    EXPECT_EQ(speaker.volumeMusics(), 8u) << "the last record counts too";

    writeSetting(6, 9);
    std::string file = harness::readFile(folder.settings());
    ASSERT_EQ(file.size(), bytes.size());
    EXPECT_EQ(recordValue(file, 0), 9);
    EXPECT_EQ(file.substr(40), std::string(bytes.begin() + 40, bytes.end()));
}

// Saving never writes a value the loader would refuse: an option outside its
// range (from a fault elsewhere) is saved as its default.
TEST(SettingsFile, SavingWritesOnlyValuesInsideTheirRanges) {
    MenuStateGuard guard;
    struct Case {
        const char* what;
        void (*set)();
        int id;
        int stored;
    } cases[] = {
        {"music flag 5", [] { options.inGameMusic = 5; }, 8, 2},
        {"collisions INT_MIN", [] { options.collisionsOn = INT32_MIN; }, 9, 2},
        {"collisions -1", [] { options.collisionsOn = -1; }, 9, 2},
        {"volume 200", [] { speaker.volumeSounds(200); }, 6, 65},
        {"options.sensitivity 7.5", [] { options.sensitivity = 7.5f; }, 16, 2},
        {"options.sensitivity NaN", [] { options.sensitivity = std::nanf(""); }, 17, 0},
        {"options.sensitivity -0.3", [] { options.sensitivity = -0.3f; }, 16, 2},
        {"record -4", [] { options.distanceRecord = -4; }, 12, 0},
        {"key 0", [] { options.keyBindings[TurnLeft] = 0; }, 1, -10},
        {"key -300", [] { options.keyBindings[TurnLeft] = -300; }, 1, -10},
    };
    for (const Case& c : cases) {
        SaveFolder folder;
        setOptions();
        c.set();
        saveSettings();
        std::string file = harness::readFile(folder.settings());
        ASSERT_EQ(file.size(), 2000u) << c.what;
        EXPECT_EQ(recordValue(file, c.id), c.stored) << c.what;
    }
}

// The player sees tenths; whatever float a run of steps left behind, the
// same tenths come back after a restart.
TEST(SettingsFile, EveryReachableSensitivityComesBackAsShown) {
    MenuStateGuard guard;
    SaveFolder folder;
    shell.keyLeft = 0x25;
    shell.keyA = 0xC1;
    menu.menuPage = GameplayOptions;
    menu.inMenus = 1;
    menu.captureKeys = 0;
    menu.pendingActivation = 0;
    // Every value the steps reach from each value a file can hold.
    std::vector<float> reached;
    std::vector<float> pending;
    for (int t = 0; t <= 20; ++t) {
        pending.push_back(
            static_cast<float>(static_cast<double>(static_cast<float>(t / 10 + 0.0)) +
                               static_cast<double>(static_cast<float>(t % 10)) * 0.1));
    }
    while (!pending.empty()) {
        float v = pending.back();
        pending.pop_back();
        if (std::find(reached.begin(), reached.end(), v) != reached.end()) {
            continue;
        }
        reached.push_back(v);
        for (int key : {shell.keyLeft, shell.keyA}) {
            options.sensitivity = v;
            menu.menuCursor = 0;
            menuKeyDown(key);
            pending.push_back(options.sensitivity);
        }
    }
    int mended = 0;
    for (float v : reached) {
        setOptions();
        options.sensitivity = v;
        saveSettings();
        options.sensitivity = 0.5f;
        loadSettings();
        long shown = std::lround(static_cast<double>(v) * 10);
        EXPECT_EQ(std::lround(static_cast<double>(options.sensitivity) * 10), shown) << v;
        mended += static_cast<int>(static_cast<long>(static_cast<double>(v) * 10) != shown);
    }
    EXPECT_GT(mended, 0) << "some reachable values sit just below their tenth";
    // The case players met: two steps down from 1.0.
    options.sensitivity = 1.0f;
    menu.menuCursor = 0;
    menuKeyDown(shell.keyLeft);
    menuKeyDown(shell.keyLeft);
    saveSettings();
    loadSettings();
    EXPECT_EQ(options.sensitivity, 0.8f);
}

// A file the game cannot read may hold the player's keys: it is kept, the
// game says why and runs on defaults. The tests run as root in CI, so the
// unreadable case runs in a child that gives up root first.
TEST(SettingsFile, AnUnreadableFileIsNeverReplaced) {
    MenuStateGuard guard;
    SaveFolder folder;
    Bytes bytes;
    putRecord(bytes, 6, 5);
    putRecord(bytes, 5, 0x41);
    const std::string content(bytes.begin(), bytes.end());
    harness::writeFile(folder.settings(), content);
    ::chmod(folder.dir.path.c_str(), 0777);
    ::chmod(folder.settings().c_str(), 0200);
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        loadSettings();
        bool defaults = speaker.volumeSounds() == 32 && options.keyBindings[Fire] == Unbound;
        setOptions();
        saveSettings();
        writeSetting(6, 2);
        ::_exit(defaults ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "loaded something from an unreadable file";
    ::chmod(folder.settings().c_str(), 0600);
    EXPECT_EQ(harness::readFile(folder.settings()), content);
}

TEST(SettingsFile, AFolderInPlaceOfTheFileGivesDefaultsAndNoSave) {
    MenuStateGuard guard;
    SaveFolder folder;
    std::filesystem::create_directory(folder.settings());
    decodeRecords({{6, 5}});
    loadSettings();
    EXPECT_EQ(speaker.volumeSounds(), 32u);
    EXPECT_EQ(readSetting(6), 0);
    setOptions();
    saveSettings(); // prints one line on stderr and goes on
    EXPECT_TRUE(std::filesystem::is_directory(folder.settings()));
}

} // namespace
