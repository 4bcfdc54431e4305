// Shared helpers of the model builders.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/Mesh.h"
#include "platform/render/Models.h"

namespace platform::models {

// Turns a part's y axis onto the x or z axis (wheels, barrels, tubes).
inline Quat alongX() { return Quat::euler(0, 0, 90); }
inline Quat alongZ() { return Quat::euler(90, 0, 0); }

// Parts used by both a whole model and its pieces; each adds itself in the
// builder's current frame.
void addSoldierHead(MeshBuilder& b, const SoldierKit& kit);
void addSoldierTorso(MeshBuilder& b, const SoldierKit& kit);
void addSoldierArm(MeshBuilder& b, const SoldierKit& kit, float elbowBendDeg);
void addSoldierLeg(MeshBuilder& b, const SoldierKit& kit);
// One soldier part ("head", "torso", "arm", "arm.right", "leg") in a kit.
Mesh soldierPart(std::string_view part, const SoldierKit& kit, std::string name);
void addTankHull(MeshBuilder& b);
void addTankTurret(MeshBuilder& b);
void addHelicopterBody(MeshBuilder& b);
void addHelicopterRotor(MeshBuilder& b);

// A mesh of one part alone (the animated pieces of a model).
inline Mesh partMesh(void (*addPart)(MeshBuilder&), const char* name) {
    MeshBuilder b;
    addPart(b);
    return b.build(name);
}

}  // namespace platform::models
