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
//   soldier.arm.right          the grip hand's arm, bent further at the elbow
//
// Soldier parts come in kits: "soldier.<part>.<kit>" and, with a skin tone
// 0 to 2, "soldier.<part>.<kit>.<tone>" ("soldier.head.desert.1"). The kits
// are kSoldierKits; the plain names wear "woodland" with tone 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"
#include "platform/render/Palette.h"

namespace platform::models {

// What a soldier wears, and his skin.
struct SoldierKit {
    Color uniform = palette::kUniform;
    Color uniformDark = palette::kUniformDark;
    Color trousers = palette::kTrousers;
    Color helmet = palette::kHelmet;
    Color boots = palette::kBoots;
    Color skin = palette::kSkin;

    // A kit by name ("woodland" for a name it does not know) and tone.
    static SoldierKit named(std::string_view kit, int skinTone);
};
inline constexpr std::string_view kSoldierKits[] = {"woodland", "forest", "desert", "sand", "snow", "alpine", "black"};
inline constexpr std::string_view kSoldierParts[] = {"head", "torso", "arm", "arm.right", "leg"};

// ---- people and what they carry
Mesh soldier();      // 1.8 m, standing
Mesh soldierHead();
Mesh soldierTorso();
Mesh soldierArm();
Mesh soldierLeg();
// A soldier part in a kit by its mesh name; nothing for names that are not.
std::optional<Mesh> soldierKitPart(std::string_view name);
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
