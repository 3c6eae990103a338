// The game's sounds over the sound library: the nine effects, the music choice,
// the volume steps and the engine pitch.
#pragma once

#include "audio/audio.h"

// The game's sound objects, alive for the whole run.
extern hssSpeaker speaker;
extern hssMusic music;
extern hssSound sndImpact, sndMenu, sndExplosion, sndMissile;
extern hssSound sndCount3, sndCount2, sndCount1, sndGo, sndEngine;

// Engine pitch state, set by startEngineSound.
extern int engineVoice;
extern unsigned engineBaseFrequency;

// Plays an effect on a free voice (the game's usual call).
int playEffect(hssSound& sound);
// Start-up: open the output and load the effects.
void openSoundOutput();
void loadSoundEffects();
// Stops the music; in a race (intro over, menus off) with in-game music on,
// loads a course module, which the race clock starts at second 1. The menus
// choose their own music (chooseMusic, menu/menu.h) through playMenuMusic.
void chooseRaceMusic();
// Loads, loops and starts a menu module at volume (set after 32).
void playMenuMusic(const char* module, unsigned volume);
// which: 0 effects, 1 music; direction +1 or -1.
void volumeStep(int which, int direction);
// Race setup: reload, loop and play the engine sound; remember its voice.
void startEngineSound();
// Each race frame, before the race step.
void updateEnginePitch();
