// The six ship models (looks 0..5) and their exhaust points.
#pragma once

#include "raster.h"

#include <vector>

struct ShipModel {
    Mesh mesh;
    std::vector<V3> nozzles; // one centred exhaust, or the right one then the left one
    float scale = 1.0f;      // pixels per unit for one-exhaust ships (twins are fitted)
};

ShipModel shipModel(int look);
