// Program entry on the desktop: options, the device, the game folder, the
// backend (window or headless harness), then the game itself.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "shell/shell.h"

namespace {

const char* const usageText =
    "usage: varlox [--device D] [--game-dir DIR] [--scale N] [--fullscreen] [--fps N]\n"
    "       varlox --headless --ticks N [--device D] [--game-dir DIR] [--clock-start MS]\n"
    "              [--frame-ms MS] [--input FILE] [--shot T:FILE.png]... [--frames DIR]\n"
    "              [--state FILE.json] [--state-at T:FILE.json]... [--audio-log FILE]\n"
    "devices: 240x320 (default), 240x240, 176x220, raw, 240x320-rotated\n";

[[noreturn]] void usageError(const std::string& what) {
    std::fprintf(stderr, "varlox: %s\n%s", what.c_str(), usageText);
    std::exit(2);
}

long number(const std::string& option, const char* text, long low, long high) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (text[0] == '\0' || *end != '\0' || value < low || value > high) {
        usageError("bad number for " + option + ": " + text);
    }
    return value;
}

std::pair<int, std::string> tickAndFile(const std::string& option, const char* text) {
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon[1] == '\0') {
        usageError(option + " wants T:FILE, got " + text);
    }
    std::string tick(text, colon);
    return {static_cast<int>(number(option, tick.c_str(), 1, INT_MAX)), colon + 1};
}

std::string executableFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) {
        return ".";
    }
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        return ".";
    }
    *slash = '\0';
    return path[0] == '\0' ? "/" : path;
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long ticks = -1;
    std::string device = "240x320";
    std::string folder;
    HeadlessOptions h;
    DesktopOptions d;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                usageError(option + " needs a value");
            }
            return argv[++i];
        };
        if (option == "--headless") {
            headless = true;
        } else if (option == "--ticks") {
            ticks = number(option, value(), 0, INT_MAX);
        } else if (option == "--device") {
            device = value();
        } else if (option == "--game-dir") {
            folder = value();
        } else if (option == "--clock-start") {
            h.clockStart = static_cast<uint32_t>(number(option, value(), 1, 4000000000L));
        } else if (option == "--frame-ms") {
            h.frameMs = static_cast<uint32_t>(number(option, value(), 0, 1000000));
        } else if (option == "--input") {
            h.inputFile = value();
        } else if (option == "--shot") {
            h.shots.push_back(tickAndFile(option, value()));
        } else if (option == "--frames") {
            h.framesDir = value();
        } else if (option == "--state") {
            h.stateFile = value();
        } else if (option == "--state-at") {
            h.statesAt.push_back(tickAndFile(option, value()));
        } else if (option == "--audio-log") {
            h.audioLog = value();
        } else if (option == "--scale") {
            d.scale = static_cast<int>(number(option, value(), 1, 16));
        } else if (option == "--fullscreen") {
            d.fullscreen = true;
        } else if (option == "--fps") {
            d.fps = static_cast<int>(number(option, value(), 1, 200));
        } else if (option == "--help" || option == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        } else if (option == "--version") {
            std::printf("Varlox %s\n", VARLOX_VERSION);
            return 0;
        } else {
            usageError("unknown option " + option);
        }
    }
    if (headless && ticks < 0) {
        usageError("--headless needs --ticks N");
    }
    if (!platformUseDevice(device.c_str())) {
        usageError("unknown device " + device);
    }
    if (!folder.empty()) {
        ::mkdir(folder.c_str(), 0777);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "varlox: no game folder %s\n", folder.c_str());
            return 1;
        }
    }
    setGameDir(folder.empty() ? executableFolder() : folder);

    if (headless) {
        h.ticks = static_cast<int>(ticks);
        std::string error;
        if (!h.inputFile.empty() && !headlessLoadInput(h.inputFile, &error)) {
            std::fprintf(stderr, "varlox: %s\n", error.c_str());
            return 2;
        }
    }
    // Only one copy runs on a game folder; the lock dies with the process.
    if (!takeInstanceLock()) {
        return 0;
    }
    if (headless) {
        if (!headlessStart(h)) {
            return 1;
        }
    } else if (!desktopStart(d)) {
        return 1;
    }
    int code = programEntry();
    if (headless) {
        return headlessFinish() ? code : 1;
    }
    desktopShutdown();
    return code;
}
