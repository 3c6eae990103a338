// varlox_artgen: paints every bitmap of the game into ASSETS/bitmaps/NNN.bmp,
// or writes contact sheets of the bitmaps found there.
//   varlox_artgen ASSETS [NUMBER...]     regenerate all (or only the numbers)
//   varlox_artgen --sheets OUT ASSETS    contact sheets as PNG files
//   varlox_artgen --zoom OUT.png ASSETS ZOOM NUMBER...   a close look
//   varlox_artgen --montage OUT.png COLUMNS SHOT.png...  screenshots side by side
//   varlox_artgen --icons OUT            desktop and web app icons OUT/16.png ... OUT/512.png
#include "art.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: varlox_artgen ASSETS [NUMBER...]\n"
                         "       varlox_artgen --sheets OUT ASSETS\n"
                         "       varlox_artgen --icons OUT\n");
    return 2;
}

bool makeDir(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

int generate(const std::string& assets, int argc, char** argv) {
    std::string dir = assets + "/bitmaps";
    if (!makeDir(assets) || !makeDir(dir)) {
        std::fprintf(stderr, "artgen: cannot create %s\n", dir.c_str());
        return 1;
    }
    for (const Picture& p : pictureTable()) {
        bool wanted = argc == 0;
        for (int i = 0; i < argc; ++i) {
            wanted = wanted || std::atoi(argv[i]) == p.number;
        }
        if (!wanted) {
            continue;
        }
        Bitmap b = p.make(p.number, p.w, p.h);
        if (b.w != p.w || b.h != p.h) {
            std::fprintf(stderr, "artgen: %d painted at %dx%d, not %dx%d\n", p.number, b.w, b.h,
                         p.w, p.h);
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.bmp", p.number);
        if (!writeBmp(dir + name, b)) {
            std::fprintf(stderr, "artgen: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--sheets") == 0) {
        if (!makeDir(argv[2])) {
            std::fprintf(stderr, "artgen: cannot create %s\n", argv[2]);
            return 1;
        }
        return writeSheets(argv[3], argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        if (!makeDir(argv[2])) {
            std::fprintf(stderr, "artgen: cannot create %s\n", argv[2]);
            return 1;
        }
        return writeIcons(argv[2]);
    }
    if (argc >= 6 && std::strcmp(argv[1], "--zoom") == 0) {
        std::vector<int> numbers;
        for (int i = 5; i < argc; ++i) {
            numbers.push_back(std::atoi(argv[i]));
        }
        return writeZoom(argv[3], argv[2], std::atoi(argv[4]), numbers);
    }
    if (argc >= 5 && std::strcmp(argv[1], "--montage") == 0) {
        return writeMontage(argv[2], std::atoi(argv[3]),
                            std::vector<std::string>(argv + 4, argv + argc));
    }
    if (argc < 2 || argv[1][0] == '-') {
        return usage();
    }
    return generate(argv[1], argc - 2, argv + 2);
}
