// Convoy vehicles: army truck, oil tanker, van, their loose wheels, and the
// oil-tank wagon of the trains, and 100 m of track. Bodies come without wheels: each wheel is
// its own object so it can turn.
#include "platform/render/Models.h"
#include "platform/render/ModelParts.h"
#include "platform/render/Palette.h"

namespace platform::models {

using namespace palette;

namespace {
constexpr Color kTankerWhite{0.86f, 0.86f, 0.82f};
constexpr Color kCanvas{0.46f, 0.43f, 0.3f};
constexpr Color kVanBlue{0.22f, 0.32f, 0.46f};

// A driver's cab facing +z, its floor at `floor`, front face at `front`.
void cab(MeshBuilder& b, float floor, float front, Color paint) {
    b.color(paint).box({0, floor + 0.9f, front - 1.0f}, {2.3f, 1.8f, 2.0f});
    b.color(kGlass).box({0, floor + 1.35f, front + 0.01f}, {2.0f, 0.7f, 0.04f});
    for (float x : {-1.16f, 1.16f}) b.color(kGlass).box({x, floor + 1.35f, front - 0.9f}, {0.03f, 0.6f, 0.9f});
    b.color(kDark).box({0, floor + 0.35f, front + 0.05f}, {1.9f, 0.5f, 0.08f});  // grille
    for (float x : {-0.85f, 0.85f}) b.color(kLamp).cylinder({x, floor + 0.45f, front + 0.08f}, 0.13f, 0.06f, 10, alongZ());
    b.color(kMetal).box({0, floor - 0.15f, front + 0.05f}, {2.4f, 0.2f, 0.2f});  // bumper
}

void chassis(MeshBuilder& b, float length, float centerZ) {
    b.color(kEngineBlack).box({0, 0.75f, centerZ}, {1.9f, 0.3f, length});
    for (float x : {-1.05f, 1.05f}) b.color(kMetal).box({x, 1.0f, centerZ}, {0.2f, 0.12f, length * 0.96f});  // mudguard rail
}
}  // namespace

Mesh truckBody() {
    MeshBuilder b;
    chassis(b, 7.6f, 0);
    cab(b, 0.9f, 3.8f, kOlive);
    b.color(kOliveDark).box({0, 1.3f, -1.1f}, {2.4f, 0.5f, 5.2f});     // cargo bed
    b.color(kCanvas).box({0, 2.35f, -1.1f}, {2.35f, 1.6f, 5.1f});      // canvas cover
    b.color(kCanvas).cylinder({0, 3.15f, -1.1f}, 1.17f, 5.1f, 16, alongZ());
    for (float z : {-3.2f, -1.1f, 1.0f}) b.color(kOliveDark).box({0, 2.4f, z}, {2.45f, 1.7f, 0.08f});  // hoops
    b.color(kWhite).box({1.2f, 2.2f, -1.1f}, {0.02f, 0.7f, 0.7f});    // unit star patch
    return b.build("truck.body");
}

Mesh tankerBody() {
    MeshBuilder b;
    chassis(b, 8.4f, 0);
    cab(b, 0.9f, 4.2f, kRed);
    b.color(kTankerWhite).cylinder({0, 2.1f, -1.1f}, 1.15f, 5.8f, 20, alongZ());  // the oil tank
    b.color(kSteel).sphere({0, 2.1f, -4.0f}, 1.1f, 8, 16);
    b.color(kRed).cylinder({0, 2.1f, -1.1f}, 1.17f, 0.5f, 20, alongZ());          // painted band
    b.color(kSteel).cylinder({0, 3.35f, -1.1f}, 0.35f, 0.2f, 12);                 // filler hatch
    for (float x : {-1.1f, 1.1f}) b.color(kMetal).box({x, 1.05f, -1.1f}, {0.1f, 0.3f, 5.6f});
    return b.build("tanker.body");
}

Mesh vanBody() {
    MeshBuilder b;
    b.color(kEngineBlack).box({0, 0.55f, 0}, {1.7f, 0.25f, 4.6f});
    b.color(kVanBlue).box({0, 1.45f, -0.3f}, {1.9f, 1.7f, 3.9f});       // box body
    b.color(kVanBlue).box({0, 1.05f, 1.95f}, {1.9f, 0.9f, 0.9f});       // bonnet
    b.color(kGlass).box({0, 1.85f, 1.62f}, {1.7f, 0.6f, 0.05f}, Quat::euler(-25, 0, 0));
    for (float x : {-0.96f, 0.96f}) b.color(kGlass).box({x, 1.8f, 1.0f}, {0.03f, 0.5f, 0.8f});
    b.color(kWhite).box({0, 1.5f, -0.3f}, {1.92f, 0.18f, 3.0f});        // stripe
    for (float x : {-0.65f, 0.65f}) b.color(kLamp).cylinder({x, 1.1f, 2.41f}, 0.11f, 0.05f, 10, alongZ());
    b.color(kMetal).box({0, 0.6f, 2.45f}, {1.9f, 0.16f, 0.14f});
    return b.build("van.body");
}

// A wheel along x, radius 0.5, with a hub and two spokes so its turning shows.
Mesh wheel() {
    MeshBuilder b;
    b.color(kTyre).cylinder({}, 0.5f, 0.36f, 18, alongX());
    for (float x : {-0.19f, 0.19f}) {
        b.color(kSteel).cylinder({x, 0, 0}, 0.3f, 0.03f, 14, alongX());
        b.color(kDark).box({x * 1.05f, 0, 0}, {0.03f, 0.5f, 0.08f});
        b.color(kDark).box({x * 1.05f, 0, 0}, {0.03f, 0.08f, 0.5f});
    }
    return b.build("wheel");
}

Mesh tankWagon() {
    MeshBuilder b;
    b.color(kEngineBlack).box({0, 1.0f, 0}, {2.6f, 0.3f, 9.0f});
    for (float x : {-1.2f, 1.2f})
        for (float z : {-3.6f, -2.6f, 2.6f, 3.6f}) b.color(kMetal).cylinder({x, 0.45f, z}, 0.45f, 0.14f, 12, alongX());
    b.color(kEngineBlack).cylinder({0, 2.35f, 0}, 1.3f, 8.2f, 20, alongZ());
    for (float z : {-4.1f, 4.1f}) b.color(kEngineBlack).sphere({0, 2.35f, z}, 1.25f, 8, 16);
    b.color(kSteel).cylinder({0, 3.75f, 0}, 0.4f, 0.3f, 12);
    b.color(kRed).box({0, 2.35f, 0}, {2.64f, 0.3f, 6.0f});
    return b.build("train.tankwagon");
}

Mesh railsLong() {
    MeshBuilder b;
    for (int i = 0; i < 160; ++i)
        b.color(kPlank).box({0, 0.06f, -49.7f + 0.625f * static_cast<float>(i)}, {2.4f, 0.12f, 0.22f});
    for (float x : {-0.72f, 0.72f}) b.color(kSteel).box({x, 0.19f, 0}, {0.07f, 0.14f, 100.f});
    b.color(kSand).box({0, -0.05f, 0}, {3.4f, 0.14f, 100.f});  // ballast bed
    return b.build("rails.long");
}

}  // namespace platform::models
