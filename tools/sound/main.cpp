// varlox_soundgen: writes every sound effect and music module of the game.
// Usage: varlox_soundgen ASSETS_DIR
#include "soundgen.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path assets = argv[1];
        soundgen::writeEffects(assets);
        soundgen::writeMusic(assets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varlox_soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
