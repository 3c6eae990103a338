// The player's options: one global instance, `options`. Difficulty and
// autoAccelerate are stored in career.dat, the rest in settings.ini. Data only.
#pragma once

#include <cstdint>

enum RaceAction : int {
    TurnLeft = 0,
    TurnRight = 1,
    UseBoost = 2,
    Fire = 3,
    ExitToMenu = 4,
    Accelerate = 5,
    Brake = 6,
};
constexpr int16_t Unbound = -10;

struct Options {
    int difficulty = 2;       // 1 Easy, 2 Medium, 3 Advanced
    int autoAccelerate = 1;   // 0 or 1
    float sensitivity = 1.0f; // 0.1..2.0
    int collisionsOn = 1;     // 0 or 1
    int distanceRecord = 0;   // best infinite-race distance
    int unlimitedItems = 0;   // the About page's hidden tap: items are not used up
    int inGameMusic = 1;      // 0 or 1: the race music (off for a better frame rate)
    int16_t keyBindings[7] = {Unbound, Unbound, Unbound, Unbound, Unbound, Unbound, Unbound};
};

extern Options options;
