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
bool deviceIs565();
// Pixels in the device's frame block (its display memory, from the lowest
// offset to the highest).
size_t deviceFramePixels();
// Offset of pixel (0, 0) from the start of the device's frame block.
long deviceOriginOffset();
// Copies a frame block shaped like the device's display memory into that
// memory, so that platformLastFrame shows it (for a backend that presented
// the frame from memory of its own).
void deviceStoreFrame(const uint16_t* block);

// --- backends ---
struct Backend {
    bool (*getMessage)(Message* message);
    uint32_t (*ticks)();
    void (*sleep)(uint32_t ms);
    // Presenting. beginDraw (optional): a block shaped like the device's
    // display memory that the game's frame is copied into, instead of the
    // device's own memory (null for that too). framePresented: the frame is
    // in (in the raw frame buffer when fromRaw); show it.
    uint16_t* (*beginDraw)();
    void (*framePresented)(bool fromRaw);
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
// Removes the temporary files that saves killed half-way left in the save
// folder; call with the instance lock held.
void removeStaleSaveFiles();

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

// The clock the game sees on the desktop: real time less whatever stalls
// (a dragged window, a suspended machine) added beyond largestFrameMs
// between two frame ticks.
class StallClock {
  public:
    uint32_t now(uint32_t real) const { return real - dropped; }
    void frameTick(uint32_t real) {
        uint32_t gap = real - lastTick;
        if (started && gap > largestFrameMs) {
            dropped += gap - largestFrameMs;
        }
        started = true;
        lastTick = real;
    }

  private:
    uint32_t dropped = 0;
    uint32_t lastTick = 0;
    bool started = false;
};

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
