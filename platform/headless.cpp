// The headless harness: a virtual clock, scripted input, screenshots, frame
// dumps, state dumps and an audio log. The same inputs give the same frames.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/backend.h"

namespace {

struct ScriptEvent {
    int tick;
    Message message;
};

HeadlessOptions options;
std::vector<ScriptEvent> script;
size_t scriptNext = 0;
uint32_t clockMs = 1000;
int tick = 0;          // the last timer message delivered
bool tickOpen = false; // a timer message was delivered and not yet finished
int frameCount = 0;
FILE* audioLogFile = nullptr;

[[noreturn]] void failWrite(const std::string& path) {
    std::fprintf(stderr, "varlox: cannot write %s\n", path.c_str());
    std::exit(1);
}

bool writeState(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    StateWriter writer = currentStateWriter();
    if (writer != nullptr) {
        writer(file);
    } else {
        std::fprintf(file, "{}\n");
    }
    bool ok = std::ferror(file) == 0;
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

void writeShot(const std::string& path) {
    int width = 0;
    int height = 0;
    const uint16_t* frame = platformLastFrame(&width, &height);
    std::vector<uint16_t> pixels;
    if (frame == nullptr) {
        width = deviceScreenWidth();
        height = deviceScreenHeight();
        pixels.assign(static_cast<size_t>(width * height), 0);
    } else {
        pixels.assign(frame, frame + width * height);
    }
    if (!writePng(path.c_str(), pixels, width, height, deviceIs565())) {
        failWrite(path);
    }
}

// Runs what --shot and --state-at ask for at the end of a tick.
void endTick(int t) {
    for (const auto& shot : options.shots) {
        if (shot.first == t) {
            writeShot(shot.second);
        }
    }
    for (const auto& state : options.statesAt) {
        if (state.first == t && !writeState(state.second)) {
            failWrite(state.second);
        }
    }
}

bool getMessage(Message* message) {
    if (tickOpen) {
        tickOpen = false;
        endTick(tick);
        if (tick >= options.ticks) {
            return false;
        }
    }
    if (popPostedMessage(message) || padHub().pop(message)) {
        return true;
    }
    while (scriptNext < script.size() && script[scriptNext].tick <= tick + 1) {
        *message = script[scriptNext++].message;
        if (!feedPadScriptEvent(*message)) {
            return true;
        }
        if (padHub().pop(message)) {
            return true;
        }
    }
    padHub().frameTick();
    if (padHub().pop(message)) {
        return true;
    }
    ++tick;
    clockMs += options.frameMs;
    tickOpen = true;
    *message = Message{};
    message->type = MsgTimer;
    message->param = 10;
    return true;
}

uint32_t ticks() {
    return clockMs;
}
void sleepMs(uint32_t ms) {
    clockMs += ms;
}

void framePresented(bool) {
    if (options.framesDir.empty()) {
        return;
    }
    int width = 0;
    int height = 0;
    const uint16_t* frame = platformLastFrame(&width, &height);
    std::vector<uint16_t> upright(frame, frame + width * height);
    ++frameCount;
    char name[32];
    std::snprintf(name, sizeof(name), "/%06d.png", frameCount);
    std::string path = options.framesDir + name;
    if (!writePng(path.c_str(), upright, width, height, deviceIs565())) {
        failWrite(path);
    }
}

int keyCodeOf(const std::string& name, bool* ok) {
    static const char* const names[8] = {"Up", "Down", "Left", "Right", "A", "B", "C", "Start"};
    uint16_t keys[8];
    platformDefaultKeys(keys);
    for (int i = 0; i < 8; ++i) {
        if (name == names[i]) {
            *ok = true;
            return keys[i];
        }
    }
    if (name.rfind("vk:", 0) == 0 && name.size() > 3 && name.size() <= 8) {
        char* end = nullptr;
        long code = std::strtol(name.c_str() + 3, &end, 10);
        if (*end == '\0' && std::isdigit(static_cast<unsigned char>(name[3])) && code >= 0 &&
            code <= 0xFFFF) {
            *ok = true;
            return static_cast<int>(code);
        }
    }
    *ok = false;
    return 0;
}

bool parseInt(const std::string& text, long low, long high, long* value) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

// One script line into messages; false when malformed.
bool parseLine(const std::string& line, std::vector<ScriptEvent>& out) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    if (words.size() < 2) {
        return false;
    }
    long t = 0;
    if (!parseInt(words[0], 1, 100000000, &t)) {
        return false;
    }
    const std::string& event = words[1];
    auto add = [&](int type, int32_t param, int32_t x, int32_t y) {
        Message m;
        m.type = type;
        m.param = param;
        m.x = x;
        m.y = y;
        out.push_back({static_cast<int>(t), m});
    };
    if (event == "down" || event == "up" || event == "press") {
        bool ok = false;
        if (words.size() != 3) {
            return false;
        }
        int key = keyCodeOf(words[2], &ok);
        if (!ok) {
            return false;
        }
        if (event != "up") {
            add(MsgKeyDown, key, 0, 0);
        }
        if (event != "down") {
            add(MsgKeyUp, key, 0, 0);
        }
        return true;
    }
    if (event == "stylus-down" || event == "stylus-move" || event == "stylus-up" ||
        event == "tap") {
        long x = 0;
        long y = 0;
        if (words.size() != 4 || !parseInt(words[2], -100000, 100000, &x) ||
            !parseInt(words[3], -100000, 100000, &y)) {
            return false;
        }
        int32_t px = static_cast<int32_t>(x);
        int32_t py = static_cast<int32_t>(y);
        // The left button's flag rides along while the stylus touches.
        if (event == "stylus-down" || event == "tap") {
            add(MsgMouseDown, 1, px, py);
        }
        if (event == "stylus-move") {
            add(MsgMouseMove, 1, px, py);
        }
        if (event == "stylus-up" || event == "tap") {
            add(MsgMouseUp, 0, px, py);
        }
        return true;
    }
    if (event == "desktop-key") {
        const DesktopKeyRow* row = words.size() == 3 ? desktopKeyByName(words[2]) : nullptr;
        if (row == nullptr) {
            return false;
        }
        // A press: the key goes down and comes up again.
        for (bool down : {true, false}) {
            Message m;
            if (desktopKeyMessage(*row, down, &m)) {
                add(m.type, m.param, 0, 0);
            }
        }
        return true;
    }
    if (event == "pad-button") {
        int button = words.size() == 4 ? padButtonByName(words[2]) : -1;
        if (button < 0 || (words[3] != "down" && words[3] != "up")) {
            return false;
        }
        add(MsgPlatformPadButton, button, words[3] == "down" ? 1 : 0, 0);
        return true;
    }
    if (event == "pad-axis") {
        int axis = words.size() == 4 ? padAxisByName(words[2]) : -1;
        long value = 0;
        if (axis < 0 || !parseInt(words[3], -32768, 32767, &value)) {
            return false;
        }
        add(MsgPlatformPadAxis, axis, static_cast<int32_t>(value), 0);
        return true;
    }
    if (words.size() != 2) {
        return false;
    }
    if (event == "close") {
        add(MsgExit, 0, 0, 0);
        return true;
    }
    if (event == "focus-out" || event == "focus-in") {
        add(MsgFocus, event == "focus-in" ? 1 : 0, 0, 0);
        return true;
    }
    if (event == "deactivate") {
        add(MsgActivate, 0, 0, 0);
        return true;
    }
    if (event == "about") {
        add(MsgCommand, 40003, 0, 0);
        return true;
    }
    return false;
}

bool openAudio(int, AudioMixFunction) {
    return false;
}

void rumble(int strength, int ms) {
    char line[48];
    std::snprintf(line, sizeof line, "rumble %d %d", strength, ms);
    platformAudioLog(line);
}

} // namespace

const Backend headlessBackend = {
    .getMessage = getMessage,
    .ticks = ticks,
    .sleep = sleepMs,
    .framePresented = framePresented,
    .openAudio = openAudio,
    .rumble = rumble,
};

bool headlessLoadInput(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read input file " + path;
        return false;
    }
    std::vector<ScriptEvent> events;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        if (!parseLine(line, events)) {
            *error = path + ":" + std::to_string(number) + ": malformed input line: " + line;
            return false;
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    script = std::move(events);
    scriptNext = 0;
    return true;
}

bool headlessStart(const HeadlessOptions& o) {
    options = o;
    clockMs = o.clockStart;
    tick = 0;
    tickOpen = false;
    if (!o.framesDir.empty()) {
        ::mkdir(o.framesDir.c_str(), 0777);
        struct stat st {};
        if (::stat(o.framesDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "varlox: cannot write frames to %s\n", o.framesDir.c_str());
            return false;
        }
    }
    if (!o.audioLog.empty()) {
        audioLogFile = std::fopen(o.audioLog.c_str(), "w");
        if (audioLogFile == nullptr) {
            std::fprintf(stderr, "varlox: cannot write %s\n", o.audioLog.c_str());
            return false;
        }
    }
    setBackend(&headlessBackend);
    setFramePeriod(o.frameMs);
    setScreenshotFolder(o.shotsDir.empty() ? gameDir() : o.shotsDir);
    return true;
}

bool headlessFinish() {
    if (audioLogFile != nullptr) {
        std::fclose(audioLogFile);
        audioLogFile = nullptr;
    }
    if (!options.stateFile.empty() && !writeState(options.stateFile)) {
        std::fprintf(stderr, "varlox: cannot write %s\n", options.stateFile.c_str());
        return false;
    }
    return true;
}

bool writeStateDump(const std::string& path) {
    return writeState(path);
}

bool platformIsHeadless() {
    return &backend() == &headlessBackend;
}

bool platformAudioLogEnabled() {
    return audioLogFile != nullptr;
}

void platformAudioLog(const char* callAndArgs) {
    if (audioLogFile != nullptr) {
        std::fprintf(audioLogFile, "%d %s\n", tick, callAndArgs);
        std::fflush(audioLogFile);
    }
}
