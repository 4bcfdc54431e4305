// Buildings and props, each made from a few parts.
#include "platform/render/Models.h"
#include "platform/render/ModelParts.h"
#include "platform/render/Palette.h"

namespace platform::models {

using namespace palette;

// Heights build up from the ground: the slab covers 0 to 0.2, the walls 0.2 to 3.0 (1.6 ± 1.4),
// and the roof starts at 3.0 (3.9 - 0.9). A change to the wall height therefore has to move the
// roof and chimney too.
Mesh house() {
    MeshBuilder b;
    b.color(kConcrete).box({0, 0.1f, 0}, {6.2f, 0.2f, 8.2f});
    b.color(kPlaster).box({0, 1.6f, 0}, {6.f, 2.8f, 8.f});
    b.color(kRoof).roof({0, 3.9f, 0}, {6.6f, 1.8f, 8.6f});
    // The front wall ends at z = 4, and the door spans 3.99 to 4.05. It sinks slightly into the
    // wall and stands proud of it, so no two faces share a plane and flicker.
    b.color(kPlank).box({0, 1.2f, 4.02f}, {1.0f, 2.0f, 0.06f});  // door
    for (float x : {-1.9f, 1.9f}) b.color(kGlass).box({x, 2.0f, 4.02f}, {1.0f, 0.9f, 0.06f});
    for (float x : {-3.02f, 3.02f})
        for (float z : {-2.f, 2.f}) b.color(kGlass).box({x, 2.0f, z}, {0.06f, 0.9f, 1.0f});
    // Spans 4.0 to 5.2, so it starts inside the roof and ends 0.4 above the ridge at 4.8.
    b.color(kConcrete).box({1.5f, 4.6f, -2.f}, {0.5f, 1.2f, 0.5f});  // chimney
    return b.build("house");
}

// The parts stack without gaps: legs up to 6.0, platform to 6.2, railing to 7.1 and roof posts
// from 6.2 to 8.0, where the roof cone is placed.
Mesh watchtower() {
    MeshBuilder b;
    for (float x : {-1.3f, 1.3f})
        for (float z : {-1.3f, 1.3f}) b.color(kPlank).box({x, 3.f, z}, {0.2f, 6.f, 0.2f});
    for (float z : {-1.3f, 1.3f}) {  // cross braces
        // At 45 degrees a 3.7 long brace reaches about 2.62 sideways (3.7 × 0.707), just enough to
        // meet the legs 2.6 apart.
        b.color(kPlank).box({0, 3.f, z}, {0.1f, 3.7f, 0.1f}, Quat::euler(0, 0, 45));
        b.color(kPlank).box({0, 3.f, z}, {0.1f, 3.7f, 0.1f}, Quat::euler(0, 0, -45));
    }
    b.color(kPlank).box({0, 6.1f, 0}, {3.2f, 0.2f, 3.2f});  // platform
    for (float s : {-1.f, 1.f}) {                            // railing
        b.color(kPlank).box({s * 1.55f, 6.65f, 0}, {0.08f, 0.9f, 3.2f});
        b.color(kPlank).box({0, 6.65f, s * 1.55f}, {3.2f, 0.9f, 0.08f});
    }
    for (float x : {-1.45f, 1.45f})
        for (float z : {-1.45f, 1.45f}) b.color(kPlank).box({x, 7.1f, z}, {0.12f, 1.8f, 0.12f});
    b.color(kRoof).cone({0, 8.f, 0}, 2.4f, 1.2f, 4, Quat::euler(0, 45, 0));
    for (float x : {-0.3f, 0.3f}) b.color(kPlank).box({x, 3.f, 1.75f}, {0.08f, 6.f, 0.08f});  // ladder
    // Rungs run from 0.4 to 5.68 (0.4 + 0.48 × 11), staying below the 6.0 top of the ladder's
    // rails.
    for (int i = 0; i < 12; ++i)
        b.color(kPlank).box({0, 0.4f + 0.48f * static_cast<float>(i), 1.75f}, {0.6f, 0.05f, 0.06f});
    return b.build("watchtower");
}

Mesh sandbags() {
    MeshBuilder b;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            // The upper row shifts by half a bag so each bag rests over a joint. Its fifth would
            // sit at 1.5, beyond the lower row's last at 1.2, so it is skipped.
            float x = -1.2f + 0.6f * static_cast<float>(i) + (row == 1 ? 0.3f : 0.f);
            if (row == 1 && i == 4) continue;
            // Rows rise by 0.22 while a bag is 0.24 high, so they overlap by 0.02 and show no gap.
            b.color(kSand).ellipsoid({x, 0.12f + 0.22f * static_cast<float>(row), 0}, {0.3f, 0.12f, 0.18f}, 4, 8);
        }
    return b.build("sandbags");
}

Mesh bunker() {
    MeshBuilder b;
    b.color(kConcrete).box({0, 0.8f, 0}, {5.f, 1.6f, 4.f});
    b.color(kConcrete).box({0, 1.8f, 0}, {5.6f, 0.4f, 4.6f});
    b.color(kDark).box({0, 1.3f, 2.02f}, {3.f, 0.25f, 0.06f});  // firing slit
    // The bags below are placed relative to this frame, which puts them in front of the roof
    // slab's edge at z = 2.3.
    b.setFrame({0, 0, 2.8f});
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 7; ++i)
            b.color(kSand).ellipsoid({-1.8f + 0.6f * static_cast<float>(i) + 0.3f * static_cast<float>(row),
                                      0.12f + 0.22f * static_cast<float>(row), 0},
                                     {0.3f, 0.12f, 0.18f}, 4, 8);
    return b.build("bunker");
}

Mesh wall() {
    MeshBuilder b;
    b.color(kConcrete).box({0, 1.f, 0}, {4.f, 2.f, 0.4f});
    b.color(kConcrete).box({0, 2.05f, 0}, {4.1f, 0.1f, 0.5f});
    return b.build("wall");
}

Mesh crate() {
    MeshBuilder b;
    b.color(kPlank).box({0, 0.5f, 0}, {1.f, 1.f, 1.f});
    Color edge = kWood;
    for (float a : {-0.47f, 0.47f})
        for (float c : {-0.47f, 0.47f}) {
            // Each pass adds one edge along y, z and x, so four passes give all twelve. An edge
            // reaches 0.47 + 0.04 = 0.51, standing 0.01 proud of the crate's faces.
            b.color(edge).box({a, 0.5f, c}, {0.08f, 1.02f, 0.08f});
            b.color(edge).box({a, 0.5f + c, 0}, {0.08f, 0.08f, 1.02f});
            b.color(edge).box({0, 0.5f + a, c}, {1.02f, 0.08f, 0.08f});
        }
    return b.build("crate");
}

Mesh barrel() {
    MeshBuilder b;
    b.color(kOliveDark).cylinder({0, 0.45f, 0}, 0.3f, 0.9f, 16);
    for (float y : {0.2f, 0.7f}) b.color(kMetal).cylinder({0, y, 0}, 0.31f, 0.04f, 16, Quat::identity(), false);
    return b.build("barrel");
}

Mesh tree() {
    MeshBuilder b;
    b.color(kBark).cylinder({0, 1.f, 0}, 0.15f, 2.f, 8);
    // Tiers are 1.0 and 0.9 apart but 2.0 and 1.8 high, so each overlaps the next and hides the
    // trunk between them.
    b.color(kLeaves).cone({0, 1.4f, 0}, 1.3f, 2.f, 10);
    b.color(kLeaves).cone({0, 2.4f, 0}, 1.0f, 1.8f, 10);
    b.color(kLeaves).cone({0, 3.3f, 0}, 0.7f, 1.5f, 10);
    return b.build("tree");
}

Mesh rock() {
    MeshBuilder b;
    // The centre is at 0.3 with a vertical radius of 0.5, so the lowest 0.2 lies below the ground
    // and the rock looks embedded.
    b.color(kRock).ellipsoid({0, 0.3f, 0}, {0.8f, 0.5f, 0.6f}, 4, 6);
    return b.build("rock");
}

Mesh target() {
    MeshBuilder b;
    for (float x : {-0.3f, 0.3f}) b.color(kPlank).box({x, 0.75f, 0.05f}, {0.08f, 1.5f, 0.08f});
    // Each smaller disc sits 0.005 further towards -z, so the rings show on that side only; the
    // posts stand behind, at +z.
    b.color(kWhite).cylinder({0, 1.5f, 0}, 0.5f, 0.05f, 24, alongZ());
    b.color(kRed).cylinder({0, 1.5f, -0.005f}, 0.35f, 0.05f, 24, alongZ());
    b.color(kWhite).cylinder({0, 1.5f, -0.01f}, 0.2f, 0.05f, 20, alongZ());
    b.color(kRed).cylinder({0, 1.5f, -0.015f}, 0.08f, 0.05f, 16, alongZ());
    return b.build("target");
}

}  // namespace platform::models
