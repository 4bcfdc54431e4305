// The meshes a MeshRenderer can name: the primitive shapes and the game's
// generated models (see Primitives.h and Models.h). Each is built the first
// time it is asked for and then shared by every renderer that names it.
// Names are lower case ("cube", "soldier", "tank.turret"); the lookup
// ignores case. "terrain" is not here: it is made from each object's own
// heightfield.
//
// Meshes made while the game runs (the grass and stones over a terrain) are
// lent to the library under a name of their own, so mesh renderers can name
// them like any other, and taken back when their maker goes.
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

    // Lends a made mesh under a new name starting with `stem` and answers
    // that name (never one of the built-in names).
    std::string lend(std::string_view stem, std::shared_ptr<const Mesh> mesh);
    // Takes a lent mesh back; its renderers keep what they already hold.
    void takeBack(std::string_view name);
    size_t lentCount() const { return lent_.size(); }

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> built_;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> lent_;
    unsigned lentSerial_ = 0;
};

}  // namespace platform
