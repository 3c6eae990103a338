// Music: one tracker module rendered by libxmp. Loading and player set-up run
// on the game thread with no lock held; the audio thread renders the module
// that is playing into its own stack buffer.
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "audio/audio.h"
#include "audio/mixer.h"
#include "platform/platform.h"

struct MusicData {
    xmp_context context = nullptr;
    bool playerStarted = false;
    bool rendered = false; // the player has moved on from the start

    ~MusicData() {
        if (context == nullptr) {
            return;
        }
        if (playerStarted) {
            xmp_end_player(context);
        }
        xmp_release_module(context);
        xmp_free_context(context);
    }
};

namespace {

constexpr size_t largestModuleFile = 16u << 20;

// Guarded by musicLock: which music plays, and every hssMusic::data pointer.
SpinLock musicLock;
hssMusic* playing = nullptr;

// Each refused file is reported once a run, however often its tune is asked for.
bool firstRefusal(const char* file) {
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), file) != reported.end()) {
        return false;
    }
    reported.emplace_back(file);
    return true;
}

// The module a load path stands for. A game path ("\Musics\course1.tkm")
// names a module built into the game, which a file of that name in the game
// folder replaces once it passes our check; any other path is a file only.
bool moduleBytes(const char* path, std::vector<uint8_t>& bytes, const uint8_t** data,
                 size_t* size) {
    const uint8_t* builtIn = nullptr;
    size_t builtInSize = 0;
    if (path != nullptr && path[0] == '\\') {
        std::string name = path + 1;
        std::replace(name.begin(), name.end(), '\\', '/');
        platformResource(name.c_str(), &builtIn, &builtInSize);
    }
    char file[4096];
    if (resolveSoundPath(path, file, sizeof(file)) && ::access(file, F_OK) == 0) {
        const char* why = "cannot be read, or is larger than a module";
        if (readWholeFile(file, largestModuleFile, bytes)) {
            why = checkXmModule(bytes.data(), bytes.size());
        }
        if (why == nullptr) {
            *data = bytes.data();
            *size = bytes.size();
            return true;
        }
        if (firstRefusal(file)) {
            std::fprintf(stderr, "varlox: %s not played: %s%s\n", file, why,
                         builtIn != nullptr ? "; the built-in tune plays" : "");
        }
    }
    *data = builtIn;
    *size = builtInSize;
    return builtIn != nullptr;
}

MusicData* playableModule(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0 || size > largestModuleFile) {
        return nullptr;
    }
    MusicData* fresh = new MusicData;
    fresh->context = xmp_create_context();
    if (fresh->context == nullptr ||
        xmp_load_module_from_memory(fresh->context, bytes, static_cast<long>(size)) != 0) {
        if (fresh->context != nullptr) {
            xmp_free_context(fresh->context);
            fresh->context = nullptr;
        }
        delete fresh;
        return nullptr;
    }
    // The player's buffers are allocated here, never in the audio callback.
    if (xmp_start_player(fresh->context, musicRate, XMP_FORMAT_MONO) != 0) {
        delete fresh;
        return nullptr;
    }
    fresh->playerStarted = true;
    return fresh;
}

MusicData* loadModule(const char* path) {
    std::vector<uint8_t> bytes;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!moduleBytes(path, bytes, &data, &size)) {
        return nullptr;
    }
    return playableModule(data, size);
}

} // namespace

hssMusic::hssMusic() {}

hssMusic::~hssMusic() {
    replace(nullptr);
}

void hssMusic::replace(MusicData* fresh) {
    MusicData* old;
    {
        SpinGuard guard(musicLock);
        if (playing == this) {
            playing = nullptr; // a new module waits for its own play call
        }
        old = data;
        data = fresh;
    }
    delete old; // the audio thread can no longer reach it
}

int hssMusic::load(const char* path) {
    audioLog("music-load %s", path != nullptr ? path : "");
    std::snprintf(loadedPath, sizeof(loadedPath), "%s", path != nullptr ? path : "");
    MusicData* fresh = loadModule(path);
    replace(fresh);
    return fresh != nullptr ? 1 : 0;
}

void hssMusic::loop(bool on) {
    looping.store(on);
}

void hssMusic::volume(unsigned v) {
    level.store(v);
}

bool hssMusic::loaded() const {
    SpinGuard guard(musicLock);
    return data != nullptr;
}

void hssMusic::play() {
    SpinGuard guard(musicLock);
    // The race clock asks for the race music at second 1 of every minute:
    // a module already playing goes on instead of jumping back to its top.
    if (playing == this) {
        return;
    }
    if (data != nullptr && data->rendered) {
        // A fresh player starts exactly at the top. The audio thread only
        // ever tries this lock, so it never waits for the allocation.
        xmp_end_player(data->context);
        data->playerStarted = xmp_start_player(data->context, musicRate, XMP_FORMAT_MONO) == 0;
        data->rendered = false;
    }
    playing = this;
}

bool hssMusic::isPlaying() {
    SpinGuard guard(musicLock);
    return playing != nullptr;
}

void hssMusic::stopAll() {
    SpinGuard guard(musicLock);
    playing = nullptr;
}

void hssMusic::mixInto(int32_t* mix, int frames, unsigned speakerVolume) {
    // Never wait on the game thread: if it is swapping modules right now,
    // this block simply has no music.
    if (!musicLock.tryLock()) {
        return;
    }
    hssMusic* current = playing;
    if (current != nullptr && current->data != nullptr && current->data->playerStarted) {
        current->data->rendered = true;
        int16_t rendered[256];
        int32_t gain = mixGain(current->level.load(std::memory_order_relaxed), speakerVolume);
        int loops = current->looping.load(std::memory_order_relaxed) ? 0 : 1;
        while (frames > 0) {
            int n = std::min(frames, 256);
            if (xmp_play_buffer(current->data->context, rendered, n * 2, loops) != 0) {
                playing = nullptr; // a module without looping has ended
                break;
            }
            for (int i = 0; i < n; ++i) {
                mix[i] += (rendered[i] * gain) >> 12;
            }
            mix += n;
            frames -= n;
        }
    }
    musicLock.unlock();
}
