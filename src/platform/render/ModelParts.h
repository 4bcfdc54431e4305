// Shared helpers of the model builders.
#pragma once

#include "platform/render/Mesh.h"

namespace platform::models {

// Turns a part's y axis onto the x or z axis (wheels, barrels, tubes).
inline Quat alongX() { return Quat::euler(0, 0, 90); }
inline Quat alongZ() { return Quat::euler(90, 0, 0); }

// Parts used by both a whole model and its pieces; each adds itself in the
// builder's current frame.
void addSoldierHead(MeshBuilder& b);
void addSoldierTorso(MeshBuilder& b);
void addSoldierArm(MeshBuilder& b);
void addSoldierLeg(MeshBuilder& b);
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
