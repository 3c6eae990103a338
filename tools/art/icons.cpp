// The desktop and web app icons: the logo's V in chrome over a dark rounded plate with the
// logo's speed streak, painted once large and reduced to each icon size.
#include "art.h"
#include "logo.h"
#include "ui_parts.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int master = 512;

Canvas iconArt() {
    Canvas c(master, master);
    ui::roundRect(c, 12, 12, 488, 488, 100, hex(0x140C08));
    ui::roundRect(c, 24, 24, 464, 464, 88, hex(0x1A2440));
    // A lighter sky above the streak, as on the title screen.
    ui::roundRect(c, 24, 24, 464, 300, 88, hex(0x24345C));
    c.rect(24, 200, 464, 124, hex(0x24345C));
    for (int y = 24; y < 488; ++y) {
        float d = std::fabs(float(y) - 324.0f);
        for (int x = 40; x < 472; ++x) {
            float fade = float(x - 40) / 432.0f;
            c.put(x, y, hex(0xFF7010), clamp01(1.0f - d / 14.0f) * fade);
            c.put(x, y, hex(0xFFE0A0), clamp01(1.0f - d / 4.0f) * fade);
        }
    }
    Canvas v = chromeText("V", 420);
    int h = 400;
    int w = v.w * h / v.h;
    c.draw(resize(v, w, h), (master - w) / 2, (master - h) / 2 + 8);
    return c;
}

bool writeRgbaPng(const std::string& path, const Canvas& c) {
    std::vector<uint8_t> rgba(size_t(c.w) * c.h * 4);
    auto byte = [](float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 255.0f))); };
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const Px& p = c.at(x, y);
            uint8_t* o = &rgba[(size_t(y) * c.w + x) * 4];
            o[0] = p.a > 0.0f ? byte(p.r) : 0;
            o[1] = p.a > 0.0f ? byte(p.g) : 0;
            o[2] = p.a > 0.0f ? byte(p.b) : 0;
            o[3] = byte(p.a * 255.0f);
        }
    }
    return writePng(path, c.w, c.h, rgba, 4);
}

} // namespace

const int iconSizes[iconSizeCount] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

int writeIcons(const char* outDir) {
    Canvas big = iconArt();
    for (int size : iconSizes) {
        std::string path = std::string(outDir) + "/" + std::to_string(size) + ".png";
        if (!writeRgbaPng(path, resize(big, size, size))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
