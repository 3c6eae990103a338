// The game's sounds: the nine effects, the music choice, the volume steps and
// the engine pitch.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "menu/state.h"
#include "platform/platform.h"
#include "race/options.h"
#include "race/simulation.h"
#include "race/sound.h"

hssSpeaker speaker;
hssMusic music;
hssSound sndImpact("sndImpact"), sndMenu("sndMenu"), sndExplosion("sndExplosion"),
    sndMissile("sndMissile");
hssSound sndCount3("sndCount3"), sndCount2("sndCount2"), sndCount1("sndCount1"), sndGo("sndGo"),
    sndEngine("sndEngine");
int engineVoice = -1;
unsigned engineBaseFrequency = 0;

namespace {

constexpr unsigned playFlags = 0x10000000;

struct Effect {
    hssSound* sound;
    const char* source; // a game path, or an embedded resource name
    bool embedded;
    bool looping;
    unsigned volume;
};

// Start-up order: the four files, then the countdown -3, -2, -1, 0.
const Effect startUpEffects[] = {
    {&sndImpact, "\\Sounds\\sblam.wav", false, false, 32},
    {&sndMenu, "\\Sounds\\smenu.wav", false, false, 32},
    {&sndExplosion, "\\Sounds\\sexpl.wav", false, false, 64},
    {&sndMissile, "\\Sounds\\smiss.wav", false, false, 64},
    {&sndCount3, "embedded/count3.wav", true, false, 64},
    {&sndCount2, "embedded/count2.wav", true, false, 64},
    {&sndCount1, "embedded/count1.wav", true, false, 64},
    {&sndGo, "embedded/go.wav", true, false, 64},
};
const Effect engineEffect = {&sndEngine, "embedded/engine.wav", true, true, 24};

// 1 when the sound loaded.
int loadEffect(const Effect& effect) {
    int loaded = 0;
    if (effect.embedded) {
        const uint8_t* image = nullptr;
        size_t size = 0;
        platformResource(effect.source, &image, &size);
        loaded = effect.sound->load(image, size, true);
    } else {
        loaded = effect.sound->load(effect.source);
    }
    effect.sound->loop(effect.looping);
    effect.sound->volume(effect.volume);
    return loaded;
}

} // namespace

int playEffect(hssSound& sound) {
    return speaker.playSound(&sound, playFlags);
}

void openSoundOutput() {
    speaker.open(22050, 16, false, 1, 4);
    speaker.volumeSounds(32);
}

void loadSoundEffects() {
    std::string failed;
    for (const Effect& effect : startUpEffects) {
        if (loadEffect(effect) == 0 && !effect.embedded) {
            failed += std::string(" ") + (std::strrchr(effect.source, '\\') + 1);
        }
    }
    // A player hears what is missing; say which, once. Headless runs are
    // silent anyway.
    char folder[4096];
    if (!failed.empty() && !platformIsHeadless() &&
        platformGamePath("\\Sounds", folder, sizeof folder)) {
        std::fprintf(stderr,
                     "varlox: sounds missing or damaged in %s:%s; the game runs without them\n",
                     folder, failed.c_str());
    }
}

void chooseRaceMusic() {
    speaker.stopMusics();
    if (menu.introPending != 0 || menu.inMenus == 1) {
        return;
    }
    if (options.inGameMusic == 1) {
        // Loaded now, started by the race clock at second 1.
        char module[32];
        std::snprintf(module, sizeof(module), "\\Musics\\course%d.tkm", gameRand() % 9 + 1);
        music.load(module);
        music.loop(true);
        music.volume(32);
    }
}

void playMenuMusic(const char* module, unsigned volume) {
    music.load(module);
    music.loop(true);
    music.volume(32);
    if (volume != 32) {
        music.volume(volume);
    }
    speaker.playMusic(&music, playFlags);
}

void volumeStep(int which, int direction) {
    unsigned current = which == 0 ? speaker.volumeSounds() : speaker.volumeMusics();
    // Unsigned on purpose: stepping below 0 wraps to a huge value and is refused.
    unsigned next = current + 4u * static_cast<unsigned>(direction);
    if (next > 64) {
        return;
    }
    if (which == 0) {
        speaker.volumeSounds(next);
    } else {
        speaker.volumeMusics(next);
    }
}

void startEngineSound() {
    loadEffect(engineEffect);
    engineVoice = playEffect(sndEngine);
    engineBaseFrequency = speaker.channel(engineVoice)->frequency();
}

void updateEnginePitch() {
    double step = race.shipStep[1];
    if (!(step - 0.1 > 0 || step + 0.1 < 0)) {
        return; // standing still or crawling: keep the last pitch
    }
    double hz = (race.shipSpeed[1] * 0.001 + 1.0) * engineBaseFrequency;
    // Out-of-range values saturate, as the handheld's conversion does.
    unsigned frequency = 0;
    if (hz >= 4294967295.0) {
        frequency = 4294967295u;
    } else if (hz > 0) {
        frequency = static_cast<unsigned>(hz);
    }
    speaker.channel(engineVoice)->frequency(frequency);
}
