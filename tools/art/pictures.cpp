// Every bitmap of the game with its size and the group that paints it.
#include "art.h"

#include <algorithm>

namespace {

Bitmap font(int number, int, int) {
    return number == bmpMenuFont ? makeMenuFont() : makeRaceFont();
}

using Make = Bitmap (*)(int, int, int);
const Make ui = makeUi, fx = makeEffect, ship = makeShip, road = makeRoad, ground = makeGround,
           tunnel = makeTunnel, sprite = makeSprite, sky = makeSky, spare = makeSpare;

const std::vector<Picture> table = {
    {bmpTitle, 240, 320, ui},
    {bmpSpare192, 192, 44, spare},
    {bmpRoadDakhonhill, 100, 300, road},
    {bmpGround, 410, 100, ground},
    {bmpTunnelWallDakhonhill, 100, 100, tunnel},
    {bmpSpare204, 21, 21, spare},
    {bmpBarrier, 101, 100, ground},
    {bmpSpare206, 100, 105, spare},
    {bmpLintelDakhonhill, 101, 100, tunnel},
    {bmpShip2, 192, 44, ship},
    {bmpShip1, 192, 44, ship},
    {bmpShip3, 192, 44, ship},
    {bmpShip4, 192, 44, ship},
    {bmpShip5, 192, 44, ship},
    {bmpSpare215, 21, 21, spare},
    {bmpExplosion, 56, 448, fx},
    {bmpHillSpriteA, 100, 101, sprite},
    {bmpHillSpriteB, 100, 101, sprite},
    {bmpIntroStrip, 180, 24, ui},
    {bmpIntroLogo, 100, 101, ui},
    {bmpIntroLogoFull, 240, 60, ui},
    {bmpDamageFill, 64, 38, ui},
    {bmpDamageFrame, 64, 38, ui},
    {bmpSpeedFill, 70, 40, ui},
    {bmpSpeedFrame, 70, 40, ui},
    {bmpSkyZeroxan, 240, 130, sky},
    {bmpTunnelView, 100, 101, tunnel},
    {bmpSpare236, 100, 101, spare},
    {bmpLightPlate, 100, 100, spare},
    {bmpPosts, 100, 100, sprite},
    {bmpRoadEarth, 100, 200, road},
    {bmpDarkPlate, 100, 100, spare},
    {bmpBarrierSalthiem, 200, 100, ground},
    {bmpMenuTile, 240, 10, ui},
    {bmpMenuBottomBar, 240, 12, ui},
    {bmpMenuTopBar, 240, 12, ui},
    {bmpMenuPlate, 140, 24, ui},
    {bmpMenuHighlight, 142, 26, ui},
    {bmpMenuLogo, 180, 44, ui},
    {bmpMenuEmblem, 175, 23, ui},
    {bmpRaceFont, 1212, 14, font},
    {bmpGlow, 100, 101, fx},
    {bmpSpare263, 240, 163, spare},
    {bmpRoadSulfonys, 100, 200, road},
    {bmpSkySulfonys, 240, 140, sky},
    {bmpVergeSulfonys, 500, 100, ground},
    {bmpRockLarge, 100, 101, sprite},
    {bmpRockSmall, 100, 101, sprite},
    {bmpProgress, 240, 4, ui},
    {bmpResultPanel, 170, 160, ui},
    {bmpCountdown, 300, 100, fx},
    {bmpStartBanner, 150, 50, fx},
    {bmpSkyDakhonhill, 240, 120, sky},
    {bmpPortal, 100, 100, tunnel},
    {bmpSpare279, 100, 100, spare},
    {bmpUpperWallZeroxan, 200, 100, ground},
    {bmpTunnelWall, 100, 101, tunnel},
    {bmpTunnelCeiling, 100, 100, tunnel},
    {bmpLintel, 100, 100, tunnel},
    {bmpRoadWinterPark, 100, 200, road},
    {bmpFieldSpriteA, 100, 101, sprite},
    {bmpFieldSpriteB, 100, 101, sprite},
    {bmpVergeMidwest, 400, 100, ground},
    {bmpSkyZone528, 240, 120, sky},
    {bmpCompactHud, 176, 25, ui},
    {bmpCompactDamage, 28, 16, ui},
    {bmpBar, 60, 5, ui},
    {bmpShipMasks, 384, 44, ship},
    {bmpShipPanel, 170, 160, ui},
    {bmpRewardPanel, 176, 133, ui},
    {bmpExitPicture, 176, 135, ui},
    {bmpArrows, 48, 32, fx},
    {bmpTunnelWallScifloor, 100, 100, tunnel},
    {bmpUpperWallScifloor, 100, 100, ground},
    {bmpPortalScifloor, 100, 100, tunnel},
    {bmpLintelScifloor, 100, 100, tunnel},
    {bmpSkyMidwest, 240, 110, sky},
    {bmpSkyScifloor, 240, 110, sky},
    {bmpSkyOrnixan, 240, 120, sky},
    {bmpSkySalthiem, 240, 110, sky},
    {bmpTunnelWallSalthiem, 100, 100, tunnel},
    {bmpCeilingSalthiem, 100, 101, tunnel},
    {bmpRoadOrnixan, 100, 200, road},
    {bmpVergeOrnixan, 500, 100, ground},
    {bmpRoadZone528, 100, 200, road},
    {bmpPanels, 100, 101, tunnel},
    {bmpPillars, 100, 101, tunnel},
    {bmpBarrierZone528, 200, 100, ground},
    {bmpRoadMidwest, 100, 300, road},
    {bmpRoadScifloor, 100, 200, road},
    {bmpLowerWallScifloor, 100, 100, ground},
    {bmpMenuFont, 1212, 14, font},
    {bmpMissile, 64, 44, ship},
    {bmpSkyDakhonhillSmall, 176, 88, sky},
    {bmpSkyZone528Small, 176, 90, sky},
    {bmpSkyScifloorSmall, 176, 120, sky},
    {bmpSkyOrnixanSmall, 176, 114, sky},
    {bmpSkySalthiemSmall, 176, 117, sky},
    {bmpSkyMidwestSmall, 176, 98, sky},
    {bmpSkyZeroxanSmall, 176, 100, sky},
    {bmpSkySulfonysSmall, 176, 100, sky},
    {bmpShip6, 192, 44, ship},
};

} // namespace

const std::vector<Picture>& pictureTable() {
    return table;
}

const Picture* findPicture(int number) {
    auto it = std::find_if(table.begin(), table.end(),
                           [number](const Picture& p) { return p.number == number; });
    return it == table.end() ? nullptr : &*it;
}
