// The platform layer: everything the game needs from the machine it runs on.
// Two implementations sit behind this one header: the SDL2 desktop and the
// headless harness (virtual clock, scripted input, screenshots). Game code
// includes only this header, never SDL.
#pragma once

#include <cstddef>
#include <cstdint>

// Window messages, as the game's window procedure sees them.
enum MessageType : int {
    MsgNone = 0,
    MsgCreate,    // window created
    MsgTimer,     // one frame tick
    MsgKeyDown,   // param = key code
    MsgKeyUp,     // param = key code
    MsgMouseMove, // x, y in device pixels
    MsgMouseDown, // left button / stylus down
    MsgMouseUp,   // left button / stylus up
    MsgActivate,  // param 0: the window became inactive
    MsgClose,     // the window is asked to close
    MsgDestroy,   // the window is gone
    MsgPaint,     // paint the client area
    MsgCommand,   // param = command id (40003 About, 1 ignored)
    // Added by the desktop; the handheld had none of these.
    MsgExit,       // leave as the Exit item does: window closed, Ctrl+Q, SIGTERM, SIGINT
    MsgFocus,      // param 0: focus lost or window minimised, 1: focus back
    MsgDesktopKey, // param = DesktopKey
    MsgPadStickX,  // param = the gamepad's left stick across, -32768..32767
};

// Gamepad buttons send key codes of their own, above every device key (the
// device's are 8-bit), so the capture screen stores them as any key. The
// triggers count as buttons once pulled past their threshold; the stick's
// four directions are the menus' d-pad and can never be bound.
enum PadKey : int {
    PadKeyBase = 0x7000,
    PadKeyA = PadKeyBase,
    PadKeyB,
    PadKeyX,
    PadKeyY,
    PadKeyBack,
    PadKeyGuide,
    PadKeyStart,
    PadKeyLeftStick,
    PadKeyRightStick,
    PadKeyLeftShoulder,
    PadKeyRightShoulder,
    PadKeyDpUp,
    PadKeyDpDown,
    PadKeyDpLeft,
    PadKeyDpRight,
    PadKeyMisc,
    PadKeyLeftTrigger,
    PadKeyRightTrigger,
    PadKeyStickUp,
    PadKeyStickDown,
    PadKeyStickLeft,
    PadKeyStickRight,
    PadKeyEnd
};
constexpr bool isPadKey(int key) {
    return key >= PadKeyBase && key < PadKeyEnd;
}
constexpr bool isPadStickKey(int key) {
    return key >= PadKeyStickUp && key <= PadKeyStickRight;
}

// Desktop keys that are not the handheld's: the shell decides what they do.
enum DesktopKey : int {
    DeskKeyNone = 0,
    DeskKeyEscape, // back in the menus, pause in a race
    DeskKeyPause,  // P: pause in a race
};

struct Message {
    int type = MsgNone;
    int32_t param = 0; // key code, command id or activation state
    int32_t x = 0;
    int32_t y = 0;
};

// Display properties as the device reports them. Pitches are in bytes and
// either may be negative on a rotated display.
struct DisplayProperties {
    uint32_t width;
    uint32_t height;
    int32_t xPitch;
    int32_t yPitch;
    int32_t bitsPerPixel;
    uint32_t formatFlags; // 0x80: 565 pixels, 0x40: 555 pixels
};

// The display driver's raw frame-buffer description; width 0 when the device
// has none.
struct RawFrameInfo {
    uint16_t format;
    uint16_t bitsPerPixel;
    uint16_t* frame;
    int32_t xStride;
    int32_t yStride;
    int32_t width;
    int32_t height;
};

// --- display and keys ---
DisplayProperties platformDisplayProperties();
RawFrameInfo platformRawFrameInfo();
int platformOpenInput();
int platformOpenDisplay();   // non-zero on success
void platformCloseDisplay(); // a second close is harmless
void platformCloseInput();   // a second close is harmless
void platformSuspend();
uint16_t* platformBeginDraw();              // pixel (0, 0) of the display frame, or null
int platformEndDraw();                      // shows the frame written since begin-draw
void platformRawFrameWritten();             // raw frame-buffer mode: a frame was copied in
void platformDefaultKeys(uint16_t keys[8]); // up, down, left, right, A, B, C, start

// --- clock ---
uint32_t platformTicks(); // milliseconds
// The longest time one race frame stands for. Longer steps move ships
// through each other and the view past the road's tables, so the desktop
// clock drops whatever a stall adds beyond it between two frame ticks, the
// headless clock steps at most this much, and the race frame measures no
// more.
constexpr uint32_t largestFrameMs = 100;
// The clock for reports (state dumps): not one of the game's readings, so
// replays leave it out; while a run is recorded or played back, the last
// reading the game made.
uint32_t platformReportTicks();
void platformSleep(uint32_t ms); // the headless clock advances without sleeping
// Stops (true) or restarts the clock platformTicks reads, and the sound
// mixing: a paused game sees no time pass.
void platformPauseClock(bool paused);
bool platformClockPaused();

// --- messages ---
// Blocks until the next message; false when the run is over (quit).
bool platformGetMessage(Message* message);
void platformPostMessage(const Message& message);
void platformPostQuit(int code);
int platformQuitCode();
bool platformQuitRequested();
int platformTickIndex();                     // timer messages delivered so far
void platformPaintLoading(const char* text); // text centred on the client area
void platformShowAbout();                    // modal; returns at once headless

// --- files ---
// Turns a game path such as "\Sounds\sblam.wav" into a path under the game
// folder. Returns false (and an empty path) for a path that would leave it.
bool platformGamePath(const char* relative, char* out, size_t outSize);
// Where a save file is written: the user's data folder, or the game folder
// given with --game-dir (the data folder again when that one is read-only).
bool platformSavePath(const char* name, char* out, size_t outSize);
// Where a save file is read: the written one, or, while the data folder has
// none yet, the copy in a read-only game folder.
bool platformSaveReadPath(const char* name, char* out, size_t outSize);
// Writes a file so that a crash leaves either the old file or the new one:
// a temporary file of a unique name in the same folder, flush, rename over,
// flush the folder. Returns false and prints one line to stderr (naming the
// temporary file) on failure.
bool platformWriteFileAtomic(const char* path, const void* data, size_t size);
// The same for content made piece by piece: fill writes it with
// platformAtomicWrite and returns false to give up (it then says why; the
// file stays as it was).
struct AtomicFile;
bool platformAtomicWrite(AtomicFile* file, const void* data, size_t size);
bool platformWriteFileAtomicBy(const char* path, bool (*fill)(void* context, AtomicFile* file),
                               void* context);

// --- resources built into the executable ---
// name is e.g. "bitmaps/157.bmp" or "embedded/count3.wav".
bool platformResource(const char* name, const uint8_t** data, size_t* size);

// --- audio ---
// The mixer callback fills `frames` mono 16-bit samples; it runs on the
// audio thread. Returns false when there is no device (headless, CI, no sound
// card): the game then runs silently.
typedef void (*AudioMixFunction)(int16_t* out, int frames);
bool platformOpenAudio(int rate, AudioMixFunction mix);
// A short rumble of the gamepad that drives the game: strength 1..100, for
// ms milliseconds. Nothing without a pad, with rumble off, or headless
// (where the audio log notes it).
void platformRumble(int strength, int ms);
void platformCloseAudio();
// Headless audio log: one line "TICK CALL ARGS" per sound-library call.
bool platformAudioLogEnabled();
void platformAudioLog(const char* callAndArgs);

// --- harness hooks ---
// The game registers a writer of its state as one JSON object; the headless
// harness calls it for --state and --state-at.
typedef void (*StateWriter)(void* file); // file is a FILE*
void platformSetStateWriter(StateWriter writer);
// What the game lends replays: how the run ended, in one line (the race's
// result, or the page); its own state at a menu frame as one line, and
// putting that back (false when the line is unfit); 0 in the menus, 1 in a
// race, 2 in an infinite race that set a new record, -1 where no race's
// recording can start (the key capture).
struct ReplayHooks {
    StateWriter result;
    StateWriter snapshot;
    bool (*restore)(const char* line);
    int (*raceState)();
};
void platformSetReplayHooks(const ReplayHooks& hooks);
// The game leaves a race for the menus: the race's recording ends.
void platformRaceLeft();
bool platformIsHeadless();
// Chooses the device profile ("240x320", "240x240", "176x220", "raw",
// "240x320-rotated"); false for an unknown name. Call before the game starts.
bool platformUseDevice(const char* profile);
// The last presented frame, upright as the player sees it (row-major,
// screen-sized); null before the first frame.
const uint16_t* platformLastFrame(int* width, int* height);
