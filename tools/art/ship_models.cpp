// Low-poly models of the six ships. Model units are about one pixel of the
// 64 x 44 frame; x right, y up, z forward, the exhausts at z = 0.
#include "ship_models.h"

#include <cmath>

namespace {

const Col glass = hex(0x20406A);
const Col nozzleRim = hex(0x2A2C30);
const Col hot = hex(0xFFE0A0);

// A fuselage from (z, half width, half height, centre height) stations.
struct Station {
    float z, rx, ry, y;
};
void hull(Mesh& m, const std::vector<Station>& st, Col col, float shine = 0.5f, int sides = 8) {
    std::vector<std::vector<V3>> rings;
    for (const Station& s : st) {
        rings.push_back(ring(v3(0, s.y, s.z), s.rx, s.ry, sides, 3.14159f / float(sides)));
    }
    m.loft(rings, col, true, true, shine);
}

// Engine pod along z from zBack to zFront with a hot nozzle facing the viewer.
void pod(Mesh& m, float x, float y, float r, float zBack, float zFront, Col col) {
    std::vector<std::vector<V3>> rings = {ring(v3(x, y, zBack), r, r, 8, 0.39f),
                                          ring(v3(x, y, zBack + 2), r * 1.08f, r * 1.08f, 8, 0.39f),
                                          ring(v3(x, y, zFront - 3), r * 0.9f, r * 0.9f, 8, 0.39f),
                                          ring(v3(x, y, zFront), r * 0.35f, r * 0.35f, 8, 0.39f)};
    m.loft(rings, col, false, true, 0.6f);
    m.disc(v3(x, y, zBack - 0.05f), r, 10, nozzleRim, 0.5f);
    m.disc(v3(x, y, zBack - 0.1f), r * 0.62f, 10, hot, 1.0f);
}

// A vertical fin: outline in (z, y) pairs at x, with thickness.
void fin(Mesh& m, float x, const std::vector<Pt>& zy, float t, Col col) {
    std::vector<V3> a, b;
    for (const Pt& p : zy) {
        a.push_back(v3(x - t / 2, p.y, p.x));
        b.push_back(v3(x + t / 2, p.y, p.x));
    }
    m.loft({a, b}, col, true, true, 0.4f);
}

// Wing outline given for the right side; mirrored to the left.
void wings(Mesh& m, const std::vector<Pt>& rightXZ, float y, float t, Col col, float dihedral = 0) {
    Mesh half;
    half.slab(rightXZ, y, t, col, 0.45f);
    Mesh right = half, left;
    right.transform(0, 0, dihedral, v3(0, 0, 0));
    for (Tri tr : half.tris) {
        tr.a.x = -tr.a.x;
        tr.b.x = -tr.b.x;
        tr.c.x = -tr.c.x;
        left.tris.push_back(tr);
    }
    left.transform(0, 0, -dihedral, v3(0, 0, 0));
    m.append(right);
    m.append(left);
}

void canopy(Mesh& m, float z0, float z1, float w, float y) {
    hull(m,
         {{z0, w * 0.6f, 0.8f, y},
          {z0 + (z1 - z0) * 0.35f, w, 2.4f, y + 0.8f},
          {z1, w * 0.3f, 0.6f, y}},
         glass, 1.2f, 8);
}

} // namespace

ShipModel shipModel(int look) {
    ShipModel s;
    Mesh& m = s.mesh;
    switch (look) {
    case 0: { // Arrow: white delta, blue trim, one big engine
        Col white = hex(0xE4E8F0), blue = hex(0x2C64D8);
        hull(m, {{-1, 5, 4, 1}, {10, 6, 4.2f, 1.5f}, {30, 3.5f, 2.6f, 1}, {44, 0.6f, 0.6f, 0}},
             white);
        wings(m, {{3, -1}, {24, -2}, {24, 5}, {6, 30}}, 0, 1.6f, white, 0.08f);
        wings(m, {{18, -1.5f}, {24, -2}, {24, 5}, {20, 9}}, 0.2f, 1.8f, blue, 0.08f);
        fin(m, 22.5f, {{-2, 0}, {6, 0}, {1, 7}, {-2, 7}}, 1.2f, blue);
        fin(m, -22.5f, {{-2, 0}, {6, 0}, {1, 7}, {-2, 7}}, 1.2f, blue);
        canopy(m, 14, 30, 3.2f, 4.2f);
        pod(m, 0, 1, 4.2f, -1.5f, 10, hex(0x9AA4B4));
        s.nozzles = {v3(0, 1, -1.6f)};
        s.scale = 1.12f;
        break;
    }
    case 1: { // Twin-pod catamaran: red, engines far out on a straight wing
        Col red = hex(0xD8382A), dark = hex(0x24262C);
        hull(m, {{0, 5, 3.4f, 2}, {12, 6, 4, 2.6f}, {30, 3, 2.6f, 2}, {44, 0.5f, 0.5f, 1.2f}}, red);
        wings(m, {{0, 2}, {25, 0}, {25, 13}, {0, 24}}, 1.5f, 1.8f, dark);
        wings(m, {{4, 14}, {25, 9}, {25, 13}, {4, 20}}, 1.7f, 1.8f, red);
        pod(m, 27, 1, 4, -1, 24, red);
        pod(m, -27, 1, 4, -1, 24, red);
        fin(m, 27, {{0, 3}, {8, 3}, {3, 9}, {0, 9}}, 1, dark);
        fin(m, -27, {{0, 3}, {8, 3}, {3, 9}, {0, 9}}, 1, dark);
        canopy(m, 16, 30, 2.6f, 4.5f);
        s.nozzles = {v3(27, 1, -1.1f), v3(-27, 1, -1.1f)};
        break;
    }
    case 2: { // Needle: slim green body, forward-swept canards, tall fin
        Col green = hex(0x34B04A), light = hex(0xE8ECE4);
        hull(m, {{-1, 4, 3.6f, 1}, {8, 4.6f, 4, 1.5f}, {26, 3, 2.8f, 1}, {48, 0.5f, 0.5f, 0.5f}},
             green);
        wings(m, {{3, 0}, {17, -2}, {15, 3}, {4, 12}}, 0.5f, 1.4f, light, -0.12f);
        wings(m, {{2, 28}, {10, 32}, {10, 35}, {2, 36}}, 1.2f, 1.0f, green, 0.05f);
        fin(m, 0, {{0, 4}, {10, 4}, {6, 13}, {2, 13}}, 1.2f, light);
        canopy(m, 18, 34, 2.6f, 3.6f);
        pod(m, 0, 1, 3.8f, -1.5f, 8, hex(0x6A7A6E));
        s.nozzles = {v3(0, 1, -1.6f)};
        s.scale = 1.22f;
        break;
    }
    case 3: { // Hammerhead: yellow and black, broad deck between two pods
        Col yellow = hex(0xF2B424), black = hex(0x26262A);
        wings(m, {{0, 2}, {24, 2}, {24, 22}, {0, 26}}, 1, 2.2f, yellow);
        wings(m, {{0, 22}, {17, 25}, {19, 32}, {0, 36}}, 1.4f, 1.6f, black);
        hull(m, {{2, 4, 2.8f, 2.5f}, {20, 5, 3.2f, 3}, {36, 2, 1.6f, 2}}, black);
        pod(m, 26, 1, 4.2f, -1, 26, yellow);
        pod(m, -26, 1, 4.2f, -1, 26, yellow);
        canopy(m, 14, 28, 3, 5.3f);
        s.nozzles = {v3(26, 1, -1.1f), v3(-26, 1, -1.1f)};
        break;
    }
    case 4: { // Swift: purple swept wings beyond the engines, twin fins
        Col purple = hex(0x7A48D8), cyan = hex(0x5AE0F0);
        hull(m, {{0, 6, 3.4f, 2}, {12, 7, 3.8f, 2.5f}, {30, 3, 2.4f, 1.5f}, {44, 0.5f, 0.5f, 1}},
             purple);
        wings(m, {{6, 2}, {30, -4}, {30, 0}, {8, 22}}, 1, 1.4f, purple, 0.1f);
        wings(m, {{20, -1}, {30, -4}, {30, 0}, {21, 4}}, 1.3f, 1.5f, cyan, 0.1f);
        pod(m, 16, 1, 3.6f, -1, 18, hex(0x4A3A7A));
        pod(m, -16, 1, 3.6f, -1, 18, hex(0x4A3A7A));
        fin(m, 16, {{0, 4}, {9, 4}, {3, 11}, {0, 11}}, 1, cyan);
        fin(m, -16, {{0, 4}, {9, 4}, {3, 11}, {0, 11}}, 1, cyan);
        canopy(m, 16, 30, 3, 4.6f);
        s.nozzles = {v3(16, 1, -1.1f), v3(-16, 1, -1.1f)};
        break;
    }
    default: { // Stealth: graphite wedge with orange seams and drooping tips
        Col graphite = hex(0x3A3E48), orange = hex(0xF06A22);
        wings(m, {{0, -1}, {27, 2}, {22, 10}, {0, 40}}, 1.5f, 2.4f, graphite, -0.14f);
        wings(m, {{22, 1.5f}, {27, 2}, {26, 4}, {22, 4}}, 1.6f, 2.6f, orange, -0.14f);
        hull(m, {{0, 9, 3.6f, 2}, {14, 7, 4, 3}, {34, 2, 2, 2}, {44, 0.4f, 0.4f, 1.5f}}, graphite,
             0.7f, 6);
        pod(m, 16, 1.5f, 3.4f, -1, 14, hex(0x2A2C32));
        pod(m, -16, 1.5f, 3.4f, -1, 14, hex(0x2A2C32));
        canopy(m, 16, 32, 2.8f, 5.5f);
        fin(m, 7, {{0, 4}, {8, 4}, {2, 10}, {0, 10}}, 1, orange);
        fin(m, -7, {{0, 4}, {8, 4}, {2, 10}, {0, 10}}, 1, orange);
        s.nozzles = {v3(16, 1.5f, -1.1f), v3(-16, 1.5f, -1.1f)};
        break;
    }
    }
    return s;
}
