// The command-line options: one row each. A new option is a new row (and a
// field in CommandLine); --help and the man page follow from the table.
#include "platform/options.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool number(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (text[0] == '\0' || *end != '\0' || value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

// T:FILE, with T a tick from 1 on.
bool tickAndFile(const char* text, std::vector<std::pair<int, std::string>>* out) {
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon[1] == '\0') {
        return false;
    }
    long tick = 0;
    if (!number(std::string(text, colon).c_str(), 1, INT_MAX, &tick)) {
        return false;
    }
    out->emplace_back(static_cast<int>(tick), colon + 1);
    return true;
}

template <typename T> bool numberInto(const char* text, long low, long high, T* field) {
    long value = 0;
    if (!number(text, low, high, &value)) {
        return false;
    }
    *field = static_cast<T>(value);
    return true;
}

bool text(const char* value, std::string* field) {
    *field = value;
    return !field->empty();
}

const char* groupTitle(OptionGroup group) {
    switch (group) {
    case OptionGroup::General:
        return "General options";
    case OptionGroup::Window:
        return "Window options";
    case OptionGroup::Headless:
        return "Headless options (no window, a virtual clock)";
    }
    return "";
}

// Appends words wrapped at 79 columns, every line indented; the first line
// goes on after `column` characters already written (column < indent).
void appendWrapped(std::string& out, const std::string& words, size_t indent, size_t column) {
    const size_t width = 79 - indent;
    size_t start = 0;
    while (start < words.size()) {
        size_t end = words.size();
        if (end - start > width) {
            end = words.rfind(' ', start + width);
            if (end == std::string::npos || end <= start) {
                end = words.find(' ', start + width);
                end = end == std::string::npos ? words.size() : end;
            }
        }
        out.append(indent - column, ' ');
        out.append(words, start, end - start);
        out += '\n';
        column = 0;
        start = end;
        while (start < words.size() && words[start] == ' ') {
            ++start;
        }
    }
}

} // namespace

const OptionRow optionRows[] = {
    {"--help", "-h", nullptr, OptionGroup::General, "Print this help and exit.",
     [](CommandLine& l, const char*) { return l.help = true; }},
    {"--version", nullptr, nullptr, OptionGroup::General, "Print the version and exit.",
     [](CommandLine& l, const char*) { return l.version = true; }},
    {"--device", nullptr, "D", OptionGroup::General,
     "The handheld screen to emulate: 240x320 (the default), 240x240, 176x220, raw (the "
     "240x320 raw frame buffer) or 240x320-rotated.",
     [](CommandLine& l, const char* v) { return text(v, &l.device); }},
    {"--game-dir", nullptr, "DIR", OptionGroup::General,
     "A portable game folder: saves and settings are kept in DIR (created when missing).",
     [](CommandLine& l, const char* v) { return text(v, &l.gameDir); }},
    {"--record", nullptr, "FILE", OptionGroup::General,
     "Record the whole run into FILE, a replay (README: Replays); in a window and headless "
     "alike.",
     [](CommandLine& l, const char* v) { return text(v, &l.recordFile); }},
    {"--replay", nullptr, "FILE", OptionGroup::General,
     "Play the replay FILE back: in the window at the device's pace (Esc stops, Space pauses, "
     "Right or F doubles the speed), or with --headless and its options (to the replay's end "
     "without --ticks).",
     [](CommandLine& l, const char* v) { return text(v, &l.replayFile); }},
    {"--verify", nullptr, "FILE", OptionGroup::General,
     "Play the replay FILE headless as fast as it goes and print its result; exit 0 when it is "
     "intact and gives its recorded result, 1 (saying why) when not.",
     [](CommandLine& l, const char* v) { return text(v, &l.verifyFile); }},
    {"--scale", nullptr, "N", OptionGroup::Window,
     "Show the picture N times its size (1 to 16) for this run; by default the scale the "
     "window last had (desktop.ini), else the largest whole factor that fits the screen.",
     [](CommandLine& l, const char* v) { return numberInto(v, 1, 16, &l.desktopOptions.scale); }},
    {"--fullscreen", nullptr, nullptr, OptionGroup::Window,
     "Start in full screen this run; by default the window starts as it was left "
     "(desktop.ini).",
     [](CommandLine& l, const char*) { return l.desktopOptions.fullscreen = true; }},
    {"--no-rumble", nullptr, nullptr, OptionGroup::Window,
     "No gamepad rumble this run (rumble=0 in desktop.ini turns it off for good).",
     [](CommandLine& l, const char*) { return l.desktopOptions.noRumble = true; }},
    {"--headless", nullptr, nullptr, OptionGroup::Headless,
     "Run without a window or sound device, on a virtual clock; needs --ticks. The same "
     "options give the same frames, byte for byte.",
     [](CommandLine& l, const char*) { return l.headless = true; }},
    {"--ticks", nullptr, "N", OptionGroup::Headless, "Run N timer ticks, then stop.",
     [](CommandLine& l, const char* v) { return numberInto(v, 0, INT_MAX, &l.ticks); }},
    {"--clock-start", nullptr, "MS", OptionGroup::Headless,
     "The virtual clock's first reading in milliseconds (0 to 4294967295, as the device's "
     "tick count may start anywhere; 1000 by default). It seeds the random tracks.",
     [](CommandLine& l, const char* v) {
         return numberInto(v, 0, UINT32_MAX, &l.headlessOptions.clockStart);
     }},
    {"--frame-ms", nullptr, "MS", OptionGroup::Headless,
     "Virtual milliseconds between ticks (0 to 100, the longest a race frame stands for; 33 by "
     "default).",
     [](CommandLine& l, const char* v) {
         static_assert(largestFrameMs == 100, "the text above names the limit");
         return numberInto(v, 0, largestFrameMs, &l.headlessOptions.frameMs);
     }},
    {"--input", nullptr, "FILE", OptionGroup::Headless,
     "Read scripted input messages (keys, stylus, desktop keys, gamepad, closing, focus) from "
     "FILE "
     "(INPUT SCRIPT in "
     "varlox(6) describes it).",
     [](CommandLine& l, const char* v) { return text(v, &l.headlessOptions.inputFile); }},
    {"--shot", nullptr, "T:FILE.png", OptionGroup::Headless,
     "Save the picture presented at tick T as a PNG file; may be given more than once.",
     [](CommandLine& l, const char* v) { return tickAndFile(v, &l.headlessOptions.shots); }},
    {"--frames", nullptr, "DIR", OptionGroup::Headless,
     "Save every presented picture as DIR/NNNNNN.png.",
     [](CommandLine& l, const char* v) { return text(v, &l.headlessOptions.framesDir); }},
    {"--state", nullptr, "FILE.json", OptionGroup::Headless,
     "Write the game's state as JSON at the end of the run.",
     [](CommandLine& l, const char* v) { return text(v, &l.headlessOptions.stateFile); }},
    {"--state-at", nullptr, "T:FILE.json", OptionGroup::Headless,
     "Write the game's state as JSON after tick T; may be given more than once.",
     [](CommandLine& l, const char* v) { return tickAndFile(v, &l.headlessOptions.statesAt); }},
    {"--shots-dir", nullptr, "DIR", OptionGroup::Headless,
     "Where the F12 key (desktop-key F12 in the input script) writes its screenshots; the "
     "game folder by default.",
     [](CommandLine& l, const char* v) { return text(v, &l.headlessOptions.shotsDir); }},
    {"--audio-log", nullptr, "FILE", OptionGroup::Headless,
     "Write every sound command the game gives, one a line, with its tick.",
     [](CommandLine& l, const char* v) { return text(v, &l.headlessOptions.audioLog); }},
};
const int optionRowCount = static_cast<int>(sizeof(optionRows) / sizeof(optionRows[0]));

bool parseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const OptionRow* row = nullptr;
        for (int r = 0; r < optionRowCount && row == nullptr; ++r) {
            const OptionRow& candidate = optionRows[r];
            if (option == candidate.name ||
                (candidate.alias != nullptr && option == candidate.alias)) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            *error = "unknown option " + option;
            return false;
        }
        const char* value = nullptr;
        if (row->value != nullptr) {
            if (i + 1 >= argc) {
                *error = option + " needs a value (" + row->value + ")";
                return false;
            }
            value = argv[++i];
        }
        if (!row->apply(*line, value)) {
            *error = "bad value for " + option + ": " + value + ". " + row->help;
            return false;
        }
    }
    if (line->help || line->version) {
        return true;
    }
    if (!line->replayFile.empty() && !line->verifyFile.empty()) {
        *error = "--replay and --verify do not go together";
        return false;
    }
    if ((!line->replayFile.empty() || !line->verifyFile.empty()) &&
        (!line->recordFile.empty() || !line->headlessOptions.inputFile.empty())) {
        *error = "a replay brings its own input: no --record or --input with it";
        return false;
    }
    if (line->headless && line->ticks < 0 && line->replayFile.empty()) {
        *error = "--headless needs --ticks N";
        return false;
    }
    return true;
}

std::string helpText() {
    std::string out = "usage: varlox [OPTION]...\n"
                      "       varlox --headless --ticks N [OPTION]...\n"
                      "Varlox, a futuristic ship-racing game.\n";
    for (OptionGroup group : {OptionGroup::General, OptionGroup::Window, OptionGroup::Headless}) {
        out += '\n';
        out += groupTitle(group);
        out += ":\n";
        for (int r = 0; r < optionRowCount; ++r) {
            const OptionRow& row = optionRows[r];
            if (row.group != group) {
                continue;
            }
            std::string head = "  ";
            if (row.alias != nullptr) {
                head = head + row.alias + ", ";
            }
            head += row.name;
            if (row.value != nullptr) {
                head = head + " " + row.value;
            }
            const size_t indent = 26;
            if (head.size() + 2 > indent) {
                out += head + "\n";
                appendWrapped(out, row.help, indent, 0);
            } else {
                out += head;
                appendWrapped(out, row.help, indent, head.size());
            }
        }
    }
    return out;
}
