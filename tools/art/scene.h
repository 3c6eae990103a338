// A rough preview of an environment for the contact sheets: its panorama,
// road, sides and sprites in a simple perspective, with a ship on top. It is
// only a look at how the pictures combine, not the game's renderer.
#pragma once

#include "art.h"

#include <vector>

struct EnvParts {
    const char* name;
    int road;
    int pano, panoSmall;
    int verge;             // flat verge picture, or 0
    int wallLow, wallHigh; // wall layers, or 0
    int spriteA, spriteB;
    std::vector<int> pictures; // every picture the environment uses
};

const EnvParts& envParts(int env);
bool renderScene(const std::string& assetDir, int env, bool small, Bitmap* out);
