// The replay reader: any bytes are read or refused with a reason, never a
// fault; what it accepts has every count and index in range. A race's
// starting state goes through the game's own reader of it too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/replay.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Most changes break the checksum: fuzz past it too, sealing the body
    // again, so that the lines behind it are read.
    for (int sealed = 0; sealed < 2; ++sealed) {
        if (sealed == 1) {
            size_t end = bytes.rfind("checksum ");
            if (end == std::string::npos) {
                return 0;
            }
            bytes.resize(end);
            char digest[24];
            std::snprintf(
                digest, sizeof digest, "%016llx",
                static_cast<unsigned long long>(replayDigest(bytes.data(), bytes.size())));
            bytes += std::string("checksum ") + digest + "\n";
        }
        ReplayFile file;
        std::string error;
        if (!parseReplay(bytes, &file, &error)) {
            if (error.empty()) {
                std::abort(); // a refusal says why
            }
            continue;
        }
        uint64_t frames = static_cast<uint64_t>(file.startFrame);
        for (const ReplayEvent& event : file.events) {
            if (event.firstDelta + event.deltaCount > file.deltas.size() || event.repeat == 0) {
                std::abort();
            }
            frames += event.kind == ReplayEvent::Timer ? event.repeat : 0;
        }
        if (file.events.empty() || frames != file.frames) {
            std::abort();
        }
        if (file.kind == "race") {
            restoreReplayState(file.resume.c_str());
        }
    }
    return 0;
}
