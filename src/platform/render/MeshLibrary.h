// The meshes a MeshRenderer can name: the primitive shapes and the game's
// generated models (see Primitives.h and Models.h). Each is built the first
// time it is asked for and then shared by every renderer that names it.
// Names are lower case ("cube", "soldier", "tank.turret"); the lookup
// ignores case. "terrain" is not here: it is made from each object's own
// heightfield.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class MeshLibrary {
public:
    // The mesh of that name, or null for a name the library does not know.
    std::shared_ptr<const Mesh> find(std::string_view name);
    static bool knows(std::string_view name);
    // Every name, primitives first.
    static std::vector<std::string> names();

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> built_;
};

}  // namespace platform
