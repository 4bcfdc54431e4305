// Mesh: triangles with a normal and a colour per vertex, in the local space
// of the object that draws it. MeshBuilder makes them from simple solids
// (boxes, cylinders, cones, spheres, capsules, roof prisms) so every model of
// the game is built from a few recognisable parts.
//
// Winding: a triangle's front is the side its vertices run anticlockwise
// when seen on screen; the builder orders every triangle that way from the
// outward normal it is given, so back faces can be culled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderMath.h"

namespace platform {

struct MeshVertex {
    Vec3 position{};
    Vec3 normal{0, 1, 0};
    Color color = Color::white();
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    bool doubleSided = false;       // drawn from both sides (flat quads and planes)

    size_t triangleCount() const { return indices.size() / 3; }
    // The local box around every vertex.
    Box3 bounds() const;
    // A coarser copy for drawing far away: the vertices in each `cellSize`
    // cube that face roughly the same way become one (at their mean place,
    // normal and colour), and the triangles that collapse go. Keeps the
    // outline and the colours of the parts; fine detail melts away.
    Mesh simplified(float cellSize) const;
};

class MeshBuilder {
public:
    // Parts that follow take this colour.
    MeshBuilder& color(Color c) {
        color_ = c;
        return *this;
    }
    // Parts that follow are placed in this frame (origin and rotation),
    // which is itself inside the builder's base frame.
    void setFrame(Vec3 origin, Quat rotation = Quat::identity()) {
        frameOrigin_ = origin;
        frameRotation_ = rotation;
    }
    void resetFrame() { setFrame({}, Quat::identity()); }

    // An axis-aligned box (in the part's rotation) centred on `center`.
    void box(Vec3 center, Vec3 size, Quat rotation = Quat::identity());
    // A cylinder along the part's y axis, `height` long, centred on `center`.
    void cylinder(Vec3 center, float radius, float height, int segments = 16, Quat rotation = Quat::identity(),
                  bool capped = true);
    // A cone standing on its base (centre `base`), tip `height` up its y axis.
    void cone(Vec3 base, float radius, float height, int segments = 16, Quat rotation = Quat::identity());
    // A sphere stretched to `radii` along the part's axes.
    void ellipsoid(Vec3 center, Vec3 radii, int rings = 10, int segments = 16, Quat rotation = Quat::identity());
    void sphere(Vec3 center, float radius, int rings = 10, int segments = 16) {
        ellipsoid(center, {radius, radius, radius}, rings, segments);
    }
    // The upper half of an ellipsoid, open below (helmets, domes).
    void dome(Vec3 center, Vec3 radii, int rings = 5, int segments = 16, Quat rotation = Quat::identity());
    // A capsule along y: `height` tip to tip (at least two radii).
    void capsule(Vec3 center, float radius, float height, int rings = 8, int segments = 16,
                 Quat rotation = Quat::identity());
    // A roof: a prism `size` big whose ridge runs along z at the top.
    void roof(Vec3 center, Vec3 size, Quat rotation = Quat::identity());
    // A flat four-cornered face (corners in order around it) facing `normal`.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);

    Mesh build(std::string name, bool doubleSided = false);
    size_t vertexCount() const { return vertices_.size(); }

private:
    // A point / direction of a part into the mesh's space.
    Vec3 place(Vec3 p, Vec3 center, Quat rotation) const;
    Vec3 turn(Vec3 d, Quat rotation) const;
    uint32_t vertex(Vec3 position, Vec3 normal);
    // A triangle of existing vertices, ordered so that `outward` is its front.
    void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
    // A grid of (rings+1) x (segments+1) vertices with smooth normals, as the
    // surface(u, v) and its normal give them; u runs around, v along.
    template <class Surface>
    void lathe(int rings, int segments, Surface surface);

    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    Color color_ = Color::white();
    Vec3 frameOrigin_{};
    Quat frameRotation_{};
};

}  // namespace platform
