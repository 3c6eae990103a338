// The segment renderer shared by the environments: one road segment painted
// row by row, far to near, from the look in the environment's registry row.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "race/environments.h"
#include "race/race.h"
#include "render/environment.h"
#include "render/render.h"

namespace render {

int styleAt(int s) {
    if (s >= 0 && s < viewSize) {
        return race.viewStyle[s];
    }
    // The segment just behind the window: read it from the track itself.
    const int t = race.viewStart + s;
    return s == -1 && t >= 0 && t < trackCapacity ? static_cast<int>(race.segStyle[t]) : -1;
}

bool isTunnel(const SegmentState& g, int s) {
    return g.look->tunnelStyle >= 0 && styleAt(s) == g.look->tunnelStyle;
}

namespace {

// The size unit of a row w wide; Zone 528's shrinks its running measure on
// the rows of the view.
float sizeUnit(const SegmentState& g, int w, bool painted, float& measure) {
    if (g.look->sizeUnit == SizeUnit::AlongSegment) {
        // The walls below the view keep the last one.
        if (painted) {
            measure -= g.measureStep;
        }
        return static_cast<float>(0.2 * static_cast<double>(measure));
    }
    if (g.look->sizeUnit == SizeUnit::PlusHalf) {
        return static_cast<float>(static_cast<double>(w) * 0.19 + 0.5);
    }
    return static_cast<float>(static_cast<double>(w) * 0.19);
}

int textureColumn(const SegmentState& g, int y) {
    const int k = y - g.farRow;
    return rowTextureTable[g.textureRow][k < g.textureRow ? k : g.textureRow - 1];
}

// Row y's values from the edges in l and r.
void setRow(SegmentState& g, int y) {
    g.y = y;
    g.sy = y - g.rowOffset;
    g.lNext = g.l + g.stepL;
    g.rNext = g.r + g.stepR;
    g.absL = std::abs(static_cast<int>(g.lNext) - static_cast<int>(g.l));
    const int absR = std::abs(static_cast<int>(g.rNext) - static_cast<int>(g.r));
    g.painted = g.sy <= layout.viewBottom;
    const bool along = g.look->sizeUnit == SizeUnit::AlongSegment;
    // Zone 528 measures its steps outward.
    g.sL = along ? static_cast<int>(g.l) - static_cast<int>(g.lNext) : g.absL;
    g.sR = along ? static_cast<int>(g.rNext) - static_cast<int>(g.r) : absR;
    g.w = static_cast<int>(g.r - g.l);
    g.f = sizeUnit(g, g.w, g.painted, g.measure);
    g.v = textureColumn(g, y);
}

} // namespace

// The nearest segment stops below the view once both edges have left the
// screen.
bool rowFollows(const SegmentState& g) {
    if (g.y + 1 >= g.nearRow) {
        return false;
    }
    return !(g.s == 0 && g.sy > layout.viewBottom && g.lNext - static_cast<float>(g.absL) < 0.0f &&
             g.rNext + 1.0f > static_cast<float>(layout.screenWidth));
}

RowShape shapeAhead(const SegmentState& g) {
    const int y = g.y + 1;
    const int w = static_cast<int>(g.rNext - g.lNext);
    float measure = g.measure;
    const float f = sizeUnit(g, w, y - g.rowOffset <= layout.viewBottom, measure);
    return {y, g.lNext, w, f, textureColumn(g, y)};
}

namespace {

constexpr uint16_t noKey = 0xFFFF;

int fadeOf(const Fade& fade, int s) {
    return s >= fade.from ? fade.mul * s - fade.sub : 0;
}

// A wall layer's position a + k·f + c as it is placed: whole multiples of f
// in single precision, with k and c as floats; the others in double.
struct Placing {
    bool whole;
    float k, c;
};

Placing placing(const Term& t) {
    return {t.k == static_cast<double>(static_cast<int>(t.k)), static_cast<float>(t.k),
            static_cast<float>(t.c)};
}

// a + k·f + c, truncated.
int place(float a, const Term& t, const Placing& p, float f) {
    if (p.whole) {
        return static_cast<int>((a + p.k * f) + p.c);
    }
    return static_cast<int>((static_cast<double>(a) + t.k * static_cast<double>(f)) + t.c);
}

bool isMarked(int s) {
    const int q = race.raceLength / 4;
    if (race.raceLength < s + race.viewStart && (s + race.playerDistance) % 3 == 1) {
        return true;
    }
    return q > 0 && (s + race.viewStart) % q == 1;
}

int roadVariant(const SegmentState& g) {
    if (g.marked) {
        return g.look->markOffset;
    }
    if (g.look->variant == Variant::OddParity && g.parity == 1) {
        return 100;
    }
    if (g.look->variant == Variant::Pulse) {
        const int pulse = static_cast<int>(race.msIntoSecond / 25u -
                                           static_cast<uint32_t>(race.viewStart) + 10000u) %
                          20;
        if (g.s == pulse || pulse == g.s + 1) {
            return 100;
        }
    }
    return 0;
}

void paintRoad(const SegmentState& g) {
    // On 176x220 the view reaches below the scaled blits' bottom row.
    if (!paintEveryPart && (g.sy < 0 || g.sy > spriteBottom)) {
        return;
    }
    const Image* road = g.roadImage;
    const int x = static_cast<int>(g.l - 1.0f);
    const int row = g.v + g.roadRowOffset;
    if (g.faded) {
        blitScaledRowBlend(backBuffer, x, g.sy, g.w + g.look->spanExtra, row, road, noKey, g.fade);
    } else {
        blitScaledRow(backBuffer, x, g.sy, g.w + g.look->spanExtra, row, road, noKey);
    }
}

void flatStrip(const SegmentState& g, int x, int y, int w, const Image* img, int sx) {
    // Beside a road wider than the screen a verge has no width.
    if (w <= 0 && !paintEveryPart) {
        return;
    }
    if (g.sideFaded) {
        blitBlend(backBuffer, x, y, w, 1, img, g.sideFade, noKey, sx, g.v);
    } else {
        blit(backBuffer, x, y, w, 1, img, sx, g.v);
    }
}

void groundStrip(const SegmentState& g, int x, int y, int w, const Image* img, int sx) {
    if (w <= 0 && !paintEveryPart) {
        return;
    }
    blit(backBuffer, x, y, w, 1, img, sx, g.v);
}

void paintVerges(const SegmentState& g) {
    const float width = static_cast<float>(layout.screenWidth);
    if (g.verges) {
        const Image* verge = g.vergeImage;
        flatStrip(g, 0, g.sy, static_cast<int>(g.l), verge, static_cast<int>(400.0f - g.l));
        flatStrip(g, static_cast<int>(g.r), g.sy, static_cast<int>(width - g.r + 1.0f), verge, 0);
    }
    if (g.raisedVerges) {
        const Image* ground = g.raisedVergeImage;
        const double half = 0.5 * static_cast<double>(g.f);
        const int y = static_cast<int>(static_cast<double>(g.sy) - half + 1.0);
        groundStrip(g, 0, y, static_cast<int>(static_cast<double>(g.l) - half), ground,
                    static_cast<int>(400.0f - g.l));
        groundStrip(g, static_cast<int>(static_cast<double>(g.r) + half), y,
                    static_cast<int>(static_cast<double>(width - g.r) - half + 1.0), ground, 0);
    }
}

bool layerApplies(const SegmentState& g, const WallLayer& layer) {
    switch (layer.when) {
    case LayerWhen::Always:
        return true;
    case LayerWhen::NotTunnel:
        return g.style != 1;
    case LayerWhen::ScifloorUpper:
        return g.style == 2 || g.style == 5 ||
               (g.style == 0 && (g.s + race.playerDistance) % 8 >= 3);
    case LayerWhen::Terrace:
        return g.style == 5;
    case LayerWhen::Unfaded:
        return !g.sideFaded;
    case LayerWhen::Faded:
        return g.sideFaded != 0;
    }
    return false;
}

// One layer's strip rows on the current road row, the same on both sides.
struct WallRows {
    int top, height, column;
    const Image* img;
};

void wallStrip(const SegmentState& g, const WallRows& rows, int x, int n, int shift) {
    if (g.sideFaded) {
        blitSlantedStripBlend(backBuffer, x, rows.top, rows.column, rows.height, rows.img, noKey, n,
                              shift, g.sideFade);
    } else {
        blitSlantedStrip(backBuffer, x, rows.top, rows.column, rows.height, rows.img, noKey, n,
                         shift, 100, 0);
    }
}

// Whether a strip n wide from x, leaning `shift` columns a row over at most
// h rows, lies wholly beside the clip, where it paints nothing.
bool leaningBesideClip(int x, int n, int shift, int h) {
    const int64_t lean = static_cast<int64_t>(h > 1 ? h - 1 : 0) * shift;
    const int64_t left = x + std::min<int64_t>(lean, 0);
    const int64_t right = static_cast<int64_t>(x) + n + std::max<int64_t>(lean, 0);
    return right <= 0 || left >= clipWidth;
}

// A wall layer a segment paints, with what stays fixed over its rows.
struct ShownLayer {
    const WallLayer* layer;
    const Image* image; // strip image
    Placing top, height, left, right;
};

// The layers a segment paints, in order; set before its rows.
struct ShownLayers {
    ShownLayer at[maxWallLayers];
    int count = 0;
};

void paintWalls(const SegmentState& g, const ShownLayers& layers) {
    for (int i = 0; i < layers.count; ++i) {
        const ShownLayer& shown = layers.at[i];
        const WallLayer& layer = *shown.layer;
        const bool leftShown =
            layer.test == LayerTest::None ||
            (layer.test == LayerTest::Barrier ? g.l > static_cast<float>(-g.sL - 3) : g.l > 0.0f);
        const bool rightShown =
            layer.test == LayerTest::None || g.r + 1.0f < static_cast<float>(layout.screenWidth);
        if (!leftShown && !rightShown) {
            continue;
        }
        const WallRows rows = {place(static_cast<float>(g.sy), layer.top, shown.top, g.f),
                               place(0.0f, layer.height, shown.height, g.f),
                               g.v + (g.parity == 1 && !g.marked ? layer.oddColumn : 0),
                               shown.image};
        // Barriers are painted whatever their edge; those beside the screen
        // paint nothing.
        const bool all = paintEveryPart;
        if (leftShown) {
            const int x = place(g.l - static_cast<float>(g.sL), layer.left, shown.left, g.f);
            const int n = g.sL + layer.margin;
            if (all || !leaningBesideClip(x, n, layer.shift, rows.height)) {
                wallStrip(g, rows, x, n, layer.shift);
            }
        }
        if (rightShown) {
            const int x = place(g.r, layer.right, shown.right, g.f);
            const int n = g.sR + layer.margin;
            if (all || !leaningBesideClip(x, n, -layer.shift, rows.height)) {
                wallStrip(g, rows, x, n, -layer.shift);
            }
        }
    }
}

void captureObjects(const SegmentState& g) {
    // Slots past 7 are never projected (their rows stay 0, which no road row is).
    for (int k = 2; k <= 7; ++k) {
        if (race.objectRow[k] != g.sy) {
            continue;
        }
        const float span = (g.r + 1.0f) - g.l;
        const float mid = span * 0.5f + g.l;
        const float lateral = static_cast<float>(static_cast<double>(span) *
                                                 static_cast<double>(race.drawLateral[k]) / 7.0);
        race.objectX[k] = static_cast<int>(mid - lateral);
        race.objectScale[k] = g.f;
    }
}

int spriteImage(const SegmentState& g, const SpriteRule& rule, int k) {
    switch (rule.pick) {
    case SpritePick::Fixed:
        return rule.image;
    case SpritePick::OddEven:
        return g.parity == 1 ? rule.image : rule.otherImage;
    case SpritePick::ScatterBelowThree:
        return k < 3 ? rule.image : rule.otherImage;
    }
    return 0;
}

void paintSprites(const SegmentState& g) {
    const int k = race.viewScatter[g.s];
    const double f = g.f;
    const int sceneryFade = fadeOf(g.look->sceneryFade, g.s);
    const bool faded = g.s >= g.look->sceneryFade.from;
    for (int i = 0; i < g.look->spriteCount; ++i) {
        const SpriteRule& rule = g.look->sprites[i];
        if (rule.style != g.style || (rule.when == SpriteWhen::OddParity && g.parity != 1) ||
            (rule.when == SpriteWhen::ThirdOne && g.third != 1)) {
            continue;
        }
        if (!rule.post && g.yEnd - g.rowOffset > layout.viewBottom) {
            continue;
        }
        const Image* img = bitmap(spriteImage(g, rule, k));
        const int w = static_cast<int>(rule.width * f + 1.0);
        const int h = static_cast<int>(rule.height * f + 1.0);
        const double lift = rule.tilt * std::abs(k) * f;
        const int top = static_cast<int>(g.yEnd - rule.top * f + 1.0 - lift - g.rowOffset);
        const double along = rule.spread * k * f;
        const int leftX = static_cast<int>(along + g.lEnd - rule.leftOff * f);
        const int rightX = static_cast<int>(along + g.rEnd + rule.rightOff * f + rule.rightC);
        const int below = rule.side == SpriteSide::ScatterZeroLeft ? 1 : 0;
        const bool left = rule.side == SpriteSide::Both || k < below;
        const bool right = rule.side == SpriteSide::Both || k >= below;
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? left : right)) {
                continue;
            }
            const int x = side == 0 ? leftX : rightX;
            if (faded) {
                blitScaledBlend(backBuffer, x, top, w, h, img, colourKey, sceneryFade);
            } else {
                blitScaled(backBuffer, x, top, w, h, img, colourKey);
            }
        }
    }
}

} // namespace
} // namespace render

using namespace render;

void renderSegment(int nearLeftX, int farRow, int farLeftX, int nearRow, int nearRightX,
                   int farRightX, int segment) {
    SegmentState g{};
    const Environment* row = environmentAt(race.environment);
    g.look = &(row != nullptr ? *row : environments[0]).look;
    g.s = segment;
    g.style = styleAt(segment);
    g.parity = (segment + race.playerDistance) % 2;
    g.third = (segment + race.playerDistance) % 3;
    g.marked = isMarked(segment) ? 1 : 0;
    g.faded = segment >= g.look->roadFade.from;
    g.fade = fadeOf(g.look->roadFade, segment);
    g.sideFaded = segment >= g.look->sideFade.from;
    g.sideFade = fadeOf(g.look->sideFade, segment);
    g.rowOffset = layout.layoutShift != 0 ? 35 : 0;
    g.nearLeftX = nearLeftX;
    g.farRow = farRow;
    g.farLeftX = farLeftX;
    g.nearRow = nearRow;
    g.nearRightX = nearRightX;
    g.farRightX = farRightX;
    g.n = nearRow - farRow > 0 ? nearRow - farRow : 1;
    g.textureRow = g.n + 1 < rowTextureRows ? g.n + 1 : rowTextureRows - 1;
    const float n = static_cast<float>(g.n);
    g.stepL = static_cast<float>(nearLeftX - farLeftX) / n;
    g.stepR = static_cast<float>(nearRightX - farRightX) / n;
    const bool along = g.look->sizeUnit == SizeUnit::AlongSegment;
    g.lFar = static_cast<float>(0.95 * (farRightX - farLeftX));
    g.lNear = static_cast<float>(0.95 * (nearRightX - nearLeftX));
    g.measure = g.lFar;
    g.measureStep = (g.lFar - g.lNear) / n;
    if (g.look->tunnel == Tunnel::Cut) {
        farSizeUnit = 0;
    }
    g.l = static_cast<float>(farLeftX);
    g.r = static_cast<float>(farRightX);
    // Filled up to its count only: a segment's state is cleared, this is not.
    ShownLayers walls;
    const int layers = std::clamp(g.look->layerCount, 0, maxWallLayers);
    for (int i = 0; i < layers; ++i) {
        const WallLayer& layer = g.look->layers[i];
        if (layerApplies(g, layer)) {
            walls.at[walls.count++] = {&layer,
                                       stripImage(layer.image),
                                       placing(layer.top),
                                       placing(layer.height),
                                       placing(layer.left),
                                       placing(layer.right)};
        }
    }
    // Most segments hold no object: their rows need not look.
    for (int k = 2; k <= 7; ++k) {
        const int64_t row = static_cast<int64_t>(race.objectRow[k]) + g.rowOffset;
        g.objectsHere = g.objectsHere || (row >= farRow && row < nearRow);
    }
    g.roadImage = bitmap(g.look->road);
    g.roadRowOffset = roadVariant(g);
    g.verges = g.look->verge != 0;
    g.vergeImage = bitmap(g.look->verge);
    g.raisedVerges = g.look->raisedVerge != 0 && (g.style == 0 || g.style == 2);
    g.raisedVergeImage = bitmap(g.look->raisedVerge);

    structuresBefore(g);
    for (int y = farRow; y < nearRow; ++y) {
        setRow(g, y);
        if (g.look->tunnel == Tunnel::Cut && segment == 17 && y == farRow) {
            farSizeUnit = static_cast<int>(g.f);
        }
        if (g.painted) {
            paintRoad(g);
            paintVerges(g);
        }
        // Walls, barriers and tunnel parts rise above their row, so rows
        // below the view still show them; the blitters clip the rest.
        paintWalls(g, walls);
        if (g.rowStructure != RowStructure::None) {
            structuresOnRow(g);
        }
        if (g.objectsHere && (g.painted || !along)) {
            captureObjects(g);
        }
        g.wLast = g.w;
        const bool last = !rowFollows(g);
        g.l = g.lNext;
        g.r = g.rNext;
        if (last) {
            break;
        }
    }
    g.yEnd = nearRow;
    g.lEnd = g.l;
    g.rEnd = g.r;
    paintSprites(g);
    structuresAfter(g);
}
