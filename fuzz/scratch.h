// Where a fuzz target keeps its files: $TMPDIR, which tools/fuzz.sh sets to a
// folder of each run's own (so that runs side by side never remove each
// other's files); else tmpfs where there is one, as saves flush every write.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && tmp[0] == '/') {
        return tmp;
    }
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}
