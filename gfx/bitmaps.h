// The game's bitmaps by name: the resource numbers the game draws and loads
// and the art tool (tools/art) paints. Data only.
#pragma once

enum BitmapId : int {
    // Start-up, intro and exit.
    bmpTitle = 157, // base of the backdrop
    bmpIntroStrip = 222,
    bmpIntroLogo = 223,
    bmpIntroLogoFull = 224,
    bmpExitPicture = 302,
    // Menus.
    bmpMenuTile = 247,
    bmpMenuBottomBar = 248,
    bmpMenuTopBar = 249,
    bmpMenuPlate = 250,
    bmpMenuHighlight = 251,
    bmpMenuLogo = 252,
    bmpMenuEmblem = 253,
    bmpLightPlate = 237, // plates behind the track list's arrows
    bmpDarkPlate = 241,  // band behind help lines and prompts
    bmpShipPanel = 300,
    bmpRewardPanel = 301,
    bmpArrows = 303,
    bmpBar = 294, // option values, ship figures, the compact speed bar
    // Fonts.
    bmpRaceFont = 254,
    bmpMenuFont = 330,
    // Ships, effects and countdown.
    bmpShip1 = 211,
    bmpShip2 = 210,
    bmpShip3 = 212,
    bmpShip4 = 213,
    bmpShip5 = 214,
    bmpShip6 = 343,
    bmpShipMasks = 299, // shadows and locked-ship silhouettes
    bmpExplosion = 216,
    bmpGlow = 261,
    bmpMissile = 331,
    bmpCountdown = 273,
    bmpStartBanner = 274,
    // HUD.
    bmpDamageFill = 225,
    bmpDamageFrame = 226,
    bmpSpeedFill = 227,
    bmpSpeedFrame = 228,
    bmpProgress = 271,
    bmpResultPanel = 272,
    bmpCompactHud = 292,
    bmpCompactDamage = 293,
    // Panoramas, 240-wide and 176x220.
    bmpSkyOrnixan = 317,
    bmpSkyDakhonhill = 275,
    bmpSkySulfonys = 267,
    bmpSkyZeroxan = 231,
    bmpSkyMidwest = 315,
    bmpSkyZone528 = 291,
    bmpSkyScifloor = 316,
    bmpSkySalthiem = 318,
    bmpSkyOrnixanSmall = 337,
    bmpSkyDakhonhillSmall = 334,
    bmpSkySulfonysSmall = 342,
    bmpSkyZeroxanSmall = 340,
    bmpSkyMidwestSmall = 339,
    bmpSkyZone528Small = 335,
    bmpSkyScifloorSmall = 336,
    bmpSkySalthiemSmall = 338,
    // Roads.
    bmpRoadOrnixan = 321,
    bmpRoadDakhonhill = 196, // also Zeroxan's
    bmpRoadSulfonys = 264,   // also Salthiem's
    bmpRoadMidwest = 327,
    bmpRoadZone528 = 323,
    bmpRoadScifloor = 328,
    bmpRoadEarth = 240,
    bmpRoadWinterPark = 287,
    // Verges, ground, barriers and walls.
    bmpVergeOrnixan = 322,
    bmpVergeSulfonys = 268,
    bmpVergeMidwest = 290, // also Winter Park's walls
    bmpGround = 201,       // raised verges, terraces, The Earth's walls
    bmpBarrier = 205,      // also Zeroxan's lower wall and the cut tunnels' portals
    bmpBarrierSalthiem = 244,
    bmpBarrierZone528 = 326,
    bmpUpperWallZeroxan = 281,
    bmpLowerWallScifloor = 329,
    bmpUpperWallScifloor = 311,
    // Tunnels and structures.
    bmpTunnelWallDakhonhill = 202,
    bmpTunnelWall = 284, // Zeroxan, Zone 528
    bmpTunnelWallScifloor = 310,
    bmpTunnelWallSalthiem = 319, // also the far preview's columns
    bmpTunnelCeiling = 285,
    bmpCeilingSalthiem = 320,
    bmpPortal = 278, // Zeroxan, Zone 528
    bmpPortalScifloor = 313,
    bmpLintelDakhonhill = 207,
    bmpLintel = 286, // Zeroxan, Zone 528
    bmpLintelScifloor = 314,
    bmpTunnelView = 232, // the dark view into a tunnel ahead
    bmpPanels = 324,     // Zone 528
    bmpPillars = 325,    // Zone 528
    // Roadside sprites.
    bmpRockSmall = 270,
    bmpRockLarge = 269,
    bmpHillSpriteA = 217,
    bmpHillSpriteB = 218,
    bmpFieldSpriteA = 288,
    bmpFieldSpriteB = 289,
    bmpPosts = 238,
    // Loaded but never drawn (263: not even loaded).
    bmpSpare192 = 192,
    bmpSpare204 = 204,
    bmpSpare206 = 206,
    bmpSpare215 = 215,
    bmpSpare236 = 236,
    bmpSpare263 = 263,
    bmpSpare279 = 279,
};

// Resource numbers run below this.
constexpr int bitmapSlots = 344;

// The sheets of ship models 1..6 (entry model - 1): three 64 x 44 frames each.
inline constexpr int shipSheets[6] = {bmpShip1, bmpShip2, bmpShip3, bmpShip4, bmpShip5, bmpShip6};
