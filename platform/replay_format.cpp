// The replay file: text, one line each, a header, the events and a checksum.
// The reader takes any bytes: it says what is wrong or gives a file whose
// counts and indexes are all in range.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/replay.h"

namespace {

constexpr size_t largestFile = 64u << 20;
// Nobody plays for a year; the bound keeps a damaged count from meaning one.
constexpr uint64_t mostFrames = 1000000000ull;

struct TypeName {
    int type;
    const char* name;
};
const TypeName typeNames[] = {
    {MsgCreate, "create"},     {MsgKeyDown, "down"},    {MsgKeyUp, "up"},
    {MsgMouseMove, "move"},    {MsgMouseDown, "press"}, {MsgMouseUp, "release"},
    {MsgActivate, "activate"}, {MsgClose, "close"},     {MsgDestroy, "destroy"},
    {MsgPaint, "paint"},       {MsgCommand, "command"}, {MsgExit, "exit"},
    {MsgFocus, "focus"},       {MsgDesktopKey, "desk"}, {MsgPadStickX, "stick"},
};

std::string typeName(int type) {
    for (const TypeName& t : typeNames) {
        if (t.type == type) {
            return t.name;
        }
    }
    return "m" + std::to_string(type); // a message this table does not name yet
}

bool typeOf(const std::string& name, int* type) {
    for (const TypeName& t : typeNames) {
        if (name == t.name) {
            *type = t.type;
            return true;
        }
    }
    if (name.size() >= 2 && name.size() <= 4 && name[0] == 'm') {
        long value = 0;
        char* end = nullptr;
        value = std::strtol(name.c_str() + 1, &end, 10);
        if (*end == '\0' && name[1] >= '0' && name[1] <= '9' && value > MsgTimer && value < 1000) {
            *type = static_cast<int>(value);
            return true;
        }
    }
    return false;
}

bool number(const std::string& word, long long low, long long high, long long* out) {
    if (word.empty() || word.size() > 20) {
        return false;
    }
    const char* text = word.c_str();
    if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        size_t space = line.find(' ', at);
        if (space == std::string::npos) {
            space = line.size();
        }
        out.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return out;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool unhex(const std::string& text, std::string* out) {
    if (text.size() % 2 != 0) {
        return false;
    }
    out->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        *out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// A save's bytes, or "-" when there was no such file.
// "-": no file; otherwise the file's bytes in hex, none for an empty file.
bool saveBytes(const std::string& value, bool* present, std::string* out) {
    *present = value != "-";
    return !*present || unhex(value, out);
}

std::string digestText(uint64_t digest) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

bool digestOf(const std::string& text, uint64_t* digest) {
    if (text.size() != 16) {
        return false;
    }
    uint64_t value = 0;
    for (char c : text) {
        int d = hexDigit(c);
        if (d < 0) {
            return false;
        }
        value = value * 16 + static_cast<uint64_t>(d);
    }
    *digest = value;
    return true;
}

// Reads the lines after the header.
class EventReader {
  public:
    explicit EventReader(ReplayFile* f) : file(f) {}

    // One event line; false with a reason.
    bool line(const std::vector<std::string>& w, std::string* why) {
        const std::string& head = w[0];
        if (head == "=") {
            return repeat(w, why);
        }
        if (head == "s") {
            return sync(w, why);
        }
        ReplayEvent event;
        size_t first = 1;
        if (head == "c") {
            if (!file->events.empty()) {
                *why = "readings before the first message must come first";
                return false;
            }
            event.kind = ReplayEvent::Start;
        } else if (file->events.empty()) {
            *why = "the first event line must be the start line c";
            return false;
        } else if (head == "t") {
            event.kind = ReplayEvent::Timer;
            event.message.type = MsgTimer;
            event.message.param = 10;
        } else {
            event.kind = ReplayEvent::Other;
            long long values[4];
            const long long lows[4] = {0, INT32_MIN, INT32_MIN, INT32_MIN};
            if (!typeOf(head, &event.message.type) || w.size() < 5) {
                *why = "unknown event " + head;
                return false;
            }
            for (int i = 0; i < 4; ++i) {
                if (!number(w[1 + static_cast<size_t>(i)], lows[i], INT32_MAX, &values[i])) {
                    *why = "bad number in a " + head + " line";
                    return false;
                }
            }
            if (static_cast<uint64_t>(values[0]) != frames()) {
                *why = "a message is out of its frame";
                return false;
            }
            event.message.param = static_cast<int32_t>(values[1]);
            event.message.x = static_cast<int32_t>(values[2]);
            event.message.y = static_cast<int32_t>(values[3]);
            first = 5;
        }
        event.frame = static_cast<int>(frames());
        event.firstDelta = file->deltas.size();
        for (size_t i = first; i < w.size(); ++i) {
            long long delta = 0;
            if (!number(w[i], INT32_MIN, INT32_MAX, &delta)) {
                *why = "bad clock reading";
                return false;
            }
            file->deltas.push_back(static_cast<int32_t>(delta));
        }
        event.deltaCount = file->deltas.size() - event.firstDelta;
        // Every line ends with the reading taken when the game asked for its
        // next message.
        if (event.deltaCount == 0) {
            *why = "an event line without its clock reading";
            return false;
        }
        if (event.kind == ReplayEvent::Timer && !addFrames(1, why)) {
            return false;
        }
        file->events.push_back(event);
        return true;
    }

    bool finish(std::string* why) {
        if (file->events.empty()) {
            *why = "no events";
            return false;
        }
        file->frames = frames();
        return true;
    }

  private:
    uint64_t frames() const { return static_cast<uint64_t>(file->startFrame) + timers; }

    bool addFrames(uint64_t n, std::string* why) {
        timers += n;
        if (frames() > mostFrames) {
            *why = "too many frames";
            return false;
        }
        return true;
    }

    bool repeat(const std::vector<std::string>& w, std::string* why) {
        long long n = 0;
        if (w.size() != 2 || !number(w[1], 1, static_cast<long long>(mostFrames), &n) ||
            file->events.empty() || file->events.back().kind != ReplayEvent::Timer ||
            file->events.back().hasSync) {
            *why = "a repeat line that follows no timer line";
            return false;
        }
        file->events.back().repeat += static_cast<uint32_t>(n);
        return addFrames(static_cast<uint64_t>(n), why);
    }

    bool sync(const std::vector<std::string>& w, std::string* why) {
        long long frame = 0;
        uint64_t digest = 0;
        if (w.size() != 3 || file->events.empty() || file->events.back().hasSync ||
            !number(w[1], 0, INT32_MAX, &frame) || !digestOf(w[2], &digest) ||
            static_cast<uint64_t>(frame) != frames()) {
            *why = "a bad state digest line";
            return false;
        }
        file->events.back().hasSync = true;
        file->events.back().syncDigest = digest;
        return true;
    }

    ReplayFile* file;
    uint64_t timers = 0;
};

bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

} // namespace

uint64_t replayDigest(const void* data, size_t size, uint64_t seed) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

bool parseReplay(const std::string& bytes, ReplayFile* file, std::string* error) {
    *file = ReplayFile{};
    if (bytes.size() > largestFile) {
        return fail(error, "not a replay: larger than 64 MB");
    }
    const std::string magic = "varlox-replay ";
    size_t firstEnd = bytes.find('\n');
    if (bytes.compare(0, magic.size(), magic) != 0 || firstEnd == std::string::npos) {
        return fail(error, "not a replay file");
    }
    std::string format = bytes.substr(magic.size(), firstEnd - magic.size());
    if (format != std::to_string(replayFormatVersion)) {
        return fail(error, "replay format " + format.substr(0, 20) + "; this game reads format " +
                               std::to_string(replayFormatVersion));
    }
    // The checksum line closes the file; whatever lacks it was cut short.
    std::string body = bytes;
    if (!body.empty() && body.back() == '\n') {
        body.pop_back();
    }
    size_t lastStart = body.rfind('\n');
    if (lastStart == std::string::npos || body.compare(lastStart + 1, 9, "checksum ") != 0) {
        return fail(error, "truncated: the checksum line at its end is missing");
    }
    uint64_t stored = 0;
    if (!digestOf(body.substr(lastStart + 10), &stored)) {
        return fail(error, "damaged: a bad checksum line");
    }
    size_t covered = lastStart + 1;
    std::vector<std::string> lines;
    size_t at = firstEnd + 1;
    while (at < covered) {
        size_t end = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    const char* keys[] = {"game",  "device", "kind",     "frame",
                          "clock", "career", "settings", "resume"};
    const size_t headerLines = sizeof keys / sizeof keys[0];
    std::string values[headerLines];
    for (size_t i = 0; i < headerLines; ++i) {
        std::string key = std::string(keys[i]) + " ";
        if (i >= lines.size() || lines[i].compare(0, key.size(), key) != 0) {
            return fail(error, std::string("damaged: no ") + keys[i] + " line in the header");
        }
        values[i] = lines[i].substr(key.size());
    }
    file->gameVersion = values[0];
    if (file->gameVersion != VARLOX_VERSION) {
        return fail(error, "recorded by Varlox " + file->gameVersion.substr(0, 40) +
                               "; this is Varlox " VARLOX_VERSION +
                               ", which plays only its own replays");
    }
    if (replayDigest(bytes.data(), covered) != stored) {
        return fail(error, "wrong checksum: the file was damaged or changed");
    }
    file->device = values[1];
    file->kind = values[2];
    long long frame = 0;
    long long clock = 0;
    if ((file->kind != "run" && file->kind != "race") || !number(values[3], 0, INT32_MAX, &frame) ||
        !number(values[4], 0, UINT32_MAX, &clock) ||
        !saveBytes(values[5], &file->hasCareer, &file->career) ||
        !saveBytes(values[6], &file->hasSettings, &file->settings)) {
        return fail(error, "damaged: a bad header");
    }
    file->startFrame = static_cast<int>(frame);
    file->clockStart = static_cast<uint32_t>(clock);
    file->resume = values[7] == "-" ? "" : values[7];
    if (file->kind == "race" && file->resume.empty()) {
        return fail(error, "damaged: a race without the state it starts from");
    }
    EventReader events(file);
    size_t n = headerLines;
    for (; n < lines.size() && lines[n].compare(0, 7, "result ") != 0; ++n) {
        std::string why;
        if (lines[n].empty() || !events.line(words(lines[n]), &why)) {
            return fail(error, "damaged at line " + std::to_string(n + 2) + ": " +
                                   (why.empty() ? "an empty line" : why));
        }
    }
    std::string why;
    if (!events.finish(&why)) {
        return fail(error, "damaged: " + why);
    }
    if (n + 1 != lines.size()) {
        return fail(error, "damaged: the result line must come last, once");
    }
    file->result = lines[n].substr(7);
    return true;
}

const std::string& ReplayWriter::HexCache::of(const std::string& b) {
    if (b != bytes) {
        bytes = b;
        text = hex(b);
    }
    return text;
}

void ReplayWriter::begin(const ReplayFile& h) {
    text = "varlox-replay " + std::to_string(replayFormatVersion) + "\n";
    text += "game " + h.gameVersion + "\n";
    text += "device " + h.device + "\n";
    text += "kind " + h.kind + "\n";
    text += "frame " + std::to_string(h.startFrame) + "\n";
    text += "clock " + std::to_string(h.clockStart) + "\n";
    text += "career ";
    text += h.hasCareer ? std::string_view(career.of(h.career)) : "-";
    text += "\nsettings ";
    text += h.hasSettings ? std::string_view(settings.of(h.settings)) : "-";
    text += "\n";
    text += "resume " + (h.resume.empty() ? "-" : h.resume) + "\n";
    line = "c";
    repeatedLine.clear();
    repeats = 0;
    last = h.clockStart;
}

void ReplayWriter::reading(uint32_t value) {
    line += ' ';
    line += std::to_string(static_cast<int32_t>(value - last));
    last = value;
}

void ReplayWriter::flushLine() {
    if (line.empty()) {
        return;
    }
    if (line[0] == 't' && line == repeatedLine) {
        ++repeats;
    } else {
        if (repeats > 0) {
            text += "= " + std::to_string(repeats) + "\n";
        }
        repeats = 0;
        text += line + "\n";
        repeatedLine = line;
    }
    line.clear();
}

void ReplayWriter::message(const Message& m, int frame) {
    flushLine();
    if (m.type == MsgTimer) {
        line = "t";
    } else {
        line = typeName(m.type) + " " + std::to_string(frame) + " " + std::to_string(m.param) +
               " " + std::to_string(m.x) + " " + std::to_string(m.y);
    }
}

void ReplayWriter::sync(uint64_t digest, int frame) {
    // Only after the line's last reading: the line is complete.
    flushLine();
    if (repeats > 0) {
        text += "= " + std::to_string(repeats) + "\n";
        repeats = 0;
    }
    repeatedLine.clear();
    text += "s " + std::to_string(frame) + " " + digestText(digest) + "\n";
}

std::string ReplayWriter::finish(const std::string& result) {
    flushLine();
    if (repeats > 0) {
        text += "= " + std::to_string(repeats) + "\n";
        repeats = 0;
    }
    repeatedLine.clear();
    std::string out = text + "result " + result + "\n";
    out += "checksum " + digestText(replayDigest(out.data(), out.size())) + "\n";
    return out;
}
