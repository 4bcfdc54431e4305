/*
 * Resolves mesh names to shared meshes, building each on first request. A name is put in lower
 * case and tried against the fixed table, then the lent meshes, then the kit parts already built,
 * and last it goes to soldierKitPart to be made. What the library builds stays in built_, while
 * lent meshes stay in lent_ until taken back. The static knows and names work from the table and
 * the kit list alone, so they do not see lent meshes.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/render/Models.h"
#include "platform/render/Primitives.h"

namespace platform {

namespace {
// Holds a function rather than a mesh, so listing a model costs nothing until find calls it.
struct NamedMesh {
    const char* name;
    Mesh (*make)();
};

// Names here must be in lower case: entry lowers the request but compares it with these as they
// stand.
constexpr NamedMesh kMeshes[] = {
    {"cube", primitives::cube},
    {"sphere", primitives::sphere},
    {"capsule", primitives::capsule},
    {"cylinder", primitives::cylinder},
    {"plane", primitives::plane},
    {"quad", primitives::quad},
    {"cone", primitives::cone},
    {"soldier", models::soldier},
    {"soldier.head", models::soldierHead},
    {"soldier.torso", models::soldierTorso},
    {"soldier.arm", models::soldierArm},
    {"soldier.leg", models::soldierLeg},
    {"rifle", models::rifle},
    {"launcher", models::launcher},
    {"grenade", models::grenade},
    {"jeep", models::jeep},
    {"tank", models::tank},
    {"tank.hull", models::tankHull},
    {"tank.turret", models::tankTurret},
    {"train", models::train},
    {"train.wagon", models::trainWagon},
    {"rails", models::rails},
    {"truck.body", models::truckBody},
    {"tanker.body", models::tankerBody},
    {"van.body", models::vanBody},
    {"wheel", models::wheel},
    {"train.tankwagon", models::tankWagon},
    {"rails.long", models::railsLong},
    {"helicopter", models::helicopter},
    {"helicopter.body", models::helicopterBody},
    {"helicopter.rotor", models::helicopterRotor},
    {"house", models::house},
    {"watchtower", models::watchtower},
    {"bunker", models::bunker},
    {"wall", models::wall},
    {"crate", models::crate},
    {"barrel", models::barrel},
    {"sandbags", models::sandbags},
    {"tree", models::tree},
    {"rock", models::rock},
    {"target", models::target},
};

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char matters: passing tolower a negative char, as bytes beyond ASCII can be, is
    // undefined.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Every soldier part in every kit and skin tone.
std::vector<std::string> kitNames() {
    std::vector<std::string> out;
    for (std::string_view part : models::kSoldierParts) {
        std::string stem = "soldier." + std::string(part);
        // Only this part is also listed bare; the others appear with a kit, alone or followed by a
        // tone.
        if (part == "arm.right") out.push_back(stem);
        for (std::string_view kit : models::kSoldierKits) {
            out.push_back(stem + "." + std::string(kit));
            for (char tone : {'0', '1', '2'}) out.push_back(stem + "." + std::string(kit) + "." + tone);
        }
    }
    return out;
}

// The answer points into the static table, so it stays valid and callers need not own it.
const NamedMesh* entry(std::string_view name) {
    std::string key = lower(name);
    for (const auto& m : kMeshes)
        if (key == m.name) return &m;
    return nullptr;
}
}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::find(std::string_view name) {
    const NamedMesh* e = entry(name);
    if (!e) {
        std::string key = lower(name);
        // Reached only after the table has missed, so a lent mesh cannot hide a built-in one.
        if (auto lent = lent_.find(key); lent != lent_.end()) return lent->second;
        if (auto kit = built_.find(key); kit != built_.end()) return kit->second;
        auto dressed = models::soldierKitPart(key);
        // A refusal is not remembered, so asking again for an unknown name goes through all these
        // steps again.
        if (!dressed) return nullptr;
        auto mesh = std::make_shared<const Mesh>(std::move(*dressed));
        built_.emplace(key, mesh);
        return mesh;
    }
    // Keyed by the table's spelling, so "Cube" and "CUBE" share one mesh.
    auto it = built_.find(e->name);
    if (it != built_.end()) return it->second;
    auto mesh = std::make_shared<const Mesh>(e->make());
    built_.emplace(e->name, mesh);
    return mesh;
}

std::string MeshLibrary::lend(std::string_view stem, std::shared_ptr<const Mesh> mesh) {
    // The '#' keeps lent names apart from the built-in ones.
    std::string name = lower(stem) + "#" + std::to_string(++lentSerial_);
    lent_[name] = std::move(mesh);
    return name;
}

void MeshLibrary::takeBack(std::string_view name) {
    // A name not on loan is ignored, so handing one back twice does no harm.
    auto it = lent_.find(lower(name));
    if (it != lent_.end()) lent_.erase(it);
}

bool MeshLibrary::knows(std::string_view name) {
    // The table is tried first because the kit list is built afresh for each call that gets past
    // it.
    if (entry(name)) return true;
    // Kit names are checked by their grammar, without building the mesh.
    std::string key = lower(name);
    for (const std::string& n : kitNames())
        if (n == key) return true;
    return false;
}

std::vector<std::string> MeshLibrary::names() {
    std::vector<std::string> out;
    for (const auto& m : kMeshes) out.emplace_back(m.name);
    for (const std::string& n : kitNames()) out.push_back(n);
    return out;
}

}  // namespace platform
