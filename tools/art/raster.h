// A small software 3D rasteriser for ships and solid props: triangles with
// flat shading, a z-buffer, supersampling, and helpers that build low-poly
// shapes (lofted hulls, slabs, boxes).
#pragma once

#include "art.h"

#include <vector>

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 v3(float x, float y, float z) {
    return {x, y, z};
}
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
float dot(V3 a, V3 b);
V3 cross(V3 a, V3 b);
V3 normalise(V3 a);

struct Tri {
    V3 a, b, c;
    Col col;
    float glow = 0; // 1: emissive (unlit)
    float shine = 0.4f;
};

struct Mesh {
    std::vector<Tri> tris;
    void tri(V3 a, V3 b, V3 c, Col col, float glow = 0, float shine = 0.4f);
    void quad(V3 a, V3 b, V3 c, V3 d, Col col, float glow = 0, float shine = 0.4f);
    // Rings of points (same count) joined into a surface; ends capped.
    void loft(const std::vector<std::vector<V3>>& rings, Col col, bool capStart, bool capEnd,
              float shine = 0.4f);
    // A flat polygon outline in x-z at height y, extruded by thickness.
    void slab(const std::vector<Pt>& outlineXZ, float y, float thickness, Col col,
              float shine = 0.4f);
    // An axis-aligned box, optionally narrower at the top (taper 0..1).
    void box(V3 centre, V3 size, Col col, float taper = 0.0f, float shine = 0.3f);
    void disc(V3 centre, float r, int sides, Col col, float glow); // facing -z
    void append(const Mesh& other);
    void transform(float yaw, float pitch, float roll, V3 move);
};

// A ring of n points around centre in the x-y plane (at z), radii rx, ry.
std::vector<V3> ring(V3 centre, float rx, float ry, int n, float phase = 0.0f);

struct Camera {
    float pitch = 0.42f; // looking down onto the object, radians
    float yaw = 0.0f;
    float scale = 1.0f;    // pixels per model unit
    float cx = 0, cy = 0;  // screen position of the model origin
    float perspective = 0; // 0 orthographic; else distance in model units
    V3 light = {-0.45f, 0.8f, -0.4f};
    float ambient = 0.38f;
};

// Screen position of a model point (in final pixels).
Pt project(const Camera& cam, V3 p);
// Renders at ss x supersampling into a w x h canvas (alpha = coverage).
Canvas render(const Mesh& mesh, const Camera& cam, int w, int h, int ss = 4);

// A ring of n points around centre in the x-z plane (at height y).
std::vector<V3> ringY(V3 centre, float rx, float rz, int n, float phase = 0.0f);
// A sphere of triangles (subdivided icosahedron); displace(dir) gives the
// radius in each direction, col(dir) the colour of the face around it.
void blob(Mesh& m, V3 centre, V3 radii, int subdivisions, float (*displace)(V3, uint32_t),
          uint32_t seed, Col (*paint)(V3 dir, V3 pos, uint32_t seed));
// Places the camera so the mesh fills w x h less the margin, standing on the
// bottom edge and centred across.
void fitCamera(Camera& cam, const Mesh& mesh, int w, int h, float margin);
