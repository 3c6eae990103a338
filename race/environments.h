// The environment registry: one row per environment, in track-list order.
// Race setup, the renderers, the menus, start-up and the art tool read it;
// a new environment is a new row here plus its pictures.
#pragma once

#include <iterator>

#include "gfx/bitmaps.h"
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
                      bmpRockSmall,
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
                      bmpRockLarge,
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
constexpr W terraceLow{bmpGround, {-1.5, 1}, {1, 1},      {-2.5, -4}, {2.5, 0},
                       5,         2,         LW::Terrace, LT::Edges};
constexpr W terraceHigh{bmpGround, {-2.5, 2}, {1, 1},      {-4.5, -1}, {4.5, -3},
                        5,         2,         LW::Terrace, LT::Edges};
constexpr S hillSprite{2,
                       bmpHillSpriteA,
                       bmpHillSpriteB,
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
                     bmpHillSpriteB,
                     bmpHillSpriteA,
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
                  bmpPosts,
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
        .raisedVerge = bmpGround,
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
        .face = bmpBarrier,
        .lintel = bmpLintelDakhonhill,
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
        .ceiling = bmpTunnelCeiling,
        .face = face,
        .lintel = lintel,
        .ceilingKeyed = true,
        .ceilingParity = true,
        .gates = gates};
}

constexpr EnvironmentLook midwest{
    .road = bmpRoadMidwest,
    .markOffset = 200,
    .spanExtra = 3,
    .variant = Variant::OddParity,
    .sizeUnit = SizeUnit::Plain,
    .roadFade = {12, 8, 96},
    .sideFade = {12, 8, 88},
    .sceneryFade = from8,
    .verge = bmpVergeMidwest,
    .sprites = {midwestSprite(1, bmpFieldSpriteA), midwestSprite(2, bmpFieldSpriteB)},
    .spriteCount = 2};

constexpr EnvironmentLook zone528{
    .road = bmpRoadZone528,
    .markOffset = 100,
    .spanExtra = 3,
    .variant = Variant::None,
    .sizeUnit = SizeUnit::AlongSegment,
    .roadFade = {10, 5, 45},
    .sideFade = {10, 5, 45},
    .sceneryFade = never,
    .layers =
        {W{bmpBarrierZone528, {-1, 1}, {1, 1}, {-1, -2}, {1, 0}, 3, 1, LW::Unfaded, LT::Edges, 100},
         W{bmpBarrierZone528, {-1, 1}, {1, 1}, {-1, -1}, {1, 0}, 2, 1, LW::Faded, LT::None, 100}},
    .layerCount = 2,
    .sprites = {},
    .spriteCount = 0,
    .tunnel = Tunnel::Lined,
    .tunnelStyle = 2,
    .tunnelWall = bmpTunnelWall,
    .ceiling = bmpTunnelCeiling,
    .face = bmpPortal,
    .lintel = bmpLintel,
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
    {bmpGround, {-1, 1}, {1, 1}, {-3, -4}, {3, 0}, 6, 3, LW::Always, LT::Edges},
    {bmpGround, {-2, 2}, {1, 1}, {-6, -1}, {6, -3}, 6, 3, LW::Always, LT::Edges},
    {bmpGround, {-3, 2}, {1, 1}, {-9, -1}, {9, -3}, 6, 3, LW::Always, LT::Edges},
};
constexpr W winterLayers[2] = {
    {bmpVergeMidwest, {-1, 1}, {1, 1}, {-2, -2}, {2, 0}, 5, 2, LW::Always, LT::Edges},
    {bmpVergeMidwest, {-2, 2}, {1, 1}, {-4, -1}, {4, -1}, 5, 2, LW::Always, LT::Edges},
};

} // namespace looks

inline constexpr Environment environments[] = {
    {.name = "Ornixan",
     .picture = bmpSkyOrnixan,
     .smallPicture = bmpSkyOrnixanSmall,
     .countdownTint = 255,
     .scrolling = false,
     .look = looks::flatLook(bmpRoadOrnixan, bmpVergeOrnixan),
     .residents = {bmpRoadOrnixan, bmpVergeOrnixan, bmpRockLarge, bmpRockSmall},
     .art = {.side = PreviewSide::Flat,
             .spriteSize = 3,
             .spriteA = bmpRockSmall,
             .spriteB = bmpRockLarge}},
    {.name = "Dakhonhill",
     .picture = bmpSkyDakhonhill,
     .smallPicture = bmpSkyDakhonhillSmall,
     .countdownTint = 0,
     .scrolling = true,
     .look = looks::hillLook(bmpRoadDakhonhill, 200, bmpBarrier, bmpTunnelWallDakhonhill,
                             bmpTunnelCeiling, false),
     .residents = {bmpRoadDakhonhill, bmpGround, bmpBarrier, bmpTunnelWallDakhonhill,
                   bmpLintelDakhonhill, bmpTunnelCeiling, bmpTunnelView, bmpTunnelWallSalthiem,
                   bmpHillSpriteA, bmpHillSpriteB},
     .art = {.side = PreviewSide::Raised,
             .layers = {{bmpBarrier, 0.5f, 0.5f, 0.5f}},
             .layerCount = 1,
             .spriteSize = 3,
             .spriteA = bmpHillSpriteA,
             .spriteB = bmpHillSpriteB}},
    {.name = "Sulfonys",
     .picture = bmpSkySulfonys,
     .smallPicture = bmpSkySulfonysSmall,
     .countdownTint = 0,
     .scrolling = false,
     .look = looks::flatLook(bmpRoadSulfonys, bmpVergeSulfonys),
     .residents = {bmpRoadSulfonys, bmpVergeSulfonys, bmpRockLarge, bmpRockSmall},
     .art = {.side = PreviewSide::Flat,
             .spriteSize = 3,
             .spriteA = bmpRockSmall,
             .spriteB = bmpRockLarge}},
    {.name = "Zeroxan",
     .picture = bmpSkyZeroxan,
     .smallPicture = bmpSkyZeroxanSmall,
     .countdownTint = 255,
     .scrolling = true,
     .panoramaResident = true,
     .look =
         looks::walledLook(bmpRoadDakhonhill, 200, Variant::Pulse, bmpBarrier, bmpUpperWallZeroxan,
                           LayerWhen::NotTunnel, bmpTunnelWall, bmpPortal, bmpLintel, false),
     .residents = {bmpRoadDakhonhill, bmpBarrier, bmpUpperWallZeroxan, bmpTunnelWall,
                   bmpTunnelCeiling, bmpPortal, bmpLintel, bmpTunnelView},
     .art = {.side = PreviewSide::Walls,
             .layers = {{bmpBarrier, 1, 1, 1}, {bmpUpperWallZeroxan, 2, 1, 2}},
             .layerCount = 2}},
    {.name = "Midwest",
     .picture = bmpSkyMidwest,
     .smallPicture = bmpSkyMidwestSmall,
     .countdownTint = 0,
     .scrolling = false,
     .look = looks::midwest,
     .residents = {bmpRoadMidwest, bmpVergeMidwest, bmpFieldSpriteA, bmpFieldSpriteB},
     .art = {.side = PreviewSide::Flat,
             .spriteSize = 3,
             .spriteA = bmpFieldSpriteA,
             .spriteB = bmpFieldSpriteB}},
    {.name = "Zone 528",
     .picture = bmpSkyZone528,
     .smallPicture = bmpSkyZone528Small,
     .countdownTint = 255,
     .scrolling = false,
     .look = looks::zone528,
     .residents = {bmpRoadZone528, bmpBarrierZone528, bmpTunnelWall, bmpTunnelCeiling, bmpPortal,
                   bmpLintel, bmpTunnelView, bmpPanels, bmpPillars},
     .art = {.side = PreviewSide::Walls,
             .layers = {{bmpBarrierZone528, 1, 1, 1}},
             .layerCount = 1}},
    {.name = "Scifloor",
     .picture = bmpSkyScifloor,
     .smallPicture = bmpSkyScifloorSmall,
     .countdownTint = 255,
     .scrolling = true,
     .look = looks::walledLook(bmpRoadScifloor, 100, Variant::None, bmpLowerWallScifloor,
                               bmpUpperWallScifloor, LayerWhen::ScifloorUpper,
                               bmpTunnelWallScifloor, bmpPortalScifloor, bmpLintelScifloor, true),
     .residents = {bmpRoadScifloor, bmpLowerWallScifloor, bmpUpperWallScifloor,
                   bmpTunnelWallScifloor, bmpTunnelCeiling, bmpPortalScifloor, bmpLintelScifloor,
                   bmpTunnelView},
     .art = {.side = PreviewSide::Walls,
             .layers = {{bmpLowerWallScifloor, 1, 1, 1}, {bmpUpperWallScifloor, 2, 1, 2}},
             .layerCount = 2}},
    {.name = "The Earth",
     .picture = bmpSkyDakhonhill,
     .smallPicture = bmpSkyDakhonhillSmall,
     .countdownTint = 255,
     .scrolling = true,
     .look = looks::leaningLook(bmpRoadEarth, looks::earthLayers, 3, looks::sceneryFrom10,
                                looks::leaningSprite(2, bmpHillSpriteA, 2.5, 2.6),
                                looks::leaningSprite(5, bmpHillSpriteB, 2.5, 2.6)),
     .residents = {bmpRoadEarth, bmpGround, bmpPosts, bmpHillSpriteA, bmpHillSpriteB},
     .art = {.side = PreviewSide::Walls,
             .layers = {{bmpGround, 3, 1, 1}, {bmpGround, 6, 1, 2}, {bmpGround, 9, 1, 3}},
             .layerCount = 3,
             .spriteSize = 2.5f,
             .spriteA = bmpHillSpriteA,
             .spriteB = bmpHillSpriteB}},
    {.name = "Salthiem",
     .picture = bmpSkySalthiem,
     .smallPicture = bmpSkySalthiemSmall,
     .countdownTint = 0,
     .scrolling = true,
     .look = looks::hillLook(bmpRoadSulfonys, 100, bmpBarrierSalthiem, bmpTunnelWallSalthiem,
                             bmpCeilingSalthiem, true),
     .residents = {bmpRoadSulfonys, bmpGround, bmpBarrierSalthiem, bmpTunnelWallSalthiem,
                   bmpCeilingSalthiem, bmpBarrier, bmpLintelDakhonhill, bmpTunnelView,
                   bmpHillSpriteA, bmpHillSpriteB},
     .art = {.side = PreviewSide::Raised,
             .layers = {{bmpBarrierSalthiem, 0.5f, 0.5f, 0.5f}},
             .layerCount = 1,
             .spriteSize = 3,
             .spriteA = bmpHillSpriteA,
             .spriteB = bmpHillSpriteB}},
    {.name = "Winter Park",
     .picture = bmpSkyZeroxan,
     .smallPicture = bmpSkyZeroxanSmall,
     .countdownTint = 255,
     .scrolling = true,
     .look = looks::leaningLook(bmpRoadWinterPark, looks::winterLayers, 2, looks::from8,
                                looks::leaningSprite(2, bmpFieldSpriteB, 3, 3.1),
                                looks::leaningSprite(5, bmpFieldSpriteA, 3, 3.1)),
     .residents = {bmpRoadWinterPark, bmpVergeMidwest, bmpPosts, bmpFieldSpriteA, bmpFieldSpriteB},
     .art = {.side = PreviewSide::Walls,
             .layers = {{bmpVergeMidwest, 2, 1, 1}, {bmpVergeMidwest, 4, 1, 2}},
             .layerCount = 2,
             .spriteSize = 3,
             .spriteA = bmpFieldSpriteA,
             .spriteB = bmpFieldSpriteB}},
};

inline constexpr int environmentCount = static_cast<int>(std::size(environments));

// The row of environment e, or null outside the registry.
constexpr const Environment* environmentAt(int e) {
    return e >= 0 && e < environmentCount ? &environments[e] : nullptr;
}
