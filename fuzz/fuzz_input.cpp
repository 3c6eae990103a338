// The headless input script: any text is read or refused with a message
// naming its line, never a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz/scratch.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path = [] {
        std::string pattern = scratchFolder() + "/varlox-fuzz-input-XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            std::abort();
        }
        ::close(fd);
        return pattern;
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();
    }
    std::string error;
    if (!headlessLoadInput(path, &error) && error.find(path + ":") != 0) {
        std::abort(); // a refusal names the file and the line
    }
    return 0;
}
