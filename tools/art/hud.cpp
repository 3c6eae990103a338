// HUD pieces and the panels of the result and ship pages.
#include "ui_parts.h"

#include <cmath>

namespace {

using namespace ui;

void label(Canvas& c, const char* s, int px, Col col, int x, int y) {
    c.draw(text(s, px, col), x, y);
}

// Gauge frame and fill share one outline so the fill sits inside the frame.
Bitmap damageGauge(int w, int h, bool fill) {
    Canvas c(w, h);
    roundRect(c, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 7, steelMid);
    roundRect(c, 2.5f, 2.5f, float(w) - 5, float(h) - 5, 5, hex(0x0A0E16));
    for (int y = 3; y < h - 3; ++y) {
        float t = float(y - 3) / float(h - 6);
        for (int x = 3; x < w - 3; ++x) {
            if (!fill || c.at(x, y).r > 40) {
                continue;
            }
            c.put(x, y, mix(hex(0xFFB030), hex(0xD01810), t));
        }
        if (y % 6 == 0) {
            c.rect(4, y, w - 8, 1, fill ? hex(0x801008) : hex(0x1C2434), 0.6f);
        }
    }
    c.rect(2, 1, w - 4, 1, hex(0xB8C6DC), 0.6f);
    label(c, "DAMAGE", 9, fill ? hex(0x400808) : hex(0x8090A8), 13, 24);
    return finish(c, Finish::Keyed);
}

Bitmap speedGauge(int w, int h, bool fill) {
    Canvas c(w, h);
    roundRect(c, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 7, steelMid);
    roundRect(c, 2.5f, 2.5f, float(w) - 5, float(h) - 5, 5, hex(0xC4CEDC));
    for (int x = 3; x < w - 3; ++x) {
        float t = float(x) / float(w);
        Col col = t < 0.5f ? mix(hex(0x7CEC98), hex(0xF4E46A), t * 2)
                           : mix(hex(0xF4E46A), hex(0xFF8C6A), t * 2 - 1);
        for (int y = 3; y < h - 3; ++y) {
            if (c.at(x, y).r > 150) {
                c.put(x, y, fill ? col : mix(hex(0xD4DCE8), hex(0xA8B4C6), float(y) / float(h)));
            }
        }
    }
    for (int x = 8; x < w - 6; x += 6) {
        c.rect(x, h - 8, 1, 4, hex(0x303A4C), 0.7f);
    }
    c.rect(2, 1, w - 4, 1, hex(0xB8C6DC), 0.6f);
    label(c, "SPEED", 8, hex(0x303A4C), 5, 1);
    label(c, "km/h", 8, hex(0x303A4C), 45, 27);
    return finish(c, Finish::Keyed);
}

Bitmap resultPanel(int w, int h) {
    Canvas c(w, h);
    c.vgrad(0, 0, w, h, hex(0x22304A), hex(0x0C1220));
    c.vgrad(4, 4, w - 8, 24, hex(0xE4EAF4), hex(0xA4B4CC));
    c.rect(4, 28, w - 8, 1, hex(0x0A0E18));
    for (int y = 53; y < 150; y += 25) {
        c.rect(8, y, w - 16, 1, hex(0x3A4A68), 0.7f);
    }
    bevel(c, 3, steelLight, steelDark);
    return finish(c, Finish::Opaque);
}

Bitmap shipPanel(int w, int h) {
    Canvas c(w, h);
    c.vgrad(0, 0, w, h, hex(0x7C8AA2), hex(0x4A566C));
    // A lit stage behind the ship, mid-toned so both a lit ship and a black
    // silhouette of a locked one stand out.
    for (int y = 4; y < 100; ++y) {
        for (int x = 4; x < w - 4; ++x) {
            float dx = (float(x) - 85) / 70, dy = (float(y) - 62) / 36;
            float d = dx * dx + dy * dy;
            c.put(x, y, hex(0xB4C2D8), 0.8f * clamp01(1.0f - d));
        }
    }
    fillEllipse(c, 85, 86, 40, 6, hex(0x3A4458), 0.5f);
    const char* names[3] = {"SPEED", "ACCEL", "HANDLING"};
    for (int i = 0; i < 3; ++i) {
        int y = 110 + 15 * i;
        c.rect(96, y - 1, 64, 7, hex(0x1A2030));
        c.rect(96, y + 6, 64, 1, hex(0xC8D4E6), 0.6f);
        label(c, names[i], 10, hex(0x14203A), 12, y - 5);
    }
    bevel(c, 3, steelLight, steelDark);
    return finish(c, Finish::Opaque);
}

// Gold laurel sprigs framing the reward texts.
void laurel(Canvas& c, float cx, float dir) {
    for (int i = 0; i < 7; ++i) {
        float t = float(i) / 6.0f;
        float x = cx + dir * 7.0f * std::sin(t * 2.6f), y = 110.0f - t * 86.0f;
        float ang = dir * (0.6f + t * 0.5f);
        Pt a = {x, y}, b = {x + dir * 7 * std::cos(ang), y - 6 * std::fabs(std::sin(ang)) - 3};
        strokeLine(c, a, b, 3.2f, hex(0xE0B040));
        strokeLine(c, {x, y}, {x - dir * 5, y - 5}, 2.6f, hex(0xB8862A));
    }
    strokeLine(c, {cx, 112}, {cx + dir * 6, 22}, 1.2f, hex(0x8A6420));
}

Bitmap rewardPanel(int w, int h) {
    Canvas c(w, h);
    c.vgrad(0, 0, w, h, hex(0x262E48), hex(0x10141E));
    laurel(c, 14, 1);
    laurel(c, float(w) - 14, -1);
    bevel(c, 3, hex(0xF0C860), hex(0x6A4A18));
    return finish(c, Finish::Opaque);
}

Bitmap compactBar(int w, int h) {
    Canvas c(w, h);
    metalBar(c, 0, h, hex(0x46546C), hex(0x10141C));
    c.rect(0, 1, 125, 5, hex(0x06080C));
    c.rect(126, 1, 50, 5, hex(0x06080C));
    roundRect(c, 8, 7, 32, 18, 3, hex(0x5A6A84));
    c.rect(10, 8, 28, 16, hex(0x06080C));
    roundRect(c, 48, 8, 127, 17, 4, hex(0x06080C));
    return finish(c, Finish::Opaque);
}

} // namespace

Bitmap makeHud(int number, int w, int h) {
    Canvas c(w, h);
    switch (number) {
    case bmpDamageFill:
    case bmpDamageFrame:
        return damageGauge(w, h, number == bmpDamageFill);
    case bmpSpeedFill:
    case bmpSpeedFrame:
        return speedGauge(w, h, number == bmpSpeedFill);
    case bmpResultPanel:
        return resultPanel(w, h);
    case bmpShipPanel:
        return shipPanel(w, h);
    case bmpRewardPanel:
        return rewardPanel(w, h);
    case bmpCompactHud:
        return compactBar(w, h);
    case bmpProgress: // markers: rows 0-1 the rivals' colour, rows 2-3 the player's
        c.rect(0, 0, w, 2, hex(0xFF5A38));
        c.rect(0, 2, w, 2, hex(0x5AFF8A));
        return finish(c, Finish::Keyed, false);
    case bmpCompactDamage:
        c.vgrad(0, 0, w, h, hex(0xFFB030), hex(0xD01810));
        return finish(c, Finish::Keyed);
    case bmpBar: // the drawn part is always the right-hand end
        for (int x = 0; x < w; ++x) {
            c.rect(x, 0, 1, h, mix(hex(0x1A6AD0), hex(0x7AEEFF), float(x) / float(w)));
        }
        c.rect(0, 0, w, 1, rgb(255, 255, 255), 0.45f);
        c.rect(0, h - 1, w, 1, rgb(0, 0, 0), 0.3f);
        c.at(w - 1, 0).a = 0;
        c.at(w - 1, h - 1).a = 0;
        return finish(c, Finish::Keyed);
    default:
        return finish(c, Finish::Keyed);
    }
}
