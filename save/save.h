// Save files: career.dat (nine decimal digits packing the career state) and
// settings.ini (a table of 40-byte records holding keys, volumes, options and
// the distance record). Both live in the save folder of the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

// --- career.dat ---
// Start-up, before the settings.
void loadCareer();
// On deactivation and at exit.
void saveCareer();
// The nine digits the current career state is written as (no terminator).
void careerText(char out[9]);
// Applies the contents of a career file to the career state (any bytes).
void decodeCareerFile(const uint8_t* data, size_t size);

// --- settings.ini ---
constexpr int settingsRecordSize = 40;
constexpr int settingsNewRecords = 50;
// Record ids: the bindings of the seven race actions, then the options.
namespace setting {
enum Id : int {
    TurnLeft = 1,
    TurnRight = 2,
    UseBoost = 3,
    ExitToMenu = 4,
    Fire = 5,
    EffectsVolume = 6, // volume + 1
    MusicVolume = 7,   // volume + 1
    InGameMusic = 8,   // flag + 1
    Collisions = 9,    // flag + 1
    DistanceRecord = 12,
    SensitivityWhole = 16, // whole part + 1
    SensitivityTenths = 17,
    Accelerate = 18,
    Brake = 19,
};
} // namespace setting
// The value of the first record with this id, 0 if there is none.
int readSetting(int id);
// Overwrites the first record with this id; creates the file first when
// there is none.
void writeSetting(int id, int value);
// Start-up: reads and applies keys, volumes, options and the record.
void loadSettings();
// Leaving the settings page with Back, and at exit.
void saveSettings();
// The first record with this id in a settings file's bytes; 0 if none.
int settingValue(const uint8_t* data, size_t size, int id);
// Applies the settings read from a file's bytes (any bytes).
void decodeSettingsFile(const uint8_t* data, size_t size);
