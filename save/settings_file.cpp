// settings.ini
#include "save/save.h"

int readSetting(int) {
    return 0;
}
void writeSetting(int, int) {}
void loadSettings() {}
void saveSettings() {}
int settingValue(const uint8_t*, size_t, int) {
    return 0;
}
void decodeSettingsFile(const uint8_t*, size_t) {}
