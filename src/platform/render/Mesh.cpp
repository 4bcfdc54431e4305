/*
 * Builds triangle meshes from simple solids and thins finished ones for distant drawing. In the
 * builder, a solid's local points and normals pass through place and turn into mesh space, become
 * vertices in the current colour, and are joined by triangle, which settles the winding. Curved
 * sides go through lathe with a surface function, flat faces mostly through quad, and build hands
 * the collected buffers over. The thinning in simplified relies on that same winding to tell which
 * merged triangles have turned over.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {
// The way a normal mostly points: +x, -x, +y, -y, +z or -z. Vertices of
// the two sides of a thin part stay apart.
int meshFacing(Vec3 n) {
    Vec3 a{std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    // Ties go to x before y and y before z, so (0.7, 0.7, 0) counts as +x, and so does a zero
    // normal.
    if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0 : 1;
    if (a.y >= a.z) return n.y >= 0 ? 2 : 3;
    return n.z >= 0 ? 4 : 5;
}

struct MeshClusterSum {
    Vec3 position{}, normal{};
    float r = 0, g = 0, b = 0, a = 0;
    int count = 0;
};

// A triangle's corners, rotated so the smallest index comes first: the same
// triangle with the same winding has the same key.
std::array<uint32_t, 3> meshTriangleKey(uint32_t a, uint32_t b, uint32_t c) {
    // Rotation keeps the winding: (5, 2, 7) becomes (2, 7, 5), while the reverse (5, 7, 2) becomes
    // (2, 5, 7), a different key. Two sides of a thin sheet can therefore both be kept. The three
    // indices must differ, which the caller has checked.
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}
struct MeshTriangleHash {
    size_t operator()(const std::array<uint32_t, 3>& t) const {
        return (static_cast<size_t>(t[0]) * 73856093u) ^ (static_cast<size_t>(t[1]) * 19349663u) ^
               (static_cast<size_t>(t[2]) * 83492791u);
    }
};
}  // namespace

// Runs in three passes: assign each vertex to a cluster and add it to that cluster's sums, turn
// the sums into mean vertices, then rewrite the triangles through remap and drop those that no
// longer serve.
Mesh Mesh::simplified(float cellSize) const {
    Mesh out;
    out.name = name;
    out.doubleSided = doubleSided;
    // A cell size of zero or less means no thinning, and returning here keeps it out of the
    // division below.
    if (cellSize <= 0 || vertices.empty()) {
        out.vertices = vertices;
        out.indices = indices;
        return out;
    }
    Box3 box = bounds();
    std::unordered_map<uint64_t, uint32_t> clusterOf;
    std::vector<MeshClusterSum> sums;
    std::vector<uint32_t> remap(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& v = vertices[i];
        // Measured from the box's low corner, so ordinary cells are not negative: with a corner at
        // -1 and cells of 0.5, x = 0.3 gives 2.6, which is cell 2.
        Vec3 cell = (v.position - box.min) / cellSize;
        // 20 bits a side; a point out of reach (or not a number) joins the last cell.
        auto cellIndex = [](float c) {
            return c >= 0 && c < 1048575.f ? static_cast<uint64_t>(c) : uint64_t{1048575};
        };
        uint64_t ix = cellIndex(cell.x), iy = cellIndex(cell.y), iz = cellIndex(cell.z);
        // Three 20-bit cell numbers and 3 bits of facing make 63 bits, so they fit the key without
        // overlapping.
        uint64_t key = (((ix << 20 | iy) << 20 | iz) << 3) | static_cast<uint64_t>(meshFacing(v.normal));
        // The offered index is the place the next sum will take. An existing key keeps its old
        // index, so clusters are numbered by first appearance and the output order does not depend
        // on hashing.
        auto [it, added] = clusterOf.emplace(key, static_cast<uint32_t>(sums.size()));
        if (added) sums.emplace_back();
        MeshClusterSum& s = sums[it->second];
        s.position += v.position;
        s.normal += v.normal;
        s.r += v.color.r, s.g += v.color.g, s.b += v.color.b, s.a += v.color.a;
        ++s.count;
        remap[i] = it->second;
    }
    out.vertices.reserve(sums.size());
    for (const MeshClusterSum& s : sums) {
        // A sum is created only when a vertex is about to join it, so the count is at least one.
        float k = 1.f / static_cast<float>(s.count);
        // A sum too short to give a direction, as from zero normals, becomes straight up.
        Vec3 normal = s.normal.sqrLength() > 1e-12f ? s.normal.normalized() : Vec3{0, 1, 0};
        out.vertices.push_back({s.position * k, normal, Color{s.r * k, s.g * k, s.b * k, s.a * k}});
    }
    std::unordered_set<std::array<uint32_t, 3>, MeshTriangleHash> kept;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = remap[indices[t]], b = remap[indices[t + 1]], c = remap[indices[t + 2]];
        // Two corners in one cluster leave a line or a point, with no area to draw.
        if (a == b || b == c || a == c) continue;
        // A triangle folded over by the merge faces against its corners'
        // normals: it would show its dark side where its front was.
        const MeshVertex &va = out.vertices[a], &vb = out.vertices[b], &vc = out.vertices[c];
        Vec3 cross = Vec3::cross(vb.position - va.position, vc.position - va.position);
        // A front-facing triangle has its cross product against its normals, so a positive dot
        // means it turned over; exactly zero is kept.
        if (Vec3::dot(cross, va.normal + vb.normal + vc.normal) > 0) continue;
        // Different source triangles can land on the same three clusters; only the first is kept,
        // so the same face is not drawn twice.
        if (!kept.insert(meshTriangleKey(a, b, c)).second) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}

Box3 Mesh::bounds() const {
    Box3 b;
    for (const auto& v : vertices) b.add(v.position);
    return b;
}

// The part turns about its own origin before it is moved. With a half turn about y, centre (0, 2,
// 0) and an unrotated frame at (5, 0, 0), point (1, 0, 0) becomes (-1, 0, 0), then (-1, 2, 0),
// then (4, 2, 0).
Vec3 MeshBuilder::place(Vec3 p, Vec3 center, Quat rotation) const {
    return frameOrigin_ + frameRotation_ * (center + rotation * p);
}

// Directions take the two rotations but neither offset, and come out at unit length.
Vec3 MeshBuilder::turn(Vec3 d, Quat rotation) const { return (frameRotation_ * (rotation * d)).normalized(); }

// Expects a position already in mesh space. The colour is copied now, so a later change of colour
// leaves this vertex alone.
uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal) {
    vertices_.push_back({position, normal, color_});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
    // For (0, 0, 0), (1, 0, 0), (0, 1, 0) this is (0, 0, 1); with outward (0, 0, 1) the dot is 1,
    // so b and c change places. Only the sign counts, so outward need not have unit length.
    Vec3 n = Vec3::cross(pb - pa, pc - pa);
    if (n.sqrLength() < 1e-14f) return;  // collapsed at a pole
    // Anticlockwise on screen seen from the front means the cross product of
    // the edges points away from the viewer in this left-handed space.
    if (Vec3::dot(n, outward) > 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

// Adds four vertices of its own, so neighbouring faces do not share normals and the edges between
// them stay sharp. The split runs from a to c, which is why the corners must come in order around
// the face.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    Vec3 n = normal.normalized();
    uint32_t ia = vertex(a, n), ib = vertex(b, n), ic = vertex(c, n), id = vertex(d, n);
    triangle(ia, ib, ic, n);
    triangle(ia, ic, id, n);
}

void MeshBuilder::box(Vec3 center, Vec3 size, Quat rotation) {
    Vec3 h = size * 0.5f;
    auto corner = [&](float sx, float sy, float sz) { return place({sx * h.x, sy * h.y, sz * h.z}, center, rotation); };
    struct Face {
        Vec3 n;
        float c[4][3];
    };
    // Corner entries are signs applied to the half size: for size (2, 1, 4), (1, -1, 1) is the
    // point (1, -0.5, 2). Each row must go round its face, but either way round will do, since
    // triangle fixes the winding.
    static const Face faces[6] = {
        {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
        {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
    };
    for (const Face& f : faces) {
        quad(corner(f.c[0][0], f.c[0][1], f.c[0][2]), corner(f.c[1][0], f.c[1][1], f.c[1][2]),
             corner(f.c[2][0], f.c[2][1], f.c[2][2]), corner(f.c[3][0], f.c[3][1], f.c[3][2]), turn(f.n, rotation));
    }
}

// Takes `rings` as the number of bands, so there is one more row of vertices than that. The last
// column lies on the first, which closes the surface without an index wrapping round.
template <class Surface>
void MeshBuilder::lathe(int rings, int segments, Surface surface) {
    uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            auto [p, n] = surface(i, j);
            vertex(p, n);
        }
    // Offset by `first` because the builder may already hold other parts. With 16 segments, ring 2
    // and column 3 give 2 * 17 + 3 = 37 past it.
    auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // The four normals added together show which way is out for both halves of the cell.
            Vec3 out = (vertices_[a].normal + vertices_[b].normal + vertices_[c].normal + vertices_[d].normal);
            triangle(a, b, c, out);
            triangle(a, c, d, out);
        }
}

void MeshBuilder::cylinder(Vec3 center, float radius, float height, int segments, Quat rotation, bool capped) {
    // Fewer than three sides would enclose nothing, and zero would divide by zero in the angles.
    segments = std::max(segments, 3);
    float half = height * 0.5f;
    lathe(1, segments, [&](int i, int j) {
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 n{std::cos(a), 0, std::sin(a)};
        Vec3 p{n.x * radius, i == 0 ? -half : half, n.z * radius};
        return std::pair{place(p, center, rotation), turn(n, rotation)};
    });
    // The caps need new vertices, because those of the side carry sideways normals and would round
    // off the rim.
    if (!capped) return;
    for (float side : {-1.f, 1.f}) {
        Vec3 n = turn({0, side, 0}, rotation);
        uint32_t mid = vertex(place({0, side * half, 0}, center, rotation), n);
        uint32_t ring = static_cast<uint32_t>(vertices_.size());
        for (int j = 0; j < segments; ++j) {
            float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            vertex(place({std::cos(a) * radius, side * half, std::sin(a) * radius}, center, rotation), n);
        }
        // This ring has no repeated column, so the remainder closes the fan: with 16 segments the
        // last triangle joins 15 to 0.
        for (int j = 0; j < segments; ++j)
            triangle(mid, ring + static_cast<uint32_t>(j), ring + static_cast<uint32_t>((j + 1) % segments), n);
    }
}

void MeshBuilder::cone(Vec3 base, float radius, float height, int segments, Quat rotation) {
    segments = std::max(segments, 3);
    // The side's normal rises by radius over height. For radius 1 and height 2 it is (1, 0.5), at
    // right angles to the edge (-1, 2). The lower limit on height keeps a flat cone from dividing
    // by zero.
    float slope = radius / std::max(height, 1e-4f);
    lathe(1, segments, [&](int i, int j) {
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 n = Vec3{std::cos(a), slope, std::sin(a)}.normalized();
        // The tip ring is shrunk a little instead of collapsed, keeping its normals.
        float r = i == 0 ? radius : radius * 1e-3f;
        Vec3 p{std::cos(a) * r, i == 0 ? 0.f : height, std::sin(a) * r};
        return std::pair{place(p, base, rotation), turn(n, rotation)};
    });
    Vec3 down = turn({0, -1, 0}, rotation);
    // The base disc repeats the rim's positions with downward normals, to keep the edge sharp.
    uint32_t mid = vertex(place({}, base, rotation), down);
    uint32_t ring = static_cast<uint32_t>(vertices_.size());
    for (int j = 0; j < segments; ++j) {
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        vertex(place({std::cos(a) * radius, 0, std::sin(a) * radius}, base, rotation), down);
    }
    for (int j = 0; j < segments; ++j)
        triangle(mid, ring + static_cast<uint32_t>(j), ring + static_cast<uint32_t>((j + 1) % segments), down);
}

void MeshBuilder::ellipsoid(Vec3 center, Vec3 radii, int rings, int segments, Quat rotation) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    lathe(rings, segments, [&](int i, int j) {
        // Runs from 0 at the bottom pole to pi at the top; with 10 rings, ring 5 is the equator.
        float polar = kPi * static_cast<float>(i) / static_cast<float>(rings);
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 unit{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        Vec3 p = Vec3::scale(unit, radii);
        // Dividing by the radii, where the position multiplies, keeps the normal square to a
        // stretched surface. For radii (2, 1, 1), the unit point (0.707, 0.707, 0) gives about
        // (0.447, 0.894, 0). No radius may be zero.
        Vec3 n = Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.normalized();
        return std::pair{place(p, center, rotation), turn(n, rotation)};
    });
}

void MeshBuilder::dome(Vec3 center, Vec3 radii, int rings, int segments, Quat rotation) {
    rings = std::max(rings, 1);
    segments = std::max(segments, 3);
    lathe(rings, segments, [&](int i, int j) {
        // Starts at pi/2, the equator, and ends at pi, the top, so `center` is the middle of the
        // open rim.
        float polar = kPi * (0.5f + 0.5f * static_cast<float>(i) / static_cast<float>(rings));
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 unit{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        Vec3 p = Vec3::scale(unit, radii);
        Vec3 n = Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.normalized();
        return std::pair{place(p, center, rotation), turn(n, rotation)};
    });
}

void MeshBuilder::capsule(Vec3 center, float radius, float height, int rings, int segments, Quat rotation) {
    rings = std::max(rings, 2) & ~1;  // even, so the middle ring splits the caps
    segments = std::max(segments, 3);
    // Half the straight part: height 2 and radius 0.5 give 0.5, so the tips lie at -1 and 1. A
    // height below two radii gives 0, a plain sphere.
    float straight = std::max(height - 2.f * radius, 0.f) * 0.5f;
    lathe(rings + 1, segments, [&](int i, int j) {
        // Rings 0..rings/2 make the lower cap, the rest the upper one; the
        // step between the two middle rings is the straight part.
        int k = i <= rings / 2 ? i : i - 1;
        float polar = kPi * static_cast<float>(k) / static_cast<float>(rings);
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 unit{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        Vec3 p = unit * radius + Vec3{0, i <= rings / 2 ? -straight : straight, 0};
        return std::pair{place(p, center, rotation), turn(unit, rotation)};
    });
}

void MeshBuilder::roof(Vec3 center, Vec3 size, Quat rotation) {
    Vec3 h = size * 0.5f;
    auto at = [&](float x, float y, float z) { return place({x, y, z}, center, rotation); };
    // These corners are already in mesh space, as quad and vertex expect, so below only the
    // normals still need turning.
    Vec3 l0 = at(-h.x, -h.y, -h.z), l1 = at(-h.x, -h.y, h.z);
    Vec3 r0 = at(h.x, -h.y, -h.z), r1 = at(h.x, -h.y, h.z);
    Vec3 t0 = at(0, h.y, -h.z), t1 = at(0, h.y, h.z);
    // Square to the slope: for a roof 4 wide and 2 high the edge runs (2, 2) from eave to ridge,
    // and the normal is along (-2, 2).
    quad(l0, l1, t1, t0, turn(Vec3{-size.y, size.x * 0.5f, 0}.normalized(), rotation));
    quad(r0, t0, t1, r1, turn(Vec3{size.y, size.x * 0.5f, 0}.normalized(), rotation));
    quad(l0, r0, r1, l1, turn({0, -1, 0}, rotation));
    for (float side : {-1.f, 1.f}) {
        Vec3 n = turn({0, 0, side}, rotation);
        uint32_t a = vertex(side < 0 ? l0 : l1, n), b = vertex(side < 0 ? r0 : r1, n), c = vertex(side < 0 ? t0 : t1, n);
        triangle(a, b, c, n);
    }
}

Mesh MeshBuilder::build(std::string name, bool doubleSided) {
    Mesh m;
    m.name = std::move(name);
    m.vertices = std::move(vertices_);
    m.indices = std::move(indices_);
    m.doubleSided = doubleSided;
    // A moved-from vector is valid but its contents are unspecified, so clearing makes the builder
    // ready for another mesh. Its colour and frame carry over.
    vertices_.clear();
    indices_.clear();
    return m;
}

}  // namespace platform
