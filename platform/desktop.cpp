// The desktop backend: an SDL2 window showing the device's picture scaled by
// whole factors, keyboard, mouse and gamepads turned into device messages,
// the audio device, and the frame pace of the handheld.
#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>

#include "platform/backend.h"

namespace {

DesktopOptions options;
SDL_Window* window = nullptr;
bool presenting = false; // the presenter's thread runs
// Every pad plugged in is open; padHub() decides which one drives.
std::vector<SDL_GameController*> pads;
bool rumbleOn = true;
SDL_AudioDeviceID audioDevice = 0;
AudioMixFunction mixer = nullptr;
// The handheld's pace: about 30 frames a second. The game's physics moves
// per frame, so a faster pace would be a faster game, not a smoother one.
constexpr uint32_t periodMs = 33;
DesktopSettings windowSettings; // desktop.ini as read at start
bool fullscreenToggled = false;
uint32_t nextTimer = 0;
bool leftButtonDown = false;

constexpr uint32_t tickBase = 1000; // the game treats a tick count of 0 as "unset"

StallClock gameClock;

uint32_t realTicks() {
    return SDL_GetTicks() + tickBase;
}
uint32_t ticks() {
    return gameClock.now(realTicks());
}
void sleepMs(uint32_t ms) {
    SDL_Delay(ms);
}

// A tiny 3x5 font, enough for the "Loading..." paint before the first frame.
void paintLoading(const char* text) {
    static const struct {
        char c;
        uint16_t rows;
    } glyphs[] = {{'L', 0x7924}, {'o', 0x2B50}, {'a', 0x7AF0}, {'d', 0x3AC9}, {'i', 0x2482},
                  {'n', 0x5B70}, {'g', 0x62EB}, {'.', 0x2000}, {' ', 0}};
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    std::vector<uint16_t> frame(static_cast<size_t>(width * height), 0xFFFF);
    int scale = 2;
    int length = static_cast<int>(std::strlen(text));
    int x0 = (width - length * 4 * scale) / 2;
    int y0 = (height - 5 * scale) / 2;
    for (int i = 0; i < length; ++i) {
        uint16_t bits = 0;
        for (const auto& g : glyphs) {
            if (g.c == text[i]) {
                bits = g.rows;
            }
        }
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if ((bits >> (row * 3 + (2 - col))) & 1) {
                    for (int s = 0; s < scale * scale; ++s) {
                        int x = x0 + (i * 4 + col) * scale + s % scale;
                        int y = y0 + row * scale + s / scale;
                        if (x >= 0 && x < width && y >= 0 && y < height) {
                            frame[static_cast<size_t>(y * width + x)] = 0;
                        }
                    }
                }
            }
        }
    }
    presenterShowUpright(frame.data(), width);
}

// The window's icon: the menu entry's, so that the task bar shows the same.
void setWindowIcon(SDL_Window* target) {
    std::vector<uint8_t> rgba;
    int size = 0;
    if (!windowIconRgba(&rgba, &size)) {
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(target, icon);
        SDL_FreeSurface(icon);
    }
}

void showAbout() {
    char text[128];
    std::snprintf(text, sizeof(text), "Varlox\nVersion %s", VARLOX_VERSION);
    std::lock_guard<std::mutex> hold(desktopWindowMutex());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "About Varlox", text, window);
}

void audioCallback(void*, Uint8* stream, int length) {
    if (mixer != nullptr) {
        mixer(reinterpret_cast<int16_t*>(stream), length / 2);
    } else {
        std::memset(stream, 0, static_cast<size_t>(length));
    }
}

bool openAudio(int rate, AudioMixFunction mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "varlox: no audio (%s): the game runs silent\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audioCallback;
    mixer = mix;
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audioDevice == 0) {
        std::fprintf(stderr, "varlox: no audio device (%s): the game runs silent\n",
                     SDL_GetError());
        mixer = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(audioDevice, 0);
    return true;
}

void pauseAudio(bool paused) {
    if (audioDevice != 0) {
        SDL_PauseAudioDevice(audioDevice, paused ? 1 : 0);
    }
}

void closeAudio() {
    if (audioDevice != 0) {
        SDL_CloseAudioDevice(audioDevice);
        audioDevice = 0;
    }
}

int deviceKey(int index) {
    uint16_t keys[8];
    platformDefaultKeys(keys);
    return keys[index];
}

// Desktop keys to the device's key codes: arrows are the d-pad, Enter the
// action key, letters and digits their Windows virtual-key codes.
int keyCode(const SDL_Keysym& key) {
    SDL_Keycode k = key.sym;
    if (k >= SDLK_a && k <= SDLK_z) {
        return 'A' + (k - SDLK_a);
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        return '0' + (k - SDLK_0);
    }
    if (k >= SDLK_F4 && k <= SDLK_F10) {
        return 0x73 + (k - SDLK_F4);
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        return 0x61 + (k - SDLK_KP_1);
    }
    switch (k) {
    case SDLK_UP:
        return deviceKey(0);
    case SDLK_DOWN:
        return deviceKey(1);
    case SDLK_LEFT:
        return deviceKey(2);
    case SDLK_RIGHT:
        return deviceKey(3);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return deviceKey(7);
    case SDLK_KP_0:
        return 0x60;
    case SDLK_SPACE:
        return 0x20;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

bool keyMessage(int type, int code, Message* message) {
    if (code == 0) {
        return false;
    }
    *message = Message{};
    message->type = type;
    message->param = code;
    return true;
}

void toggleFullscreen() {
    fullscreenToggled = true;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    presenterRedraw();
}

int heldModifiers(Uint16 mod) {
    return ((mod & KMOD_CTRL) != 0 ? DeskCtrl : 0) | ((mod & KMOD_ALT) != 0 ? DeskAlt : 0);
}

// A key of the desktop table: its own action, or the message it sends.
bool desktopKey(const SDL_KeyboardEvent& key, Message* message) {
    const DesktopKeyRow* row = desktopKeyBySdl(key.keysym.sym, heldModifiers(key.keysym.mod));
    if (row == nullptr) {
        // The table's plain keys stay the desktop's with Ctrl or Alt held:
        // Ctrl+P would otherwise bind P on the capture screen.
        if (desktopKeyBySdl(key.keysym.sym, DeskNoMod) == nullptr) {
            return false;
        }
        *message = Message{};
        return true;
    }
    bool down = key.type == SDL_KEYDOWN;
    if (row->action == DeskAction::Fullscreen) {
        if (down && key.repeat == 0) {
            toggleFullscreen();
        }
        *message = Message{};
        return true;
    }
    if (!desktopKeyMessage(*row, down, message) || (down && key.repeat != 0)) {
        *message = Message{};
    }
    return true;
}

// The picture fills the window's middle; SDL hands mouse positions over in
// picture pixels, negative or past the edge over the bars around it.
bool insidePicture(int x, int y) {
    return x >= 0 && y >= 0 && x < deviceScreenWidth() && y < deviceScreenHeight();
}

Message stylusMessage(int type, int x, int y) {
    x = std::clamp(x, 0, deviceScreenWidth() - 1);
    y = std::clamp(y, 0, deviceScreenHeight() - 1);
    return Message{type, type == MsgMouseUp ? 0 : 1, x, y};
}

// The pad layer numbers buttons and axes as SDL does.
static_assert(SDL_CONTROLLER_BUTTON_A == PadKeyA - PadKeyBase &&
              SDL_CONTROLLER_BUTTON_START == PadKeyStart - PadKeyBase &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == PadKeyDpRight - PadKeyBase &&
              SDL_CONTROLLER_BUTTON_MISC1 == padButtonCount - 1);
static_assert(static_cast<int>(SDL_CONTROLLER_AXIS_LEFTX) == PadLeftX &&
              static_cast<int>(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) == PadRightTrigger);

void openPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        std::fprintf(stderr, "varlox: cannot open gamepad %d (%s)\n", deviceIndex, SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (padHub().connected(id)) {
        SDL_GameControllerClose(pad); // SDL opened it again: one handle is enough
        return;
    }
    pads.push_back(pad);
    padHub().connect(id);
}

void closePad(int id) {
    for (size_t i = 0; i < pads.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) {
            SDL_GameControllerClose(pads[i]);
            pads.erase(pads.begin() + static_cast<long>(i));
            break;
        }
    }
    padHub().remove(id);
}

void rumble(int strength, int ms) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(padHub().driving());
    if (rumbleOn && pad != nullptr) {
        // The heavy motor follows the strength, the light one a little ahead.
        Uint16 low = static_cast<Uint16>(strength * 655);
        Uint16 high = static_cast<Uint16>(std::min(100, strength + 20) * 655);
        SDL_GameControllerRumble(pad, low, high, static_cast<Uint32>(ms));
    }
}

// Mappings beyond SDL's own list: gamecontrollerdb.txt in the game's data
// folder, in the user's data (save) folder and in the config folder, then
// SDL_GAMECONTROLLERCONFIG; for the same pad a later one wins.
void addPadMappings() {
    char data[4096];
    std::string config = desktopIniPath();
    config = config.substr(0, config.find_last_of('/') + 1);
    std::vector<std::string> paths;
    if (platformGamePath("\\gamecontrollerdb.txt", data, sizeof data)) {
        paths.push_back(data);
    }
    if (!saveFolder().empty()) {
        paths.push_back(saveFolder() + "/gamecontrollerdb.txt");
    }
    if (!config.empty()) {
        paths.push_back(config + "gamecontrollerdb.txt");
    }
    for (const std::string& path : paths) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            continue;
        }
        std::fclose(file);
        if (SDL_GameControllerAddMappingsFromFile(path.c_str()) < 0) {
            std::fprintf(stderr, "varlox: cannot read gamepad mappings %s (%s)\n", path.c_str(),
                         SDL_GetError());
        }
    }
    const char* own = std::getenv("SDL_GAMECONTROLLERCONFIG");
    if (own != nullptr) {
        SDL_GameControllerAddMappingsFromRW(
            SDL_RWFromConstMem(own, static_cast<int>(std::strlen(own))), 1);
    }
}

// One SDL event into at most one message; false when it makes none.
bool translate(const SDL_Event& e, Message* message) {
    switch (e.type) {
    case SDL_QUIT:
        // The window's close button, Alt+F4 or the desktop's logout: quit as
        // the Exit item does, saving everything.
        *message = Message{MsgExit, 0, 0, 0};
        return true;
    case SDL_KEYDOWN:
        if (desktopKey(e.key, message)) {
            return message->type != MsgNone;
        }
        // Held keys do not repeat: a repeat would count as stray keys in a race.
        return e.key.repeat == 0 && keyMessage(MsgKeyDown, keyCode(e.key.keysym), message);
    case SDL_KEYUP:
        if (desktopKey(e.key, message)) {
            return message->type != MsgNone;
        }
        return keyMessage(MsgKeyUp, keyCode(e.key.keysym), message);
    case SDL_MOUSEBUTTONDOWN:
        // Clicks on the bars around the picture are not taps.
        if (e.button.button != SDL_BUTTON_LEFT || !insidePicture(e.button.x, e.button.y)) {
            return false;
        }
        leftButtonDown = true;
        *message = stylusMessage(MsgMouseDown, e.button.x, e.button.y);
        return true;
    case SDL_MOUSEBUTTONUP:
        // A drag that left the picture lifts the stylus at its edge.
        if (e.button.button != SDL_BUTTON_LEFT || !leftButtonDown) {
            return false;
        }
        leftButtonDown = false;
        *message = stylusMessage(MsgMouseUp, e.button.x, e.button.y);
        return true;
    case SDL_MOUSEMOTION:
        // The stylus only moves while it touches the screen.
        if (!leftButtonDown) {
            return false;
        }
        *message = stylusMessage(MsgMouseMove, e.motion.x, e.motion.y);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        openPad(e.cdevice.which);
        return padHub().pop(message);
    case SDL_CONTROLLERDEVICEREMOVED:
        closePad(e.cdevice.which);
        return padHub().pop(message);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padHub().button(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return padHub().pop(message);
    case SDL_CONTROLLERAXISMOTION:
        padHub().axis(e.caxis.which, e.caxis.axis, e.caxis.value);
        return padHub().pop(message);
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            presenterRedraw();
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            *message = Message{MsgFocus, 0, 0, 0};
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            *message = Message{MsgFocus, 1, 0, 0};
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The next event that makes a message. Pumping SDL's events touches the
// window and its renderer, so the presenter waits meanwhile.
bool pollMessage(Message* message) {
    std::lock_guard<std::mutex> hold(desktopWindowMutex());
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (translate(e, message)) {
            return true;
        }
    }
    return false;
}

bool getMessage(Message* message) {
    for (;;) {
        if (popPostedMessage(message) || padHub().pop(message)) {
            return true;
        }
        if (quitPosted()) {
            return false;
        }
        uint32_t now = realTicks();
        if (static_cast<int32_t>(now - nextTimer) < 0) {
            // Events wait for the tick: the game shows what they did at its
            // next frame all the same, one pump a tick does, and SDL's own
            // wait would pump without the window lock (and poll every
            // millisecond while a pad is plugged in).
            SDL_Delay(nextTimer - now);
            now = realTicks();
        }
        if (pollMessage(message)) {
            return true;
        }
        if (static_cast<int32_t>(now - nextTimer) >= 0) {
            // The stick's steering reaches the game before the frame it steers.
            padHub().frameTick();
            if (padHub().pop(message)) {
                return true;
            }
            // One frame per tick, but no faster than the handheld made them.
            nextTimer += periodMs;
            if (static_cast<int32_t>(now - nextTimer) > static_cast<int32_t>(periodMs)) {
                nextTimer = now + periodMs;
            }
            gameClock.frameTick(now);
            *message = Message{MsgTimer, 10, 0, 0};
            return true;
        }
    }
}

const Backend desktopBackend = {
    .getMessage = getMessage,
    .ticks = ticks,
    .sleep = sleepMs,
    .beginDraw = presenterBeginDraw,
    .framePresented = presenterFramePresented,
    .paintLoading = paintLoading,
    .showAbout = showAbout,
    .openAudio = openAudio,
    .closeAudio = closeAudio,
    .pauseAudio = pauseAudio,
    .captureShown = presenterCapture,
    .rumble = rumble,
};

// A remembered position counts only while some display still shows it.
bool positionOnADisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && x >= bounds.x && y >= bounds.y &&
            x < bounds.x + bounds.w && y < bounds.y + bounds.h) {
            return true;
        }
    }
    return false;
}

// What the player chose this run goes back to desktop.ini: the window's
// scale and place, and fullscreen; a command-line override that the player
// left alone is not remembered.
void rememberWindow() {
    DesktopSettings s = windowSettings;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!options.fullscreen || fullscreenToggled) {
        s.fullscreen = full;
    }
    if (!full) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        int scale = std::max(1, std::min(w / deviceScreenWidth(), h / deviceScreenHeight()));
        if (options.scale == 0 || scale != options.scale) {
            s.scale = std::min(scale, 16);
        }
        // SDL says where the picture is; a window manager puts the frame
        // where the window is asked to open, so the frame is left out, or
        // each start would open the window lower by its title bar.
        SDL_GetWindowPosition(window, &s.x, &s.y);
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
            s.x -= left;
            s.y -= top;
        }
        s.hasPosition = true;
    }
    saveDesktopIni(s);
}

} // namespace

bool desktopStart(const DesktopOptions& o) {
    options = o;
    // SIGINT and SIGTERM are ours (installExitSignals): both take the Exit path.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fprintf(stderr,
                     "varlox: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "varlox: no display available (%s)\n", SDL_GetError());
        return false;
    }
    // SDL falls back to a window-less driver when there is no display; a
    // player would see nothing, so that counts as no display unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "varlox: no display available\n");
        SDL_Quit();
        return false;
    }
    windowSettings = loadDesktopIni();
    fullscreenToggled = false;
    rumbleOn = windowSettings.rumble && !o.noRumble;
    addPadMappings();
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    int scale = o.scale > 0 ? o.scale : windowSettings.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, width * 2, height * 2};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Leave room for the window's frame.
        scale = std::max(1, std::min((usable.w - 16) / width, (usable.h - 48) / height));
    }
    bool fullscreen = o.fullscreen || windowSettings.fullscreen;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (windowSettings.hasPosition && positionOnADisplay(windowSettings.x, windowSettings.y)) {
        x = windowSettings.x;
        y = windowSettings.y;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow("Varlox", x, y, width * scale, height * scale, flags);
    if (window != nullptr) {
        setWindowIcon(window);
        presenting = presenterStart(window);
    }
    if (!presenting) {
        if (window == nullptr) {
            std::fprintf(stderr, "varlox: no display available (%s)\n", SDL_GetError());
        }
        desktopShutdown();
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(desktopWindowMutex());
        SDL_SetWindowMinimumSize(window, width, height);
    }
    nextTimer = realTicks();
    setBackend(&desktopBackend);
    setFramePeriod(periodMs);
    setScreenshotFolder(userPicturesFolder());
    return true;
}

bool windowIconRgba(std::vector<uint8_t>* rgba, int* size) {
    const uint8_t* data = nullptr;
    size_t bytes = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!platformResource("desktop/icons/64.png", &data, &bytes) ||
        png_image_begin_read_from_memory(&image, data, bytes) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(image));
    *size = static_cast<int>(image.width);
    if (image.width != image.height ||
        png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return true;
}

void desktopShutdown() {
    if (presenting) {
        presenterStop();
        presenting = false;
        rememberWindow();
    }
    closeAudio();
    for (SDL_GameController* pad : pads) {
        SDL_GameControllerClose(pad);
    }
    pads.clear();
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_Quit();
}
