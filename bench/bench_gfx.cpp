// The blitters against SDL2's fastest software path for the same work, on the
// game's own bitmaps in the 565 layout: the ship sheets and the explosion
// (colour-keyed sprites), the menu plates (blended), the roadside sprites and
// the road (scaled). SDL2 is linked here for comparison only. For keyed
// sprites SDL's best is its run-length path (SDL_SetSurfaceRLE), measured
// next to its plain colour-keyed blit; blends use per-surface alpha, whose
// 50 % case SDL has a special path for.
//
// The tint (text and shadows: the destination mixed toward a colour by the
// source's blue field) has no SDL2 counterpart (colour modulation multiplies
// the source instead), so it is timed on its own, against memcpy.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "gfx/gfx.h"

namespace {

constexpr int screenW = 240;
constexpr int screenH = 320;

// Where a batch of sprites lands: spread over the screen, all inside it.
struct Placement {
    int x, y, sx, sy, w, h;
};

struct Scene {
    Image* shipSheet = nullptr; // 192 x 44: three 64 x 44 frames
    Image* explosion = nullptr; // 56 x 448: eight 56 x 56 frames
    Image* plate = nullptr;     // 170 x 160 ship-page panel
    Image* exitPicture = nullptr;
    Image* sprite = nullptr; // 100 x 101 roadside sprite
    Image* road = nullptr;   // 100 x 200 road texture
    Image* font = nullptr;   // 1212 x 14 race font strip
    SDL_Surface* sdlScreen = nullptr;
    std::vector<Placement> sprites; // ship frames and explosion frames

    Scene() {
        platformUseDevice("240x320");
        initSurfaces();
        initGraphics(0);
        allocSurfaceBuffer(backBuffer);
        allocSurfaceBuffer(backdrop);
        colourKey = packColour(backBuffer, 0x800080);
        shipSheet = loadImage(backBuffer, 211);
        explosion = loadImage(backBuffer, 216);
        plate = loadImage(backBuffer, 300);
        exitPicture = loadImage(backBuffer, 302);
        sprite = loadImage(backBuffer, 217);
        road = loadImage(backBuffer, 321);
        font = loadImage(backBuffer, 254);
        sdlScreen = SDL_CreateRGBSurfaceWithFormat(0, screenW, screenH, 16, SDL_PIXELFORMAT_RGB565);
        for (size_t i = 0; i < static_cast<size_t>(screenW * screenH); ++i) {
            backBuffer.buffer[i] = static_cast<uint16_t>(i * 2654435761u);
            backdrop.buffer[i] = static_cast<uint16_t>(i);
        }
        std::memcpy(sdlScreen->pixels, backBuffer.buffer, screenW * screenH * 2);
        // The three frames of a ship sheet and the eight explosion frames,
        // as a race draws them, twice over.
        for (int copy = 0; copy < 2; ++copy) {
            for (int f = 0; f < 3; ++f) {
                sprites.push_back({10 + 70 * f, 20 + 150 * copy, 64 * f, 0, 64, 44});
            }
            for (int f = 0; f < 8; ++f) {
                sprites.push_back(
                    {5 + 58 * (f % 4), 70 + 60 * (f / 4) + 150 * copy, 0, 56 * f, 56, 56});
            }
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

SDL_Surface* toSdl(const Image* image) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < image->height; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    image->pixels + y * image->width, static_cast<size_t>(image->width) * 2);
    }
    return s;
}

int64_t spritePixels(const Scene& s) {
    int64_t n = 0;
    for (const Placement& p : s.sprites) {
        n += static_cast<int64_t>(p.w) * p.h;
    }
    return n;
}

// --- colour-keyed sprites: ship frames and explosion frames ---

void keyedOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (const Placement& p : s.sprites) {
            const Image* img = p.h == 44 ? s.shipSheet : s.explosion;
            blitKeyed(backBuffer, p.x, p.y, p.w, p.h, img, colourKey, p.sx, p.sy);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * spritePixels(s));
}

// range(0): 1 with SDL's run-length encoding, 0 without.
void keyedSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Surface* ship = toSdl(s.shipSheet);
    SDL_Surface* explosion = toSdl(s.explosion);
    for (SDL_Surface* surface : {ship, explosion}) {
        SDL_SetColorKey(surface, SDL_TRUE, colourKey);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceRLE(surface, static_cast<int>(state.range(0)));
    }
    for (auto _ : state) {
        for (const Placement& p : s.sprites) {
            SDL_Rect from{p.sx, p.sy, p.w, p.h};
            SDL_Rect to{p.x, p.y, p.w, p.h};
            SDL_BlitSurface(p.h == 44 ? ship : explosion, &from, s.sdlScreen, &to);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(ship);
    SDL_FreeSurface(explosion);
    state.SetItemsProcessed(state.iterations() * spritePixels(s));
}

// --- blended plates: range(0) is the share of the destination showing
// through (25: the ship pages' panel; 50: SDL's special case) ---

void blendOurs(benchmark::State& state) {
    Scene& s = scene();
    int p = static_cast<int>(state.range(0));
    for (auto _ : state) {
        blitBlend(backBuffer, 35, 68, 170, 160, s.plate, p, 0xFFFF, 0, 0);
        blitBlend(backBuffer, 32, 92, 176, 135, s.exitPicture, p, 0xFFFF, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (170 * 160 + 176 * 135));
}

Uint8 sdlAlpha(int percent) {
    // SDL's alpha is the source's share out of 255; 50 % is its 128 case.
    return percent == 50 ? 128 : static_cast<Uint8>((100 - percent) * 255 / 100);
}

void blendSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Surface* plate = toSdl(s.plate);
    SDL_Surface* exitPicture = toSdl(s.exitPicture);
    for (SDL_Surface* surface : {plate, exitPicture}) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(surface, sdlAlpha(static_cast<int>(state.range(0))));
    }
    SDL_Rect plateAt{35, 68, 170, 160};
    SDL_Rect exitAt{32, 92, 176, 135};
    for (auto _ : state) {
        SDL_BlitSurface(plate, nullptr, s.sdlScreen, &plateAt);
        SDL_BlitSurface(exitPicture, nullptr, s.sdlScreen, &exitAt);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(plate);
    SDL_FreeSurface(exitPicture);
    state.SetItemsProcessed(state.iterations() * (170 * 160 + 176 * 135));
}

// --- blended keyed sprites: faded ships and explosions, half through ---

void blendKeyedOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (const Placement& p : s.sprites) {
            const Image* img = p.h == 44 ? s.shipSheet : s.explosion;
            blitBlend(backBuffer, p.x, p.y, p.w, p.h, img, 50, colourKey, p.sx, p.sy);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * spritePixels(s));
}

void blendKeyedSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Surface* ship = toSdl(s.shipSheet);
    SDL_Surface* explosion = toSdl(s.explosion);
    for (SDL_Surface* surface : {ship, explosion}) {
        SDL_SetColorKey(surface, SDL_TRUE, colourKey);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(surface, 128);
        SDL_SetSurfaceRLE(surface, static_cast<int>(state.range(0)));
    }
    for (auto _ : state) {
        for (const Placement& p : s.sprites) {
            SDL_Rect from{p.sx, p.sy, p.w, p.h};
            SDL_Rect to{p.x, p.y, p.w, p.h};
            SDL_BlitSurface(p.h == 44 ? ship : explosion, &from, s.sdlScreen, &to);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(ship);
    SDL_FreeSurface(explosion);
    state.SetItemsProcessed(state.iterations() * spritePixels(s));
}

// --- scaled: a roadside sprite at the sizes a segment gives it (range(0) 1:
// keyed as the game draws it, 0: unkeyed), and road rows ---

const int spriteSizes[] = {31, 58, 97, 151, 202};

// Pixels of square sprites of these sizes.
template <size_t N> int64_t squarePixels(const int (&sizes)[N]) {
    int64_t pixels = 0;
    for (int size : sizes) {
        pixels += static_cast<int64_t>(size) * size;
    }
    return pixels;
}

void scaledOurs(benchmark::State& state) {
    Scene& s = scene();
    uint16_t key = state.range(0) ? colourKey : 0xFFFF;
    for (auto _ : state) {
        for (int size : spriteSizes) {
            blitScaled(backBuffer, 10, 20, size, size, s.sprite, key);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * squarePixels(spriteSizes));
}

// Roadside sprites further off, shrunk to the sizes a field of them takes
// (keyed).
const int farSizes[] = {13, 17, 20, 24, 32, 43, 62};

void farSpritesOurs(benchmark::State& state) {
    Scene& s = scene();
    const int64_t pixels = squarePixels(farSizes);
    for (auto _ : state) {
        int x = 0;
        for (int size : farSizes) {
            blitScaled(backBuffer, x, 100, size, size, s.sprite, colourKey);
            x += size / 2;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

// Engine glows of a field of ships: the 32 x 32 glow tinted at the sizes
// the ships' distances give it.
void glowsOurs(benchmark::State& state) {
    static Image* glow = loadImage(backBuffer, 261);
    const int sizes[] = {6, 9, 12, 15, 20, 26, 32};
    const int64_t pixels = squarePixels(sizes);
    for (auto _ : state) {
        int x = 0;
        for (int size : sizes) {
            blitScaledTinted(backBuffer, x, 150, size, size, glow, 255, 200, 40);
            x += size;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void scaledSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Surface* sprite = toSdl(s.sprite);
    SDL_SetColorKey(sprite, state.range(0) ? SDL_TRUE : SDL_FALSE, colourKey);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_NONE);
    SDL_Rect from{0, 0, 100, 100};
    for (auto _ : state) {
        for (int size : spriteSizes) {
            SDL_Rect to{10, 20, size, size};
            SDL_BlitScaled(sprite, &from, s.sdlScreen, &to);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(sprite);
    state.SetItemsProcessed(state.iterations() * squarePixels(spriteSizes));
}

// The road of one frame: rows 103..256, each a texture row stretched across
// a span that widens toward the bottom and runs off both sides.
int roadWidth(int y) {
    return 14 + (y - 103) * 6;
}

void roadOurs(benchmark::State& state) {
    Scene& s = scene();
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (int y = 103; y <= 256; ++y) {
            int w = roadWidth(y);
            blitScaledRow(backBuffer, 120 - w / 2, y, w, 1 + (y * 7) % 99, s.road, 0xFFFF);
            pixels += w < 240 ? w : 240;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void roadSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Surface* road = toSdl(s.road);
    SDL_SetSurfaceBlendMode(road, SDL_BLENDMODE_NONE);
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (int y = 103; y <= 256; ++y) {
            int w = roadWidth(y);
            SDL_Rect from{0, 1 + (y * 7) % 99, 100, 1};
            SDL_Rect to{120 - w / 2, y, w, 1};
            SDL_BlitScaled(road, &from, s.sdlScreen, &to);
            pixels += w < 240 ? w : 240;
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(road);
    state.SetItemsProcessed(state.iterations() * pixels);
}

// --- tint: a line of race-font text, no SDL counterpart ---

void tintOurs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (int line = 0; line < 10; ++line) {
            blitTinted(backBuffer, 0, 20 * line, 240, 14, s.font, 255, 200, 40, 100 * line, 0);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 240 * 14 * 10);
}

// --- whole-frame copies and presenting ---

// A destination block that starts `distance` bytes past the backdrop's
// block modulo 4 KB: glibc's large copies are several times slower on some
// processors for distances of 1..63 bytes, and where frame blocks lie is up
// to the allocators. Arg 0 is the baseline at its best.
struct Apart {
    std::vector<uint16_t> store;
    uint16_t* frame = nullptr;
    explicit Apart(int distance) : store(static_cast<size_t>(screenW * screenH) + 4096) {
        const uintptr_t from = reinterpret_cast<uintptr_t>(backdrop.buffer);
        uintptr_t at = reinterpret_cast<uintptr_t>(store.data());
        at += (from + static_cast<uintptr_t>(distance) - at) & 4095;
        frame = reinterpret_cast<uint16_t*>(at);
    }
};

void copyOurs(benchmark::State& state) {
    scene();
    Apart to(static_cast<int>(state.range(0)));
    Surface dst;
    dst.pixels = to.frame - dst.minOffset;
    for (auto _ : state) {
        copySurface(dst, backdrop);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * screenW * screenH * 2);
}

void copyMemcpy(benchmark::State& state) {
    scene();
    Apart to(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::memcpy(to.frame, backdrop.buffer, screenW * screenH * 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * screenW * screenH * 2);
}

// A frame moved between the rotated display's layout (each screen column a
// run of adjacent pixels, right column first) and an upright one: Arg 0 from
// rotated to upright, Arg 1 back. Two of these frame a race frame drawn
// upright on the rotated display; compare with copyMemcpy.
void transposeOurs(benchmark::State& state) {
    scene();
    Apart to(0);
    const bool toRotated = state.range(0) != 0;
    const uint16_t* from = backdrop.buffer;
    for (auto _ : state) {
        if (toRotated) {
            copyPicture(to.frame + screenH * (screenW - 1), -screenH, 1, from, 1, screenW, screenW,
                        screenH);
        } else {
            copyPicture(to.frame, 1, screenW, from + screenH * (screenW - 1), -screenH, 1, screenW,
                        screenH);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * screenW * screenH * 2);
}

// Presenting a frame on the headless display: everything presentFrame does.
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

} // namespace

BENCHMARK(keyedOurs);
BENCHMARK(keyedSdl)->Arg(1)->Arg(0);
BENCHMARK(blendOurs)->Arg(25)->Arg(50);
BENCHMARK(blendSdl)->Arg(25)->Arg(50);
BENCHMARK(blendKeyedOurs);
BENCHMARK(blendKeyedSdl)->Arg(1)->Arg(0);
BENCHMARK(scaledOurs)->Arg(1)->Arg(0);
BENCHMARK(farSpritesOurs);
BENCHMARK(glowsOurs);
BENCHMARK(scaledSdl)->Arg(1)->Arg(0);
BENCHMARK(roadOurs);
BENCHMARK(roadSdl);
BENCHMARK(tintOurs);
BENCHMARK(copyOurs)->Arg(0)->Arg(16);
BENCHMARK(copyMemcpy)->Arg(0)->Arg(16);
BENCHMARK(transposeOurs)->Arg(0)->Arg(1);
BENCHMARK(presentOurs);

// --- ship frames and shadows as a race draws them: the outlined frames and
// the tinted masks at the widths of a field from near to far, upright
// (Arg 0) and on the rotated display (Arg 1). No SDL counterpart. ---
namespace {

// A 240x320 frame of its own, upright or laid out as the rotated display's.
struct OwnFrame {
    Surface surface{DeferGeometry{}};
    std::vector<uint16_t> store;

    // The scene's images first, as the game loads them before its frames.
    explicit OwnFrame(bool rotated) {
        scene();
        DisplayProperties upright{240, 320, 2, 480, 16, 0x80};
        DisplayProperties turned{240, 320, -640, 2, 16, 0x80};
        setDisplayGeometry(surface, rotated ? turned : upright, 0);
        store.assign(static_cast<size_t>(screenW * screenH), 0x1234);
        surface.pixels = store.data() + (rotated ? 320 * (screenW - 1) : 0);
    }
};

struct ShipField : OwnFrame {
    Image* masks = nullptr;
    int64_t pixels = 0; // drawn per pass

    explicit ShipField(bool rotated) : OwnFrame(rotated) {
        masks = loadImage(backBuffer, 299);
        for (int w : widths) {
            pixels += static_cast<int64_t>(w) * (w * 44 / 64);
        }
    }
    static constexpr int widths[] = {63, 52, 41, 33, 26, 19, 12};
    template <class F> void draw(F&& blit) {
        int k = 0;
        for (int w : widths) {
            blit(10 + 30 * k, 20 + 33 * k, w, 64 * (k % 3));
            ++k;
        }
    }
};

ShipField& shipField(bool rotated) {
    static ShipField upright(false), turned(true);
    return rotated ? turned : upright;
}

void shipOutlineOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    for (auto _ : state) {
        f.draw([&](int x, int y, int w, int sx) {
            blitScaled64(f.surface, x, y, w, 0, scene().shipSheet, colourKey, sx);
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * f.pixels);
}

void shipShadowOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    for (auto _ : state) {
        f.draw([&](int x, int y, int w, int sx) {
            blitScaled64Tinted(f.surface, x, y, w, 0, f.masks, 20, 20, 20, sx);
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * f.pixels);
}

// The player's shadow: one whole 64 x 44 mask, tinted one to one.
void playerShadowOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    for (auto _ : state) {
        blitTinted(f.surface, 88, 208, 64, 44, f.masks, 20, 20, 20, 64, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 44);
}

// The road of roadOurs and a keyed ceiling over it, on the upright (Arg 0)
// and the rotated display (Arg 1), where a screen row is strided in memory.
void roadTurnedOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (int y = 103; y <= 256; ++y) {
            int w = roadWidth(y);
            blitScaledRow(f.surface, 120 - w / 2, y, w, 1 + (y * 7) % 99, scene().road, 0xFFFF);
            pixels += w < 240 ? w : 240;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void ceilingTurnedOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (int y = 20; y <= 100; ++y) {
            int w = 600 - 5 * y;
            blitScaledRow(f.surface, 120 - w / 2, y, w, 1 + y % 99, scene().road, 0x1234);
            pixels += w < 240 ? w : 240;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

// The keyed sprites of keyedOurs on the upright and the rotated display.
void spritesTurnedOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    Scene& s = scene();
    for (auto _ : state) {
        for (const Placement& p : s.sprites) {
            const Image* img = p.h == 44 ? s.shipSheet : s.explosion;
            blitKeyed(f.surface, p.x, p.y, p.w, p.h, img, colourKey, p.sx, p.sy);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * spritePixels(s));
}

// The race HUD's text: glyphs 5..10 pixels wide, 14 high, tinted one by one.
void hudTextOurs(benchmark::State& state) {
    ShipField& f = shipField(state.range(0) != 0);
    measureRaceFont(scene().font);
    const char* const lines[] = {"12:34", "POS:3", "07.59", "LAP 2"};
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        int y = 4;
        for (const char* line : lines) {
            int pen = 8;
            for (const char* c = line; *c != 0; ++c) {
                const int ch = *c;
                blitTinted(f.surface, pen, y, glyphWidth[ch], 14, scene().font, 255, 255, 255,
                           glyphStart[ch], 0);
                pen += glyphWidth[ch];
                pixels += 14 * glyphWidth[ch];
            }
            y += 20;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

} // namespace

BENCHMARK(hudTextOurs)->Arg(0)->Arg(1);
BENCHMARK(spritesTurnedOurs)->Arg(0)->Arg(1);
BENCHMARK(roadTurnedOurs)->Arg(0)->Arg(1);
BENCHMARK(ceilingTurnedOurs)->Arg(0)->Arg(1);
BENCHMARK(shipOutlineOurs)->Arg(0)->Arg(1);
BENCHMARK(shipShadowOurs)->Arg(0)->Arg(1);
BENCHMARK(playerShadowOurs)->Arg(0)->Arg(1);

// --- wall strips as a race frame draws them: 160 slanted strips 3 to 6
// pixels wide, 20 to 120 rows, leaning one column per row either way, some
// across the screen's sides; copied (Arg 0) and faded (Arg 1), upright and on
// the rotated display (Arg 2, 3). No SDL counterpart. ---
namespace {

struct WallField : OwnFrame {
    int64_t pixels = 0; // drawn per pass, clipped ones included

    struct Strip {
        int x, y, h, n, shift, srcX;
    };
    std::vector<Strip> strips;

    explicit WallField(bool rotated) : OwnFrame(rotated) {
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < 160; ++i) {
            Strip s{next(300) - 30, 60 + next(80),       20 + next(100),
                    3 + next(4),    i % 2 == 0 ? 1 : -1, 1 + next(90)};
            strips.push_back(s);
            pixels += static_cast<int64_t>(s.h) * s.n;
        }
    }
};

WallField& wallField(bool rotated) {
    static WallField upright(false), turned(true);
    return rotated ? turned : upright;
}

void wallStripsOurs(benchmark::State& state) {
    WallField& f = wallField(state.range(0) >= 2);
    const bool faded = state.range(0) % 2 == 1;
    for (auto _ : state) {
        for (const WallField::Strip& s : f.strips) {
            if (faded) {
                blitSlantedStripBlend(f.surface, s.x, s.y, s.srcX, s.h, scene().sprite, 0xFFFF, s.n,
                                      s.shift, 40);
            } else {
                blitSlantedStrip(f.surface, s.x, s.y, s.srcX, s.h, scene().sprite, 0xFFFF, s.n,
                                 s.shift, 100, 0);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * f.pixels);
}

} // namespace

BENCHMARK(wallStripsOurs)->Arg(0)->Arg(1)->Arg(2)->Arg(3);
