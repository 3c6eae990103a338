// Internal to platform/: the command line. One table of options parses the
// arguments, prints --help and writes the man page, so the three never drift.
#pragma once

#include <string>

#include "platform/backend.h"

// Everything the command line can set.
struct CommandLine {
    bool headless = false;
    long ticks = -1; // -1: not given
    std::string device = "240x320";
    std::string gameDir; // empty: the default folders
    HeadlessOptions headlessOptions;
    std::string recordFile; // --record: the whole run into this replay file
    std::string replayFile; // --replay: play this back
    std::string verifyFile; // --verify: play this back headless and check it
    DesktopOptions desktopOptions;
    bool help = false;
    bool version = false;
};

enum class OptionGroup { General, Window, Headless };

// One option. value names its argument ("N", "FILE"); nullptr for a flag.
// apply returns false when the value is not acceptable; help says which
// values are.
struct OptionRow {
    const char* name;
    const char* alias; // a short spelling ("-h") or nullptr
    const char* value;
    OptionGroup group;
    const char* help;
    bool (*apply)(CommandLine& line, const char* value);
};

extern const OptionRow optionRows[];
extern const int optionRowCount;

// Parses argv into line. On a mistake returns false with a one-line error.
bool parseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);
// The text of --help.
std::string helpText();
// The man page (section 6, roff), dated by the release.
std::string manPage(const char* version);
