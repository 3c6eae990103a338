// Graphics library against SDL2's own software blitters and memcpy, on the
// same pixels: a full-screen 240 x 320 sprite in the 565 layout. SDL2 is
// linked here for comparison only.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "gfx/gfx.h"

namespace {

constexpr int screenW = 240;
constexpr int screenH = 320;

// One set of pictures for both libraries.
struct Scene {
    std::vector<uint16_t> spritePixels;
    Image sprite{};
    std::vector<uint16_t> blockPixels; // 100 x 100 for the scaled blits
    Image block{};
    SDL_Surface* sdlSprite = nullptr;
    SDL_Surface* sdlBlock = nullptr;
    SDL_Surface* sdlScreen = nullptr;

    Scene() {
        platformUseDevice("240x320");
        initSurfaces();
        initGraphics(0);
        allocSurfaceBuffer(backBuffer);
        allocSurfaceBuffer(backdrop);
        colourKey = packColour(backBuffer, 0x800080);

        // Opaque pixels with a third of them transparent, in runs like a
        // sprite's outline.
        std::mt19937 random(7);
        auto fill = [&](std::vector<uint16_t>& pixels, Image& image, int w, int h) {
            pixels.resize(static_cast<size_t>(w) * h);
            for (size_t i = 0; i < pixels.size(); ++i) {
                bool transparent = (i / 7 + random() % 3) % 3 == 0;
                pixels[i] = transparent ? colourKey : packColour(backBuffer, random() & 0xFFFFFF);
            }
            image = Image{pixels.data(), w, h};
        };
        fill(spritePixels, sprite, screenW, screenH);
        fill(blockPixels, block, 100, 100);
        sdlSprite = toSdl(sprite);
        sdlBlock = toSdl(block);
        sdlScreen = SDL_CreateRGBSurfaceWithFormat(0, screenW, screenH, 16, SDL_PIXELFORMAT_RGB565);
        for (size_t i = 0; i < spritePixels.size(); ++i) {
            backBuffer.buffer[i] = static_cast<uint16_t>(i * 2654435761u);
            backdrop.buffer[i] = static_cast<uint16_t>(i);
        }
    }
    static SDL_Surface* toSdl(const Image& image) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 16,
                                                        SDL_PIXELFORMAT_RGB565);
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        image.pixels + y * image.width, static_cast<size_t>(image.width) * 2);
        }
        return s;
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void screenPixels(benchmark::State& state, int64_t pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
}

// --- keyed copy ---

void keyedOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        blitKeyed(backBuffer, 0, 0, screenW, screenH, &s.sprite, colourKey, 0, 0);
        benchmark::ClobberMemory();
    }
    screenPixels(state, screenW * screenH);
}

void keyedSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_SetColorKey(s.sdlSprite, SDL_TRUE, colourKey);
    SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_SetColorKey(s.sdlSprite, SDL_FALSE, 0);
    screenPixels(state, screenW * screenH);
}

// --- blended copy: 25 percent of the destination shows through ---

void blendOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        blitBlend(backBuffer, 0, 0, screenW, screenH, &s.sprite, 25, 0xFFFF, 0, 0);
        benchmark::ClobberMemory();
    }
    screenPixels(state, screenW * screenH);
}

void blendKeyedOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        blitBlend(backBuffer, 0, 0, screenW, screenH, &s.sprite, 25, colourKey, 0, 0);
        benchmark::ClobberMemory();
    }
    screenPixels(state, screenW * screenH);
}

void blendSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s.sdlSprite, 191);
    for (auto _ : state) {
        SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_SetSurfaceAlphaMod(s.sdlSprite, 255);
    SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_NONE);
    screenPixels(state, screenW * screenH);
}

void blendKeyedSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_SetColorKey(s.sdlSprite, SDL_TRUE, colourKey);
    SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s.sdlSprite, 191);
    for (auto _ : state) {
        SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_SetSurfaceAlphaMod(s.sdlSprite, 255);
    SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(s.sdlSprite, SDL_FALSE, 0);
    screenPixels(state, screenW * screenH);
}

// --- tinted copy (text) ---

void tintOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        blitTinted(backBuffer, 0, 0, screenW, screenH, &s.sprite, 255, 200, 40, 0, 0);
        benchmark::ClobberMemory();
    }
    screenPixels(state, screenW * screenH);
}

void tintSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_SetSurfaceColorMod(s.sdlSprite, 255, 200, 40);
    for (auto _ : state) {
        SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_SetSurfaceColorMod(s.sdlSprite, 255, 255, 255);
    screenPixels(state, screenW * screenH);
}

// --- scaled: the 100 x 100 block to 240 x 257 (the sprite area) ---

constexpr int scaledH = 257;

void scaledOurs(benchmark::State& state) {
    Scene& s = scene();
    uint16_t key = state.range(0) ? colourKey : 0xFFFF;
    for (auto _ : state) {
        blitScaled(backBuffer, 0, 0, screenW, scaledH, &s.block, key);
        benchmark::ClobberMemory();
    }
    screenPixels(state, screenW * scaledH);
}

void scaledSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_SetColorKey(s.sdlBlock, state.range(0) ? SDL_TRUE : SDL_FALSE, colourKey);
    SDL_Rect to{0, 0, screenW, scaledH};
    for (auto _ : state) {
        SDL_BlitScaled(s.sdlBlock, nullptr, s.sdlScreen, &to);
        benchmark::ClobberMemory();
    }
    SDL_SetColorKey(s.sdlBlock, SDL_FALSE, 0);
    screenPixels(state, screenW * scaledH);
}

// --- whole-frame copies ---

void copyOurs(benchmark::State& state) {
    scene();
    for (auto _ : state) {
        copySurface(backBuffer, backdrop);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * screenW * screenH * 2);
}

void copyMemcpy(benchmark::State& state) {
    scene();
    for (auto _ : state) {
        std::memcpy(backBuffer.buffer, backdrop.buffer, screenW * screenH * 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * screenW * screenH * 2);
}

// Presenting through the headless display, whose end-of-frame capture of
// the picture is counted too.
void presentOurs(benchmark::State& state) {
    scene();
    platformOpenDisplay();
    for (auto _ : state) {
        presentFrame();
        benchmark::ClobberMemory();
    }
    platformCloseDisplay();
    state.SetBytesProcessed(state.iterations() * screenW * screenH * 2);
}

// The headless display's own share of presenting: begin and end a frame
// without copying.
void presentHarnessOnly(benchmark::State& state) {
    scene();
    platformOpenDisplay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platformBeginDraw());
        platformEndDraw();
        benchmark::ClobberMemory();
    }
    platformCloseDisplay();
}

} // namespace

BENCHMARK(keyedOurs);
BENCHMARK(keyedSdl);
BENCHMARK(blendOurs);
BENCHMARK(blendSdl);
BENCHMARK(blendKeyedOurs);
BENCHMARK(blendKeyedSdl);
BENCHMARK(tintOurs);
BENCHMARK(tintSdl);
BENCHMARK(scaledOurs)->Arg(1)->Arg(0);
BENCHMARK(scaledSdl)->Arg(1)->Arg(0);
BENCHMARK(copyOurs);
BENCHMARK(copyMemcpy);
BENCHMARK(presentOurs);
BENCHMARK(presentHarnessOnly);
