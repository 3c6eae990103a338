// The speaker: effect voices, their resampling, and the mix the device pulls.
#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/mixer.h"
#include "platform/platform.h"

namespace {

// One effect voice. Phase and step are 32.32 fixed point in source samples.
struct Voice {
    const SoundData* data; // null: free
    uint64_t phase;
    uint64_t step;
    unsigned frequency;
    unsigned level;
    bool looping;
    uint32_t started; // play order, to steal the oldest one-shot when full
};

constexpr unsigned outputRate = 22050;          // mono 16-bit, the only output the game asks for
constexpr unsigned highestFrequency = 1u << 20; // keeps the step far from overflow

// Guarded by voiceLock.
Voice voices[hssSpeaker::voiceCount];
uint32_t playCount = 0;
SpinLock voiceLock;

std::atomic<unsigned> soundsVolume{32};
std::atomic<unsigned> musicsVolume{32};
bool deviceOpen = false;

hssChannel channels[hssSpeaker::voiceCount];
hssChannel detachedChannel;

// The bus limiter: the game stacks effects freely (an explosion twice and an
// impact in one frame), so the sum is turned down instead of squared off.
// Below the knee it passes the mix untouched; above it the peak envelope
// maps onto a curve that bends away toward the ceiling and never reaches full
// scale. Peaks are caught on their first sample; the gain comes back over
// about 80 ms. Only the audio thread touches the envelope.
constexpr float limiterKnee = 20000.0f;
constexpr float limiterCeiling = 31000.0f;
float limiterEnvelope = 0.0f;
std::atomic<bool> limiterReset{true}; // set by the stop calls: start afresh
const float limiterRelease = std::exp(-1.0f / (0.08f * static_cast<float>(outputRate)));

int16_t limit(int32_t sample) {
    float level = std::fabs(static_cast<float>(sample));
    limiterEnvelope = std::max(level, limiterEnvelope * limiterRelease);
    if (limiterEnvelope <= limiterKnee) {
        return static_cast<int16_t>(sample);
    }
    constexpr float room = limiterCeiling - limiterKnee;
    float shaped = limiterKnee + room * (1.0f - std::exp((limiterKnee - limiterEnvelope) / room));
    float out = static_cast<float>(sample) * (shaped / limiterEnvelope);
    return static_cast<int16_t>(std::lround(out));
}

uint64_t stepFor(unsigned frequency) {
    uint64_t hz = std::min(frequency, highestFrequency);
    return (hz << 32) / outputRate;
}

// Adds one voice into the mix buffer; frees it when a one-shot runs out.
void mixVoice(Voice& voice, int32_t* mix, int frames, unsigned volume) {
    const int16_t* samples = voice.data->samples.data();
    const uint64_t length = voice.data->samples.size();
    const uint64_t end = length << 32;
    const int32_t gain = mixGain(voice.level, volume);
    uint64_t phase = voice.phase;
    for (int i = 0; i < frames; ++i) {
        if (phase >= end) {
            if (!voice.looping) {
                voice.data = nullptr;
                return;
            }
            phase %= end;
        }
        uint64_t at = phase >> 32;
        int32_t a = samples[at];
        int32_t b = at + 1 < length ? samples[at + 1] : (voice.looping ? samples[0] : a);
        int32_t fraction = static_cast<int32_t>((phase >> 16) & 0xFFFF);
        int32_t value = a + static_cast<int32_t>((static_cast<int64_t>(b - a) * fraction) >> 16);
        mix[i] += (value * gain) >> 12;
        phase += voice.step;
    }
    voice.phase = phase;
}

void mixCallback(int16_t* out, int frames) {
    hssSpeaker::mix(out, frames);
}

} // namespace

void hssSpeaker::mix(int16_t* out, int frames) {
    constexpr int block = 256;
    int32_t sum[block];
    while (frames > 0) {
        int n = std::min(frames, block);
        std::fill(sum, sum + n, 0);
        hssMusic::mixInto(sum, n, musicsVolume.load(std::memory_order_relaxed));
        unsigned volume = soundsVolume.load(std::memory_order_relaxed);
        {
            SpinGuard guard(voiceLock);
            for (Voice& voice : voices) {
                if (voice.data != nullptr) {
                    mixVoice(voice, sum, n, volume);
                }
            }
        }
        if (limiterReset.exchange(false, std::memory_order_relaxed)) {
            limiterEnvelope = 0.0f;
        }
        for (int i = 0; i < n; ++i) {
            out[i] = limit(sum[i]);
        }
        out += n;
        frames -= n;
    }
}

void hssSpeaker::retireVoices(const SoundData* data) {
    if (data == nullptr) {
        return;
    }
    SpinGuard guard(voiceLock);
    for (Voice& voice : voices) {
        if (voice.data == data) {
            voice.data = nullptr;
        }
    }
}

hssSpeaker::hssSpeaker() {}

// The device is closed by the platform at shutdown; the mix only touches
// plain tables, so a late callback still finds valid (silent) state.
hssSpeaker::~hssSpeaker() {}

// The output format is fixed; the arguments are accepted as the game passes them.
int hssSpeaker::open(unsigned, unsigned, bool, unsigned, unsigned) {
    if (deviceOpen) {
        return 1;
    }
    deviceOpen = platformOpenAudio(outputRate, mixCallback);
    return deviceOpen ? 1 : 0;
}

void hssSpeaker::close() {
    if (deviceOpen) {
        platformCloseAudio();
        deviceOpen = false;
    }
}

void hssSpeaker::volumeSounds(unsigned v) {
    audioLog("volume-sounds %u", v);
    soundsVolume.store(v);
}

unsigned hssSpeaker::volumeSounds() {
    return soundsVolume.load();
}

void hssSpeaker::volumeMusics(unsigned v) {
    audioLog("volume-music %u", v);
    musicsVolume.store(v);
}

unsigned hssSpeaker::volumeMusics() {
    return musicsVolume.load();
}

int hssSpeaker::playSound(hssSound* sound, unsigned) {
    if (sound == nullptr) {
        return -1;
    }
    audioLog("play %s", sound->codeName());
    const SoundData* data = sound->data;
    if (data == nullptr) {
        return -1; // an unloaded sound plays silently
    }
    SpinGuard guard(voiceLock);
    int chosen = -1;
    for (int i = 0; i < voiceCount && chosen < 0; ++i) {
        if (voices[i].data == nullptr) {
            chosen = i;
        }
    }
    // All busy: take the oldest one-shot; loops (the engine) are never cut.
    for (int i = 0; i < voiceCount && chosen < 0; ++i) {
        if (!voices[i].looping) {
            chosen = i;
        }
    }
    for (int i = chosen + 1; chosen >= 0 && i < voiceCount; ++i) {
        if (!voices[i].looping && voices[i].started - voices[chosen].started > 0x80000000u) {
            chosen = i;
        }
    }
    if (chosen < 0) {
        return -1;
    }
    Voice& voice = voices[chosen];
    voice.data = data;
    voice.phase = 0;
    voice.frequency = data->rate;
    voice.step = stepFor(data->rate);
    voice.level = sound->level;
    voice.looping = sound->looping;
    voice.started = playCount++;
    return chosen;
}

int hssSpeaker::playMusic(hssMusic* music, unsigned) {
    audioLog("music-play");
    if (music == nullptr) {
        return 0;
    }
    music->play();
    return 1;
}

void hssSpeaker::stopSounds() {
    audioLog("stop-sounds");
    SpinGuard guard(voiceLock);
    for (Voice& voice : voices) {
        voice.data = nullptr;
    }
    limiterReset.store(true, std::memory_order_relaxed);
}

void hssSpeaker::stopMusics() {
    audioLog("stop-music");
    hssMusic::stopAll();
    limiterReset.store(true, std::memory_order_relaxed);
}

hssChannel* hssSpeaker::channel(int voice) {
    if (voice < 0 || voice >= voiceCount) {
        detachedChannel.index = -1;
        return &detachedChannel;
    }
    channels[voice].index = voice;
    return &channels[voice];
}

bool hssSpeaker::musicPlaying() {
    return hssMusic::isPlaying();
}

int hssSpeaker::activeVoices() {
    SpinGuard guard(voiceLock);
    int count = 0;
    for (const Voice& voice : voices) {
        count += voice.data != nullptr ? 1 : 0;
    }
    return count;
}

unsigned hssChannel::frequency() {
    if (index < 0 || index >= hssSpeaker::voiceCount) {
        return 0;
    }
    SpinGuard guard(voiceLock);
    return voices[index].frequency;
}

void hssChannel::frequency(unsigned hz) {
    audioLog("frequency %u", hz);
    if (index < 0 || index >= hssSpeaker::voiceCount) {
        return;
    }
    SpinGuard guard(voiceLock);
    voices[index].frequency = hz;
    voices[index].step = stepFor(hz);
}
