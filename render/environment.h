// Render-folder only: the per-environment look table and the values the
// segment renderer shares with its trackside structures.
#pragma once

#include <cstdint>

struct Image;

namespace render {

// Distance fade: from segment `from` on, p = mul * s - sub percent of the
// backdrop shows through. from 99: never faded.
struct Fade {
    int from, mul, sub;
};

// A position a + k·f + c. Whole multiples of f are summed in single
// precision, half multiples in double, as the game wrote them.
struct Term {
    double k, c;
};

enum class LayerWhen { Always, NotTunnel, ScifloorUpper, Terrace, Unfaded, Faded };
enum class LayerTest { Edges, Barrier, None };

// One leaning wall layer: a sheared strip per road row on each side.
struct WallLayer {
    int image;
    Term top;    // sy + top
    Term height; // 0 + height
    Term left;   // (L - step) + left
    Term right;  // R + right
    int margin;  // strip width = step + margin
    int shift;   // lean per row, outward going down
    LayerWhen when;
    LayerTest test;
    int oddColumn = 0; // added to the source column on odd-parity unmarked segments
};

enum class SpriteSide { Scatter, ScatterZeroLeft, Both };
enum class SpriteWhen { Always, OddParity, ThirdOne };
enum class SpritePick { Fixed, OddEven, ScatterBelowThree };

// A roadside sprite or post painted after a segment's rows.
struct SpriteRule {
    int style;
    int image, otherImage; // otherImage by SpritePick
    SpritePick pick;
    SpriteWhen when;
    SpriteSide side;
    double width, height;     // trunc(k·f + 1)
    double top;               // yEnd - top·f + 1
    double tilt;              // raised by tilt·|k|·f
    double spread;            // spread·k·f added to x
    double leftOff, rightOff; // x = LEnd - leftOff·f, REnd + rightOff·f
    double rightC;            // constant added on the right
    bool post;                // posts are not skipped below the view
};

enum class Variant { None, OddParity, Pulse };
enum class SizeUnit { Plain, PlusHalf, AlongSegment };
enum class Tunnel { None, Lined, Cut };

// Members left out of a table row take these values: no structures.
struct EnvironmentLook {
    int road;
    int markOffset;
    int spanExtra;
    Variant variant;
    SizeUnit sizeUnit;
    Fade roadFade, sideFade, sceneryFade;
    int verge = 0;       // flat verge image, 0: none
    int raisedVerge = 0; // raised verge image, 0: none
    WallLayer layers[5] = {};
    int layerCount = 0;
    SpriteRule sprites[3];
    int spriteCount;
    // Structures.
    Tunnel tunnel = Tunnel::None;
    int tunnelStyle = -1;
    int tunnelWall = 0, ceiling = 0, face = 0, lintel = 0;
    bool ceilingKeyed = false;
    bool ceilingParity = false; // source row v·parity + 1, else v + 1
    bool ceilingLower = false;  // Salthiem paints its pair one row lower
    bool gates = false;         // Scifloor's short gates on style 0
    bool panels = false;        // Zone 528's side panels and pillars on style 1
};

extern const EnvironmentLook environmentLooks[10];

// Everything a segment's painting steps share.
struct SegmentState {
    const EnvironmentLook* look;
    int s, style, parity, third, marked;
    int faded, fade;         // road and structures
    int sideFaded, sideFade; // verges and walls
    int rowOffset;
    int nearLeftX, farRow, farLeftX, nearRow, nearRightX, farRightX;
    int n;
    // Current row.
    int y, sy, w, v;
    int sL, sR; // edge movement to the next row (signed outward in Zone 528)
    float l, r, lNext, rNext, f;
    double ceilingRow; // last ceiling row of this segment, 0 at its start
    // End of the segment.
    int yEnd, wLast;
    float lEnd, rEnd;
    // Zone 528's width measures.
    float lNear, lFar;
};

const Image* image(int number);
// The same image widened for strips that read past its right edge.
const Image* stripImage(int number);
int styleAt(int s);
bool isTunnel(const SegmentState& g, int s);

// Structures, called by the segment renderer at their three points.
void structuresBefore(SegmentState& g);
void structuresOnRow(SegmentState& g);
void structuresAfter(SegmentState& g);

} // namespace render
