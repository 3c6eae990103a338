// Build step: writes the man page from the option table.
#include <cstdio>

#include "platform/options.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: varlox_man OUTPUT.6\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::string page = manPage(VARLOX_VERSION);
    bool ok = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
