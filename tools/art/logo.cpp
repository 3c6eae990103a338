// The VARLOX logo: chrome letters with a hot orange rim and a speed streak,
// painted large and reduced to each size it is shown at.
#include "logo.h"

#include <algorithm>
#include <cmath>

namespace {

// Maximum of the alpha within a disc of radius r.
Canvas dilate(const Canvas& m, int r) {
    Canvas out(m.w, m.h);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float best = 0.0f;
            for (int j = -r; j <= r; ++j) {
                for (int i = -r; i <= r; ++i) {
                    if (i * i + j * j <= r * r && m.inside(x + i, y + j)) {
                        best = std::max(best, m.at(x + i, y + j).a);
                    }
                }
            }
            out.at(x, y).a = best;
        }
    }
    return out;
}

} // namespace

Canvas chromeText(const char* letters, int pixelSize) {
    // Rim, edge and padding grow with the letters (7, 2 and 10 at 120 px).
    const int rimRadius = 7 * pixelSize / 120;
    const int edge = 2 * pixelSize / 120;
    Canvas text = textMask(letters, "DejaVuSans-BoldOblique.ttf", pixelSize, -4 * pixelSize / 120);
    // Trim to the ink.
    int minX = text.w, maxX = 0, minY = text.h, maxY = 0;
    for (int y = 0; y < text.h; ++y) {
        for (int x = 0; x < text.w; ++x) {
            if (text.at(x, y).a > 0.0f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    const int pad = 10 * pixelSize / 120;
    int cw = maxX - minX + 1 + 2 * pad, ch = maxY - minY + 1 + 2 * pad;
    Canvas mask(cw, ch);
    mask.copyFrom(text, minX, minY, maxX - minX + 1, maxY - minY + 1, pad, pad);
    Canvas rim = dilate(mask, rimRadius);
    Canvas art(cw, ch);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            float t = float(y - pad) / float(ch - 2 * pad);
            // Dark rim, then orange glow edge, then chrome face.
            art.put(x, y, hex(0x140C08), rim.at(x, y).a);
            Col chrome = t < 0.48f ? mix(hex(0xFFFFFF), hex(0x9AB4D8), t / 0.48f)
                                   : mix(hex(0x2A3A5A), hex(0xC8D8F0), (t - 0.48f) / 0.52f);
            float a = mask.at(x, y).a;
            art.put(x, y, hex(0xFF8A20), a);
            // Inset the chrome so a thin orange edge remains.
            float inner = 1.0f;
            for (int j = -edge; j <= edge && inner > 0.0f; ++j) {
                for (int i = -edge; i <= edge; ++i) {
                    if (!mask.inside(x + i, y + j) || mask.at(x + i, y + j).a < 0.5f) {
                        inner = 0.0f;
                        break;
                    }
                }
            }
            art.put(x, y, chrome, inner * a);
        }
    }
    return art;
}

Canvas logoArt(int w, int h, bool streak) {
    Canvas art = chromeText("VARLOX", 120);
    const int cw = art.w, ch = art.h;
    if (streak) {
        Canvas wide(cw + 120, ch);
        for (int y = 0; y < ch; ++y) {
            float d = std::fabs(float(y) - float(ch) * 0.62f);
            for (int x = 0; x < wide.w; ++x) {
                float fade = float(x) / float(wide.w);
                wide.put(x, y, hex(0xFF7010), clamp01(1.0f - d / 5.0f) * fade);
                wide.put(x, y, hex(0xFFE0A0), clamp01(1.0f - d / 1.5f) * fade);
            }
        }
        wide.draw(art, 120, 0);
        art = wide;
    }
    return resize(art, w, h);
}
