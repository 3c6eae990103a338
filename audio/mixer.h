// Internal to the sound layer: shared data shapes, the lock, the log and the
// WAV reader.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Guards the few words the game thread and the audio thread share. Held only
// for table updates and one mixing pass; nothing inside allocates. A ticket
// lock, so a thread mixing back to back cannot starve the game thread.
class SpinLock {
  public:
    void lock() {
        uint32_t ticket = next.fetch_add(1, std::memory_order_relaxed);
        for (int spins = 0; serving.load(std::memory_order_acquire) != ticket; ++spins) {
            if (spins > 64) {
                std::this_thread::yield();
            }
        }
    }
    bool tryLock() {
        uint32_t now = serving.load(std::memory_order_acquire);
        uint32_t expected = now;
        return next.compare_exchange_strong(expected, now + 1, std::memory_order_acquire,
                                            std::memory_order_relaxed);
    }
    void unlock() { serving.fetch_add(1, std::memory_order_release); }

  private:
    std::atomic<uint32_t> next{0};
    std::atomic<uint32_t> serving{0};
};

class SpinGuard {
  public:
    explicit SpinGuard(SpinLock& l) : lock(l) { lock.lock(); }
    ~SpinGuard() { lock.unlock(); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

  private:
    SpinLock& lock;
};

// Decoded effect: mono 16-bit samples at their recorded rate. Immutable once
// published to the mixer.
struct SoundData {
    std::vector<int16_t> samples;
    unsigned rate = 0;
};

// Mixing gain for two 0..64 levels: unity at 64 x 64, applied as >> 12.
inline int32_t mixGain(unsigned level, unsigned volume) {
    return static_cast<int32_t>((level < 64 ? level : 64) * (volume < 64 ? volume : 64));
}

// Writes one audio-log line when the headless harness asks for one.
void audioLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Turns a load path into a file path (game paths start with a backslash).
bool resolveSoundPath(const char* path, char* out, size_t outSize);

// Reads a whole file, at most `limit` bytes; false when missing or larger.
bool readWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes);

// Decodes a RIFF WAVE image of PCM 8/16-bit, mono or stereo, into mono 16-bit.
// Reads nothing outside [bytes, bytes + size); false for anything else.
bool decodeWav(const uint8_t* bytes, size_t size, SoundData& out);

// Checks a module before libxmp sees it: a FastTracker 2 module (XM 1.04)
// whose every count, size, offset, pattern cell, envelope and sample lies
// inside the file and inside FastTracker 2's own limits. Null when the module
// may be played, else a short reason. Reads nothing outside [bytes, bytes + size).
const char* checkXmModule(const uint8_t* bytes, size_t size);
// The rate and layout the music is rendered at.
constexpr int musicRate = 22050;
