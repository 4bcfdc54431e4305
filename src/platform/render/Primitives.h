// The primitive shapes, sized as scene authors expect them: a 1 m cube and
// sphere (diameter), a 2 m capsule and cylinder of radius 0.5 along y, a
// 10 x 10 m plane facing up and a 1 x 1 m quad facing -z (towards a camera
// that looks along +z). All are centred on their origin.
#pragma once

#include "platform/render/Mesh.h"

namespace platform::primitives {

Mesh cube();
Mesh sphere();
Mesh capsule();
Mesh cylinder();
Mesh plane();
Mesh quad();
Mesh cone();  // radius 0.5, 1 m high, base at the origin

}  // namespace platform::primitives
