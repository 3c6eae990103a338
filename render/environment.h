// Render-folder only: the values the segment renderer shares with its
// trackside structures. Each environment's look is its registry row's.
#pragma once

#include <cstdint>

#include "race/environment.h"

struct Image;

namespace render {

// What structuresOnRow paints on each row of a segment.
enum class RowStructure { None, LinedTunnel, CutTunnel };

// Everything a segment's painting steps share.
struct SegmentState {
    const EnvironmentLook* look;
    int s, style, parity, third, marked;
    int faded, fade;         // road and structures
    int sideFaded, sideFade; // verges and walls
    int rowOffset;
    int nearLeftX, farRow, farLeftX, nearRow, nearRightX, farRightX;
    int n;
    // Row stepping, fixed for the segment.
    int textureRow;
    float stepL, stepR, measureStep;
    float measure; // Zone 528's running width measure
    // Current row.
    int y, sy, w, v;
    int absL;     // |edge movement| on the left, whatever the size unit
    bool painted; // road and verges shown (the row is inside the view)
    int sL, sR;   // edge movement to the next row (signed outward in Zone 528)
    float l, r, lNext, rNext, f;
    double ceilingRow; // last ceiling row of this segment, 0 at its start
    // End of the segment.
    int yEnd, wLast;
    float lEnd, rEnd;
    // Zone 528's width measures.
    float lNear, lFar;
    bool objectsHere;             // an object's row lies on one of the segment's rows
    const Image* tunnelWallImage; // strip image of the tunnel walls
    RowStructure rowStructure;
    bool gate; // Scifloor's gate segment
    // Fixed for the segment: the road image and what its variant adds to the
    // source row; the verges, where painted, and their images.
    const Image* roadImage;
    int roadRowOffset;
    bool verges, raisedVerges;
    const Image* vergeImage;
    const Image* raisedVergeImage;
};

// The values of a road row that the shape of a structure follows.
struct RowShape {
    int y;
    float l;
    int w;
    float f;
    int v;
};

// The segment renderer steps down row by row; the row after the current one
// follows unless the segment ends. shapeAhead gives its shape without
// stepping to it.
bool rowFollows(const SegmentState& g);
RowShape shapeAhead(const SegmentState& g);

// Parts that would paint nothing (road rows below the scaled blits' bottom,
// verges without width, ceiling rows off screen, walls beside it) and
// ceiling rows the next road row paints over whole are skipped; tests set
// this to paint them all and compare.
extern bool paintEveryPart;

// Whether row `row` of bitmap `number` holds no pixel equal to `key`; false
// for a row the image does not have.
bool keylessRow(int number, int row, uint16_t key);

// The same image widened for strips that read past its right edge.
const Image* stripImage(int number);
int styleAt(int s);
bool isTunnel(const SegmentState& g, int s);

// Structures, called by the segment renderer at their three points.
void structuresBefore(SegmentState& g);
void structuresOnRow(SegmentState& g);
void structuresAfter(SegmentState& g);

} // namespace render
