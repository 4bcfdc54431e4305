/*
 * Each function builds its mesh anew: a local MeshBuilder takes one shape and build() returns it
 * under the function's name. No state is kept between calls.
 */
#include "platform/render/Primitives.h"

namespace platform::primitives {

Mesh cube() {
    MeshBuilder b;
    b.box({}, Vec3::one());
    return b.build("cube");
}

Mesh sphere() {
    MeshBuilder b;
    b.sphere({}, 0.5f, 12, 24);
    return b.build("sphere");
}

Mesh capsule() {
    MeshBuilder b;
    b.capsule({}, 0.5f, 2.f, 10, 24);
    return b.build("capsule");
}

Mesh cylinder() {
    MeshBuilder b;
    b.cylinder({}, 0.5f, 2.f, 24);
    return b.build("cylinder");
}

Mesh plane() {
    MeshBuilder b;
    b.quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, Vec3::up());
    return b.build("plane", true);
}

Mesh quad() {
    MeshBuilder b;
    b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vec3::back());
    return b.build("quad", true);
}

Mesh cone() {
    MeshBuilder b;
    // The origin lies in the base, not at half height, so a cone's position is where it stands.
    b.cone({}, 0.5f, 1.f, 24);
    return b.build("cone");
}

}  // namespace platform::primitives
