// Contact sheets: every bitmap with its number, and one sheet per
// environment with its road, sides, sprites, tunnel parts and panoramas.
#include "art.h"
#include "scene.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

struct Sheet {
    int w;
    int h = 0;
    int x = 8, y = 8, rowH = 0;
    std::vector<uint8_t> rgb;
    explicit Sheet(int width) : w(width) {}

    void grow(int height) {
        if (height > h) {
            rgb.resize(size_t(w) * height * 3, 40);
            h = height;
        }
    }
    void pixel(int px, int py, uint8_t r, uint8_t g, uint8_t b) {
        if (px < 0 || px >= w || py < 0) {
            return;
        }
        grow(py + 1);
        uint8_t* o = &rgb[(size_t(py) * w + px) * 3];
        o[0] = r;
        o[1] = g;
        o[2] = b;
    }
    void label(const std::string& text, int lx, int ly) {
        Canvas m = textMask(text.c_str(), "DejaVuSans.ttf", 11);
        for (int j = 0; j < m.h; ++j) {
            for (int i = 0; i < m.w; ++i) {
                auto v = uint8_t(40 + m.at(i, j).a * 200);
                if (m.at(i, j).a > 0) {
                    pixel(lx + i, ly + j, v, v, uint8_t(std::min(255, v + 20)));
                }
            }
        }
    }
    // Places a picture (at zoom z) with its caption, flowing left to right.
    void place(const Bitmap& b, const std::string& caption, int z = 1) {
        int bw = b.w * z, bh = b.h * z + 14;
        if (x + bw > w - 8 && x > 8) {
            x = 8;
            y += rowH + 10;
            rowH = 0;
        }
        label(caption, x, y);
        for (int j = 0; j < b.h * z; ++j) {
            for (int i = 0; i < b.w * z; ++i) {
                const uint8_t* s = &b.rgb[(size_t(j / z) * b.w + i / z) * 3];
                pixel(x + i, y + 14 + j, s[0], s[1], s[2]);
            }
        }
        x += std::max(bw, 40) + 10;
        rowH = std::max(rowH, bh);
    }
    void newRow() {
        x = 8;
        y += rowH + 10;
        rowH = 0;
    }
    bool save(const std::string& path) {
        grow(y + rowH + 8);
        return writePng(path, w, h, rgb);
    }
};

bool load(const std::string& dir, int number, Bitmap* b) {
    char name[32];
    std::snprintf(name, sizeof name, "/bitmaps/%03d.bmp", number);
    return readBmpRgb(dir + name, b);
}

} // namespace

int writeZoom(const char* assetDir, const char* outFile, int zoom,
              const std::vector<int>& numbers) {
    Sheet s(1600);
    for (int n : numbers) {
        Bitmap b;
        if (!load(assetDir, n, &b)) {
            return 1;
        }
        s.place(b, std::to_string(n), zoom);
    }
    return s.save(outFile) ? 0 : 1;
}

int writeMontage(const char* outFile, int columns, const std::vector<std::string>& pngs) {
    int width = 0, count = 0;
    std::vector<Bitmap> shots;
    for (const std::string& p : pngs) {
        Bitmap b;
        if (!readPng(p, &b)) {
            std::fprintf(stderr, "artgen: cannot read %s\n", p.c_str());
            return 1;
        }
        width = count < columns ? width + b.w + 10 : width;
        ++count;
        shots.push_back(b);
    }
    Sheet s(width + 16);
    for (size_t i = 0; i < shots.size(); ++i) {
        std::string name = pngs[i].substr(pngs[i].find_last_of('/') + 1);
        if (i > 0 && i % size_t(columns) == 0) {
            s.newRow();
        }
        s.place(shots[i], name, 1);
    }
    return s.save(outFile) ? 0 : 1;
}

int writeSheets(const char* assetDir, const char* outDir) {
    Sheet all(1240);
    for (const Picture& p : pictureTable()) {
        Bitmap b;
        if (!load(assetDir, p.number, &b)) {
            std::fprintf(stderr, "artgen: cannot read bitmap %d\n", p.number);
            return 1;
        }
        all.place(b, std::to_string(p.number), p.w <= 64 ? 2 : 1);
    }
    if (!all.save(std::string(outDir) + "/all.png")) {
        return 1;
    }
    for (int env = 0; env < environmentCount; ++env) {
        Sheet s(1000);
        const Environment& e = environments[env];
        Bitmap shot;
        for (int layout = 0; layout < 2; ++layout) {
            if (!renderScene(assetDir, env, layout == 1, &shot)) {
                return 1;
            }
            s.place(shot, std::string(e.name) + (layout ? " 176x220" : " 240x320"), 2);
        }
        s.newRow();
        std::vector<int> pictures(std::begin(e.residents), std::end(e.residents));
        pictures.push_back(e.picture);
        pictures.push_back(e.smallPicture);
        for (int n : pictures) {
            Bitmap b;
            if (n != 0 && load(assetDir, n, &b)) {
                s.place(b, std::to_string(n), 1);
            }
        }
        char name[64];
        std::snprintf(name, sizeof name, "/env%d.png", env);
        if (!s.save(std::string(outDir) + name)) {
            return 1;
        }
    }
    return 0;
}
