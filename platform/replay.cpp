// Recording and playing back at the one place where the game meets the
// machine: its clock readings and its messages (device.cpp calls in here).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/replay.h"

namespace {

// A state digest every this many frames: a replay that goes astray says
// where, and a change that leaves the result alone is still caught.
constexpr int syncEvery = 60;

StateWriter resultWriter = nullptr;

// --- recording ---
bool recordingRun = false;
std::string runPath;
ReplayWriter runWriter;
bool lastWasTimer = false;
bool haveReading = false;
bool reportLast = false; // state dumps show the last reading (recorded or played)
uint32_t lastReading = 0;

// --- playing back ---
bool playing = false;
bool inWindow = false;
ReplayFile play;
size_t current = 0;      // the event whose readings are being used
uint32_t repeatLeft = 0; // further times its line repeats
size_t used = 0;         // readings of its line used so far
uint32_t playClock = 0;
bool ended = false; // every event was delivered
std::string divergence;
bool paused = false;
bool fast = false;
bool fastOwed = false; // the second frame of a doubled tick

std::string readWhole(const char* path, bool* present) {
    std::ifstream in(path, std::ios::binary);
    *present = static_cast<bool>(in);
    std::stringstream bytes;
    if (*present) {
        bytes << in.rdbuf();
    }
    return bytes.str();
}

void readSave(const char* name, bool* present, std::string* bytes) {
    char path[4096];
    *present = false;
    bytes->clear();
    if (platformSaveReadPath(name, path, sizeof path)) {
        *bytes = readWhole(path, present);
    }
}

uint64_t stateDigest() {
    StateWriter writer = currentStateWriter();
    if (writer == nullptr) {
        return 0;
    }
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) {
        return 0;
    }
    writer(memory);
    std::fclose(memory);
    uint64_t digest = replayDigest(buffer, size);
    std::free(buffer);
    return digest;
}

void diverge(const std::string& what) {
    if (divergence.empty()) {
        divergence =
            "the replay goes astray at frame " + std::to_string(platformTickIndex()) + ": " + what;
    }
}

const ReplayEvent& event() {
    return play.events[current];
}

// The window's keys while a replay plays: Esc (or closing) stops, Space
// pauses, Right or F doubles the speed. False: stop.
bool control(const Message& m) {
    if (m.type == MsgExit || (m.type == MsgDesktopKey && m.param == DeskKeyEscape)) {
        return false;
    }
    if (m.type == MsgKeyDown && m.param == 0x20) {
        paused = !paused;
    } else if (m.type == MsgKeyDown && (m.param == 0x27 || m.param == 'F')) {
        fast = !fast;
        setFramePeriod(fast ? 16 : 33);
    }
    return true;
}

// Waits for the backend's next tick (the pace); false when it has no more.
bool awaitTick(bool (*fetch)(Message*)) {
    if (fastOwed) {
        fastOwed = false;
        return true;
    }
    Message m;
    for (;;) {
        if (!fetch(&m)) {
            return false;
        }
        if (inWindow && !control(m)) {
            return false;
        }
        // Messages the game posts itself were recorded with the rest.
        if (m.type == MsgTimer && !paused) {
            fastOwed = fast;
            return true;
        }
    }
}

} // namespace

void platformSetResultWriter(StateWriter writer) {
    resultWriter = writer;
}

std::string replayResultNow() {
    if (resultWriter == nullptr) {
        return "";
    }
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) {
        return "";
    }
    resultWriter(memory);
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

void replayRecordRun(const std::string& path) {
    ReplayFile header;
    header.gameVersion = VARLOX_VERSION;
    header.device = currentDevice().name;
    header.kind = "run";
    header.clockStart = backend().ticks();
    readSave("career.dat", &header.hasCareer, &header.career);
    readSave("settings.ini", &header.hasSettings, &header.settings);
    runWriter.begin(header);
    runPath = path;
    recordingRun = true;
    reportLast = true;
}

bool replayPrepareSaves(const ReplayFile& file, std::string* folder, std::string* error) {
    char pattern[] = "/tmp/varlox-replay-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        *error = "cannot make a folder for the replay's saves";
        return false;
    }
    *folder = pattern;
    const struct {
        const char* name;
        bool present;
        const std::string& bytes;
    } saves[] = {{"career.dat", file.hasCareer, file.career},
                 {"settings.ini", file.hasSettings, file.settings}};
    for (const auto& save : saves) {
        if (!save.present) {
            continue;
        }
        std::string path = *folder + "/" + save.name;
        std::ofstream out(path, std::ios::binary);
        out.write(save.bytes.data(), static_cast<std::streamsize>(save.bytes.size()));
        if (!out) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

void replayPlay(const ReplayFile& file, bool window) {
    play = file;
    playing = true;
    reportLast = true;
    inWindow = window;
    current = 0;
    repeatLeft = play.events[0].repeat - 1;
    used = 0;
    playClock = play.clockStart;
    ended = false;
    setTickIndex(play.startFrame);
}

bool replayPlaying() {
    return playing;
}

const std::string& replayRecordedResult() {
    return play.result;
}

uint32_t replayClock(uint32_t backendValue) {
    if (playing) {
        if (ended || used >= event().deltaCount) {
            diverge("the game reads the playClock more often than it did");
            return playClock;
        }
        playClock += static_cast<uint32_t>(play.deltas[event().firstDelta + used]);
        ++used;
        lastReading = playClock;
        haveReading = true;
        return playClock;
    }
    if (recordingRun) {
        runWriter.reading(backendValue);
    }
    lastReading = backendValue;
    haveReading = true;
    return backendValue;
}

uint32_t replayReportClock(uint32_t backendValue) {
    return reportLast && haveReading ? lastReading : backendValue;
}

bool replayGetMessage(Message* message, bool (*fetch)(Message*)) {
    if (!divergence.empty() || ended) {
        return false;
    }
    if (used != event().deltaCount) {
        diverge("the game reads the playClock less often than it did");
        return false;
    }
    if (repeatLeft == 0 && event().hasSync && stateDigest() != event().syncDigest) {
        diverge("the game's state is not the recorded one");
        return false;
    }
    used = 0;
    if (repeatLeft > 0) {
        --repeatLeft;
    } else if (current + 1 < play.events.size()) {
        ++current;
        repeatLeft = event().repeat - 1;
    } else {
        // The backend finishes its tick (the headless --shot and --state-at
        // of the last one); whatever it brings next is not the game's.
        ended = true;
        Message after;
        fetch(&after);
        return false;
    }
    if (event().kind == ReplayEvent::Timer) {
        if (!awaitTick(fetch)) {
            return false;
        }
    } else if (inWindow) {
        // The window stays alive between ticks too.
        fastOwed = false;
    }
    *message = event().message;
    return true;
}

void replayDelivered(const Message& message) {
    lastWasTimer = message.type == MsgTimer;
    if (recordingRun) {
        runWriter.message(message, platformTickIndex() - (lastWasTimer ? 1 : 0));
    }
}

void replayAsked() {
    if (playing || !recordingRun || !lastWasTimer || platformTickIndex() % syncEvery != 0) {
        return;
    }
    runWriter.sync(stateDigest(), platformTickIndex());
    lastWasTimer = false;
}

void replayQuit() {
    if (!playing || !divergence.empty() || ended) {
        return;
    }
    if (repeatLeft > 0 || current + 1 < play.events.size()) {
        diverge("the game quits; the recording goes on");
    } else if (used != event().deltaCount) {
        diverge("the game reads the clock less often than it did");
    } else {
        ended = true; // the run quit where the recording did
    }
}

bool replayFinish(std::string* error) {
    if (recordingRun) {
        recordingRun = false;
        std::string text = runWriter.finish(replayResultNow());
        if (!platformWriteFileAtomic(runPath.c_str(), text.data(), text.size())) {
            *error = "cannot write the replay " + runPath;
            return false;
        }
    }
    if (!playing) {
        return true;
    }
    if (!divergence.empty()) {
        *error = divergence;
        return false;
    }
    if (!ended) {
        return true; // stopped before its end: nothing to compare
    }
    std::string result = replayResultNow();
    if (result != play.result) {
        *error =
            "the recorded result is \"" + play.result + "\"; playing it gives \"" + result + "\"";
        return false;
    }
    return true;
}

bool replayEnded() {
    return ended;
}
