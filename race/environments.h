// The environment registry: one row per environment, in track-list order.
// Race setup, the renderers, the menus, start-up and the art tool read it;
// a new environment is a new row here plus its pictures.
#pragma once

#include <iterator>

#include "race/environment.h"

// Building blocks the rows share.
namespace looks {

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

} // namespace looks

inline constexpr Environment environments[] = {
    {.name = "Ornixan",
     .picture = 317,
     .smallPicture = 337,
     .countdownTint = 255,
     .scrolling = false,
     .look = looks::flatLook(321, 322),
     .residents = {321, 322, 269, 270},
     .art = {.side = PreviewSide::Flat, .spriteSize = 3, .spriteA = 270, .spriteB = 269}},
    {.name = "Dakhonhill",
     .picture = 275,
     .smallPicture = 334,
     .countdownTint = 0,
     .scrolling = true,
     .look = looks::hillLook(196, 200, 205, 202, 285, false),
     .residents = {196, 201, 205, 202, 207, 285, 232, 319, 217, 218},
     .art = {.side = PreviewSide::Raised,
             .layers = {{205, 0.5f, 0.5f, 0.5f}},
             .layerCount = 1,
             .spriteSize = 3,
             .spriteA = 217,
             .spriteB = 218}},
    {.name = "Sulfonys",
     .picture = 267,
     .smallPicture = 342,
     .countdownTint = 0,
     .scrolling = false,
     .look = looks::flatLook(264, 268),
     .residents = {264, 268, 269, 270},
     .art = {.side = PreviewSide::Flat, .spriteSize = 3, .spriteA = 270, .spriteB = 269}},
    {.name = "Zeroxan",
     .picture = 231,
     .smallPicture = 340,
     .countdownTint = 255,
     .scrolling = true,
     .panoramaResident = true,
     .look = looks::walledLook(196, 200, Variant::Pulse, 205, 281, LayerWhen::NotTunnel, 284, 278,
                               286, false),
     .residents = {196, 205, 281, 284, 285, 278, 286, 232},
     .art = {.side = PreviewSide::Walls,
             .layers = {{205, 1, 1, 1}, {281, 2, 1, 2}},
             .layerCount = 2}},
    {.name = "Midwest",
     .picture = 315,
     .smallPicture = 339,
     .countdownTint = 0,
     .scrolling = false,
     .look = looks::midwest,
     .residents = {327, 290, 288, 289},
     .art = {.side = PreviewSide::Flat, .spriteSize = 3, .spriteA = 288, .spriteB = 289}},
    {.name = "Zone 528",
     .picture = 291,
     .smallPicture = 335,
     .countdownTint = 255,
     .scrolling = false,
     .look = looks::zone528,
     .residents = {323, 326, 284, 285, 278, 286, 232, 324, 325},
     .art = {.side = PreviewSide::Walls, .layers = {{326, 1, 1, 1}}, .layerCount = 1}},
    {.name = "Scifloor",
     .picture = 316,
     .smallPicture = 336,
     .countdownTint = 255,
     .scrolling = true,
     .look = looks::walledLook(328, 100, Variant::None, 329, 311, LayerWhen::ScifloorUpper, 310,
                               313, 314, true),
     .residents = {328, 329, 311, 310, 285, 313, 314, 232},
     .art = {.side = PreviewSide::Walls,
             .layers = {{329, 1, 1, 1}, {311, 2, 1, 2}},
             .layerCount = 2}},
    {.name = "The Earth",
     .picture = 275,
     .smallPicture = 334,
     .countdownTint = 255,
     .scrolling = true,
     .look = looks::leaningLook(240, looks::earthLayers, 3, looks::sceneryFrom10,
                                looks::leaningSprite(2, 217, 2.5, 2.6),
                                looks::leaningSprite(5, 218, 2.5, 2.6)),
     .residents = {240, 201, 238, 217, 218},
     .art = {.side = PreviewSide::Walls,
             .layers = {{201, 3, 1, 1}, {201, 6, 1, 2}, {201, 9, 1, 3}},
             .layerCount = 3,
             .spriteSize = 2.5f,
             .spriteA = 217,
             .spriteB = 218}},
    {.name = "Salthiem",
     .picture = 318,
     .smallPicture = 338,
     .countdownTint = 0,
     .scrolling = true,
     .look = looks::hillLook(264, 100, 244, 319, 320, true),
     .residents = {264, 201, 244, 319, 320, 205, 207, 232, 217, 218},
     .art = {.side = PreviewSide::Raised,
             .layers = {{244, 0.5f, 0.5f, 0.5f}},
             .layerCount = 1,
             .spriteSize = 3,
             .spriteA = 217,
             .spriteB = 218}},
    {.name = "Winter Park",
     .picture = 231,
     .smallPicture = 340,
     .countdownTint = 255,
     .scrolling = true,
     .look = looks::leaningLook(287, looks::winterLayers, 2, looks::from8,
                                looks::leaningSprite(2, 289, 3, 3.1),
                                looks::leaningSprite(5, 288, 3, 3.1)),
     .residents = {287, 290, 238, 288, 289},
     .art = {.side = PreviewSide::Walls,
             .layers = {{290, 2, 1, 1}, {290, 4, 1, 2}},
             .layerCount = 2,
             .spriteSize = 3,
             .spriteA = 288,
             .spriteB = 289}},
};

inline constexpr int environmentCount = static_cast<int>(std::size(environments));

// The row of environment e, or null outside the registry.
constexpr const Environment* environmentAt(int e) {
    return e >= 0 && e < environmentCount ? &environments[e] : nullptr;
}
