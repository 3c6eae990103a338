// Finding the game's data: installed (../share/varlox from bin/), beside the
// executable, or neither.
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "tests/harness.h"

TEST(DataFolder, InstalledDataComesFirstThenBesideTheExecutable) {
    struct Case {
        const char* name;
        bool shareSounds;
        bool besideSounds;
        bool found;
        const char* expected; // relative to the prefix
    };
    const Case cases[] = {
        {"installed", true, false, true, "bin/../share/varlox"},
        {"build folder", false, true, true, "bin"},
        {"both", true, true, true, "bin/../share/varlox"},
        {"neither", false, false, false, "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::TempDir prefix;
        namespace fs = std::filesystem;
        fs::create_directories(prefix.path / "bin");
        // A share/varlox without Sounds/ is not the data folder.
        fs::create_directories(prefix.path / "share/varlox");
        if (c.shareSounds) {
            fs::create_directories(prefix.path / "share/varlox/Sounds");
        }
        if (c.besideSounds) {
            fs::create_directories(prefix.path / "bin/Sounds");
        }
        std::string folder;
        EXPECT_EQ(findDataFolder(prefix / "bin", &folder), c.found);
        EXPECT_EQ(folder, prefix / c.expected);
    }
}

TEST(DataFolder, ExecutableFolderHoldsTheRunningProgram) {
    std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "/varlox_tests"));
}
