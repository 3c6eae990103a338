// The option table: what each command line sets, what it refuses, and that
// --help and the man page show every row.
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "platform/options.h"

namespace {

struct Parsed {
    bool ok;
    CommandLine line;
    std::string error;
};

Parsed parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "varlox");
    Parsed p;
    p.ok =
        parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), &p.line, &p.error);
    return p;
}

} // namespace

TEST(CommandLine, RowsSetTheirFields) {
    Parsed p =
        parse({"--headless", "--ticks",       "12",         "--device",    "176x220",  "--game-dir",
               "g",          "--clock-start", "4000000000", "--frame-ms",  "0",        "--shot",
               "3:a.png",    "--shot",        "1:b.png",    "--state-at",  "7:s.json", "--scale",
               "16",         "--shots-dir",   "pics",       "--fullscreen"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.line.headless);
    EXPECT_EQ(p.line.ticks, 12);
    EXPECT_EQ(p.line.device, "176x220");
    EXPECT_EQ(p.line.gameDir, "g");
    EXPECT_EQ(p.line.headlessOptions.clockStart, 4000000000u);
    EXPECT_EQ(p.line.headlessOptions.frameMs, 0u);
    // Repeated options keep every value, in order.
    ASSERT_EQ(p.line.headlessOptions.shots.size(), 2u);
    EXPECT_EQ(p.line.headlessOptions.shots[0], std::make_pair(3, std::string("a.png")));
    EXPECT_EQ(p.line.headlessOptions.shots[1], std::make_pair(1, std::string("b.png")));
    ASSERT_EQ(p.line.headlessOptions.statesAt.size(), 1u);
    EXPECT_EQ(p.line.headlessOptions.statesAt[0].second, "s.json");
    EXPECT_EQ(p.line.desktopOptions.scale, 16);
    EXPECT_EQ(p.line.headlessOptions.shotsDir, "pics");
    EXPECT_TRUE(p.line.desktopOptions.fullscreen);
}

TEST(CommandLine, MistakesAreRefusedWithTheirReason) {
    struct Case {
        std::vector<const char*> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "bad value for --scale: 0"},
        {{"--scale", "17"}, "bad value for --scale: 17"},
        // The pace is the handheld's: the game's physics moves per frame.
        {{"--fps", "60"}, "unknown option --fps"},
        {{"--ticks", "-1"}, "bad value for --ticks: -1"},
        {{"--clock-start", "4294967296"}, "bad value for --clock-start"},
        {{"--clock-start", "-1"}, "bad value for --clock-start"},
        {{"--frame-ms", "101"}, "bad value for --frame-ms"},
        {{"--frame-ms", "1200"}, "bad value for --frame-ms"},
        {{"--shot", "0:a.png"}, "bad value for --shot"},
        {{"--shot", "3:"}, "bad value for --shot"},
        {{"--shot", "a.png"}, "bad value for --shot"},
        {{"--state-at", ":s.json"}, "bad value for --state-at"},
        {{"--device", ""}, "bad value for --device"},
        {{"--headless"}, "--headless needs --ticks"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.arguments);
        EXPECT_FALSE(p.ok) << c.error;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

TEST(CommandLine, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(parse({"--headless", "-h"}).line.help);
    EXPECT_TRUE(parse({"--headless", "--version"}).ok);
}

TEST(CommandLine, HelpShowsEveryRowWithinEightyColumns) {
    std::string help = helpText();
    for (int r = 0; r < optionRowCount; ++r) {
        EXPECT_NE(help.find(std::string(optionRows[r].name)), std::string::npos)
            << optionRows[r].name;
    }
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST(CommandLine, ManPageShowsEveryRowEscaped) {
    std::string page = manPage("9.9");
    EXPECT_EQ(page.rfind(".TH VARLOX 6 \"\" \"Varlox 9.9\"", 0), 0u);
    for (int r = 0; r < optionRowCount; ++r) {
        std::string name;
        for (const char* c = optionRows[r].name; *c != '\0'; ++c) {
            name += *c == '-' ? std::string("\\-") : std::string(1, *c);
        }
        EXPECT_NE(page.find("\\fB" + name + "\\fR"), std::string::npos) << optionRows[r].name;
    }
}
