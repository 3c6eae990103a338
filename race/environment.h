// One environment as data: its name, panoramas, countdown tint, how the sky
// moves, the look its segments are painted with, the bitmaps it keeps
// resident and the parts the art tool's preview uses. The rows are in
// race/environments.h. Data only: the game, its tests and the art tool read it.
#pragma once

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

constexpr int maxWallLayers = 5;

// How the segment renderer paints the environment. Members left out of a
// row take these values: no structures.
struct EnvironmentLook {
    int road;
    int markOffset;
    int spanExtra;
    Variant variant;
    SizeUnit sizeUnit;
    Fade roadFade, sideFade, sceneryFade;
    int verge = 0;       // flat verge image, 0: none
    int raisedVerge = 0; // raised verge image, 0: none
    WallLayer layers[maxWallLayers] = {};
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

// The art tool's rough preview (its contact sheets): how the sides look, a
// few wall bands and the roadside sprites. Not the game's renderer.
enum class PreviewSide { Flat, Raised, Walls };
struct PreviewLayer {
    int image;
    float out;    // outer offset in size units f
    float height; // in f
    float lift;   // top above the road row, in f
};
struct ArtPreview {
    PreviewSide side;
    PreviewLayer layers[3] = {};
    int layerCount = 0;
    float spriteSize = 0; // in f, 0 for none
    int spriteA = 0, spriteB = 0;
};

constexpr int maxResidents = 12;

struct Environment {
    const char* name; // the track list's name
    int picture;      // panorama, 240-wide layouts
    int smallPicture; // panorama, 176x220 layout
    int countdownTint;
    bool scrolling; // the panorama turns with the ship's heading
    // The panorama is also among the resident bitmaps (never drawn from there).
    bool panoramaResident = false;
    EnvironmentLook look;
    // Bitmaps loaded at start-up for this environment's races (unused slots
    // 0); the art tool's sheet shows them in this order, then the panoramas.
    int residents[maxResidents] = {};
    ArtPreview art;
};
