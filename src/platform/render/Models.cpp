// People and the weapons they carry.
#include "platform/render/Models.h"

#include "platform/render/ModelParts.h"
#include "platform/render/Palette.h"

namespace platform::models {

using namespace palette;

namespace {
constexpr float kHipHeight = 0.9f;
constexpr float kShoulderHeight = 1.5f;
constexpr float kNeckHeight = 1.56f;
constexpr float kHipSpread = 0.1f;
constexpr float kShoulderSpread = 0.28f;
}  // namespace

void addSoldierHead(MeshBuilder& b) {
    b.color(kSkin).ellipsoid({0, 0.12f, 0.005f}, {0.09f, 0.11f, 0.1f}, 8, 12);
    b.color(kSkin).ellipsoid({0, 0.065f, 0.03f}, {0.068f, 0.05f, 0.07f}, 6, 12);  // jaw
    for (float side : {-1.f, 1.f}) {
        b.color(kSkin).ellipsoid({side * 0.09f, 0.115f, 0}, {0.018f, 0.03f, 0.022f}, 3, 6);  // ear
        b.color(kEyeWhite).ellipsoid({side * 0.034f, 0.124f, 0.088f}, {0.017f, 0.01f, 0.01f}, 3, 6);
        b.color(kDark).sphere({side * 0.034f, 0.124f, 0.096f}, 0.007f, 4, 6);            // eye
        b.color(kHair).box({side * 0.034f, 0.143f, 0.097f}, {0.038f, 0.009f, 0.012f});  // brow
        b.color(kLeather).box({side * 0.094f, 0.1f, 0.0f}, {0.008f, 0.09f, 0.014f});    // chin strap
    }
    b.color(kSkin).ellipsoid({0, 0.104f, 0.103f}, {0.015f, 0.026f, 0.022f}, 3, 6);  // nose
    b.color(kLips).box({0, 0.068f, 0.093f}, {0.04f, 0.01f, 0.014f});                 // mouth
    // Helmet: a dome over the skull on a rim that shades the brow.
    b.color(kHelmet).dome({0, 0.148f, -0.005f}, {0.124f, 0.104f, 0.134f}, 5, 14);
    b.color(kHelmet).ellipsoid({0, 0.148f, -0.008f}, {0.142f, 0.014f, 0.152f}, 3, 14);
    b.color(kUniformDark).ellipsoid({0, 0.178f, -0.005f}, {0.118f, 0.012f, 0.128f}, 2, 14);  // band
}

void addSoldierTorso(MeshBuilder& b) {
    b.color(kTrousers).ellipsoid({0, 0.04f, 0}, {0.19f, 0.1f, 0.12f}, 5, 12);  // seat
    b.color(kLeather).ellipsoid({0, 0.1f, 0}, {0.2f, 0.035f, 0.13f}, 3, 12);   // belt
    b.color(kMetal).box({0, 0.1f, 0.13f}, {0.05f, 0.035f, 0.01f});             // buckle
    b.color(kUniform).ellipsoid({0, 0.36f, 0}, {0.2f, 0.28f, 0.125f}, 8, 12);
    b.color(kUniformDark).ellipsoid({0, 0.4f, 0.008f}, {0.205f, 0.18f, 0.132f}, 6, 12);  // vest
    for (float side : {-1.f, 1.f}) {
        b.color(kLeather).box({side * 0.075f, 0.29f, 0.128f}, {0.07f, 0.08f, 0.04f});  // pouch
        b.color(kUniform).sphere({side * 0.2f, 0.56f, 0}, 0.075f, 6, 8);            // shoulder
    }
    b.color(kUniformDark).ellipsoid({0, 0.38f, -0.165f}, {0.15f, 0.18f, 0.075f}, 8, 12);  // pack
    b.color(kUniformDark).cylinder({0, 0.62f, 0}, 0.07f, 0.04f, 12);                      // collar
    b.color(kSkin).cylinder({0, 0.66f, 0.005f}, 0.048f, 0.1f, 10);                        // neck
}

void addSoldierArm(MeshBuilder& b) {
    b.color(kUniform).capsule({0, -0.19f, 0}, 0.062f, 0.36f, 6, 8);  // upper arm
    b.color(kUniform).capsule({0, -0.42f, 0.01f}, 0.054f, 0.3f, 6, 8);  // forearm
    b.color(kUniformDark).cylinder({0, -0.555f, 0.01f}, 0.056f, 0.03f, 10);  // cuff
    b.color(kSkin).ellipsoid({0, -0.61f, 0.015f}, {0.038f, 0.055f, 0.048f}, 6, 8);  // hand
}

void addSoldierLeg(MeshBuilder& b) {
    b.color(kTrousers).capsule({0, -0.24f, 0}, 0.085f, 0.46f, 6, 8);  // thigh
    b.color(kTrousers).capsule({0, -0.6f, 0}, 0.07f, 0.4f, 6, 8);     // shin
    b.color(kUniformDark).ellipsoid({0, -0.45f, 0.06f}, {0.06f, 0.055f, 0.03f}, 3, 6);  // knee pad
    b.color(kBoots).cylinder({0, -0.79f, 0}, 0.074f, 0.12f, 10);                         // boot shaft
    b.color(kBoots).ellipsoid({0, -0.845f, 0.045f}, {0.075f, 0.055f, 0.15f}, 6, 8);
    b.color(kDark).box({0, -0.885f, 0.04f}, {0.15f, 0.03f, 0.3f});  // sole
}

Mesh soldier() {
    MeshBuilder b;
    for (float side : {-1.f, 1.f}) {
        b.setFrame({side * kHipSpread, kHipHeight, 0});
        addSoldierLeg(b);
        b.setFrame({side * kShoulderSpread, kShoulderHeight, 0});
        addSoldierArm(b);
    }
    b.setFrame({0, kHipHeight, 0});
    addSoldierTorso(b);
    b.setFrame({0, kNeckHeight, 0});
    addSoldierHead(b);
    return b.build("soldier");
}

Mesh soldierHead() { return partMesh(addSoldierHead, "soldier.head"); }

Mesh soldierTorso() { return partMesh(addSoldierTorso, "soldier.torso"); }

Mesh soldierArm() { return partMesh(addSoldierArm, "soldier.arm"); }

Mesh soldierLeg() { return partMesh(addSoldierLeg, "soldier.leg"); }

Mesh rifle() {
    MeshBuilder b;
    b.color(kWood).box({0, -0.01f, -0.3f}, {0.05f, 0.12f, 0.32f});             // stock
    b.color(kWood).box({0, 0.045f, -0.26f}, {0.045f, 0.03f, 0.18f});           // cheek rest
    b.color(kWood).box({0, -0.06f, -0.06f}, {0.04f, 0.1f, 0.05f}, Quat::euler(20, 0, 0));  // grip
    b.color(kMetal).box({0, 0.02f, 0.05f}, {0.055f, 0.07f, 0.36f});            // receiver
    b.color(kWood).box({0, 0.0f, 0.38f}, {0.055f, 0.06f, 0.3f});               // forend
    b.color(kMetal).cylinder({0, 0.025f, 0.63f}, 0.011f, 0.56f, 8, alongZ());  // barrel
    b.color(kMetal).cylinder({0, 0.025f, 0.92f}, 0.018f, 0.05f, 8, alongZ());  // muzzle brake
    b.color(kMetal).box({0, -0.05f, 0.1f}, {0.04f, 0.08f, 0.07f});             // magazine
    b.color(kMetal).box({0, -0.035f, -0.02f}, {0.012f, 0.03f, 0.07f});         // trigger guard
    b.color(kMetal).cylinder({0.04f, 0.04f, -0.05f}, 0.006f, 0.06f, 6, alongX());  // bolt handle
    b.color(kMetal).sphere({0.075f, 0.04f, -0.05f}, 0.012f, 4, 6);
    // Scope: tube, objective bell, eyepiece and two mounts.
    b.color(kMetal).cylinder({0, 0.1f, 0.06f}, 0.022f, 0.32f, 12, alongZ());
    b.color(kMetal).cylinder({0, 0.1f, 0.25f}, 0.031f, 0.07f, 12, alongZ());
    b.color(kMetal).cylinder({0, 0.1f, -0.12f}, 0.028f, 0.06f, 12, alongZ());
    b.color(kGlass).cylinder({0, 0.1f, 0.288f}, 0.026f, 0.006f, 12, alongZ());
    b.color(kMetal).box({0, 0.067f, -0.02f}, {0.02f, 0.04f, 0.02f});
    b.color(kMetal).box({0, 0.067f, 0.14f}, {0.02f, 0.04f, 0.02f});
    return b.build("rifle");
}

Mesh launcher() {
    MeshBuilder b;
    b.color(kOlive).cylinder({0, 0, 0.1f}, 0.045f, 1.0f, 12, alongZ());     // tube
    b.color(kOliveDark).cylinder({0, 0, -0.42f}, 0.06f, 0.08f, 12, alongZ());  // rear flare
    b.color(kOliveDark).cylinder({0, 0, 0.69f}, 0.07f, 0.18f, 12, alongZ());   // warhead body
    b.color(kOliveDark).cone({0, 0, 0.78f}, 0.07f, 0.25f, 12, alongZ());       // warhead nose
    b.color(kWood).box({0, -0.09f, 0.0f}, {0.035f, 0.12f, 0.045f});            // grips
    b.color(kWood).box({0, -0.09f, 0.22f}, {0.035f, 0.12f, 0.045f});
    b.color(kMetal).box({-0.05f, 0.05f, 0.15f}, {0.02f, 0.06f, 0.05f});        // sight
    return b.build("launcher");
}

Mesh grenade() {
    MeshBuilder b;
    b.color(kOliveDark).ellipsoid({0, 0.042f, 0}, {0.032f, 0.042f, 0.032f}, 8, 12);
    b.color(kSteel).cylinder({0, 0.09f, 0}, 0.012f, 0.025f, 8);
    b.color(kSteel).box({0.026f, 0.068f, 0}, {0.01f, 0.06f, 0.015f}, Quat::euler(0, 0, -15));
    return b.build("grenade");
}

}  // namespace platform::models
