// Menu frame parts, the intro and exit pictures and the title picture behind
// the race view. The HUD pieces and panels are in hud.cpp.
#include "logo.h"
#include "ship_models.h"
#include "ui_parts.h"

#include <cmath>

namespace ui {

void roundRect(Canvas& c, float x, float y, float w, float h, float r, Col col, float a) {
    std::vector<Pt> pts;
    const float cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const float cy[4] = {y + r, y + h - r, y + h - r, y + r};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 6; ++i) {
            float ang = (float(k) - 1.0f + float(i) / 6.0f) * 1.5708f;
            pts.push_back({cx[k] + r * std::cos(ang), cy[k] + r * std::sin(ang)});
        }
    }
    fillPolygon(c, pts, col, a);
}

void bevel(Canvas& c, int border, Col light, Col dark) {
    for (int i = 0; i < border; ++i) {
        Col l = mix(light, dark, float(i) / float(border) * 0.5f);
        Col d = mix(dark, light, float(i) / float(border) * 0.3f);
        c.rect(i, i, c.w - 2 * i, 1, l);
        c.rect(i, i, 1, c.h - 2 * i, l);
        c.rect(i, c.h - 1 - i, c.w - 2 * i, 1, d);
        c.rect(c.w - 1 - i, i, 1, c.h - 2 * i, d);
    }
}

Canvas text(const char* s, int px, Col col, const char* font) {
    Canvas m = textMask(s, font, px);
    for (Px& q : m.p) {
        q.r = col.r;
        q.g = col.g;
        q.b = col.b;
    }
    return m;
}

void centreText(Canvas& c, const char* s, int px, Col col, int cx, int top, const char* font) {
    Canvas t = text(s, px, col, font);
    int minX = t.w, maxX = 0;
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            if (t.at(x, y).a > 0.05f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    c.draw(t, cx - (minX + maxX + 1) / 2, top);
}

void metalBar(Canvas& c, int y, int h, Col top, Col bottom) {
    c.vgrad(0, y, c.w, h, top, bottom);
    c.rect(0, y, c.w, 1, add(top, rgb(50, 50, 50)));
    c.rect(0, y + h - 1, c.w, 1, scale(bottom, 0.5f));
}

} // namespace ui

namespace {

using namespace ui;

Bitmap titlePicture() {
    Canvas c(240, 320);
    c.vgrad(0, 0, 240, 150, hex(0x0A0C2A), hex(0x3A2A5A));
    Rng rng(157);
    for (int i = 0; i < 120; ++i) {
        // One random number per statement: the order of arguments is not fixed (clang++
        // and g++ differ); this is g++'s, which made the committed art.
        float strength = rng.range(0.2f, 0.9f);
        int y = rng.below(140);
        int x = rng.below(240);
        c.put(x, y, rgb(255, 255, 255), strength);
    }
    c.draw(logoArt(220, 52, true), 10, 40);
    // Ground beside the road: dark plating, seen in curves and at the sides.
    for (int y = 120; y < 257; ++y) {
        for (int x = 0; x < 240; ++x) {
            float n = fbm(float(x), float(y), 240, 320, 12, 16, 3, 157);
            Col plate = mix(hex(0x222A38), hex(0x343E50), n);
            if (x % 40 == 0 || y % 40 == 0) {
                plate = scale(plate, 0.7f);
            }
            c.put(x, y, plate);
        }
    }
    // Dashboard behind the HUD: progress strip, clock window.
    metalBar(c, 257, 63, hex(0x3A465C), hex(0x10141C));
    c.rect(0, 258, 240, 12, hex(0x080A10));
    c.rect(0, 270, 240, 1, hex(0x5A6A84));
    roundRect(c, 72, 274, 96, 43, 6, hex(0x5A6A84));
    roundRect(c, 73, 275, 94, 41, 5, hex(0x06080C));
    return finish(c, Finish::Opaque);
}

// The exit picture: the logo, a ship flying off and a farewell.
Bitmap exitPicture() {
    Canvas c(176, 135, rgb(0, 0, 0));
    Rng rng(302);
    for (int i = 0; i < 60; ++i) {
        float strength = rng.range(0.2f, 0.8f);
        int y = rng.below(135);
        int x = rng.below(176);
        c.put(x, y, rgb(255, 255, 255), strength);
    }
    c.draw(logoArt(168, 40, true), 4, 6);
    ShipModel ship = shipModel(0);
    Camera cam;
    cam.pitch = 0.5f;
    cam.perspective = 140;
    cam.scale = 1.3f;
    cam.cx = 88;
    cam.cy = 92;
    ship.mesh.transform(0.0f, 0, 0.18f, v3(0, 0, 0));
    Canvas s = render(ship.mesh, cam, 176, 135, 4);
    for (int x = 0; x < 176; ++x) {
        for (int y = 80; y < 106; ++y) {
            float d = std::fabs(float(x) - 88.0f) / 88.0f;
            c.put(x, y, hex(0x40C8FF), 0.12f * (1.0f - d) * (1.0f - std::fabs(float(y) - 93) / 13));
        }
    }
    c.draw(s, 0, 0);
    centreText(c, "Thanks for playing!", 13, steelLight, 88, 112);
    return finish(c, Finish::Opaque);
}

// Brushed steel slats: fine streaks along the rows, a lit top edge and a
// shadowed bottom edge on every tile.
Bitmap menuTile(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float streak = fbm(float(x), float(y) * 8.0f, w, h, 30, 0, 3, 247);
            Col base = mix(hex(0x43536E), hex(0x52627E), streak);
            float edge = y == 0 ? 1.12f : (y == h - 1 ? 0.72f : (y == h - 2 ? 0.9f : 1.0f));
            c.put(x, y, scale(base, edge));
        }
    }
    return finish(c, Finish::Opaque);
}

Bitmap bar(int w, int h, bool top) {
    Canvas c(w, h);
    metalBar(c, 0, h, hex(0x66768E), hex(0x1E2636));
    for (int x = 0; x < w; x += 24) {
        c.rect(x, 3, 1, h - 6, hex(0x10141E), 0.6f);
        c.rect(x + 1, 3, 1, h - 6, hex(0x8A9AB4), 0.4f);
    }
    c.rect(0, top ? h - 3 : 2, w, 1, accent, 0.75f);
    return finish(c, Finish::Opaque);
}

Bitmap plate(int w, int h) {
    Canvas c(w, h);
    roundRect(c, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 6, hex(0x8A9AB8));
    roundRect(c, 1.5f, 1.5f, float(w) - 3, float(h) - 3, 5, hex(0x1A2438));
    for (int y = 2; y < h - 2; ++y) {
        float t = float(y) / float(h);
        for (int x = 2; x < w - 2; ++x) {
            if (c.at(x, y).a > 0.5f && c.at(x, y).r < 60) {
                c.put(x, y, mix(hex(0x34466A), hex(0x18223A), t));
            }
        }
    }
    c.rect(8, 3, w - 16, 1, hex(0x7A8CB0), 0.6f);
    return finish(c, Finish::Keyed);
}

Bitmap highlight(int w, int h) {
    Canvas c(w, h);
    roundRect(c, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 7, hex(0xFFB040));
    roundRect(c, 2, 2, float(w) - 4, float(h) - 4, 6, hex(0xC85A10));
    for (int y = 3; y < h - 3; ++y) {
        float t = float(y - 3) / float(h - 6);
        for (int x = 3; x < w - 3; ++x) {
            if (c.at(x, y).a > 0.5f) {
                c.put(x, y, mix(hex(0xE07A20), hex(0x7A3008), t), 0.9f);
            }
        }
    }
    c.rect(10, 3, w - 20, 1, hex(0xFFE0A0), 0.7f);
    return finish(c, Finish::Keyed);
}

} // namespace

Bitmap makeUi(int number, int w, int h) {
    Canvas c(w, h);
    switch (number) {
    case bmpTitle:
        return titlePicture();
    case bmpMenuTile:
        return menuTile(w, h);
    case bmpMenuBottomBar:
    case bmpMenuTopBar:
        return bar(w, h, number == bmpMenuTopBar);
    case bmpMenuPlate:
        return plate(w, h);
    case bmpMenuHighlight:
        return highlight(w, h);
    case bmpMenuLogo:
        c.draw(logoArt(176, 38, false), 2, 1);
        return finish(c, Finish::Keyed);
    case bmpMenuEmblem:
        centreText(c, "HOVER RACING LEAGUE", 11, cyan, 87, 4);
        return finish(c, Finish::Keyed);
    case bmpIntroStrip:
        c.fill(rgb(0, 0, 0));
        centreText(c, "HOVER  RACING", 19, cyan, 88, -1);
        for (int x = 0; x < 177; ++x) {
            c.put(x, 22, hex(0xFF8A20), 0.8f * std::sin(float(x) / 177.0f * 3.14159f));
        }
        return finish(c, Finish::Opaque);
    // The intro logo keeps to the top half of its block: on 176x220 the strip
    // 222 is revealed across the block's lower half (screen rows 110-133 under
    // a block at rows 88-130), so the letters must end above it. 224, which
    // ends the zoom on the 240-wide layouts, matches that last frame.
    case bmpIntroLogo:
        c.fill(rgb(0, 0, 0));
        c.draw(resize(logoArt(400, 100, false), 100, 50), 0, 0);
        return finish(c, Finish::Opaque);
    case bmpIntroLogoFull:
        c.fill(rgb(0, 0, 0));
        c.draw(resize(logoArt(230, 57, false), 230, 28), 4, 1);
        return finish(c, Finish::Opaque);
    case bmpExitPicture:
        return exitPicture();
    default:
        return makeHud(number, w, h);
    }
}
