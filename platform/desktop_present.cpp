// The window's picture, drawn by a thread of its own: it owns SDL's renderer
// and the streaming texture, so uploading, scaling and swapping cost the
// game's thread nothing. The game copies each frame once, into the spare of
// two blocks shaped like the device's display memory, and hands it over; the
// presenter uploads the newest and shows it. SDL's window and renderer never
// see two threads at once: the presenter draws holding the window lock, and
// the game's thread holds it for every SDL window call (the event loop pumps
// through SDL's renderer, which follows size changes as they arrive).
#include <SDL.h>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/backend.h"

namespace {

// The texture's shape: the device's display memory (upright, or a panel
// turned a quarter clockwise), or the upright picture in raw mode. Its pixel
// (0, 0) sits at origin + x * xStep + y * yStep; a rotated device's texture
// is turned upright when it is drawn. Set before the presenter starts.
struct Shape {
    int width = 0;
    int height = 0;
    long origin = 0;
    int xStep = 1;
    int yStep = 0;
    double angle = 0.0;
    bool isMemory = false; // shaped like the device's display memory
};
Shape shape;

std::mutex windowMutex;
std::mutex handMutex;
std::condition_variable wake;     // the presenter: a frame, a redraw or the stop
std::condition_variable released; // the game: the presenter started or let a block go
// An SDL thread: SDL frees what it keeps per thread when one of its own ends.
SDL_Thread* presenter = nullptr;

// Under handMutex.
std::vector<uint16_t> blocks[2];
int back = 0;     // the block the game writes next
int pending = -1; // a frame for the presenter to upload
int reading = -1; // the block the presenter is uploading
bool redrawAsked = false;
bool stopAsked = false;
bool startDone = false;
bool startOk = false;

// The game's thread only.
bool drawing = false; // the game is copying a frame into the back block
int handed = -1;      // the block of the last frame handed over

// The presenter's thread only.
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool textureHasPicture = false;

void chooseShape() {
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    DisplayProperties d = platformDisplayProperties();
    int xStep = d.xPitch / 2;
    int yStep = d.yPitch / 2;
    shape = Shape{width, height, 0, 1, width, 0.0, false};
    if (platformRawFrameInfo().width != 0) {
        return;
    }
    if (xStep == 1 && yStep == width) {
        shape.isMemory = true;
        return;
    }
    if (xStep == -height && yStep == 1 &&
        deviceFramePixels() == static_cast<size_t>(width) * static_cast<size_t>(height)) {
        // Picture x runs up the panel's rows, picture y along them.
        shape = Shape{height, width, deviceOriginOffset(), xStep, yStep, 90.0, true};
    }
}

void draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (textureHasPicture) {
        // The texture's own size, centred on the picture and turned upright.
        int width = deviceScreenWidth();
        int height = deviceScreenHeight();
        SDL_Rect to{(width - shape.width) / 2, (height - shape.height) / 2, shape.width,
                    shape.height};
        if (shape.angle == 0.0) {
            SDL_RenderCopy(renderer, texture, nullptr, &to);
        } else {
            SDL_RenderCopyEx(renderer, texture, nullptr, &to, shape.angle, nullptr, SDL_FLIP_NONE);
        }
    }
    SDL_RenderPresent(renderer);
}

void destroyRenderer() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

// The renderer is made on the thread that draws with it: an OpenGL context
// is current on one thread.
bool createRenderer(SDL_Window* window, bool is565) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer != nullptr) {
        texture =
            SDL_CreateTexture(renderer, is565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555,
                              SDL_TEXTUREACCESS_STREAMING, shape.width, shape.height);
    }
    if (texture == nullptr) {
        std::fprintf(stderr, "varlox: no display available (%s)\n", SDL_GetError());
        destroyRenderer();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, deviceScreenWidth(), deviceScreenHeight());
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    textureHasPicture = false;
    draw();
    return true;
}

// Uploads the frame handed over, if any, and shows the texture.
void present(int frame) {
    std::lock_guard<std::mutex> window(windowMutex);
    if (frame >= 0) {
        SDL_UpdateTexture(texture, nullptr, blocks[frame].data(), shape.width * 2);
        textureHasPicture = true;
        {
            std::lock_guard<std::mutex> hand(handMutex);
            reading = -1;
        }
        released.notify_all();
    }
    draw();
}

int SDLCALL run(void* window) {
    bool ok = false;
    {
        std::lock_guard<std::mutex> hold(windowMutex);
        ok = createRenderer(static_cast<SDL_Window*>(window), deviceIs565());
    }
    std::unique_lock<std::mutex> hand(handMutex);
    startOk = ok;
    startDone = true;
    released.notify_all();
    if (!ok) {
        return 0;
    }
    for (;;) {
        wake.wait(hand, [] { return stopAsked || pending >= 0 || redrawAsked; });
        if (stopAsked) {
            break;
        }
        int frame = pending;
        pending = -1;
        redrawAsked = false;
        reading = frame;
        hand.unlock();
        present(frame);
        hand.lock();
    }
    hand.unlock();
    std::lock_guard<std::mutex> hold(windowMutex);
    destroyRenderer();
    return 0;
}

// The back block, once the presenter no longer reads it.
uint16_t* backBlock() {
    std::unique_lock<std::mutex> hand(handMutex);
    released.wait(hand, [] { return reading != back; });
    return blocks[back].data();
}

void handOver() {
    {
        std::lock_guard<std::mutex> hand(handMutex);
        pending = back;
        handed = back;
        back = 1 - back;
    }
    drawing = false;
    wake.notify_one();
}

// Writes an upright picture into the back block in the texture's shape.
void writeUpright(const uint16_t* upright, int pitch) {
    uint16_t* out = backBlock();
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out[shape.origin + static_cast<long>(x) * shape.xStep +
                static_cast<long>(y) * shape.yStep] =
                upright[static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                        static_cast<size_t>(x)];
        }
    }
}

} // namespace

std::mutex& desktopWindowMutex() {
    return windowMutex;
}

bool presenterStart(SDL_Window* window) {
    chooseShape();
    size_t pixels = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    blocks[0].assign(pixels, 0);
    blocks[1].assign(pixels, 0);
    back = 0;
    pending = -1;
    reading = -1;
    redrawAsked = false;
    stopAsked = false;
    startDone = false;
    drawing = false;
    handed = -1;
    // Batched, SDL's renderer leaves every drawing call to the thread that
    // presents, also those it makes itself when the window's size changes.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
    // A process that exits without closing the window stops the thread
    // first, before the blocks and locks it uses are gone.
    static bool stopAtExit = std::atexit(presenterStop) == 0;
    (void)stopAtExit;
    presenter = SDL_CreateThread(run, "varlox-present", window);
    if (presenter == nullptr) {
        std::fprintf(stderr, "varlox: no display available (%s)\n", SDL_GetError());
        return false;
    }
    bool ok = false;
    {
        std::unique_lock<std::mutex> hand(handMutex);
        released.wait(hand, [] { return startDone; });
        ok = startOk;
    }
    if (!ok) {
        SDL_WaitThread(presenter, nullptr);
        presenter = nullptr;
    }
    return ok;
}

void presenterStop() {
    if (presenter == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> hand(handMutex);
        stopAsked = true;
    }
    wake.notify_one();
    SDL_WaitThread(presenter, nullptr);
    presenter = nullptr;
}

uint16_t* presenterBeginDraw() {
    if (!shape.isMemory) {
        return nullptr;
    }
    drawing = true;
    return backBlock();
}

void presenterFramePresented(bool fromRaw) {
    if (!drawing) {
        // The raw frame buffer, or a frame the game did not copy into the
        // back block.
        int width = deviceScreenWidth();
        int height = 0;
        const uint16_t* frame =
            fromRaw ? platformRawFrameInfo().frame : platformLastFrame(&width, &height);
        if (frame == nullptr) {
            return;
        }
        writeUpright(frame, width);
    }
    handOver();
}

void presenterShowUpright(const uint16_t* upright, int pitch) {
    writeUpright(upright, pitch);
    handOver();
}

void presenterRedraw() {
    {
        std::lock_guard<std::mutex> hand(handMutex);
        redrawAsked = true;
    }
    wake.notify_one();
}

bool presenterCapture(std::vector<uint16_t>& upright) {
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    if (handed < 0) {
        return false;
    }
    if (!shape.isMemory) {
        const uint16_t* frame = platformLastFrame(&width, &height);
        if (frame == nullptr) {
            return false;
        }
        upright.assign(frame, frame + width * height);
        return true;
    }
    // The block stays as handed over until the game's next frame.
    const uint16_t* memory = blocks[handed].data();
    upright.resize(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            upright[static_cast<size_t>(y * width + x)] =
                memory[shape.origin + static_cast<long>(x) * shape.xStep +
                       static_cast<long>(y) * shape.yStep];
        }
    }
    return true;
}
