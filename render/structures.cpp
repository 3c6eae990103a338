// Tunnels, gates, terraces' neighbours and Zone 528's panels: the structures
// that span the road or rise beside it, painted by the segment renderer
// before its rows, on every row, and after its rows.
#include <algorithm>
#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "race/race.h"
#include "render/environment.h"
#include "render/render.h"

namespace render {

bool paintEveryPart = false;

namespace {

constexpr uint16_t noKey = 0xFFFF;

int tr(double value) {
    return static_cast<int>(value);
}

bool zone(const SegmentState& g) {
    return g.look->sizeUnit == SizeUnit::AlongSegment;
}

bool isGate(const SegmentState& g) {
    return g.look->gates && g.style == 0 && (g.s + race.playerDistance) % 8 < 4;
}

// Whether a strip n columns wide from x lies wholly beside the clip, where
// it paints nothing.
bool besideClip(int x, int n) {
    return x >= clipWidth || static_cast<int64_t>(x) + n <= 0;
}

// --- lined tunnels (Zeroxan, Scifloor, Zone 528) and Scifloor's gates ---

void linedWalls(const SegmentState& g) {
    const Image* img = g.tunnelWallImage;
    const float f = g.f;
    const int top = tr((static_cast<float>(g.sy) - 2.0f * f) + 1.0f);
    const int height = tr(f + 1.0f);
    const bool odd = g.parity == 1 && !(zone(g) && g.marked);
    const int column = g.v + (odd ? 100 : 0);
    const float sL = static_cast<float>(g.sL);
    const float sR = static_cast<float>(g.sR);
    const float width = static_cast<float>(layout.screenWidth);
    int leftX, rightX;
    bool leftShown, rightShown;
    if (zone(g)) {
        leftX = tr((g.l - sL) - f);
        rightX = tr((g.r + f) + 1.0f);
        leftShown = g.faded || ((g.l - f) + sL) + 2.0f > 0.0f;
        rightShown = g.faded || ((g.r + f) - 1.0f) - sR < width;
    } else {
        leftX = tr(((g.l - sL) - f) - 1.0f);
        rightX = tr(g.r + f);
        leftShown = g.l > 0.0f;
        rightShown = g.r + 1.0f < width;
    }
    const int xs[2] = {leftX, rightX};
    const int ns[2] = {g.sL + 2, g.sR + 2};
    const bool shown[2] = {leftShown, rightShown};
    for (int i = 0; i < 2; ++i) {
        // The wall beside a road edge just off screen is off screen too.
        if (!shown[i] || (!paintEveryPart && besideClip(xs[i], ns[i]))) {
            continue;
        }
        if (g.faded) {
            blitScaledStripBlend(backBuffer, xs[i], top, column, height, img, noKey, ns[i], g.fade);
        } else {
            blitScaledStrip(backBuffer, xs[i], top, column, height, img, noKey, ns[i]);
        }
    }
}

// A tunnel's ceiling row as one road row paints it.
struct CeilingRow {
    int x, width, source, image;
    uint16_t key;
    bool faded;
};

CeilingRow linedCeiling(const SegmentState& g, const RowShape& row) {
    const float f = row.f;
    const float w = static_cast<float>(row.w);
    const int x = tr((row.l - f) - 1.0f);
    float extra = 1.0f;
    if (zone(g)) {
        extra = g.faded ? 2.0f : 4.0f;
    }
    const int width = tr((w + 2.0f * f) + extra);
    if (g.gate) {
        return {x, width, row.v + 1, g.look->tunnelWall, colourKey, g.faded != 0};
    }
    return {x,
            width,
            row.v * g.parity + 1,
            g.look->ceiling,
            g.look->ceilingKeyed ? colourKey : noKey,
            g.faded != 0};
}

CeilingRow cutCeiling(const SegmentState& g, const RowShape& row) {
    const double f = row.f;
    const int source = g.look->ceilingParity ? row.v * g.parity + 1 : row.v + 1;
    return {tr(row.l - 0.5 * f),
            tr((static_cast<float>(row.w) + row.f) + 1.0f),
            source,
            g.look->ceiling,
            noKey,
            false};
}

CeilingRow ceilingOf(const SegmentState& g, const RowShape& row) {
    return g.look->tunnel == Tunnel::Cut ? cutCeiling(g, row) : linedCeiling(g, row);
}

// The screen rows a road row paints its ceiling on: the new one when the
// unrounded row moved since the last road row, and always the one above it.
struct CeilingRows {
    int row; // remembered for the next road row
    bool newShown;
    int newRow, aboveRow;
};

CeilingRows ceilingRows(const SegmentState& g, const RowShape& shape, double lastRow) {
    const double exact = (static_cast<double>(static_cast<float>(shape.y) - 2.0f * shape.f) + 1.5) -
                         static_cast<double>(g.rowOffset);
    const int row = tr(exact);
    // Salthiem paints its pair one row lower.
    const bool lower = g.look->tunnel == Tunnel::Cut && g.look->ceilingLower;
    return {row, exact != lastRow, lower ? row + 1 : row, lower ? row : row - 1};
}

// Whether screen row y is one the scaled blits paint.
bool onScaledRows(int y) {
    return y >= 0 && y <= spriteBottom;
}

// Whether `over`, painted on a screen row of the scaled blits, writes an
// opaque pixel on every column `under` writes there. A scaled row writes
// each column from its left edge to the clip width (the clip is narrower
// than its widest run); a keyed row drawn from a source row without the key
// is opaque.
bool covers(const CeilingRow& over, const CeilingRow& under) {
    if (over.faded || over.source <= 0 || over.width <= 0) {
        return false;
    }
    const Image* img = bitmap(over.image);
    if (backBuffer.pixels == nullptr || backBuffer.bitsPerPixel != 16 || img == nullptr ||
        img->pixels == nullptr || img->width <= 0 || img->height <= 0) {
        return false;
    }
    const int source = std::min(over.source, img->height - 1);
    if (over.key != noKey && !keylessRow(over.image, source, over.key)) {
        return false;
    }
    const int64_t overLeft = std::max(over.x, 0);
    const int64_t overEnd = std::min<int64_t>(static_cast<int64_t>(over.x) + over.width, clipWidth);
    const int64_t underLeft = std::max(under.x, 0);
    const int64_t underEnd =
        std::min<int64_t>(static_cast<int64_t>(under.x) + under.width, clipWidth);
    return overLeft <= underLeft && overEnd >= underEnd;
}

// Whether a scaled row of c on screen row y writes nothing: the row lies
// outside the scaled blits' rows, or the span wholly beside the clip.
bool offScreen(const CeilingRow& c, int y) {
    return !onScaledRows(y) || c.width <= 0 || static_cast<int64_t>(c.x) + c.width <= 0 ||
           c.x >= clipWidth;
}

void paintCeiling(const SegmentState& g, const CeilingRow& c, int y) {
    const Image* img = bitmap(c.image);
    if (c.faded) {
        blitScaledRowBlend(backBuffer, c.x, y, c.width, c.source, img, c.key, g.fade);
    } else {
        blitScaledRow(backBuffer, c.x, y, c.width, c.source, img, c.key);
    }
}

// The next road row paints its ceiling pair one row further down, or on
// the same rows as the segment widens: a row it covers whole is not painted
// now. Near the camera the pair rises above the screen: with nothing to
// paint, neither its span nor the next row is worked out.
void ceiling(SegmentState& g) {
    const RowShape here = {g.y, g.l, g.w, g.f, g.v};
    const CeilingRows rows = ceilingRows(g, here, g.ceilingRow);
    g.ceilingRow = rows.row;
    const bool all = paintEveryPart;
    if (!all && !(rows.newShown && onScaledRows(rows.newRow)) && !onScaledRows(rows.aboveRow)) {
        return;
    }
    const CeilingRow c = ceilingOf(g, here);
    const bool newDrawn = rows.newShown && (all || !offScreen(c, rows.newRow));
    const bool aboveDrawn = all || !offScreen(c, rows.aboveRow);
    if (!newDrawn && !aboveDrawn) {
        return;
    }
    bool newHidden = false;
    bool aboveHidden = false;
    if (!all && rowFollows(g)) {
        const RowShape ahead = shapeAhead(g);
        const CeilingRow n = ceilingOf(g, ahead);
        const CeilingRows nextRows = ceilingRows(g, ahead, rows.row);
        // A row still to be drawn is on screen: only the columns are compared.
        int across = -1; // covers(n, c), worked out once if needed
        const auto hidden = [&](int y) {
            const bool repainted =
                (nextRows.newShown && nextRows.newRow == y) || nextRows.aboveRow == y;
            if (!repainted) {
                return false;
            }
            if (across < 0) {
                across = covers(n, c) ? 1 : 0;
            }
            return across == 1;
        };
        newHidden = newDrawn && hidden(rows.newRow);
        aboveHidden = aboveDrawn && hidden(rows.aboveRow);
    }
    if (newDrawn && !newHidden) {
        paintCeiling(g, c, rows.newRow);
    }
    if (aboveDrawn && !aboveHidden) {
        paintCeiling(g, c, rows.aboveRow);
    }
}

void linedPortal(const SegmentState& g) {
    const int p = zone(g) ? 2 * g.fade : g.fade;
    const float f = g.f;
    const float yEnd = static_cast<float>(g.yEnd - g.rowOffset);
    const int size = tr(f + 1.0f);
    const int top = tr((yEnd - 2.0f * f) + 1.0f);
    const Image* face = stripImage(g.look->face);
    if (g.lEnd > 0.0f) {
        blitScaledStripBlend(backBuffer, tr(g.lEnd - 2.0f * f), top, 1, size, face, noKey, size, p);
    }
    if (g.rEnd + 1.0f < static_cast<float>(layout.screenWidth)) {
        blitScaledStripBlend(backBuffer, tr((g.rEnd + f) + 1.0f), top, 1, size, face, noKey, size,
                             p);
    }
    blitScaledBlend(backBuffer, tr(g.lEnd - 2.0f * f), tr((yEnd - 3.0f * f) + 1.0f),
                    tr(((4.0f * f + g.rEnd) + 2.0f) - g.lEnd), size, bitmap(g.look->lintel), noKey,
                    p);
}

// --- the tunnels cut into a wall (Dakhonhill, Salthiem) ---

void cutRow(SegmentState& g) {
    const double f = g.f;
    ceiling(g);

    const Image* wall = g.tunnelWallImage;
    const int top = tr((static_cast<float>(g.sy) - 2.0f * g.f) + 1.0f);
    const int height = tr(1.5 * f + 1.0);
    // On the nearest segment a wall strip is painted only where its edge
    // moves outward going down.
    const bool all = paintEveryPart;
    if (g.l > 0.0f && (g.s != 0 || g.lNext < g.l)) {
        const int x = tr((g.l - static_cast<float>(g.sL)) - 0.5 * f);
        if (all || !besideClip(x, g.sL + 2)) {
            blitScaledStrip(backBuffer, x, top, g.v, height, wall, noKey, g.sL + 2);
        }
    }
    if (g.r + 1.0f < static_cast<float>(layout.screenWidth) && (g.s != 0 || g.rNext > g.r)) {
        const int x = tr((g.r + 1.0f) + 0.5 * f);
        if (all || !besideClip(x, g.sR + 2)) {
            blitScaledStrip(backBuffer, x, top, g.v, height, wall, noKey, g.sR + 2);
        }
    }
}

void cutPortal(const SegmentState& g) {
    const double f = g.f;
    const double width = layout.screenWidth;
    const int top = tr((static_cast<float>(g.yEnd - g.rowOffset) - 3.0f * g.f) + 1.0f);
    const int height = tr(2.5 * f + 1.0);
    const Image* face = stripImage(g.look->face);
    if (g.lEnd > 0.0f) {
        blitScaledStrip(backBuffer, 0, top, tr(200.0f - g.lEnd), height, face, noKey,
                        tr(std::min(g.lEnd - 0.5 * f + 1.0, 199.0)));
    }
    if (g.rEnd + 1.0f < static_cast<float>(layout.screenWidth)) {
        blitScaledStrip(backBuffer, tr((g.rEnd + 1.0f) + 0.5 * f), top, 1, height, face, noKey,
                        tr(std::min((width - g.rEnd) - 0.5 * f, 199.0)));
    }
    blitScaled(backBuffer, tr(g.lEnd - 0.5 * f), top, tr(((g.rEnd + g.f) + 2.0f) - g.lEnd),
               tr(g.f + 1.0f), bitmap(g.look->lintel), noKey);
}

// A miniature portal at the far end for each tunnel mouth up to 30
// segments beyond it.
void farPreview(const SegmentState& g) {
    const float width = static_cast<float>(layout.screenWidth);
    for (int i = 0; i < 30; ++i) {
        if (styleAt(17 + i) == 1 || styleAt(18 + i) != 1) {
            continue;
        }
        const float q = static_cast<float>(farSizeUnit - i * (1.0 / 6));
        const float dx = static_cast<float>(i / 2);
        const float yEnd = static_cast<float>(g.yEnd - g.rowOffset);
        const float wLast = static_cast<float>(g.wLast);
        blitBlend(backBuffer, tr(g.lEnd - q),
                  tr((static_cast<float>(g.farRow - g.rowOffset) - 2.0f * q) + 1.0f),
                  tr(((wLast + 1.0f) + 2.0f * q) + 1.0f), tr(2.0f * q + 1.0f),
                  bitmap(bmpTunnelView), 40, noKey, 0, 0);
        const int row = tr((yEnd - 3.0f * q) + 1.0f);
        const int faceHeight = tr(3.0f * q + 1.0f);
        const Image* face = stripImage(bmpBarrier);
        blitScaledStrip(backBuffer, 0, row, tr(200.0f - g.lEnd), faceHeight, face, noKey,
                        tr(dx + g.lEnd));
        blitScaledStrip(backBuffer, tr((g.rEnd + 1.0f) - dx), row, 1, faceHeight, face, noKey,
                        tr((width - g.rEnd) + dx));
        const float half = ((g.rEnd + 1.0f) - g.lEnd) / 2.0f;
        const Image* lintel = stripImage(bmpLintelDakhonhill);
        blitScaledStrip(backBuffer, tr(g.lEnd), row, 1, tr(q + 1.0f), lintel, noKey,
                        tr(half + 1.0f));
        blitScaledStrip(backBuffer, tr(half + g.lEnd), row, 1, tr(q + 1.0f), lintel, noKey,
                        tr(half + 1.0f));
        const int columnWidth = (g.wLast - i) / 8;
        const int columnRow = tr((yEnd - 2.0f * q) + 1.0f);
        const int columnHeight = tr(2.0f * q + 1.0f);
        const Image* column = stripImage(bmpTunnelWallSalthiem);
        blitScaledStrip(backBuffer, tr(dx + g.lEnd), columnRow, 1, columnHeight, column, noKey,
                        columnWidth);
        blitScaledStrip(backBuffer, tr(((g.rEnd + 1.0f) - static_cast<float>(columnWidth)) - dx),
                        columnRow, 1, columnHeight, column, noKey, columnWidth);
    }
}

// The darkened view into a tunnel that begins at or runs past the far end.
void farOverlay(const SegmentState& g) {
    const int g0 = g.farRightX - g.farLeftX;
    float f0;
    int p = 100;
    const int t = g.look->tunnelStyle;
    if (g.look->tunnel == Tunnel::Cut) {
        f0 = static_cast<float>(0.19 * g0 + 0.5);
        for (int s = 17; s <= 31; ++s) {
            p -= styleAt(s) == 1 ? 5 : 0;
        }
    } else {
        f0 = zone(g) ? static_cast<float>(0.2 * 0.95 * g0) : static_cast<float>(0.19 * g0 + 0.5);
        for (int i = 0; i <= 14; ++i) {
            p += 2 * ((styleAt(17 - i) != t ? 1 : 0) - 2 * (styleAt(17 + i) == t ? 1 : 0));
        }
    }
    const float span = zone(g) ? static_cast<float>(g.nearRightX - g.nearLeftX + 1)
                               : static_cast<float>(g0) + 1.0f;
    blitBlend(backBuffer, tr(static_cast<float>(g.farLeftX) - f0),
              tr((static_cast<float>(g.farRow - g.rowOffset) - 2.0f * f0) + 1.0f),
              tr((span + 2.0f * f0) + 1.0f), tr(2.0f * f0 + 1.0f), bitmap(bmpTunnelView), p, noKey,
              0, 0);
}

// --- Zone 528's side panels and pillars ---

bool hasPanels(const SegmentState& g) {
    return g.look->panels && g.style == 1 &&
           (g.third == 0 || (g.third == 1 && styleAt(g.s - 1) == 1));
}

void sidePanels(const SegmentState& g) {
    const double ln = g.lNear;
    const double lf = g.lFar;
    const int o = g.rowOffset;
    const Image* panel = bitmap(bmpPanels);
    blitPanel(backBuffer, tr(g.nearLeftX - 0.4 * ln), tr(g.nearRow - ln + 2 - o),
              tr(g.farRow - lf + 1 - o), tr((g.farLeftX - 0.4 * lf - g.nearLeftX) + 0.4 * ln + 1),
              tr(0.8 * ln), tr(0.8 * lf), panel, noKey);
    blitPanel(backBuffer, tr(g.farRightX + 0.4 * lf), tr(g.farRow - lf + 2 - o),
              tr(g.nearRow - ln + 1 - o),
              tr((g.nearRightX - 0.4 * lf - g.farRightX) + 0.4 * ln + 1), tr(0.8 * lf),
              tr(0.8 * ln), panel, noKey);
}

void pillars(const SegmentState& g) {
    const float f = g.f;
    const int top = tr((static_cast<float>(g.yEnd - g.rowOffset) - 5.0f * f) + 1.0f);
    const int w = tr(2.0f * f + 1.0f);
    const int h = tr(4.0f * f + 1.0f);
    const int xs[2] = {tr(g.lEnd - 4.0f * f), tr(g.rEnd + 2.0f * f)};
    for (int x : xs) {
        if (g.faded) {
            blitScaledBlend(backBuffer, x, top, w, h, bitmap(bmpPillars), noKey, g.fade);
        } else {
            blitScaled(backBuffer, x, top, w, h, bitmap(bmpPillars), noKey);
        }
    }
}

} // namespace

void structuresBefore(SegmentState& g) {
    g.gate = isGate(g);
    g.rowStructure = RowStructure::None;
    if (g.look->tunnel != Tunnel::None) {
        g.tunnelWallImage = stripImage(g.look->tunnelWall);
        const bool tunnel = isTunnel(g, g.s);
        if (g.look->tunnel == Tunnel::Cut && tunnel) {
            g.rowStructure = RowStructure::CutTunnel;
        } else if (g.look->tunnel == Tunnel::Lined && (g.gate || tunnel)) {
            g.rowStructure = RowStructure::LinedTunnel;
        }
    }
    if (g.look->tunnel != Tunnel::None && g.s == 17 && isTunnel(g, 17)) {
        farOverlay(g);
    }
    if (hasPanels(g)) {
        sidePanels(g);
    }
}

void structuresOnRow(SegmentState& g) {
    switch (g.rowStructure) {
    case RowStructure::CutTunnel:
        cutRow(g);
        break;
    case RowStructure::LinedTunnel:
        linedWalls(g);
        ceiling(g);
        break;
    case RowStructure::None:
        break;
    }
}

void structuresAfter(SegmentState& g) {
    const bool mouth = g.s >= 1 && isTunnel(g, g.s) && !isTunnel(g, g.s - 1);
    if (g.look->tunnel == Tunnel::Cut) {
        if (mouth) {
            cutPortal(g);
        }
        if (g.s == 17) {
            farPreview(g);
        }
        return;
    }
    if (g.look->tunnel == Tunnel::Lined) {
        const int m = (g.s + race.playerDistance) % 8;
        const bool gatePortal = g.gate && g.s >= 1 && (m == 0 || styleAt(g.s - 1) != 0);
        if (mouth || gatePortal) {
            linedPortal(g);
        }
    }
    if (g.look->panels && g.style == 1 && g.third == 0) {
        pillars(g);
    }
}

} // namespace render
