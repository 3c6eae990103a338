// Landmarks of the panoramas, one family per environment. Sizes scale with
// k (1 on the 240-wide pictures); all of them wrap across the picture edges.
#pragma once

#include "art.h"

void ringedPlanet(Canvas& c, float x, float y, float r);
void crystals(Canvas& c, float foot, float height, uint32_t seed);
void treeLine(Canvas& c, float foot, float height, Col col, uint32_t seed);
void pineLine(Canvas& c, float foot, float height, Col col, uint32_t seed);
void volcano(Canvas& c, float x, float foot, float height, float width, uint32_t seed);
void aurora(Canvas& c, float centre, float spread, uint32_t seed);
void farms(Canvas& c, float foot, float k, uint32_t seed);
void searchlights(Canvas& c, float foot, float k, uint32_t seed);
void industry(Canvas& c, float foot, float k, uint32_t seed);
void skyline(Canvas& c, float foot, float k, uint32_t seed);
void floorGrid(Canvas& c, int y0, Col col);
