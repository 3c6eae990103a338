// Ship sheets (three 64 x 44 frames: straight, leaning left, leaning right),
// the six ship masks of 299, and the missile.
#include "art.h"

#include <cmath>

namespace {

struct ShipLook {
    int sheet;
    Col hull, trim;
    float span; // half width of the wings
    int spread; // exhaust offset from the centre column 31
    int drop;   // exhaust row
};

// In look order 0..5 (ship 1..6).
const ShipLook ships[] = {
    {211, hex(0xD8DCE4), hex(0x2A60D0), 22, 0, 37},
    {210, hex(0xD03A2A), hex(0x202428), 30, 27, 39},
    {212, hex(0x3AB04A), hex(0xE8E8E8), 20, 0, 37},
    {213, hex(0xF0B020), hex(0x303030), 29, 26, 36},
    {214, hex(0x7A4AD0), hex(0x60E0F0), 25, 16, 33},
    {343, hex(0x30343C), hex(0xF05A20), 25, 16, 31},
};

void paintShip(Canvas& c, const ShipLook& s, float lean, int ox, Col hull, Col trim, bool mask) {
    auto tx = [&](float x, float y) -> Pt {
        float dx = x - 31.5f, dy = y - 30.0f;
        float cs = std::cos(lean), sn = std::sin(lean);
        return {float(ox) + 31.5f + dx * cs - dy * sn, 30.0f + dx * sn + dy * cs};
    };
    float sp = s.span;
    std::vector<Pt> wing = {tx(31.5f - sp, float(s.drop) - 2),
                            tx(31.5f - 6, 18),
                            tx(31.5f + 6, 18),
                            tx(31.5f + sp, float(s.drop) - 2),
                            tx(31.5f + sp, float(s.drop) + 2),
                            tx(31.5f - sp, float(s.drop) + 2)};
    fillPolygon(c, wing, mask ? rgb(255, 255, 255) : scale(hull, 0.8f));
    std::vector<Pt> body = {tx(25, 40), tx(27, 12), tx(31.5f, 6), tx(36, 12), tx(38, 40)};
    fillPolygon(c, body, mask ? rgb(255, 255, 255) : hull);
    if (mask) {
        return;
    }
    fillPolygon(c, {tx(28.5f, 22), tx(31.5f, 12), tx(34.5f, 22), tx(31.5f, 26)}, hex(0x102040));
    strokeLine(c, tx(31.5f - sp + 2, float(s.drop)), tx(31.5f + sp - 2, float(s.drop)), 1.5f, trim);
    auto nozzle = [&](float x) {
        Pt p = tx(x, float(s.drop));
        fillEllipse(c, p.x, p.y, 3.2f, 3.2f, hex(0x303030));
        fillEllipse(c, p.x, p.y, 1.8f, 1.8f, hex(0xFFD080));
    };
    nozzle(31.0f + float(s.spread));
    if (s.spread != 0) {
        nozzle(31.0f - float(s.spread));
    }
}

Bitmap sheet(const ShipLook& s) {
    Canvas c(192, 44);
    const float leans[3] = {0.0f, -0.18f, 0.18f};
    for (int f = 0; f < 3; ++f) {
        paintShip(c, s, leans[f], f * 64, s.hull, s.trim, false);
    }
    return finish(c, Finish::Keyed);
}

Bitmap masks() {
    Canvas c(384, 44);
    for (int i = 0; i < 6; ++i) {
        paintShip(c, ships[i], 0.0f, i * 64, rgb(255, 255, 255), rgb(255, 255, 255), true);
    }
    return finish(c, Finish::Coverage);
}

Bitmap missile() {
    Canvas c(64, 44);
    fillPolygon(c, {{24, 30}, {32, 14}, {40, 30}, {40, 34}, {24, 34}}, hex(0xC8CCD4));
    fillPolygon(c, {{18, 36}, {24, 28}, {40, 28}, {46, 36}}, hex(0xD02820));
    fillEllipse(c, 32, 32, 5, 5, hex(0x404040));
    return finish(c, Finish::Keyed);
}

} // namespace

Bitmap makeShip(int number, int, int) {
    if (number == 299) {
        return masks();
    }
    if (number == 331) {
        return missile();
    }
    for (const ShipLook& s : ships) {
        if (s.sheet == number) {
            return sheet(s);
        }
    }
    return sheet(ships[0]);
}
