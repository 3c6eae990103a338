// Internal to platform/: replays. The game's run is a function of its saves,
// its clock readings and its messages; a replay file holds exactly those, so
// playing it back gives the same run, frame for frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int replayFormatVersion = 1;

// One line of events: a message (or the readings before the first one) and
// the clock readings the game made while handling it, the last of them the
// one taken when the game asked for its next message.
struct ReplayEvent {
    enum Kind { Start, Timer, Other } kind = Start;
    Message message;
    int frame = 0;           // timer messages delivered before it
    uint32_t repeat = 1;     // identical timer lines in a row
    size_t firstDelta = 0;   // into ReplayFile::deltas
    size_t deltaCount = 0;   // readings, as differences from the one before
    bool hasSync = false;    // a state digest follows this line
    uint64_t syncDigest = 0; // of the state dump after it (its last repeat)
};

struct ReplayFile {
    std::string gameVersion;
    std::string device;
    std::string kind = "run"; // "run": a whole run; "race": one race
    int startFrame = 0;       // timer messages before the recording began
    uint32_t clockStart = 0;  // the clock when it began
    bool hasCareer = false;
    std::string career; // the bytes of career.dat when it began
    bool hasSettings = false;
    std::string settings;
    std::string resume; // the game's own state at a race's menu frame; empty for a run
    std::vector<ReplayEvent> events;
    std::vector<int32_t> deltas;
    std::string result;
    uint64_t frames = 0; // timer messages in the events
};

// Reads a replay file's bytes; false with a one-line reason (damaged,
// truncated, wrong checksum, another version) for anything else.
bool parseReplay(const std::string& bytes, ReplayFile* file, std::string* error);

// Writes replay text line by line; finish adds the result and the checksum.
class ReplayWriter {
  public:
    void begin(const ReplayFile& header);
    void reading(uint32_t value);
    void message(const Message& message, int frame);
    void sync(uint64_t digest, int frame);
    std::string finish(const std::string& result);
    bool empty() const { return text.empty(); }

  private:
    // A save's hex text, kept until its bytes change: a race's recording
    // starts over on every menu frame with the same saves.
    struct HexCache {
        std::string bytes;
        std::string text;
        const std::string& of(const std::string& b);
    };
    void flushLine();
    HexCache career;
    HexCache settings;
    std::string text;
    std::string line;
    std::string repeatedLine;
    uint32_t repeats = 0;
    uint32_t last = 0;
};

// 64-bit FNV-1a.
uint64_t replayDigest(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);

// --- recording and playing back inside the device layer (replay.cpp) ---
// Records the whole run into path (written at the end of the run).
void replayRecordRun(const std::string& path);
// Plays a replay back instead of the backend's clock and messages; the
// backend still gives the pace (timer messages) and the window's keys.
void replayPlay(const ReplayFile& file, bool window);
bool replayPlaying();
// The window's keys while a replay plays: Esc (or closing the window) stops
// it (false), Space pauses and goes on, Right (the d-pad's) or F doubles the
// speed and back. Other messages change nothing.
struct ReplayKeys {
    bool paused = false;
    bool fast = false;
};
bool replayKey(const Message& message, ReplayKeys* keys);
// Where a replay's saves are put while it plays: a fresh folder.
bool replayPrepareSaves(const ReplayFile& file, std::string* folder, std::string* error);
// Keeps every race in the save folder's replays/ (last.vrp, and
// best-infinite.vrp for a new record): each starts from the menu frame before
// the race and ends when the race is left or the run ends.
void replayKeepRaces();
// A save file was written: the next race's recording reads the saves again.
void replaySaveWritten();
// Ends the run: writes the --record file; for a replay, compares what
// happened with the recording. False with a reason when they differ.
bool replayFinish(std::string* error);
// The game's description of how the run ended (its result writer).
std::string replayResultNow();
// The recorded result of the replay being played.
const std::string& replayRecordedResult();

// Hooks of the device layer.
uint32_t replayClock(uint32_t backendValue); // a reading of the game's clock
uint32_t replayReportClock(uint32_t backendValue);
// The message the game gets next; false when the run is over.
bool replayGetMessage(Message* message, bool (*fetch)(Message*));
// A message went to the game (recording).
void replayDelivered(const Message& message);
// The game asked for its next message and its clock was read.
void replayAsked();
// The game asks for a message, before its clock is read: a race's replay
// puts the game's state at the race's menu frame in place at the first ask.
void replayResume();
// The game quit while a replay plays.
void replayQuit();
bool replayEnded();
