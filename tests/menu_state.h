// Keeps the menu, career and option globals of one test from leaking into
// the next: saved on construction, restored on destruction.
#pragma once

#include <cstring>

#include "audio/audio.h"
#include "menu/menu.h"
#include "shell/shell.h"

class MenuStateGuard {
  public:
    MenuStateGuard() { std::memcpy(savedKeys, keyBindings, sizeof savedKeys); }
    ~MenuStateGuard() {
        std::memcpy(keyBindings, savedKeys, sizeof savedKeys);
        for (const Slot& slot : ints) {
            *slot.at = slot.value;
        }
        sensitivity = savedSensitivity;
        speaker.volumeSounds(savedEffects);
        speaker.volumeMusics(savedMusics);
    }
    MenuStateGuard(const MenuStateGuard&) = delete;
    MenuStateGuard& operator=(const MenuStateGuard&) = delete;

  private:
    struct Slot {
        int* at;
        int value;
    };
    Slot ints[24] = {
        {&careerRace, careerRace},
        {&shipsUnlocked, shipsUnlocked},
        {&shipIndex, shipIndex},
        {&careerBoosts, careerBoosts},
        {&careerMissiles, careerMissiles},
        {&rewardKind, rewardKind},
        {&difficulty, difficulty},
        {&autoAccelerate, autoAccelerate},
        {&collisionsOn, collisionsOn},
        {&distanceRecord, distanceRecord},
        {&unlimitedItems, unlimitedItems},
        {&inGameMusic, inGameMusic},
        {&menuPage, menuPage},
        {&menuCursor, menuCursor},
        {&inMenus, inMenus},
        {&captureKeys, captureKeys},
        {&captureIndex, captureIndex},
        {&pendingActivation, pendingActivation},
        {&trackChoice, trackChoice},
        {&raceType, raceType},
        {&digitShortcut, digitShortcut},
        {&tapX, tapX},
        {&tapY, tapY},
        {&buttonSlideFrames, buttonSlideFrames},
    };
    int16_t savedKeys[7];
    float savedSensitivity = sensitivity;
    unsigned savedEffects = speaker.volumeSounds();
    unsigned savedMusics = speaker.volumeMusics();
};
