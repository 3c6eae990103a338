// Bitmap fonts: glyph positions are measured from the strips themselves.
#include "gfx/gfx.h"

Image* fontImage = nullptr;
int currentFont = 0;
int32_t glyphStart[128];
int32_t glyphWidth[128];

namespace {

constexpr int glyphHeight = 14;

// The blank area both strips have for the space.
void setSpace() {
    glyphWidth[32] = 5;
    glyphStart[32] = 9;
}

} // namespace

// Magenta marker pairs in the top row enclose each glyph, "!" to "{".
void measureMenuFont(const Image* strip) {
    if (strip == nullptr || strip->pixels == nullptr) {
        return;
    }
    uint16_t marker = packColour(backBuffer, 0xFF00FF);
    int32_t end = strip->width < 1210 ? strip->width : 1210;
    int code = 33;
    bool inside = false;
    for (int32_t column = 0; column < end && code < 124; ++column) {
        if (strip->pixels[column] != marker) {
            continue;
        }
        if (!inside) {
            glyphStart[code] = column + 1;
        } else {
            glyphWidth[code] = column - glyphStart[code];
            ++code;
        }
        inside = !inside;
    }
    setSpace();
}

// Runs of all-black columns separate the glyphs; a glyph starts after the
// last column of one run and ends before the first column of the next.
void measureRaceFont(const Image* strip) {
    if (strip == nullptr || strip->pixels == nullptr) {
        return;
    }
    int32_t end = strip->width < 1212 ? strip->width : 1212;
    int32_t rows = strip->height < glyphHeight ? strip->height : glyphHeight;
    int code = 33;
    bool inGlyph = false;
    for (int32_t column = 0; column < end && code < 128; ++column) {
        bool separator = true;
        for (int32_t row = 0; row < rows && separator; ++row) {
            separator = strip->pixels[row * strip->width + column] == 0;
        }
        if (!separator) {
            inGlyph = true;
        } else if (!inGlyph) {
            glyphStart[code] = column + 1;
        } else {
            glyphWidth[code] = column - glyphStart[code];
            ++code;
            inGlyph = false;
        }
    }
    setSpace();
}

void loadFont(int font) {
    Image* strip = loadImage(backBuffer, font == 2 ? bmpRaceFont : bmpMenuFont);
    if (font == 2) {
        measureRaceFont(strip);
    } else {
        measureMenuFont(strip);
    }
    freeImage(fontImage);
    fontImage = strip;
    currentFont = font;
}

void drawText(int x, int y, const char* text, int align, int r, int g, int b) {
    if (text == nullptr) {
        return;
    }
    int total = 0;
    if (align > 0) {
        for (const char* c = text; *c != 0; ++c) {
            unsigned ch = static_cast<unsigned char>(*c);
            total += ch < 128 ? glyphWidth[ch] : 0;
        }
        total *= align;
    }
    int pen = x - total / 2;
    for (const char* c = text; *c != 0; ++c) {
        unsigned ch = static_cast<unsigned char>(*c);
        if (ch >= 128) {
            continue; // never drawn
        }
        blitTinted(backBuffer, pen, y, glyphWidth[ch], glyphHeight, fontImage, r, g, b,
                   glyphStart[ch], 0);
        pen += glyphWidth[ch];
    }
}

void drawGlyph(int x, int y, int cellWidth, int r, int g, int b, int index) {
    int ch = 48 + index;
    if (ch < 0 || ch > 127) {
        return;
    }
    int w = glyphWidth[ch];
    blitTinted(backBuffer, x + (cellWidth - w) / 2, y, w, glyphHeight, fontImage, r, g, b,
               glyphStart[ch], 0);
}

void drawTime(int minutes, int seconds, int hundredths, int x, int y, int r, int g, int b) {
    y += 2;
    const int cell = 11;
    drawGlyph(x, y, cell, r, g, b, minutes / 10);
    drawGlyph(x + 10, y, cell, r, g, b, minutes % 10);
    drawText(x + 24, y, ":", 1, r, g, b);
    drawGlyph(x + 25, y, cell, r, g, b, seconds / 10);
    drawGlyph(x + 35, y, cell, r, g, b, seconds % 10);
    drawText(x + 48, y, ".", 1, r, g, b);
    drawGlyph(x + 50, y, cell, r, g, b, hundredths / 10);
    drawGlyph(x + 60, y, cell, r, g, b, hundredths % 10);
}

const char* numberText(int n) {
    static const char* const texts[40] = {
        "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
        "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27",
        "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39"};
    return n >= 0 && n < 40 ? texts[n] : "";
}
