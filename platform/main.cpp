// Program entry on the desktop: options, the device, the game folder, the
// backend (window or headless harness), then the game itself.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "platform/backend.h"
#include "platform/options.h"
#include "platform/replay.h"
#include "shell/shell.h"

namespace {

[[noreturn]] void usageError(const std::string& what) {
    std::fprintf(stderr, "varlox: %s\nTry 'varlox --help' for the options.\n", what.c_str());
    std::exit(2);
}

// Reads and checks a replay file; exits 1 with the reason when it is unfit.
ReplayFile loadReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "varlox: cannot read the replay %s\n", path.c_str());
        std::exit(1);
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    ReplayFile file;
    std::string error;
    if (!parseReplay(bytes.str(), &file, &error)) {
        std::fprintf(stderr, "varlox: %s: %s\n", path.c_str(), error.c_str());
        std::exit(1);
    }
    return file;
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
    const bool verifying = !line.verifyFile.empty();
    const std::string replayPath = verifying ? line.verifyFile : line.replayFile;
    const bool replaying = !replayPath.empty();
    const bool headless = line.headless || verifying;
    std::string device = line.device;
    std::string folder = line.gameDir;
    HeadlessOptions& h = line.headlessOptions;
    ReplayFile replay;
    std::string replaySaves;
    if (replaying) {
        // The replay's own device and saves, in a folder of their own: a
        // replay never touches the player's saves.
        replay = loadReplay(replayPath);
        device = replay.device;
        if (!replayPrepareSaves(replay, &replaySaves, &error)) {
            std::fprintf(stderr, "varlox: %s\n", error.c_str());
            return 1;
        }
        h.clockStart = replay.clockStart;
        if (line.ticks < 0) {
            line.ticks = INT_MAX;
        }
    }
    if (!platformUseDevice(device.c_str())) {
        if (replaying) {
            std::fprintf(stderr, "varlox: %s: damaged: unknown device %s\n", replayPath.c_str(),
                         device.substr(0, 40).c_str());
            return 1;
        }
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
    const std::string game = folder.empty() ? executable : folder;
    setGameDir(replaying ? replaySaves : game);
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
    if (!chooseSaveFolder(replaying || !folder.empty(), executableFolder())) {
        return 1;
    }
    setGameDir(game); // a replay's saves stay in their folder; its sounds are the game's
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
    if (replaying) {
        replayPlay(replay, !headless);
    } else {
        replayKeepRaces();
        if (!line.recordFile.empty()) {
            replayRecordRun(line.recordFile);
        }
    }
    int code = programEntry();
    bool replayGood = replayFinish(&error);
    bool finished = headless ? headlessFinish() : true;
    if (!headless) {
        if (!h.stateFile.empty() && !writeStateDump(h.stateFile)) {
            std::fprintf(stderr, "varlox: cannot write %s\n", h.stateFile.c_str());
            finished = false;
        }
        desktopShutdown();
    }
    if (replaying) {
        std::error_code ignored;
        std::filesystem::remove_all(replaySaves, ignored);
    }
    if (verifying) {
        if (replayGood && !replayEnded()) {
            error = "the replay stopped before its end";
            replayGood = false;
        }
        if (!replayGood) {
            std::fprintf(stderr, "varlox: %s: %s\n", replayPath.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s: %s\n", replayPath.c_str(), replayRecordedResult().c_str());
        std::printf("%s: intact, and playing it gives its recorded result\n", replayPath.c_str());
        return finished ? 0 : 1;
    }
    if (!replayGood) {
        std::fprintf(stderr, "varlox: %s\n", error.c_str());
        return 1;
    }
    return finished ? code : 1;
}
