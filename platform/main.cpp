// Program entry on the desktop: options, the device, the game folder, the
// backend (window or headless harness), then the game itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/backend.h"
#include "platform/options.h"
#include "shell/shell.h"

namespace {

[[noreturn]] void usageError(const std::string& what) {
    std::fprintf(stderr, "varlox: %s\nTry 'varlox --help' for the options.\n", what.c_str());
    std::exit(2);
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
    const std::string executable = executableFolder();
    setGameDir(folder.empty() ? executable : folder);
    std::string data;
    if (!findDataFolder(executable, &data)) {
        std::fprintf(stderr,
                     "varlox: no game data (Sounds/) in %s/../share/varlox or %s: the sound "
                     "effects stay silent\n",
                     executable.c_str(), executable.c_str());
    }
    setDataDir(data);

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
