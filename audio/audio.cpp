// Sound layer: placeholder definitions so the game links; the mixer follows.
#include "audio/audio.h"

hssSpeaker speaker;
hssMusic music;
hssSound sndImpact("sndImpact"), sndMenu("sndMenu"), sndExplosion("sndExplosion"),
    sndMissile("sndMissile");
hssSound sndCount3("sndCount3"), sndCount2("sndCount2"), sndCount1("sndCount1"), sndGo("sndGo"),
    sndEngine("sndEngine");
int inGameMusic = 1;

hssSound::hssSound(const char* codeName) : name(codeName) {}
hssSound::~hssSound() {}
int hssSound::load(const char*) {
    return 0;
}
int hssSound::load(const void*, bool) {
    return 0;
}
void hssSound::loop(bool on) {
    looping = on;
}
void hssSound::volume(unsigned v) {
    level = v;
}

hssMusic::hssMusic() {}
hssMusic::~hssMusic() {}
int hssMusic::load(const char*) {
    return 0;
}
void hssMusic::loop(bool on) {
    looping = on;
}
void hssMusic::volume(unsigned v) {
    level = v;
}

unsigned hssChannel::frequency() {
    return 0;
}
void hssChannel::frequency(unsigned) {}

static unsigned soundsVolume = 32, musicVolume = 32;
static hssChannel dummyChannel;

hssSpeaker::hssSpeaker() {}
hssSpeaker::~hssSpeaker() {}
int hssSpeaker::open(unsigned, unsigned, bool, unsigned, unsigned) {
    return 0;
}
void hssSpeaker::close() {}
void hssSpeaker::volumeSounds(unsigned v) {
    soundsVolume = v;
}
unsigned hssSpeaker::volumeSounds() {
    return soundsVolume;
}
void hssSpeaker::volumeMusics(unsigned v) {
    musicVolume = v;
}
unsigned hssSpeaker::volumeMusics() {
    return musicVolume;
}
int hssSpeaker::playSound(hssSound*, unsigned) {
    return -1;
}
int hssSpeaker::playMusic(hssMusic*, unsigned) {
    return -1;
}
void hssSpeaker::stopSounds() {}
void hssSpeaker::stopMusics() {}
hssChannel* hssSpeaker::channel(int) {
    return &dummyChannel;
}

int playEffect(hssSound& sound) {
    return speaker.playSound(&sound, 0x10000000);
}
void openSoundOutput() {}
void loadSoundEffects() {}
void chooseMusic() {}
void volumeStep(int, int) {}
void startEngineSound() {}
void updateEnginePitch() {}
