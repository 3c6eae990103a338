// The two font strips, rasterised from DejaVu Sans with FreeType. Both are
// 1212 x 14, light on black, with the space's blank area at columns 9..13.
// Menu font (8-bit): each glyph between a pair of magenta marker pixels in
// row 0. Race font (4-bit): glyphs parted by runs of two black columns; blank
// columns inside a glyph carry a dark red pixel, which is not black (so the
// glyph does not split) but has no blue (so it never shows).
#include "art.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>
#include <vector>

namespace {

const int stripW = 1212;
const int stripH = 14;
const int baseline = 11;
const char* fontDir = "/usr/share/fonts/truetype/dejavu/";

struct Glyph {
    int w = 0;
    std::vector<uint8_t> cov; // w x 14 coverage, 0..255
};

std::vector<Glyph> rasterise(const char* file, int px, int first, int last, int extra) {
    FT_Library lib;
    FT_Face face;
    std::string path = std::string(fontDir) + file;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "artgen: cannot open %s\n", path.c_str());
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    std::vector<Glyph> out;
    for (int ch = first; ch <= last; ++ch) {
        FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
        FT_GlyphSlot g = face->glyph;
        int adv = int((g->advance.x + 32) >> 6) + extra;
        int left = g->bitmap_left;
        int shift = left < 0 ? -left : 0;
        int w = std::max(adv + shift, left + shift + int(g->bitmap.width));
        Glyph gl;
        gl.w = w;
        gl.cov.assign(size_t(w) * stripH, 0);
        for (unsigned r = 0; r < g->bitmap.rows; ++r) {
            int y = baseline - g->bitmap_top + int(r);
            if (y < 0 || y >= stripH) {
                continue;
            }
            for (unsigned c = 0; c < g->bitmap.width; ++c) {
                int x = left + shift + int(c);
                uint8_t v = g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + c];
                gl.cov[size_t(y) * w + x] = std::max(gl.cov[size_t(y) * w + x], v);
            }
        }
        out.push_back(gl);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

int textWidth(const std::vector<Glyph>& gs, int first, const char* text) {
    int w = 0;
    for (const char* p = text; *p; ++p) {
        w += *p == ' ' ? 5 : gs[size_t(*p - first)].w;
    }
    return w;
}

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "artgen: font check failed: %s\n", what);
        std::exit(1);
    }
}

// The colour view of an indexed strip, for the contact sheets and checks.
void fillFromPalette(Bitmap& b) {
    b.rgb.resize(size_t(stripW) * stripH * 3);
    for (size_t i = 0; i < b.idx.size(); ++i) {
        uint32_t c = b.palette[b.idx[i]];
        b.rgb[i * 3] = uint8_t(c >> 16);
        b.rgb[i * 3 + 1] = uint8_t(c >> 8);
        b.rgb[i * 3 + 2] = uint8_t(c);
    }
}

} // namespace

Bitmap makeMenuFont() {
    std::vector<Glyph> gs = rasterise("DejaVuSans-Bold.ttf", 12, 33, 123, 0);
    require(textWidth(gs, 33, "In-game music [X]") <= 140, "longest button text");
    require(textWidth(gs, 33, "Pro Contest 2029 (1)") <= 176, "longest reward line");
    require(textWidth(gs, 33, "Graphics : ") <= 80, "about heading");
    for (int c = 'A'; c <= 'Z'; ++c) {
        require(gs[size_t(c - 33)].w <= 14, "capital wider than a falling-letter cell");
    }
    Bitmap b;
    b.w = stripW;
    b.h = stripH;
    b.depth = 8;
    b.idx.assign(size_t(stripW) * stripH, 0);
    for (int l = 0; l < 32; ++l) {
        uint32_t v = uint32_t(l * 8 + l / 4);
        b.palette.push_back(v << 16 | v << 8 | v);
    }
    b.palette.resize(256, 0);
    const uint8_t marker = 255;
    b.palette[marker] = 0xFF00FF;
    int x = 14; // columns 9..13 stay blank for the space
    for (const Glyph& g : gs) {
        require(x + g.w + 1 <= 1209, "menu strip too long");
        b.idx[size_t(x)] = marker;
        for (int r = 0; r < stripH; ++r) {
            for (int c = 0; c < g.w; ++c) {
                int v = g.cov[size_t(r) * g.w + c];
                b.idx[size_t(r) * stripW + x + 1 + c] = uint8_t((v * 31 + 127) / 255);
            }
        }
        b.idx[size_t(x + 1 + g.w)] = marker;
        x += g.w + 2;
    }
    fillFromPalette(b);
    return b;
}

Bitmap makeRaceFont() {
    std::vector<Glyph> gs = rasterise("DejaVuSans-Bold.ttf", 12, 33, 122, 0);
    require(textWidth(gs, 33, "RACE COMPLETED") <= 170, "result title");
    require(textWidth(gs, 33, "HALMERON") <= 85, "longest pilot name");
    require(textWidth(gs, 33, "POS:") <= 40, "POS:");
    for (int c = '0'; c <= '9'; ++c) {
        require(gs[size_t(c - 33)].w <= 11, "digit wider than its cell");
    }
    require(gs[size_t(':' - 33)].w <= 5 && gs[size_t('.' - 33)].w <= 5, "time separators");
    Bitmap b;
    b.w = stripW;
    b.h = stripH;
    b.depth = 4;
    b.idx.assign(size_t(stripW) * stripH, 0);
    b.palette = {0x000000, 0x300000};
    for (int i = 2; i < 16; ++i) {
        uint32_t v = uint32_t((i - 1) * 255 / 14) & 0xF8;
        v |= v >> 5;
        b.palette.push_back(v << 16 | v << 8 | v);
    }
    const uint8_t bridge = 1;
    int x = 14; // columns 0..13 black: the leading run and the space
    for (const Glyph& g : gs) {
        require(x + g.w + 2 <= stripW, "race strip too long");
        for (int c = 0; c < g.w; ++c) {
            bool any = false;
            for (int r = 0; r < stripH; ++r) {
                int v = g.cov[size_t(r) * g.w + c];
                uint8_t i = uint8_t(v == 0 ? 0 : 1 + (v * 14 + 127) / 255);
                i = i == 1 ? 0 : i;
                b.idx[size_t(r) * stripW + x + c] = i;
                any = any || i != 0;
            }
            if (!any) {
                b.idx[size_t(stripH - 1) * stripW + x + c] = bridge;
            }
        }
        x += g.w + 2;
    }
    fillFromPalette(b);
    return b;
}

Canvas textMask(const char* text, const char* fontFile, int pixelSize, int letterSpacing) {
    FT_Library lib;
    FT_Face face;
    std::string path = std::string(fontDir) + fontFile;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "artgen: cannot open %s\n", path.c_str());
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    int ascent = int(face->size->metrics.ascender >> 6);
    int descent = int(-face->size->metrics.descender >> 6);
    int width = 0;
    for (const char* p = text; *p; ++p) {
        FT_Load_Char(face, FT_ULong(*p), FT_LOAD_DEFAULT);
        width += int((face->glyph->advance.x + 32) >> 6) + letterSpacing;
    }
    Canvas c(width + pixelSize / 2, ascent + descent);
    int pen = 0;
    for (const char* p = text; *p; ++p) {
        FT_Load_Char(face, FT_ULong(*p), FT_LOAD_RENDER);
        FT_GlyphSlot g = face->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = pen + g->bitmap_left + int(col), y = ascent - g->bitmap_top + int(r);
                float v = g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + col] / 255.0f;
                if (c.inside(x, y)) {
                    c.at(x, y).a = std::max(c.at(x, y).a, v);
                    c.at(x, y).r = c.at(x, y).g = c.at(x, y).b = 255;
                }
            }
        }
        pen += int((g->advance.x + 32) >> 6) + letterSpacing;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return c;
}
