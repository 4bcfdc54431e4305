// SoldierUniform: dresses a soldier's body parts in a kit (see the soldier
// kits of platform/render/Models.h) when he starts, so a squad does not
// look cloned. With no `kit` named he wears what suits the level's ground:
// snow kit on snow, desert kit on sand and dry fields, woodland kit on
// grass. Each soldier then takes one of the two kits of that kind and a
// skin tone, picked from where and when he appears, so the same play looks
// the same every time. Only the meshes change: bones, colliders and hit
// boxes stay as the template has them.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class SoldierUniform : public platform::Component {
public:
    // ---- authored
    std::string kit;     // a kit's name ("black" for special forces); empty: the level's
    bool varied = true;  // another kit of the same kind and skin tones across a squad

    void describe(platform::Fields& f) override;
    void onStart() override;

    // The kit kind the active terrain's ground suggests: "woodland",
    // "desert" (sand, or grass tinted dry) or "snow" (a snow-covered
    // terrain, or grass tinted white).
    static std::string kitForGround(platform::Engine& engine);
    // Gives a dead body the meshes and colours of the soldier it stands for,
    // bone by bone (matched by name, as its pose is).
    static void dressLike(platform::Transform& soldier, platform::SceneObject& body);
    // The mesh name a plain soldier part takes in `kitName` and `tone`; other
    // meshes keep their names.
    static std::string dressedMesh(const std::string& mesh, const std::string& kitName, int tone);
};

}  // namespace game
