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
        float specular = std::pow(std::max(0.0f, dot(n, half)), 24.0f) * t.shine;
        float k = cam.ambient + (1.0f - cam.ambient) * diffuse;
        Col lit = add(scale(t.col, k), rgb(255 * specular, 255 * specular, 255 * specular));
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

std::vector<V3> ringY(V3 c, float rx, float rz, int n, float phase) {
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i) {
        float a = phase + float(i) * 6.2831853f / float(n);
        pts.push_back(c + v3(std::cos(a) * rx, 0, std::sin(a) * rz));
    }
    return pts;
}

void blob(Mesh& m, V3 centre, V3 radii, int subdivisions, float (*displace)(V3, uint32_t),
          uint32_t seed, Col (*paint)(V3, V3, uint32_t)) {
    const float t = 1.618034f;
    std::vector<V3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    struct F {
        V3 a, b, c;
    };
    std::vector<int> idx = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                            4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                            6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    std::vector<F> faces;
    for (size_t i = 0; i < idx.size(); i += 3) {
        faces.push_back({normalise(v[size_t(idx[i])]), normalise(v[size_t(idx[i + 1])]),
                         normalise(v[size_t(idx[i + 2])])});
    }
    for (int s = 0; s < subdivisions; ++s) {
        std::vector<F> next;
        for (const F& f : faces) {
            V3 ab = normalise(f.a + f.b), bc = normalise(f.b + f.c), ca = normalise(f.c + f.a);
            next.push_back({f.a, ab, ca});
            next.push_back({ab, f.b, bc});
            next.push_back({ca, bc, f.c});
            next.push_back({ab, bc, ca});
        }
        faces = next;
    }
    auto place = [&](V3 d) {
        float r = displace != nullptr ? displace(d, seed) : 1.0f;
        return centre + v3(d.x * radii.x * r, d.y * radii.y * r, d.z * radii.z * r);
    };
    for (const F& f : faces) {
        V3 mid = normalise(f.a + f.b + f.c);
        V3 pa = place(f.a), pb = place(f.b), pc = place(f.c);
        m.tri(pa, pb, pc, paint(mid, (pa + pb + pc) * (1.0f / 3.0f), seed), 0, 0.15f);
    }
}

void fitCamera(Camera& cam, const Mesh& mesh, int w, int h, float margin) {
    Camera probe = cam;
    probe.scale = 1;
    probe.cx = probe.cy = 0;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Tri& t : mesh.tris) {
        for (V3 p : {t.a, t.b, t.c}) {
            Pt s = project(probe, p);
            x0 = std::min(x0, s.x);
            x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y);
            y1 = std::max(y1, s.y);
        }
    }
    float k = std::min((float(w) - 2 * margin) / (x1 - x0), (float(h) - margin) / (y1 - y0));
    cam.scale = k;
    cam.cx = float(w) / 2 - (x0 + x1) / 2 * k;
    cam.cy = float(h) - 0.3f - y1 * k;
}
