// Ship sheets (three 64 x 44 frames: straight, leaning left, leaning right),
// the six ship masks of 299, and the missile. Each frame is fitted so the
// exhausts sit exactly where the game places the engine glows.
#include "ship_models.h"

#include <cmath>
#include <cstdio>

namespace {

struct Exhaust {
    int sheet, spread, drop, leftX, rightX, leftY, rightY;
};

// In look order 0..5 (ships 1..6).
const Exhaust exhausts[] = {
    {bmpShip1, 0, 37, 4, 4, -1, -1},  {bmpShip2, 27, 39, 2, 4, -9, 4},
    {bmpShip3, 0, 37, 2, 2, -1, -1},  {bmpShip4, 26, 36, 1, 2, -8, 3},
    {bmpShip5, 16, 33, -1, 1, -5, 3}, {bmpShip6, 16, 31, -1, 1, -5, 3},
};

// Glow centres of a frame: 0 straight, 1 leaning left, 2 leaning right.
std::vector<Pt> targets(const Exhaust& e, int frame) {
    float x1 = float(31 + e.spread), x2 = float(31 - e.spread), y = float(e.drop);
    if (frame == 1) {
        return {{x1 + float(e.leftX), y + float(e.leftY)},
                {x2 + float(e.rightX), y + float(e.rightY)}};
    }
    if (frame == 2) {
        return {{x1 - float(e.rightX), y + float(e.rightY)},
                {x2 - float(e.leftX), y + float(e.leftY)}};
    }
    return {{x1, y}, {x2, y}};
}

Camera baseCamera() {
    Camera cam;
    cam.pitch = 0.66f;
    cam.perspective = 140.0f;
    return cam;
}

// Renders one frame: roll and yaw the model, then scale and place it so the
// nozzles land on the targets.
Canvas frame(const ShipModel& model, const Exhaust& e, int f, float scaleK) {
    std::vector<Pt> want = targets(e, f);
    bool twin = model.nozzles.size() == 2;
    float sign = f == 1 ? 1.0f : (f == 2 ? -1.0f : 0.0f);
    float roll = 0.22f * sign;
    Camera cam = baseCamera();
    cam.scale = scaleK;
    auto posed = [&](float r) {
        ShipModel m = model;
        m.mesh.transform(-0.10f * sign, 0, r, v3(0, 0, 0));
        for (V3& n : m.nozzles) {
            Mesh one;
            one.tri(n, n, n, Col{});
            one.transform(-0.10f * sign, 0, r, v3(0, 0, 0));
            n = one.tris[0].a;
        }
        return m;
    };
    if (twin && f != 0) {
        // Match the tilt of the line between the two glows.
        float wantAngle = std::atan2(want[0].y - want[1].y, want[0].x - want[1].x);
        float best = 1e9f;
        for (float r = -0.7f; r <= 0.7f; r += 0.002f) {
            ShipModel m = posed(r);
            Pt a = project(cam, m.nozzles[0]), b = project(cam, m.nozzles[1]);
            float d = std::fabs(std::atan2(a.y - b.y, a.x - b.x) - wantAngle);
            if (d < best) {
                best = d;
                roll = r;
            }
        }
    }
    ShipModel m = posed(roll);
    Pt at = project(cam, m.nozzles[0]), goal = want[0];
    if (twin) {
        Pt b = project(cam, m.nozzles[1]);
        at = {(at.x + b.x) / 2, (at.y + b.y) / 2};
        goal = {(want[0].x + want[1].x) / 2, (want[0].y + want[1].y) / 2};
    }
    cam.cx = goal.x - at.x;
    cam.cy = goal.y - at.y;
    return render(m.mesh, cam, 64, 44, 4);
}

// Model scale so twin exhausts are spread as the glow table says.
float fitScale(const ShipModel& model, const Exhaust& e) {
    if (model.nozzles.size() < 2) {
        return model.scale;
    }
    Camera cam = baseCamera();
    Pt a = project(cam, model.nozzles[0]), b = project(cam, model.nozzles[1]);
    return float(2 * e.spread) / (a.x - b.x);
}

// Darkens the outermost visible pixels so the ship reads on any ground.
void outline(Canvas& c) {
    Canvas src = c;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (src.at(x, y).a < 0.5f) {
                continue;
            }
            bool edge = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                edge = edge || !src.inside(x + dx, y + dy) || src.at(x + dx, y + dy).a < 0.5f;
            }
            if (edge) {
                Px& q = c.at(x, y);
                q.r *= 0.55f;
                q.g *= 0.55f;
                q.b *= 0.6f;
            }
        }
    }
}

Bitmap sheet(int look) {
    const Exhaust& e = exhausts[look];
    ShipModel model = shipModel(look);
    float k = fitScale(model, e);
    Canvas c(192, 44);
    for (int f = 0; f < 3; ++f) {
        Canvas one = frame(model, e, f, k);
        outline(one);
        c.copyFrom(one, 0, 0, 64, 44, f * 64, 0);
    }
    return finish(c, Finish::Keyed);
}

// The masks are both the ships' shadows (tinted near-black) and the locked
// ships' silhouettes: half cover with a softened edge, so a shadow is a mid
// grey through which the floor still shows.
Bitmap masks() {
    constexpr float cover = 0.52f;
    Canvas c(384, 44);
    for (int look = 0; look < 6; ++look) {
        ShipModel model = shipModel(look);
        Canvas one = frame(model, exhausts[look], 0, fitScale(model, exhausts[look]));
        for (int y = 0; y < 44; ++y) {
            for (int x = 0; x < 64; ++x) {
                float sum = 0.0f, weight = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        const float w =
                            (dx == 0 && dy == 0) ? 4.0f : (dx == 0 || dy == 0 ? 2.0f : 1.0f);
                        weight += w;
                        if (sx >= 0 && sx < 64 && sy >= 0 && sy < 44) {
                            sum += w * one.at(sx, sy).a;
                        }
                    }
                }
                c.at(look * 64 + x, y) = {255, 255, 255, cover * sum / weight};
            }
        }
    }
    return finish(c, Finish::Coverage, false);
}

Bitmap missile() {
    Mesh m;
    Col body = hex(0xD8DCE4), red = hex(0xD8302A);
    std::vector<std::vector<V3>> rings = {
        ring(v3(0, 0, 0), 2.6f, 2.6f, 8), ring(v3(0, 0, 16), 2.6f, 2.6f, 8),
        ring(v3(0, 0, 22), 1.6f, 1.6f, 8), ring(v3(0, 0, 26), 0.3f, 0.3f, 8)};
    m.loft(rings, body, false, true, 0.8f);
    for (int i = 0; i < 4; ++i) {
        Mesh f;
        f.slab({{0, 0}, {7, -1}, {7, 4}, {2, 8}}, 0, 0.8f, red, 0.5f);
        f.transform(0, 0, 0.785f + float(i) * 1.5708f, v3(0, 0, 0));
        m.append(f);
    }
    m.disc(v3(0, 0, -0.05f), 2.6f, 10, hex(0x303030), 0.5f);
    m.disc(v3(0, 0, -0.1f), 1.6f, 10, hex(0xFFE0A0), 1.0f);
    Camera cam = baseCamera();
    cam.scale = 1.3f;
    cam.cx = 32;
    cam.cy = 30;
    Canvas c = render(m, cam, 64, 44, 4);
    outline(c);
    return finish(c, Finish::Keyed);
}

} // namespace

Bitmap makeShip(int number, int, int) {
    if (number == bmpShipMasks) {
        return masks();
    }
    if (number == bmpMissile) {
        return missile();
    }
    for (int look = 0; look < 6; ++look) {
        if (exhausts[look].sheet == number) {
            return sheet(look);
        }
    }
    return sheet(0);
}
