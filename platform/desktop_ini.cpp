// desktop.ini: the window's own settings (scale, fullscreen, position) and
// the gamepad's rumble, in the user's config folder, a few key=value lines.
// settings.ini stays the handheld's file; nothing of the desktop goes into it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"

namespace {

// Anything longer is not ours; the first part is read, the rest ignored.
constexpr size_t largestDesktopIni = 4096;

bool parseNumber(const std::string& text, long low, long high, int* out) {
    if (text.empty() || text.size() > 11) {
        return false;
    }
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < low || value > high) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

DesktopSettings parseDesktopIni(const std::string& text) {
    DesktopSettings s;
    int x = 0;
    int y = 0;
    bool haveX = false;
    bool haveY = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = trimmed(line.substr(0, equals));
        std::string value = trimmed(line.substr(equals + 1));
        int number = 0;
        if (key == "scale" && parseNumber(value, 1, 16, &number)) {
            s.scale = number;
        } else if (key == "fullscreen" && parseNumber(value, 0, 1, &number)) {
            s.fullscreen = number == 1;
        } else if (key == "rumble" && parseNumber(value, 0, 1, &number)) {
            s.rumble = number == 1;
        } else if (key == "x" && parseNumber(value, -100000, 100000, &number)) {
            x = number;
            haveX = true;
        } else if (key == "y" && parseNumber(value, -100000, 100000, &number)) {
            y = number;
            haveY = true;
        }
    }
    if (haveX && haveY) {
        s.hasPosition = true;
        s.x = x;
        s.y = y;
    }
    return s;
}

std::string formatDesktopIni(const DesktopSettings& s) {
    std::string text = "# Varlox window settings\n";
    if (s.scale > 0) {
        text += "scale=" + std::to_string(s.scale) + "\n";
    }
    text += std::string("fullscreen=") + (s.fullscreen ? "1" : "0") + "\n";
    text += std::string("rumble=") + (s.rumble ? "1" : "0") + "\n";
    if (s.hasPosition) {
        text += "x=" + std::to_string(s.x) + "\ny=" + std::to_string(s.y) + "\n";
    }
    return text;
}

DesktopSettings loadDesktopIni() {
    std::string path = desktopIniPath();
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return DesktopSettings{};
    }
    std::string text(largestDesktopIni, '\0');
    size_t n = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(n);
    return parseDesktopIni(text);
}

bool saveDesktopIni(const DesktopSettings& s) {
    std::string path = desktopIniPath();
    if (path.empty()) {
        return false;
    }
    std::string text = formatDesktopIni(s);
    return platformWriteFileAtomic(path.c_str(), text.data(), text.size());
}
