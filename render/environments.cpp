// The ten environments as data: images, marking offset, fades, wall layers,
// roadside scenery and structures. The segment renderer and the structures
// read nothing else that differs between environments.
#include "render/environment.h"

namespace render {
namespace {

constexpr Fade never{99, 0, 0};
constexpr Fade from8{8, 10, 70};  // 10·s − 70
constexpr Fade from10{10, 8, 80}; // 8·(s − 10)
constexpr Fade sceneryFrom10{10, 10, 70};

using W = WallLayer;
using S = SpriteRule;
using LW = LayerWhen;
using LT = LayerTest;

// Ornixan and Sulfonys share everything but their road and verge images.
constexpr S smallRock{1,
                      270,
                      0,
                      SpritePick::Fixed,
                      SpriteWhen::Always,
                      SpriteSide::Scatter,
                      1,
                      1,
                      1.1,
                      0,
                      1,
                      0.5,
                      -0.5,
                      0,
                      false};
constexpr S largeRock{2,
                      269,
                      0,
                      SpritePick::Fixed,
                      SpriteWhen::Always,
                      SpriteSide::Scatter,
                      3,
                      3,
                      3.1,
                      0,
                      1,
                      1.5,
                      -1.5,
                      0,
                      false};

// Dakhonhill and Salthiem.
constexpr W terraceLow{201, {-1.5, 1}, {1, 1}, {-2.5, -4}, {2.5, 0}, 5, 2, LW::Terrace, LT::Edges};
constexpr W terraceHigh{201, {-2.5, 2}, {1, 1},      {-4.5, -1}, {4.5, -3},
                        5,   2,         LW::Terrace, LT::Edges};
constexpr S hillSprite{2,
                       217,
                       218,
                       SpritePick::OddEven,
                       SpriteWhen::Always,
                       SpriteSide::ScatterZeroLeft,
                       3,
                       3,
                       3.6,
                       0,
                       1,
                       3.5,
                       0.5,
                       0,
                       false};
constexpr S hillPair{0,
                     218,
                     217,
                     SpritePick::ScatterBelowThree,
                     SpriteWhen::OddParity,
                     SpriteSide::Both,
                     3,
                     3,
                     3.3,
                     0,
                     0.1,
                     3.5,
                     0.5,
                     0,
                     false};

// The Earth and Winter Park.
constexpr S posts{1,
                  238,
                  0,
                  SpritePick::Fixed,
                  SpriteWhen::ThirdOne,
                  SpriteSide::Both,
                  0.2,
                  0.7,
                  0.7,
                  0,
                  0,
                  0.1,
                  -0.1,
                  1,
                  true};

constexpr S midwestSprite(int style, int image) {
    return S{style,
             image,
             0,
             SpritePick::Fixed,
             SpriteWhen::Always,
             SpriteSide::Scatter,
             3,
             3,
             3.1,
             0,
             0.5,
             3,
             0,
             0,
             false};
}
constexpr S leaningSprite(int style, int image, double height, double top) {
    return S{style,
             image,
             0,
             SpritePick::Fixed,
             SpriteWhen::Always,
             SpriteSide::Scatter,
             2,
             height,
             top,
             0.15,
             0.3,
             2,
             0,
             0,
             false};
}

constexpr EnvironmentLook flatLook(int road, int verge) {
    return EnvironmentLook{.road = road,
                           .markOffset = 100,
                           .spanExtra = 3,
                           .variant = Variant::None,
                           .sizeUnit = SizeUnit::Plain,
                           .roadFade = from8,
                           .sideFade = from8,
                           .sceneryFade = from8,
                           .verge = verge,
                           .sprites = {smallRock, largeRock},
                           .spriteCount = 2};
}

constexpr EnvironmentLook hillLook(int road, int markOffset, int barrier, int tunnelWall,
                                   int ceiling, bool salthiem) {
    return EnvironmentLook{
        .road = road,
        .markOffset = markOffset,
        .spanExtra = 3,
        .variant = Variant::None,
        .sizeUnit = SizeUnit::PlusHalf,
        .roadFade = never,
        .sideFade = never,
        .sceneryFade = never,
        .raisedVerge = 201,
        .layers =
            {W{barrier, {-0.5, 1}, {0.5, 1}, {-0.5, -3}, {0.5, 0}, 3, 1, LW::Always, LT::Barrier},
             terraceLow, terraceHigh},
        .layerCount = 3,
        .sprites = {hillSprite, hillPair},
        .spriteCount = 2,
        .tunnel = Tunnel::Cut,
        .tunnelStyle = 1,
        .tunnelWall = tunnelWall,
        .ceiling = ceiling,
        .face = 205,
        .lintel = 207,
        .ceilingParity = !salthiem,
        .ceilingLower = salthiem};
}

// Zeroxan and Scifloor: a lower and an upper wall, lined tunnels on style 1.
constexpr EnvironmentLook walledLook(int road, int markOffset, Variant variant, int lower,
                                     int upper, LayerWhen upperWhen, int tunnelWall, int face,
                                     int lintel, bool gates) {
    return EnvironmentLook{
        .road = road,
        .markOffset = markOffset,
        .spanExtra = 3,
        .variant = variant,
        .sizeUnit = SizeUnit::Plain,
        .roadFade = from10,
        .sideFade = from10,
        .sceneryFade = never,
        .layers = {W{lower, {-1, 1}, {1, 1}, {-1, -2}, {1, 0}, 3, 1, LW::Always, LT::Edges},
                   W{upper, {-2, 2}, {1, 1}, {-2, -1}, {2, -1}, 3, 1, upperWhen, LT::Edges}},
        .layerCount = 2,
        .sprites = {},
        .spriteCount = 0,
        .tunnel = Tunnel::Lined,
        .tunnelStyle = 1,
        .tunnelWall = tunnelWall,
        .ceiling = 285,
        .face = face,
        .lintel = lintel,
        .ceilingKeyed = true,
        .ceilingParity = true,
        .gates = gates};
}

constexpr EnvironmentLook midwest{.road = 327,
                                  .markOffset = 200,
                                  .spanExtra = 3,
                                  .variant = Variant::OddParity,
                                  .sizeUnit = SizeUnit::Plain,
                                  .roadFade = {12, 8, 96},
                                  .sideFade = {12, 8, 88},
                                  .sceneryFade = from8,
                                  .verge = 290,
                                  .sprites = {midwestSprite(1, 288), midwestSprite(2, 289)},
                                  .spriteCount = 2};

constexpr EnvironmentLook zone528{
    .road = 323,
    .markOffset = 100,
    .spanExtra = 3,
    .variant = Variant::None,
    .sizeUnit = SizeUnit::AlongSegment,
    .roadFade = {10, 5, 45},
    .sideFade = {10, 5, 45},
    .sceneryFade = never,
    .layers = {W{326, {-1, 1}, {1, 1}, {-1, -2}, {1, 0}, 3, 1, LW::Unfaded, LT::Edges, 100},
               W{326, {-1, 1}, {1, 1}, {-1, -1}, {1, 0}, 2, 1, LW::Faded, LT::None, 100}},
    .layerCount = 2,
    .sprites = {},
    .spriteCount = 0,
    .tunnel = Tunnel::Lined,
    .tunnelStyle = 2,
    .tunnelWall = 284,
    .ceiling = 285,
    .face = 278,
    .lintel = 286,
    .ceilingParity = true,
    .panels = true};

constexpr EnvironmentLook leaningLook(int road, const W* layers, int layerCount, Fade sceneryFade,
                                      S second, S third) {
    EnvironmentLook look{.road = road,
                         .markOffset = 100,
                         .spanExtra = 4,
                         .variant = Variant::None,
                         .sizeUnit = SizeUnit::Plain,
                         .roadFade = from10,
                         .sideFade = from10,
                         .sceneryFade = sceneryFade,
                         .layerCount = layerCount,
                         .sprites = {posts, second, third},
                         .spriteCount = 3};
    for (int i = 0; i < layerCount; ++i) {
        look.layers[i] = layers[i];
    }
    return look;
}

constexpr W earthLayers[3] = {
    {201, {-1, 1}, {1, 1}, {-3, -4}, {3, 0}, 6, 3, LW::Always, LT::Edges},
    {201, {-2, 2}, {1, 1}, {-6, -1}, {6, -3}, 6, 3, LW::Always, LT::Edges},
    {201, {-3, 2}, {1, 1}, {-9, -1}, {9, -3}, 6, 3, LW::Always, LT::Edges},
};
constexpr W winterLayers[2] = {
    {290, {-1, 1}, {1, 1}, {-2, -2}, {2, 0}, 5, 2, LW::Always, LT::Edges},
    {290, {-2, 2}, {1, 1}, {-4, -1}, {4, -1}, 5, 2, LW::Always, LT::Edges},
};

} // namespace

const EnvironmentLook environmentLooks[10] = {
    flatLook(321, 322),
    hillLook(196, 200, 205, 202, 285, false),
    flatLook(264, 268),
    walledLook(196, 200, Variant::Pulse, 205, 281, LW::NotTunnel, 284, 278, 286, false),
    midwest,
    zone528,
    walledLook(328, 100, Variant::None, 329, 311, LW::ScifloorUpper, 310, 313, 314, true),
    leaningLook(240, earthLayers, 3, sceneryFrom10, leaningSprite(2, 217, 2.5, 2.6),
                leaningSprite(5, 218, 2.5, 2.6)),
    hillLook(264, 100, 244, 319, 320, true),
    leaningLook(287, winterLayers, 2, from8, leaningSprite(2, 289, 3, 3.1),
                leaningSprite(5, 288, 3, 3.1)),
};

} // namespace render
