// Jeep, tank, train and helicopter.
#include "platform/render/Models.h"
#include "platform/render/ModelParts.h"
#include "platform/render/Palette.h"

namespace platform::models {

using namespace palette;

namespace {
// The turret's origin in hull space: y 1.5 is the top of the upper hull box (1.25 plus half of
// 0.5), so the two heights must change together.
const Vec3 kTurretRing{0, 1.5f, -0.2f};
// The mast stands on the same x and z and ends at 3.525, inside the 0.15 thick hub centred here,
// so no gap shows.
const Vec3 kRotorHub{0, 3.5f, 0.2f};

// The hub disc sits on the side facing away from x = 0, centred on the tyre's outer face so half
// its 0.04 thickness stands proud. With `at.y` equal to `radius` the tyre touches y = 0.
void wheel(MeshBuilder& b, Vec3 at, float radius, float width, Color tyre, Color hub) {
    b.color(tyre).cylinder(at, radius, width, 16, alongX());
    float out = at.x < 0 ? -1.f : 1.f;
    b.color(hub).cylinder(at + Vec3{out * width * 0.5f, 0, 0}, radius * 0.45f, 0.04f, 10, alongX());
}
}  // namespace

// Front is +z, as for the tank, train and helicopter; parts are placed by their centres, with y =
// 0 as the ground.
Mesh jeep() {
    MeshBuilder b;
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.3f, 1.3f}) wheel(b, {x, 0.38f, z}, 0.38f, 0.28f, kTyre, kOliveDark);
    b.color(kOlive).box({0, 0.75f, 0}, {1.6f, 0.45f, 3.7f});           // body tub
    b.color(kOlive).box({0, 1.08f, 1.2f}, {1.5f, 0.22f, 1.2f});         // bonnet
    b.color(kDark).box({0, 0.9f, 1.87f}, {1.2f, 0.4f, 0.06f});          // grille
    for (float x : {-0.55f, 0.55f}) b.color(kLamp).cylinder({x, 1.0f, 1.9f}, 0.09f, 0.05f, 10, alongZ());
    b.color(kOliveDark).box({0, 1.48f, 0.56f}, {1.5f, 0.06f, 0.05f});  // windscreen frame
    b.color(kGlass).box({0, 1.27f, 0.56f}, {1.4f, 0.38f, 0.03f});
    for (float x : {-0.38f, 0.38f}) {
        b.color(kLeather).box({x, 1.15f, -0.2f}, {0.5f, 0.35f, 0.5f});
        b.color(kLeather).box({x, 1.45f, -0.45f}, {0.5f, 0.5f, 0.1f});
    }
    for (float x : {-0.75f, 0.75f}) b.color(kMetal).cylinder({x, 1.5f, -0.9f}, 0.03f, 0.8f, 6);  // roll bar
    b.color(kMetal).cylinder({0, 1.9f, -0.9f}, 0.03f, 1.5f, 6, alongX());
    b.color(kTyre).cylinder({0, 1.1f, -1.9f}, 0.34f, 0.24f, 16, alongZ());  // spare wheel
    return b.build("jeep");
}

void addTankHull(MeshBuilder& b) {
    b.color(kOliveDark).box({0, 0.7f, 0}, {2.4f, 0.6f, 6.2f});
    b.color(kOlive).box({0, 1.25f, 0}, {3.0f, 0.5f, 5.4f});
    b.color(kOlive).box({0, 1.25f, 2.95f}, {2.6f, 0.35f, 0.7f}, Quat::euler(20, 0, 0));  // sloped front
    for (float x : {-1.45f, 1.45f}) {
        b.color(kTyre).box({x, 0.5f, 0}, {0.55f, 1.0f, 6.4f});
        // Six road wheels from z -2.4 to 2.4 in steps of 0.96. At 0.58 wide they stand 0.015 out
        // of each side of the 0.55 wide track box, which would otherwise hide them.
        for (int i = 0; i < 6; ++i)
            b.color(kSteel).cylinder({x, 0.38f, -2.4f + 0.96f * static_cast<float>(i)}, 0.33f, 0.58f, 12, alongX());
    }
}

// Modelled about its own origin, with its lowest face at about y = 0, so it can turn about y on
// the ring; `tank` moves it there with a frame.
void addTankTurret(MeshBuilder& b) {
    b.color(kOlive).cylinder({0, 0.28f, 0}, 1.1f, 0.55f, 20);
    b.color(kOlive).box({0, 0.3f, 0.9f}, {1.5f, 0.48f, 1.3f});            // mantlet
    b.color(kOliveDark).cylinder({0, 0.35f, 3.1f}, 0.08f, 3.6f, 10, alongZ());  // gun
    b.color(kOliveDark).cylinder({0, 0.35f, 4.8f}, 0.12f, 0.3f, 10, alongZ());
    b.color(kOliveDark).cylinder({0.4f, 0.62f, -0.3f}, 0.35f, 0.12f, 12);   // hatch
    b.color(kMetal).cylinder({-0.7f, 1.2f, -0.8f}, 0.015f, 1.8f, 4);       // antenna
}

Mesh tankHull() { return partMesh(addTankHull, "tank.hull"); }

Mesh tankTurret() { return partMesh(addTankTurret, "tank.turret"); }

Mesh tank() {
    MeshBuilder b;
    addTankHull(b);
    // The frame comes after the hull because it shifts what is added from here on: the muzzle's
    // front end at z 4.95 lands at 4.75.
    b.setFrame(kTurretRing);
    addTankTurret(b);
    return b.build("tank");
}

Mesh train() {
    MeshBuilder b;
    b.color(kEngineBlack).box({0, 1.0f, 0}, {2.6f, 0.35f, 10.5f});           // frame
    for (float x : {-1.25f, 1.25f}) {
        for (float z : {-0.6f, 1.2f, 3.0f}) wheel(b, {x, 0.8f, z}, 0.8f, 0.16f, kEngineRed, kEngineBlack);
        wheel(b, {x, 0.45f, 4.5f}, 0.45f, 0.14f, kEngineRed, kEngineBlack);
        // Shifted 0.12 outward to lie over the hubs, whose faces are 0.10 out from the wheel
        // centre. It covers z -0.7 to 3.1, just past the outer driving axles at -0.6 and 3.0.
        b.color(kSteel).box({x + (x < 0 ? -0.12f : 0.12f), 0.8f, 1.2f}, {0.05f, 0.1f, 3.8f});  // coupling rod
    }
    b.color(kEngineBlack).cylinder({0, 2.2f, 1.6f}, 1.0f, 6.5f, 20, alongZ());  // boiler
    b.color(kMetal).cylinder({0, 2.2f, 5.0f}, 1.05f, 0.4f, 20, alongZ());       // smokebox
    b.color(kEngineBlack).cylinder({0, 3.5f, 4.3f}, 0.28f, 1.0f, 12);          // chimney
    b.color(kEngineBlack).cylinder({0, 4.05f, 4.3f}, 0.36f, 0.12f, 12);
    b.color(kEngineRed).cylinder({0, 3.3f, 1.5f}, 0.35f, 0.45f, 12);           // dome
    b.color(kEngineRed).box({0, 2.4f, -2.7f}, {2.8f, 2.4f, 2.6f});              // cab
    b.color(kEngineBlack).box({0, 3.65f, -2.7f}, {3.1f, 0.15f, 3.0f});
    // Thin slabs centred 0.01 outside the cab wall at 1.4, so their outer face clears it and the
    // two surfaces don't flicker.
    for (float x : {-1.41f, 1.41f}) b.color(kDark).box({x, 2.9f, -2.5f}, {0.04f, 0.8f, 1.0f});
    b.color(kEngineRed).box({0, 1.1f, 5.35f}, {2.8f, 0.35f, 0.2f});              // buffer beam
    b.color(kSteel).roof({0, 0.6f, 5.6f}, {0.6f, 0.7f, 2.2f}, Quat::euler(0, 90, 0));  // cow catcher
    b.color(kLamp).cylinder({0, 3.0f, 5.25f}, 0.2f, 0.15f, 12, alongZ());
    return b.build("train");
}

Mesh trainWagon() {
    MeshBuilder b;
    b.color(kEngineBlack).box({0, 1.0f, 0}, {2.6f, 0.3f, 9.0f});
    for (float x : {-1.2f, 1.2f})
        for (float z : {-3.6f, -2.6f, 2.6f, 3.6f}) wheel(b, {x, 0.45f, z}, 0.45f, 0.14f, kMetal, kSteel);
    b.color(kRoof).box({0, 2.45f, 0}, {2.8f, 2.6f, 8.8f});
    b.color(kEngineBlack).box({0, 3.8f, 0}, {2.9f, 0.12f, 9.0f});
    for (float x : {-1.41f, 1.41f}) b.color(kPlank).box({x, 2.3f, 0}, {0.04f, 2.0f, 1.8f});  // doors
    return b.build("train.wagon");
}

Mesh rails() {
    MeshBuilder b;
    // Sixteen sleepers 0.625 apart take up exactly the rails' 10 m: the last is at 4.675 and the
    // first of a piece laid 10 m further on is at 5.3, again 0.625 away, so the spacing runs on
    // across the joint.
    for (int i = 0; i < 16; ++i)
        b.color(kPlank).box({0, 0.06f, -4.7f + 0.625f * static_cast<float>(i)}, {2.4f, 0.12f, 0.22f});
    for (float x : {-0.72f, 0.72f}) b.color(kSteel).box({x, 0.19f, 0}, {0.07f, 0.14f, 10.f});
    return b.build("rails");
}

void addHelicopterBody(MeshBuilder& b) {
    b.color(kOlive).ellipsoid({0, 1.7f, 0.4f}, {1.1f, 1.1f, 2.6f}, 10, 16);
    b.color(kGlass).ellipsoid({0, 1.85f, 2.2f}, {0.85f, 0.75f, 1.0f}, 8, 14);
    b.color(kOlive).cone({0, 2.0f, -1.4f}, 0.45f, 5.0f, 12, Quat::euler(-90, 0, 0));  // tail boom
    b.color(kOliveDark).box({0, 2.6f, -5.8f}, {0.1f, 1.2f, 0.8f}, Quat::euler(-20, 0, 0));
    b.color(kOliveDark).box({0, 2.0f, -5.0f}, {1.6f, 0.06f, 0.4f});
    // Baked into the body mesh, so unlike the main rotor it can't be turned by itself.
    b.color(kMetal).box({0.18f, 2.6f, -5.95f}, {0.04f, 1.3f, 0.12f});  // tail rotor
    b.color(kOliveDark).box({0, 2.85f, 0.0f}, {1.0f, 0.5f, 1.6f});     // engine
    b.color(kMetal).cylinder({0, 3.3f, 0.2f}, 0.1f, 0.45f, 8);         // mast
    for (float x : {-0.9f, 0.9f}) {
        b.color(kMetal).cylinder({x, 0.05f, 0.4f}, 0.05f, 3.6f, 8, alongZ());
        for (float z : {-0.4f, 1.2f}) b.color(kMetal).cylinder({x * 0.85f, 0.5f, z}, 0.04f, 0.8f, 6);
    }
}

// Centred on its own origin, so turning the mesh about y spins it in place. The two crossed boxes,
// each 11 long, make four blades reaching 5.5 out.
void addHelicopterRotor(MeshBuilder& b) {
    b.color(kMetal).cylinder({}, 0.2f, 0.15f, 10);
    b.color(kEngineBlack).box({0, 0.05f, 0}, {11.f, 0.05f, 0.3f});
    b.color(kEngineBlack).box({0, 0.05f, 0}, {0.3f, 0.05f, 11.f});
}

Mesh helicopterBody() { return partMesh(addHelicopterBody, "helicopter.body"); }

Mesh helicopterRotor() { return partMesh(addHelicopterRotor, "helicopter.rotor"); }

Mesh helicopter() {
    MeshBuilder b;
    addHelicopterBody(b);
    b.setFrame(kRotorHub);
    addHelicopterRotor(b);
    return b.build("helicopter");
}

}  // namespace platform::models
