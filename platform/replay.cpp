// Recording and playing back at the one place where the game meets the
// machine: its clock readings and its messages (device.cpp calls in here).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/replay.h"

namespace {

// A state digest every this many frames: a replay that goes astray says
// where, and a change that leaves the result alone is still caught.
constexpr int syncEvery = 60;

ReplayHooks hooks{};

// --- recording ---
bool recordingRun = false;
std::string runPath;
ReplayWriter runWriter;
bool lastWasTimer = false;
bool haveReading = false;
bool reportLast = false; // state dumps show the last reading (recorded or played)
uint32_t lastReading = 0;

// --- every race, kept in the save folder (replays/) ---
bool keepingRaces = false;
ReplayWriter raceWriter;
bool raceOpen = false; // raceWriter holds a menu frame and what came after it
bool raceLeft = false; // the game left the race: the file ends at the next ask
std::string raceResult;
bool raceRecord = false; // the race set a new infinite-race record
bool savesKnown = false; // the saves' bytes below are the files' own
bool careerPresent = false;
std::string careerBytes;
bool settingsPresent = false;
std::string settingsBytes;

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
bool resumed = true;   // a race's starting state is in place
bool leftRace = false; // the game left a race while playing one back
std::string leftResult;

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

// What a writer of the game's writes, as one line.
std::string written(StateWriter writer) {
    if (writer == nullptr) {
        return "";
    }
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) {
        return "";
    }
    writer(memory);
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

uint64_t stateDigest() {
    std::string text = written(currentStateWriter());
    return replayDigest(text.data(), text.size());
}

void oneLine(std::string* text) {
    for (char& c : *text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    while (!text->empty() && text->back() == ' ') {
        text->pop_back();
    }
}

// A menu frame arrived: the next race's recording starts over from here.
void restartRace(const Message& timer, int frame) {
    std::string resume = written(hooks.snapshot);
    oneLine(&resume);
    if (resume.empty()) {
        raceOpen = false;
        return;
    }
    if (!savesKnown) {
        readSave("career.dat", &careerPresent, &careerBytes);
        readSave("settings.ini", &settingsPresent, &settingsBytes);
        savesKnown = true;
    }
    ReplayFile header;
    header.gameVersion = VARLOX_VERSION;
    header.device = currentDevice().name;
    header.kind = "race";
    header.startFrame = frame;
    header.clockStart = lastReading;
    header.hasCareer = careerPresent;
    header.career = careerBytes;
    header.hasSettings = settingsPresent;
    header.settings = settingsBytes;
    header.resume = resume;
    raceWriter.begin(header);
    raceWriter.reading(lastReading); // the reading taken when the game asked
    raceWriter.message(timer, frame);
    raceOpen = true;
    raceLeft = false;
}

// Keeps a finished race in replays/: the last one always, the record's run
// when it set one. A failure costs the replay, never the game.
void keepRace(const std::string& result, bool record) {
    raceOpen = false;
    raceLeft = false;
    std::string text = raceWriter.finish(result);
    char folder[4096];
    if (!platformSavePath("replays", folder, sizeof folder)) {
        return;
    }
    if (::mkdir(folder, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "varlox: cannot keep the race's replay: cannot make %s: %s\n", folder,
                     std::strerror(errno));
        return;
    }
    std::string last = std::string(folder) + "/last.vrp";
    if (platformWriteFileAtomic(last.c_str(), text.data(), text.size()) && record) {
        std::string best = std::string(folder) + "/best-infinite.vrp";
        platformWriteFileAtomic(best.c_str(), text.data(), text.size());
    }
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

// The window's keys, and the pace that goes with the speed. False: stop.
bool control(const Message& m) {
    ReplayKeys keys{paused, fast};
    if (!replayKey(m, &keys)) {
        return false;
    }
    paused = keys.paused;
    if (keys.fast != fast) {
        fast = keys.fast;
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

bool replayKey(const Message& m, ReplayKeys* keys) {
    if (m.type == MsgExit || (m.type == MsgDesktopKey && m.param == DeskKeyEscape)) {
        return false;
    }
    if (m.type == MsgKeyDown && m.param == ' ') {
        keys->paused = !keys->paused;
    } else if (m.type == MsgKeyDown && (m.param == 0x27 || m.param == 'F')) {
        keys->fast = !keys->fast;
    }
    return true;
}

void platformSetReplayHooks(const ReplayHooks& given) {
    hooks = given;
}

std::string replayResultNow() {
    std::string text = written(hooks.result);
    oneLine(&text);
    return text;
}

void replayKeepRaces() {
    keepingRaces = true;
    reportLast = true; // the state digests must show what a replay can
}

void replaySaveWritten() {
    savesKnown = false;
}

void platformRaceLeft() {
    if (playing) {
        leftRace = true;
        leftResult = replayResultNow();
    } else if (raceOpen && !raceLeft) {
        raceLeft = true;
        raceResult = replayResultNow();
        raceRecord = hooks.raceState() == 2;
    }
}

void replayRecordRun(const std::string& path) {
    ReplayFile header;
    header.gameVersion = VARLOX_VERSION;
    header.device = currentDevice().name;
    header.kind = "run";
    header.startFrame = platformTickIndex(); // 0, unless the process ran frames before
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
    // A race's starting state goes in when the game first asks for a message.
    resumed = play.kind != "race";
    leftRace = false;
    setTickIndex(play.startFrame);
}

void replayResume() {
    if (!playing || resumed) {
        return;
    }
    resumed = true;
    if (hooks.restore == nullptr || !hooks.restore(play.resume.c_str())) {
        divergence = "damaged: the state the race starts from is unfit";
    }
}

bool replayPlaying() {
    return playing;
}

const std::string& replayRecordedResult() {
    return play.result;
}

uint32_t replayClock(uint32_t backendValue) {
    if (playing) {
        // A race's recording starts after the start-up and stops when it is
        // left; the game reads on past both.
        if (!resumed) {
            return backendValue;
        }
        if (ended && play.kind == "race") {
            return playClock;
        }
        if (ended || used >= event().deltaCount) {
            diverge("the game reads the clock more often than it did");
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
    if (raceOpen) {
        raceWriter.reading(backendValue);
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
        diverge("the game reads the clock less often than it did");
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
    // A doubled tick's second frame stays owed across the messages before it.
    if (event().kind == ReplayEvent::Timer && !awaitTick(fetch)) {
        return false;
    }
    *message = event().message;
    return true;
}

void replayDelivered(const Message& message) {
    lastWasTimer = message.type == MsgTimer;
    const int frame = platformTickIndex() - (lastWasTimer ? 1 : 0);
    if (recordingRun) {
        runWriter.message(message, frame);
    }
    if (keepingRaces && hooks.snapshot != nullptr && hooks.raceState != nullptr) {
        // The state between messages is whole: a race may start from it.
        if (lastWasTimer && !raceLeft && hooks.raceState() == 0) {
            restartRace(message, frame);
        } else if (raceOpen) {
            raceWriter.message(message, frame);
        }
    }
}

void replayAsked() {
    if (playing) {
        return;
    }
    if ((recordingRun || raceOpen) && lastWasTimer && platformTickIndex() % syncEvery == 0) {
        uint64_t digest = stateDigest();
        if (recordingRun) {
            runWriter.sync(digest, platformTickIndex());
        }
        if (raceOpen) {
            raceWriter.sync(digest, platformTickIndex());
        }
        lastWasTimer = false;
    }
    if (raceOpen && raceLeft) {
        keepRace(raceResult, raceRecord);
    }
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
    // The run ends in a race, or just after leaving one.
    if (raceOpen && raceLeft) {
        keepRace(raceResult, raceRecord);
    } else if (raceOpen && hooks.raceState() > 0) {
        keepRace(replayResultNow(), hooks.raceState() == 2);
    }
    raceOpen = false;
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
    // A race's result is the one it was left with.
    std::string result = play.kind == "race" && leftRace ? leftResult : replayResultNow();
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
