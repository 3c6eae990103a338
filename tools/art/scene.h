// A rough preview of an environment for the contact sheets: its panorama,
// road, sides and sprites in a simple perspective, with a ship on top. It is
// only a look at how the pictures combine, not the game's renderer. The
// parts come from the environment's registry row (its art member).
#pragma once

#include "art.h"
#include "race/environments.h"

bool renderScene(const std::string& assetDir, int env, bool small, Bitmap* out);
