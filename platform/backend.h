// Internal to platform/: what the headless harness and the SDL desktop share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// --- the device being emulated (device.cpp) ---
struct DeviceProfile {
    const char* name;
    DisplayProperties display;
    int rawWidth; // 0: no raw frame buffer
    int rawHeight;
};
const DeviceProfile& currentDevice();
// Size of the picture the player sees (the raw frame in raw mode).
int deviceScreenWidth();
int deviceScreenHeight();
// True once the game copied a frame in since the last call.
void deviceNoteFramePresented();
// Converts the display (or raw) frame memory to an upright row-major frame.
void deviceCaptureUpright(std::vector<uint16_t>& out, bool fromRaw);
bool deviceIs565();

// --- backends ---
struct Backend {
    bool (*getMessage)(Message* message);
    uint32_t (*ticks)();
    void (*sleep)(uint32_t ms);
    void (*framePresented)(const std::vector<uint16_t>& upright, int width, int height);
    void (*paintLoading)(const char* text);
    void (*showAbout)();
    bool (*openAudio)(int rate, AudioMixFunction mix);
    void (*closeAudio)();
};
void setBackend(const Backend* backend);
extern const Backend headlessBackend; // the default, also for tests in-process
StateWriter currentStateWriter();
const Backend& backend();

// Messages posted by the game itself come before anything else.
bool popPostedMessage(Message* message);
bool quitPosted();

// --- files (files.cpp) ---
void setGameDir(const std::string& dir);
const std::string& gameDir();
// Takes the single-instance lock for the game folder; false when another
// copy holds it.
bool takeInstanceLock();

// --- PNG output (png_write.cpp) ---
bool writePng(const char* path, const std::vector<uint16_t>& upright, int width, int height,
              bool is565);

// --- headless harness (headless.cpp) ---
struct HeadlessOptions {
    int ticks = 0;
    uint32_t clockStart = 1000;
    uint32_t frameMs = 33;
    std::string inputFile;
    std::vector<std::pair<int, std::string>> shots;
    std::vector<std::pair<int, std::string>> statesAt;
    std::string framesDir;
    std::string stateFile;
    std::string audioLog;
};
// Parses the input script; on a malformed line fills error (naming the line).
bool headlessLoadInput(const std::string& path, std::string* error);
bool headlessStart(const HeadlessOptions& options);
// Writes --state at the end of the run; false when a file cannot be written.
bool headlessFinish();

// --- desktop (desktop.cpp) ---
struct DesktopOptions {
    int scale = 0; // 0: largest that fits
    bool fullscreen = false;
    int fps = 30;
    int frameMsOverride = 0;
};
// Opens the window; false (with a message printed) when there is no display.
bool desktopStart(const DesktopOptions& options);
void desktopShutdown();
