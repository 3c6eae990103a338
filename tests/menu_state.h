// Keeps the menu, career, option and race state of one test from leaking into
// the next: copied on construction, put back on destruction.
#pragma once

#include "audio/audio.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/options.h"
#include "race/race.h"
#include "race/sound.h"

class MenuStateGuard {
  public:
    MenuStateGuard() = default;
    ~MenuStateGuard() {
        menu = savedMenu;
        career = savedCareer;
        options = savedOptions;
        race = savedRace;
        speaker.volumeSounds(savedEffects);
        speaker.volumeMusics(savedMusics);
    }
    MenuStateGuard(const MenuStateGuard&) = delete;
    MenuStateGuard& operator=(const MenuStateGuard&) = delete;

  private:
    MenuState savedMenu = menu;
    CareerState savedCareer = career;
    Options savedOptions = options;
    RaceState savedRace = race;
    unsigned savedEffects = speaker.volumeSounds();
    unsigned savedMusics = speaker.volumeMusics();
};

// A menu frame with nothing pending: no capture, activation, digit key, tap
// or button slide.
inline void clearMenuInput() {
    menu.inMenus = 1;
    menu.captureKeys = 0;
    menu.pendingActivation = 0;
    menu.digitShortcut = 0;
    menu.tapX = menu.tapY = menu.tapUnseen = 0;
    menu.buttonSlideFrames = 0;
}
