// Audio: our sound library (speaker, sounds, music, channels) and the game's
// effects, music choice and engine pitch.
//
// Every call is made on the game thread; the mixer runs on the audio thread
// and only ever sees state published under a short lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class hssChannel;
struct SoundData;
struct MusicData;

// Paths given to the loads: a game path starting with a backslash
// ("\Sounds\sblam.wav") is looked up in the game folder; anything else is an
// ordinary file path.

// One effect: PCM samples loaded from a WAV file or an in-memory WAV image.
class hssSound {
  public:
    hssSound(const char* codeName); // codeName is what the audio log prints
    virtual ~hssSound();
    int load(const char* path); // 1 on success; a failed load leaves the sound silent
    // An in-memory RIFF WAVE image whose length is taken from its RIFF header.
    int load(const void* data, bool copy);
    // The same with the image's length known: nothing past it is read.
    int load(const void* data, size_t size, bool copy);
    void loop(bool on);
    void volume(unsigned level);
    const char* codeName() const { return name; }
    unsigned volume() const { return level; }
    bool looped() const { return looping; }
    unsigned frames() const; // decoded mono frames, 0 when unloaded
    unsigned rate() const;   // recorded rate in Hz, 0 when unloaded

  private:
    void replace(SoundData* fresh);
    const char* name;
    friend class hssSpeaker;
    SoundData* data = nullptr;
    bool looping = false;
    unsigned level = 64;
};

// One tracker module.
class hssMusic {
  public:
    hssMusic();
    virtual ~hssMusic();
    int load(const char* path); // 1 on success; a failed load leaves the music silent
    void loop(bool on);
    void volume(unsigned level);
    unsigned volume() const { return level.load(); }
    bool looped() const { return looping.load(); }
    bool loaded() const;
    const char* path() const { return loadedPath; } // as last given to load

  private:
    friend class hssSpeaker;
    void replace(MusicData* fresh);
    void play();
    static void stopAll();
    static bool isPlaying();
    static void mixInto(int32_t* mix, int frames, unsigned speakerVolume);
    MusicData* data = nullptr; // written under the music lock
    char loadedPath[256] = {};
    std::atomic<bool> looping{false};
    std::atomic<unsigned> level{64};
};

// A playing voice.
class hssChannel {
  public:
    unsigned frequency();        // playback rate in Hz; 0 for no voice
    void frequency(unsigned hz); // re-pitches at once
    int index = 0;
};

// The output device and mixer.
class hssSpeaker {
  public:
    static constexpr int voiceCount = 32;

    hssSpeaker();
    virtual ~hssSpeaker();
    int open(unsigned rate, unsigned bits, bool stereo, unsigned a, unsigned b);
    void close();
    void volumeSounds(unsigned v);
    unsigned volumeSounds();
    void volumeMusics(unsigned v);
    unsigned volumeMusics();
    int playSound(hssSound* sound, unsigned flags); // the voice, or -1
    int playMusic(hssMusic* music, unsigned flags);
    void stopSounds();
    void stopMusics();
    hssChannel* channel(int voice); // never null; an invalid voice gives a detached channel
    int activeVoices();             // voices currently playing an effect
    bool musicPlaying();            // started and not stopped (silent if its load failed)

    // Fills `frames` mono 16-bit samples at the output rate. Called on the
    // audio thread by the device; tests and benchmarks call it directly.
    static void mix(int16_t* out, int frames);

  private:
    friend class hssSound;
    static void retireVoices(const SoundData* data);
};
