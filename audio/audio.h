// Audio: our sound library (speaker, sounds, music, channels) and the game's
// effects, music choice and engine pitch.
#pragma once

#include <cstdint>

class hssChannel;

// One effect: PCM samples loaded from a WAV file or an in-memory WAV image.
class hssSound {
public:
    hssSound(const char* codeName); // codeName is what the audio log prints
    virtual ~hssSound();
    int load(const char* path);              // a file path; result ignored by the game
    int load(const void* data, bool copy);   // an in-memory RIFF WAVE image
    void loop(bool on);
    void volume(unsigned level);
    const char* codeName() const { return name; }

private:
    const char* name;
    friend class hssSpeaker;
    struct Data;
    Data* data = nullptr;
    bool looping = false;
    unsigned level = 64;
};

// One tracker module.
class hssMusic {
public:
    hssMusic();
    virtual ~hssMusic();
    int load(const char* path);
    void loop(bool on);
    void volume(unsigned level);

private:
    friend class hssSpeaker;
    struct Data;
    Data* data = nullptr;
    bool looping = false;
    unsigned level = 64;
};

// A playing voice.
class hssChannel {
public:
    unsigned frequency();
    void frequency(unsigned hz);
    int index = 0;
};

// The output device and mixer.
class hssSpeaker {
public:
    hssSpeaker();
    virtual ~hssSpeaker();
    int open(unsigned rate, unsigned bits, bool stereo, unsigned a, unsigned b);
    void close();
    void volumeSounds(unsigned v);
    unsigned volumeSounds();
    void volumeMusics(unsigned v);
    unsigned volumeMusics();
    int playSound(hssSound* sound, unsigned flags);
    int playMusic(hssMusic* music, unsigned flags);
    void stopSounds();
    void stopMusics();
    hssChannel* channel(int voice);
};

// The game's sound objects, alive for the whole run.
extern hssSpeaker speaker;
extern hssMusic music;
extern hssSound sndImpact, sndMenu, sndExplosion, sndMissile;
extern hssSound sndCount3, sndCount2, sndCount1, sndGo, sndEngine;
extern int inGameMusic;

// Plays an effect on a free voice (the game's usual call).
int playEffect(hssSound& sound);
// Start-up: open the output and load the effects.
void openSoundOutput();
void loadSoundEffects();
// Stops the music, then picks (and in the menus starts) the module.
void chooseMusic();
// which: 0 effects, 1 music; direction +1 or -1.
void volumeStep(int which, int direction);
// Race setup: reload, loop and play the engine sound; remember its voice.
void startEngineSound();
// Each race frame, before the race step.
void updateEnginePitch();
