// Writing the save files: temporary files of their own names beside the
// saves, what a failed save says, stale temporaries cleared at start-up, and
// saves killed at any moment leaving the old or the new file whole.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio.h"
#include "menu/menu.h"
#include "platform/backend.h"
#include "race/career.h"
#include "race/options.h"
#include "save/save.h"
#include "shell/shell.h"
#include "tests/harness.h"
#include "tests/menu_state.h"

namespace {

namespace fs = std::filesystem;

struct SaveFolder {
    harness::TempDir dir;
    // The portable mode: saves in the folder given.
    SaveFolder() {
        setGameDir(dir.path.string());
        chooseSaveFolder(true, "");
    }
    ~SaveFolder() {
        setGameDir(".");
        chooseSaveFolder(true, "");
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            out.push_back(entry.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

bool isTemporary(const std::string& name) {
    return name.find(".varlox-tmp.") != std::string::npos || name.ends_with(".tmp");
}

// Folders in the way of the old fixed temporary names no longer block a save.
TEST(SaveFiles, EachSaveWritesItsOwnTemporaryBesideTheFile) {
    MenuStateGuard guard;
    SaveFolder folder;
    fs::create_directory(folder.dir / "career.dat.tmp");
    fs::create_directory(folder.dir / "settings.ini.tmp");
    career.careerRace = 7;
    saveCareer();
    saveSettings();
    char text[9];
    careerText(text);
    EXPECT_EQ(harness::readFile(folder.dir / "career.dat"), std::string(text, sizeof text));
    EXPECT_EQ(fs::file_size(folder.dir / "settings.ini"), 2000u);
    const std::vector<std::string> expected = {"career.dat", "career.dat.tmp", "settings.ini",
                                               "settings.ini.tmp"};
    EXPECT_EQ(folder.names(), expected);
}

// A save that cannot be put in place names the temporary file it wrote and
// leaves none behind.
TEST(SaveFiles, AFailedSaveNamesItsTemporaryAndRemovesIt) {
    MenuStateGuard guard;
    SaveFolder folder;
    fs::create_directory(folder.dir / "career.dat");
    testing::internal::CaptureStderr();
    saveCareer();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(folder.dir / "career.dat.varlox-tmp."), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::vector<std::string> expected = {"career.dat"};
    EXPECT_EQ(folder.names(), expected);
}

// Start-up clears the temporaries that killed saves left, and only ours:
// names of the same shape that are folders, or other names, stay.
TEST(SaveFiles, StartUpRemovesStaleTemporariesOfOurOwnNaming) {
    harness::TempDir dir;
    const char* ours[] = {"career.dat.varlox-tmp.a1B2c3", "settings.ini.varlox-tmp.Zz9_xx",
                          "settings.ini.tmp", "career.dat.tmp"};
    const char* others[] = {"career.dat.varlox-tmp.long123", "career.dat.varlox-tmp.",
                            "career.dat.bak", "notes.varlox-tmp.abcdef"};
    for (const char* name : ours) {
        harness::writeFile(dir / name, "x");
    }
    for (const char* name : others) {
        harness::writeFile(dir / name, "x");
    }
    fs::create_directory(dir / "settings.ini.varlox-tmp.folder");
    harness::RunResult run =
        harness::runGame("--headless --ticks 2 --game-dir '" + dir.path.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* name : ours) {
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    }
    for (const char* name : others) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "settings.ini.varlox-tmp.folder"));
}

// Two complete states a save may leave; the child alternates between them.
struct Version {
    int race;
    int record;
    std::string career;
    std::string settings;
};

void setVersion(const Version& v) {
    career.careerRace = v.race;
    options.distanceRecord = v.record;
}

Version makeVersion(const SaveFolder& folder, int race, int record) {
    Version v{race, record, {}, {}};
    setVersion(v);
    saveCareer();
    saveSettings();
    v.career = harness::readFile(folder.dir / "career.dat");
    v.settings = harness::readFile(folder.dir / "settings.ini");
    return v;
}

// A child saves both files in a loop; the parent kills it at random moments.
// After every kill each file is one of the two versions, whole; after the
// next start no temporary file is left. VARLOX_SAVE_KILLS sets the number of
// kills (1000 for a thorough run).
TEST(SaveFiles, KillsDuringSavesLeaveTheOldOrTheNewFile) {
    MenuStateGuard guard;
    SaveFolder folder;
    const Version a = makeVersion(folder, 3, 111);
    const Version b = makeVersion(folder, 41, 987654);
    ASSERT_NE(a.career, b.career);
    ASSERT_NE(a.settings, b.settings);
    const char* asked = std::getenv("VARLOX_SAVE_KILLS");
    const int kills = asked != nullptr ? std::atoi(asked) : 40;
    std::mt19937 rng(1717);
    int mixed = 0; // kills after which the two files came from different versions
    int stale = 0; // kills that left a temporary file behind
    for (int kill = 0; kill < kills; ++kill) {
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (int i = 0;; ++i) {
                setVersion(i % 2 == 0 ? a : b);
                saveCareer();
                saveSettings();
            }
        }
        ::usleep(static_cast<useconds_t>(rng() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string career = harness::readFile(folder.dir / "career.dat");
        const std::string settings = harness::readFile(folder.dir / "settings.ini");
        ASSERT_TRUE(career == a.career || career == b.career) << "kill " << kill << ": " << career;
        ASSERT_TRUE(settings == a.settings || settings == b.settings)
            << "kill " << kill << ": " << settings.size() << " bytes";
        mixed += (career == a.career) != (settings == a.settings) ? 1 : 0;
        const std::vector<std::string> names = folder.names();
        stale += std::any_of(names.begin(), names.end(), isTemporary) ? 1 : 0;
    }
    harness::RunResult run =
        harness::runGame("--headless --ticks 2 --game-dir '" + folder.dir.path.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const std::string& name : folder.names()) {
        EXPECT_FALSE(isTemporary(name)) << name;
    }
    std::printf("%d kills: %d between the two files' saves, %d inside a save\n", kills, mixed,
                stale);
    if (kills >= 40) {
        // Otherwise the kills missed the saves and showed nothing.
        EXPECT_GT(mixed, 0) << "no kill landed between the two saves";
        EXPECT_GT(stale, 0) << "no kill landed inside a save";
    }
}

} // namespace
