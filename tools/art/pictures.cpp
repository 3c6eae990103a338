// Every bitmap of the game with its size and the group that paints it.
#include "art.h"

#include <algorithm>

namespace {

Bitmap font(int number, int, int) {
    return number == 330 ? makeMenuFont() : makeRaceFont();
}

using Make = Bitmap (*)(int, int, int);
const Make ui = makeUi, fx = makeEffect, ship = makeShip, road = makeRoad, ground = makeGround,
           tunnel = makeTunnel, sprite = makeSprite, sky = makeSky, spare = makeSpare;

const std::vector<Picture> table = {
    {157, 240, 320, ui},     {192, 192, 44, spare},   {196, 100, 300, road},
    {201, 410, 100, ground}, {202, 100, 100, tunnel}, {204, 21, 21, spare},
    {205, 101, 100, ground}, {206, 100, 105, spare},  {207, 101, 100, tunnel},
    {210, 192, 44, ship},    {211, 192, 44, ship},    {212, 192, 44, ship},
    {213, 192, 44, ship},    {214, 192, 44, ship},    {215, 21, 21, spare},
    {216, 56, 448, fx},      {217, 100, 101, sprite}, {218, 100, 101, sprite},
    {222, 180, 24, ui},      {223, 100, 101, ui},     {224, 240, 60, ui},
    {225, 64, 38, ui},       {226, 64, 38, ui},       {227, 70, 40, ui},
    {228, 70, 40, ui},       {231, 240, 130, sky},    {232, 100, 101, tunnel},
    {236, 100, 101, spare},  {237, 100, 100, spare},  {238, 100, 100, sprite},
    {240, 100, 200, road},   {241, 100, 100, spare},  {244, 200, 100, ground},
    {247, 240, 10, ui},      {248, 240, 12, ui},      {249, 240, 12, ui},
    {250, 140, 24, ui},      {251, 142, 26, ui},      {252, 180, 44, ui},
    {253, 175, 23, ui},      {254, 1212, 14, font},   {261, 100, 101, fx},
    {263, 240, 163, spare},  {264, 100, 200, road},   {267, 240, 140, sky},
    {268, 500, 100, ground}, {269, 100, 101, sprite}, {270, 100, 101, sprite},
    {271, 240, 4, ui},       {272, 170, 160, ui},     {273, 300, 100, fx},
    {274, 150, 50, fx},      {275, 240, 120, sky},    {278, 100, 100, tunnel},
    {279, 100, 100, spare},  {281, 200, 100, ground}, {284, 100, 101, tunnel},
    {285, 100, 100, tunnel}, {286, 100, 100, tunnel}, {287, 100, 200, road},
    {288, 100, 101, sprite}, {289, 100, 101, sprite}, {290, 400, 100, ground},
    {291, 240, 120, sky},    {292, 176, 25, ui},      {293, 28, 16, ui},
    {294, 60, 5, ui},        {299, 384, 44, ship},    {300, 170, 160, ui},
    {301, 176, 133, ui},     {302, 176, 135, ui},     {303, 48, 32, fx},
    {310, 100, 100, tunnel}, {311, 100, 100, ground}, {313, 100, 100, tunnel},
    {314, 100, 100, tunnel}, {315, 240, 110, sky},    {316, 240, 110, sky},
    {317, 240, 120, sky},    {318, 240, 110, sky},    {319, 100, 100, tunnel},
    {320, 100, 101, tunnel}, {321, 100, 200, road},   {322, 500, 100, ground},
    {323, 100, 200, road},   {324, 100, 101, tunnel}, {325, 100, 101, tunnel},
    {326, 200, 100, ground}, {327, 100, 300, road},   {328, 100, 200, road},
    {329, 100, 100, ground}, {330, 1212, 14, font},   {331, 64, 44, ship},
    {334, 176, 88, sky},     {335, 176, 90, sky},     {336, 176, 120, sky},
    {337, 176, 114, sky},    {338, 176, 117, sky},    {339, 176, 98, sky},
    {340, 176, 100, sky},    {342, 176, 100, sky},    {343, 192, 44, ship},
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
