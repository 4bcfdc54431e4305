// The game's low-poly models, built from boxes, cylinders, cones and
// spheres with their colours baked into the vertices (the renderer's colour
// tints them). Models face +z with y up and stand on y = 0 unless said
// otherwise; sizes are real-world metres.
//
// Models that move in parts come as parts too, each pivoting at its own
// origin, so an animated rig can be assembled from child objects:
//   soldier.leg / soldier.arm  hang down from the hip / shoulder
//   soldier.torso / .head      rise from the hip / neck
//   tank.turret                turns about its ring; tank.hull is the rest
//   helicopter.rotor           spins about its hub; helicopter.body is the rest
#pragma once

#include "platform/render/Mesh.h"

namespace platform::models {

// ---- people and what they carry
Mesh soldier();      // 1.8 m, standing
Mesh soldierHead();
Mesh soldierTorso();
Mesh soldierArm();
Mesh soldierLeg();
Mesh rifle();        // a scoped rifle along +z, origin at the grip
Mesh launcher();     // a shoulder rocket launcher along +z, origin at the grip
Mesh grenade();      // origin at its base

// ---- vehicles
Mesh jeep();
Mesh tank();
Mesh tankHull();
Mesh tankTurret();
Mesh train();        // a steam locomotive
Mesh trainWagon();   // a box wagon
Mesh rails();        // 10 m of track along z
Mesh truckBody();    // an army truck without its wheels, facing +z
Mesh tankerBody();   // an oil tanker lorry without its wheels
Mesh vanBody();      // a van without its wheels
Mesh wheel();        // a road wheel along x, radius 0.5
Mesh tankWagon();    // an oil-tank wagon
Mesh railsLong();    // 100 m of track along z on its ballast
Mesh helicopter();
Mesh helicopterBody();
Mesh helicopterRotor();

// ---- buildings and props
Mesh house();
Mesh watchtower();
Mesh bunker();
Mesh wall();         // 4 m long along x, 2 m high
Mesh crate();        // 1 m
Mesh barrel();
Mesh sandbags();
Mesh tree();
Mesh rock();
Mesh target();       // a shooting-range target board facing -z

}  // namespace platform::models
