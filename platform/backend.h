// Internal to platform/: what the headless harness and the SDL desktop share.
#pragma once

#include <cstdint>
#include <mutex>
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
// One 16-bit pixel widened to 8-bit red, green, blue by bit replication, so
// white stays white: what screenshots and the browser's canvas show.
void deviceExpandRgb(uint16_t pixel, bool is565, uint8_t rgb[3]);

// --- backends ---
// Every call defaults to nothing (null): a backend names only the calls it has,
// with designated initialisers, so a new call breaks no other backend. device.cpp
// gives each null call a harmless meaning (no message, tick 0, no wait, ...).
struct Backend {
    bool (*getMessage)(Message* message) = nullptr;
    uint32_t (*ticks)() = nullptr;
    void (*sleep)(uint32_t ms) = nullptr;
    // Presenting. beginDraw (optional): a block shaped like the device's
    // display memory that the game's frame is copied into, instead of the
    // device's own memory (null for that too). framePresented: the frame is
    // in (in the raw frame buffer when fromRaw); show it.
    uint16_t* (*beginDraw)() = nullptr;
    void (*framePresented)(bool fromRaw) = nullptr;
    void (*paintLoading)(const char* text) = nullptr;
    void (*showAbout)() = nullptr;
    bool (*openAudio)(int rate, AudioMixFunction mix) = nullptr;
    void (*closeAudio)() = nullptr;
    void (*pauseAudio)(bool paused) = nullptr;
    // The picture shown, upright; null: the device's last frame is.
    bool (*captureShown)(std::vector<uint16_t>& upright) = nullptr;
    void (*rumble)(int strength, int ms) = nullptr;
};
void setBackend(const Backend* backend);
extern const Backend headlessBackend; // the default, also for tests in-process
StateWriter currentStateWriter();
const Backend& backend();

// Messages posted by the game itself come before anything else.
bool popPostedMessage(Message* message);
bool quitPosted();
// Timer messages delivered so far: a replay of one race starts where it began.
void setTickIndex(int index);

// --- desktop keys (desktop_keys.cpp): one table for every backend ---
enum class DeskAction { DeviceKey, Game, Exit, Screenshot, Fullscreen, About };
enum DeskModifier { DeskNoMod = 0, DeskCtrl = 1, DeskAlt = 2 };
struct DesktopKeyRow {
    const char* name; // as headless input and the README spell it: "F1", "Ctrl+Q"
    int sdlKey;       // SDL_Keycode
    int modifier;     // DeskModifier that must be held
    DeskAction action;
    int value; // DeviceKey: index in the default key list; Game: DesktopKey
};
extern const DesktopKeyRow desktopKeyRows[];
extern const int desktopKeyRowCount;
// The row for a key with the modifiers held (DeskModifier bits), or null.
const DesktopKeyRow* desktopKeyBySdl(int sdlKey, int modifiers);
const DesktopKeyRow* desktopKeyByName(const std::string& name);
// The message a press (down) or release of the key sends; false when none.
// Screenshots travel as MsgPlatformScreenshot, which the game never sees.
bool desktopKeyMessage(const DesktopKeyRow& row, bool down, Message* out);
constexpr int MsgPlatformScreenshot = 1000;

// --- gamepads (pad.cpp): every backend's pad events go through one hub ---
// Buttons 0..15 and axes are numbered as SDL numbers them.
enum PadAxis { PadLeftX, PadLeftY, PadRightX, PadRightY, PadLeftTrigger, PadRightTrigger };
constexpr int padButtonCount = 16;
constexpr int padAxisCount = 6;
// One pad drives the game at a time: the first connected, until another is
// pressed; unplugging the driving pad hands over to the next. Whatever the
// driving pad held is released when it stops driving.
class PadHub {
  public:
    void connect(int id);
    void remove(int id);
    void button(int id, int button, bool down);
    void axis(int id, int axis, int value);
    // Before each timer message: the stick's steering, at most once a frame.
    void frameTick();
    // The messages the events made, in order.
    bool pop(Message* message);
    int driving() const { return active; } // -1: none
    bool connected(int id) const;

  private:
    void drive(int id);
    void send(int code, bool down);
    void releaseAll();
    std::vector<int> pads; // connection order
    int active = -1;
    bool held[PadKeyEnd - PadKeyBase] = {};
    int stickX = 0;     // the driving pad's stick across, in steps of 256
    int sentStickX = 0; // as the game last heard it
    std::vector<Message> out;
    size_t outNext = 0;
};
PadHub& padHub();
// Names as the headless input spells them ("a", "dpleft", "lefttrigger"); -1 unknown.
const char* padKeyName(int key); // "stickleft" for PadKeyStickLeft; "" for no pad key
int padButtonByName(const std::string& name);
int padAxisByName(const std::string& name);
// Internal message types of the headless script: pad events on their way to the hub.
constexpr int MsgPlatformPadButton = 1001; // param button, x 1 down / 0 up
constexpr int MsgPlatformPadAxis = 1002;   // param axis, x value
// Hands a scripted pad event to the hub; true when it was one.
bool feedPadScriptEvent(const Message& message);

// --- frame pace (pacing.cpp) ---
// Keeps presented frames at least `period` ms apart on a backend's clock.
struct FramePacer {
    uint32_t period = 0; // 0: no pacing
    bool started = false;
    uint32_t last = 0;
    void beforePresent(uint32_t (*ticks)(), void (*sleep)(uint32_t ms));
};
// The pace of presented frames: the backend's tick period.
void setFramePeriod(uint32_t ms);
const FramePacer& framePacer();

// --- leaving (device.cpp) ---
// SIGTERM and SIGINT become one MsgExit (the Exit path saves everything).
void installExitSignals();

// --- screenshots (screenshot.cpp) ---
// Where F12 writes its PNG files.
void setScreenshotFolder(const std::string& folder);
// Writes the last presented frame as varlox-YYYYMMDD-HHMMSS.png with a line
// on stderr; false (with its line) when it cannot.
bool takeScreenshot();

// --- folders (folders.cpp) ---
// The running executable's folder, without a trailing slash ("." when unknown).
std::string executableFolder();
// The folder holding the game's data (Sounds/, Musics/): ../share/varlox
// from the executable's folder when installed, else the executable's folder.
// False (folder set to the executable's) when neither has the data.
bool findDataFolder(const std::string& executableFolder, std::string* folder);

// --- files (files.cpp) ---
void setGameDir(const std::string& dir);
const std::string& gameDir();
// Where platformGamePath looks: the data folder.
void setDataDir(const std::string& dir);
// Chooses where saves go: the game folder when portable (--game-dir) and
// writable, else the user's data folder, into which saves beside the
// executable (oldSavesFolder) move once. Says on stderr what it did;
// false when there is nowhere to save.
bool chooseSaveFolder(bool portable, const std::string& oldSavesFolder);
const std::string& saveFolder();
// Folders of the desktop: pictures for F12 (the save folder when unset).
std::string userPicturesFolder();
// Called with the path after every successful atomic save: the browser keeps
// its own copy of each save from here. Null: nothing more to do.
void setSaveHook(void (*hook)(const char* path));
// Takes the single-instance lock for the save folder; false (with a line on
// stderr) when another copy holds it.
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
    std::string shotsDir; // where F12 writes; empty: the game folder
};
// Parses the input script; on a malformed line fills error (naming the line).
bool headlessLoadInput(const std::string& path, std::string* error);
bool headlessStart(const HeadlessOptions& options);
// Writes --state at the end of the run; false when a file cannot be written.
bool headlessFinish();
// The game's state as JSON into a file (also at the end of a window's run).
bool writeStateDump(const std::string& path);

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

// --- desktop.ini (desktop_ini.cpp) ---
struct DesktopSettings {
    int scale = 0; // 0: the largest that fits
    bool fullscreen = false;
    bool rumble = true;
    bool hasPosition = false; // the window's last position, when known
    int x = 0;
    int y = 0;
};
// Any text: lines it cannot use are skipped, values out of range ignored.
DesktopSettings parseDesktopIni(const std::string& text);
std::string formatDesktopIni(const DesktopSettings& settings);
// $XDG_CONFIG_HOME/varlox/desktop.ini (the folder made when missing); empty
// when there is no home to put it in.
std::string desktopIniPath();
DesktopSettings loadDesktopIni();
bool saveDesktopIni(const DesktopSettings& settings);

// --- desktop (desktop.cpp) ---
struct DesktopOptions {
    int scale = 0; // 0: as desktop.ini says (or the largest that fits)
    bool fullscreen = false;
    bool noRumble = false;
};
// Opens the window; false (with a message printed) when there is no display.
bool desktopStart(const DesktopOptions& options);
void desktopShutdown();
// The window's picture (desktop_present.cpp): a thread of its own owns SDL's
// renderer and texture and shows each frame handed over. Every other SDL call
// on the window (the event loop too) holds the window lock.
struct SDL_Window;
// Makes the renderer on the presenter's thread; false (with a message) when
// there is none.
bool presenterStart(SDL_Window* window);
void presenterStop();
std::mutex& desktopWindowMutex();
// The block for the game's frame, shaped like the device's display memory;
// null when the texture is not shaped so.
uint16_t* presenterBeginDraw();
// The frame is in (the block, or the raw frame buffer when fromRaw): show it.
void presenterFramePresented(bool fromRaw);
void presenterShowUpright(const uint16_t* upright, int pitch);
void presenterRedraw();
// The picture last handed over, upright; false before the first.
bool presenterCapture(std::vector<uint16_t>& upright);
// The window's icon, the menu entry's 64-pixel one built into the game, as
// RGBA bytes; false when it is missing or cannot be decoded.
bool windowIconRgba(std::vector<uint8_t>* rgba, int* size);
