#!/usr/bin/env python3
"""Writes the creatures: the wolf's template, its clips and its sounds.

The wolf is built from primitives in a grey-brown coat with a pale muzzle
and dark legs, about 1.5 m nose to tail, so it reads clearly through the
scope. Its clips swing the legs, bob the body and move the head; they play
on the wolf's own clip player (paths below the wolf).

Run from the repository root: scripts/levels/creatures.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
COAT = [0.52, 0.47, 0.4, 1]
DARK = [0.28, 0.25, 0.22, 1]
PALE = [0.7, 0.66, 0.58, 1]
SHANK = [0.4, 0.36, 0.31, 1]  # the lower legs, between coat and paw

def write(path, header, obj):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(header + json.dumps(obj, indent=2) + "\n")

def part(name, position, rotation=(0, 0, 0), components=(), children=(), scale=None, active=None):
    o = {"name": name, "transform": {"position": list(position), "rotation": list(rotation)}}
    if scale:
        o["transform"]["scale"] = list(scale)
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o

def mesh(kind, colour, skinned=True):
    return {"type": "MeshRenderer", "fields": {"mesh": kind, "color": colour, "skinned": skinned}}

def receiver():
    return {"type": "Hit_Body", "fields": {"hitSounds": ["BulletHit"], "hitParticle": "template:BloodSpray",
                                           "hitParticleLifeTime": 2}}

def leg(name, x, z):
    return part(name, (x, 0.62, z), components=[mesh("cylinder", DARK)], scale=None, children=[
        # Rounded limbs, the coat running down into darker lower legs, so a
        # wolf through the scope has legs rather than posts.
        part("Upper", (0, -0.16, 0), components=[mesh("capsule", COAT)], scale=(0.17, 0.2, 0.19)),
        part("Lower", (0, -0.44, 0), components=[mesh("capsule", SHANK)], scale=(0.11, 0.19, 0.12)),
        part("Paw", (0, -0.6, 0.04), components=[mesh("sphere", DARK)], scale=(0.12, 0.06, 0.16)),
    ])

def wolf():
    legs = [leg("LegFL", -0.15, 0.42), leg("LegFR", 0.15, 0.42), leg("LegBL", -0.15, -0.42), leg("LegBR", 0.15, -0.42)]
    for l in legs:
        l["components"] = []  # the hip is a pivot only
    body = part("Body", (0, 0.78, 0), components=[
        {"type": "CapsuleCollider", "fields": {"radius": 0.26, "height": 1.3, "direction": 2}},
        receiver(),
        {"type": "BloodFallDownActive", "fields": {"hitCheck": ".", "blood": "Blood"}},
    ], children=[
        part("Coat", (0, 0, 0), (90, 0, 0), [mesh("capsule", COAT)], scale=(0.5, 0.62, 0.5)),
        part("Chest", (0, -0.06, 0.36), components=[mesh("sphere", PALE)], scale=(0.4, 0.42, 0.4)),
        part("Blood", (0.2, 0.05, 0), (0, 0, 70), [mesh("sphere", [0.55, 0.02, 0.02, 1], False)],
             scale=(0.45, 0.05, 0.6), active=False),
    ])
    head = part("Head", (0, 1.02, 0.74), components=[
        {"type": "SphereCollider", "fields": {"radius": 0.19}},
        receiver(),
    ], children=[
        part("Skull", (0, 0, 0), components=[mesh("sphere", COAT)], scale=(0.34, 0.3, 0.36)),
        part("Muzzle", (0, -0.06, 0.2), components=[mesh("sphere", PALE)], scale=(0.17, 0.15, 0.32)),
        part("Nose", (0, -0.03, 0.36), components=[mesh("sphere", [0.08, 0.07, 0.07, 1])], scale=(0.07, 0.06, 0.06)),
        part("EarL", (-0.09, 0.16, -0.02), (0, 0, 12), [mesh("cone", DARK)], scale=(0.11, 0.2, 0.07)),
        part("EarR", (0.09, 0.16, -0.02), (0, 0, -12), [mesh("cone", DARK)], scale=(0.11, 0.2, 0.07)),
        part("EyeL", (-0.08, 0.05, 0.15), components=[mesh("sphere", [0.95, 0.75, 0.2, 1])], scale=(0.04, 0.04, 0.03)),
        part("EyeR", (0.08, 0.05, 0.15), components=[mesh("sphere", [0.95, 0.75, 0.2, 1])], scale=(0.04, 0.04, 0.03)),
    ])
    tail = part("Tail", (0, 0.88, -0.66), (-120, 0, 0), [mesh("cone", COAT)], scale=(0.14, 0.55, 0.14))
    return {
        "name": "Wolf",
        "tag": "Enemy",
        "components": [
            {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "CharacterController", "fields": {"center": [0, 0.75, 0], "height": 1.5, "radius": 0.45}},
            {"type": "Animation", "fields": {"clip": "idle1", "clips": ["walk", "run", "idle1", "bite", "howl"],
                                             "playAutomatically": True}},
            {"type": "AudioSource", "fields": {"playOnAwake": False, "minDistance": 10}},
            {"type": "Status", "fields": {"hp": 100, "localCoins": 30, "hitsound": "WolfDeath",
                                          "patrolBehaviour": "/", "marine": "/", "activationCode": "/"}},
            {"type": "PatrolBehavior", "fields": {"patrolWalkSpeed": 2.5, "patrolWalkAnimationList": ["walk"],
                                                  "patrolIdleAnimationList": ["idle1", "howl"],
                                                  "roar4LegsSound": "WolfHowl",
                                                  "delayAtPatrolPointMin": 2, "delayAtPatrolPointMax": 4}},
            {"type": "MarineTroopHitDownToRun", "enabled": False, "fields": {
                "attackDist": 3, "moveAnim": "run", "attackAnim": ["bite", "bite"], "idleAnim": "idle1",
                "zombieAttack1": "WolfSnarl", "model": ".", "zombieActivationDistance": 60, "localSpeed": 7,
                "healthDecrease": 0.08}},
            {"type": "EnemyRunPoint", "fields": {"marine": "/", "patrol": "/"}},
            {"type": "ActivationCodeHitDown", "enabled": False,
             "fields": {"PatrolBehaviorVar": "/", "TestingAI_stand_var": "/"}},
        ],
        "children": [body, head, tail] + legs,
    }

def swing(path, amplitude, length, phase=0.0, axis=0, base=(0, 0, 0), keys=4):
    frames = []
    for k in range(keys + 1):
        t = length * k / keys
        import math
        a = amplitude * math.sin(2 * math.pi * (k / keys) + phase)
        v = list(base)
        v[axis] += round(a, 2)
        frames.append({"time": round(t, 4), "value": v})
    return {"path": path, "rotation": frames}

def gait(length, amplitude, bob):
    import math
    curves = [swing("LegFL", amplitude, length, 0), swing("LegBR", amplitude, length, 0),
              swing("LegFR", amplitude, length, math.pi), swing("LegBL", amplitude, length, math.pi),
              swing("Tail", 10, length, 0, axis=1, base=(-120, 0, 0))]
    curves.append({"path": "Body", "position": [
        {"time": round(length * k / 4, 4), "value": [0, round(0.78 + bob * (k % 2), 3), 0]} for k in range(5)]})
    return curves

def clips():
    return {
        "walk": {"length": 0.9, "wrapMode": "Loop", "curves": gait(0.9, 22, 0.02)},
        "run": {"length": 0.45, "wrapMode": "Loop", "curves": gait(0.45, 40, 0.06) + [
            {"path": "Head", "position": [{"time": 0, "value": [0, 0.96, 0.78]}, {"time": 0.45, "value": [0, 0.96, 0.78]}]}]},
        "idle1": {"length": 2.4, "wrapMode": "Loop", "curves": [
            {"path": "Head", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 25, 0]},
                                          {"time": 1.6, "value": [0, -20, 0]}, {"time": 2.4, "value": [0, 0, 0]}]},
            swing("Tail", 8, 2.4, 0, axis=1, base=(-120, 0, 0))]},
        "bite": {"length": 0.6, "wrapMode": "Once", "curves": [
            {"path": "Head", "position": [{"time": 0, "value": [0, 1.02, 0.74]}, {"time": 0.25, "value": [0, 0.9, 0.98]},
                                          {"time": 0.6, "value": [0, 1.02, 0.74]}],
             "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [18, 0, 0]}, {"time": 0.6, "value": [0, 0, 0]}]}]},
        "howl": {"length": 1.8, "wrapMode": "Once", "curves": [
            {"path": "Head", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-50, 0, 0]},
                                          {"time": 1.4, "value": [-50, 0, 0]}, {"time": 1.8, "value": [0, 0, 0]}]}]},
    }

SOUNDS = {
    "WolfHowl": {"length": 1.6, "sampleRate": 22050, "gain": 0.7, "voices": [
        {"wave": "saw", "frequency": 420, "frequencyEnd": 640, "duration": 0.6,
         "envelope": {"attack": 0.2, "decay": 0.2, "sustain": 0.8, "release": 0.2},
         "filter": {"type": "lowpass", "cutoff": 1400}, "vibratoRate": 5, "vibratoDepth": 0.4},
        {"wave": "saw", "start": 0.6, "frequency": 640, "frequencyEnd": 380, "duration": 1.0,
         "envelope": {"attack": 0.05, "decay": 0.3, "sustain": 0.7, "release": 0.5},
         "filter": {"type": "lowpass", "cutoff": 1300}, "vibratoRate": 5, "vibratoDepth": 0.5}]},
    "WolfSnarl": {"length": 0.5, "sampleRate": 22050, "gain": 0.8, "voices": [
        {"wave": "noise", "frequency": 900, "envelope": {"attack": 0.02, "decay": 0.1, "sustain": 0.6, "release": 0.2},
         "filter": {"type": "bandpass", "cutoff": 500, "resonance": 2}, "tremoloRate": 30, "tremoloDepth": 0.7}]},
    "WolfDeath": {"length": 0.9, "sampleRate": 22050, "gain": 0.8, "voices": [
        {"wave": "saw", "frequency": 700, "frequencyEnd": 180, "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.5, "release": 0.4},
         "filter": {"type": "lowpass", "cutoff": 1800, "cutoffEnd": 400}}]},
}

def main():
    write("content/templates/Wolf.json",
          "// A wolf: a four-legged creature. It patrols its route (scenes set\n"
          "// PatrolBehavior patrolPoints) with a howl at each stop; at its run point\n"
          "// (EnemyRunPoint cubePoint) it runs at the player and bites. Its body and\n"
          "// head each take two hits to deal their 100 damage; a wounded body shows\n"
          "// blood. It dies at once with its coins and a yelp, leaving no body.\n"
          "// Written by scripts/levels/creatures.py.\n", wolf())
    write("content/clips/creatures.json",
          "// Clips of the creatures, on the creature's own clip player (paths below it).\n"
          "// Written by scripts/levels/creatures.py.\n", clips())
    write("content/sound/creatures.json",
          "// Sounds of the creatures. Written by scripts/levels/creatures.py.\n", SOUNDS)

if __name__ == "__main__":
    main()
