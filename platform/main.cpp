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
#include "platform/options.h"
#include "shell/shell.h"

namespace {

[[noreturn]] void usageError(const std::string& what) {
    std::fprintf(stderr, "varlox: %s\nTry 'varlox --help' for the options.\n", what.c_str());
    std::exit(2);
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
    CommandLine line;
    std::string error;
    if (!parseCommandLine(argc, argv, &line, &error)) {
        usageError(error);
    }
    if (line.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("Varlox %s\n", VARLOX_VERSION);
        return 0;
    }
    const bool headless = line.headless;
    const std::string& device = line.device;
    const std::string& folder = line.gameDir;
    HeadlessOptions& h = line.headlessOptions;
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
        h.ticks = static_cast<int>(line.ticks);
        if (!h.inputFile.empty() && !headlessLoadInput(h.inputFile, &error)) {
            std::fprintf(stderr, "varlox: %s\n", error.c_str());
            return 2;
        }
    }
    if (!chooseSaveFolder(!folder.empty(), executableFolder())) {
        return 1;
    }
    // Only one copy runs on a save folder; the lock dies with the process.
    if (!takeInstanceLock()) {
        return 0;
    }
    removeStaleSaveFiles();
    installExitSignals();
    if (headless) {
        if (!headlessStart(h)) {
            return 1;
        }
    } else if (!desktopStart(line.desktopOptions)) {
        return 1;
    }
    int code = programEntry();
    if (headless) {
        return headlessFinish() ? code : 1;
    }
    desktopShutdown();
    return code;
}
