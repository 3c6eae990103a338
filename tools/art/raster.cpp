#include "raster.h"

#include <algorithm>
#include <cmath>

float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 normalise(V3 a) {
    float l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1.0f / l) : a;
}

void Mesh::tri(V3 a, V3 b, V3 c, Col col, float glow, float shine) {
    tris.push_back({a, b, c, col, glow, shine});
}

void Mesh::quad(V3 a, V3 b, V3 c, V3 d, Col col, float glow, float shine) {
    tri(a, b, c, col, glow, shine);
    tri(a, c, d, col, glow, shine);
}

void Mesh::loft(const std::vector<std::vector<V3>>& rings, Col col, bool capStart, bool capEnd,
                float shine) {
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto &p = rings[r], &q = rings[r + 1];
        for (size_t i = 0; i < p.size(); ++i) {
            size_t j = (i + 1) % p.size();
            quad(p[i], p[j], q[j], q[i], col, 0, shine);
        }
    }
    auto cap = [&](const std::vector<V3>& ringPts) {
        V3 centre;
        for (const V3& v : ringPts) {
            centre = centre + v * (1.0f / float(ringPts.size()));
        }
        for (size_t i = 0; i < ringPts.size(); ++i) {
            tri(centre, ringPts[i], ringPts[(i + 1) % ringPts.size()], col, 0, shine);
        }
    };
    if (capStart) {
        cap(rings.front());
    }
    if (capEnd) {
        cap(rings.back());
    }
}

void Mesh::slab(const std::vector<Pt>& outline, float y, float thickness, Col col, float shine) {
    std::vector<V3> top, bottom;
    for (const Pt& p : outline) {
        top.push_back(v3(p.x, y + thickness * 0.5f, p.y));
        bottom.push_back(v3(p.x, y - thickness * 0.5f, p.y));
    }
    loft({bottom, top}, col, true, true, shine);
}

void Mesh::box(V3 c, V3 s, Col col, float taper, float shine) {
    float hx = s.x / 2, hy = s.y / 2, hz = s.z / 2, tx = hx * (1 - taper), tz = hz * (1 - taper);
    std::vector<V3> lo = {c + v3(-hx, -hy, -hz), c + v3(hx, -hy, -hz), c + v3(hx, -hy, hz),
                          c + v3(-hx, -hy, hz)};
    std::vector<V3> hi = {c + v3(-tx, hy, -tz), c + v3(tx, hy, -tz), c + v3(tx, hy, tz),
                          c + v3(-tx, hy, tz)};
    loft({lo, hi}, col, true, true, shine);
}

void Mesh::disc(V3 c, float r, int sides, Col col, float glow) {
    std::vector<V3> pts = ring(c, r, r, sides);
    for (int i = 0; i < sides; ++i) {
        tri(c, pts[size_t(i)], pts[size_t((i + 1) % sides)], col, glow, 0);
    }
}

void Mesh::append(const Mesh& other) {
    tris.insert(tris.end(), other.tris.begin(), other.tris.end());
}

namespace {

V3 rotate(V3 p, float yaw, float pitch, float roll) {
    // roll about z, then yaw about y, then pitch about x
    float cr = std::cos(roll), sr = std::sin(roll);
    p = {p.x * cr - p.y * sr, p.x * sr + p.y * cr, p.z};
    float cyw = std::cos(yaw), syw = std::sin(yaw);
    p = {p.x * cyw + p.z * syw, p.y, -p.x * syw + p.z * cyw};
    float cp = std::cos(pitch), sp = std::sin(pitch);
    return {p.x, p.y * cp - p.z * sp, p.y * sp + p.z * cp};
}

} // namespace

void Mesh::transform(float yaw, float pitch, float roll, V3 move) {
    for (Tri& t : tris) {
        t.a = rotate(t.a, yaw, pitch, roll) + move;
        t.b = rotate(t.b, yaw, pitch, roll) + move;
        t.c = rotate(t.c, yaw, pitch, roll) + move;
    }
}

std::vector<V3> ring(V3 c, float rx, float ry, int n, float phase) {
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i) {
        float a = phase + float(i) * 6.2831853f / float(n);
        pts.push_back(c + v3(std::cos(a) * rx, std::sin(a) * ry, 0));
    }
    return pts;
}

namespace {

// Camera space: x right, y up on screen, z depth (away from the viewer).
V3 toCamera(const Camera& cam, V3 p) {
    // The camera looks along +z and is pitched down: the top of the object
    // faces it and points further ahead appear higher on screen.
    V3 q = rotate(p, cam.yaw, 0, 0);
    float cp = std::cos(cam.pitch), sp = std::sin(cam.pitch);
    return {q.x, q.y * cp + q.z * sp, -q.y * sp + q.z * cp};
}

} // namespace

Pt project(const Camera& cam, V3 p) {
    V3 c = toCamera(cam, p);
    float k = cam.perspective > 0 ? cam.perspective / (cam.perspective + c.z) : 1.0f;
    return {cam.cx + c.x * k * cam.scale, cam.cy - c.y * k * cam.scale};
}

Canvas render(const Mesh& mesh, const Camera& cam, int w, int h, int ss) {
    int bw = w * ss, bh = h * ss;
    Canvas big(bw, bh);
    std::vector<float> zbuf(size_t(bw) * bh, 1e30f);
    V3 light = normalise(cam.light);
    for (const Tri& t : mesh.tris) {
        V3 ca = toCamera(cam, t.a), cb = toCamera(cam, t.b), cc = toCamera(cam, t.c);
        V3 n = normalise(cross(cb - ca, cc - ca));
        if (n.z > 0) {
            n = n * -1.0f; // two-sided: face the viewer
        }
        // Light in camera space; the viewer looks along +z.
        V3 l = light;
        float diffuse = std::max(0.0f, dot(n, l));
        V3 half = normalise(v3(l.x, l.y, l.z - 1.0f));
        float spec = std::pow(std::max(0.0f, dot(n, half)), 24.0f) * t.shine;
        float k = cam.ambient + (1.0f - cam.ambient) * diffuse;
        Col lit = add(scale(t.col, k), rgb(255 * spec, 255 * spec, 255 * spec));
        Col col = t.glow > 0 ? mix(lit, t.col, t.glow) : lit;
        Pt pa = project(cam, t.a), pb = project(cam, t.b), pc = project(cam, t.c);
        float ax = pa.x * ss, ay = pa.y * ss, bx = pb.x * ss, by = pb.y * ss, cx = pc.x * ss,
              cy = pc.y * ss;
        float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        if (std::fabs(area) < 1e-6f) {
            continue;
        }
        int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx}))));
        int x1 = std::min(bw - 1, int(std::ceil(std::max({ax, bx, cx}))));
        int y0 = std::max(0, int(std::floor(std::min({ay, by, cy}))));
        int y1 = std::min(bh - 1, int(std::ceil(std::max({ay, by, cy}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
                float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
                float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                float z = w0 * ca.z + w1 * cb.z + w2 * cc.z;
                float& zb = zbuf[size_t(y) * bw + x];
                if (z < zb) {
                    zb = z;
                    big.at(x, y) = {col.r, col.g, col.b, 1.0f};
                }
            }
        }
    }
    for (Px& q : big.p) {
        q.r = std::clamp(q.r, 0.0f, 255.0f);
        q.g = std::clamp(q.g, 0.0f, 255.0f);
        q.b = std::clamp(q.b, 0.0f, 255.0f);
    }
    return downsample(big, ss);
}
