// The environment registry: every picture a row's look or art preview names
// is loaded at start-up, so a new row cannot paint with a missing bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "race/environments.h"

namespace {

bool resident(const Environment& e, int id) {
    return std::find(std::begin(e.residents), std::end(e.residents), id) != std::end(e.residents) ||
           (e.panoramaResident && id == e.picture);
}

// Every bitmap the segment renderer, the structures and the art preview read
// for this row.
std::vector<int> drawnPictures(const Environment& e) {
    const EnvironmentLook& look = e.look;
    std::vector<int> ids{look.road, look.verge,  look.raisedVerge, look.tunnelWall, look.ceiling,
                         look.face, look.lintel, e.art.spriteA,    e.art.spriteB};
    for (int i = 0; i < look.layerCount; ++i) {
        ids.push_back(look.layers[i].image);
    }
    for (int i = 0; i < look.spriteCount; ++i) {
        ids.push_back(look.sprites[i].image);
        if (look.sprites[i].pick != SpritePick::Fixed) {
            ids.push_back(look.sprites[i].otherImage);
        }
    }
    for (int i = 0; i < e.art.layerCount; ++i) {
        ids.push_back(e.art.layers[i].image);
    }
    // Structures the flags switch on: the dark view into a tunnel ahead, the
    // miniature portals of cut tunnels, Zone 528's panels and pillars.
    if (look.tunnel != Tunnel::None) {
        ids.push_back(bmpTunnelView);
    }
    if (look.tunnel == Tunnel::Cut) {
        ids.insert(ids.end(), {bmpBarrier, bmpLintelDakhonhill, bmpTunnelWallSalthiem});
    }
    if (look.panels) {
        ids.insert(ids.end(), {bmpPanels, bmpPillars});
    }
    return ids;
}

TEST(EnvironmentRegistry, EveryPictureARowDrawsIsResident) {
    for (const Environment& e : environments) {
        SCOPED_TRACE(e.name);
        for (int id : drawnPictures(e)) {
            if (id != 0) {
                EXPECT_TRUE(resident(e, id)) << id;
            }
        }
    }
}

// The registry's arrays hold what the rows put in them.
TEST(EnvironmentRegistry, RowsFitTheirArrays) {
    for (const Environment& e : environments) {
        SCOPED_TRACE(e.name);
        EXPECT_GT(e.look.road, 0);
        EXPECT_LE(e.look.layerCount, static_cast<int>(std::size(e.look.layers)));
        EXPECT_LE(e.look.spriteCount, static_cast<int>(std::size(e.look.sprites)));
        EXPECT_LE(e.art.layerCount, static_cast<int>(std::size(e.art.layers)));
    }
}

} // namespace
