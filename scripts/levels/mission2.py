#!/usr/bin/env python3
"""Writes the mission 2 levels and the soldiers they use.

Mission 2 is fought over a long valley floor at height 21.22, where the
level's scatterer drops its raiders (x 2.4..29.4, z -93..275). The player
holds a raised post at the south end; raiders, waves, patrols and free
runners come up the valley. Each level is its own place: its own hills,
colours, light, cover and weather, and more and faster enemies than the one
before.

Run from the repository root: scripts/levels/mission2.py
It rewrites content/scenes/Mission2Level1..5.json, the wave-point templates
content/templates/Mission2Wave*.json and the mission 2 soldier templates.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
FLOOR = 21.22                     # the valley floor: the scatterer's height
T_CORNER = (-260.0, -260.0)       # terrain corner (x, z)
T_SIZE = 600.0                    # terrain side in metres
T_HEIGHT = 300.0                  # terrain height range: tall, so the mesh paints no dry-grass band
T_RES = 65
POST = (16.0, -178.0)             # the player's post (x, z)
POST_HEIGHT = 4.0                 # the post's deck above the floor

def write(path, text):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(text)

def dumps(obj):
    return json.dumps(obj, indent=2)

# ---------------------------------------------------------------- soldiers

def load_json(path):
    text = open(os.path.join(ROOT, path)).read()
    text = "\n".join(l for l in text.split("\n") if not l.strip().startswith("//"))
    return json.loads(text)

def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)

def soldier(name, tag="Enemy", attack_on=True, clips=None, extra=(), speed=5.0, drain=0.05):
    """A copy of the infantry soldier under `name`, its attack on or held back."""
    t = load_json("content/templates/Infantry.json")
    t["name"] = name
    t["tag"] = tag
    marine = component(t, "MarineTroopHitDownToRun")
    marine["fields"]["localSpeed"] = speed
    marine["fields"]["healthDecrease"] = drain
    if not attack_on:
        marine["enabled"] = False
    if clips:
        component(t, "Animation")["fields"]["clips"] = clips
    t["components"] += list(extra)
    return t

CAPSULE = {"type": "CharacterController", "fields": {"center": [0, 0.95, 0], "height": 1.8, "radius": 0.35}}

def soldier_templates():
    """The soldiers of mission 2 at each pace (speed, drain per frame)."""
    out = {}
    for pace, (speed, drain) in PACES.items():
        out["Mission2Raider" + pace] = (
            "A raider the level's scatterer drops over the valley floor: it waits,\n"
            "its attack held back, until the instructions are dismissed, then runs\n"
            "at the player.",
            soldier("Mission2Raider" + pace, attack_on=False, speed=speed, drain=drain,
                    extra=[{"type": "waitAndOpenAttack", "fields": {"marine": "/"}}]))
    out["Mission2Patroller"] = (
        "A patrolling soldier: it walks its route (scenes set PatrolBehavior\n"
        "patrolPoints) with a call at each stop, and once it comes within 5 of its\n"
        "run point (EnemyRunPoint cubePoint) it turns to attack.",
        soldier("Mission2Patroller", attack_on=False,
                clips=["SoldierAim", "SoldierFire", "SoldierPatrolWalk", "SoldierPatrolIdle"],
                extra=[dict(CAPSULE),
                       {"type": "PatrolBehavior", "fields": {
                           "patrolWalkSpeed": 2,
                           "patrolWalkAnimationList": ["SoldierPatrolWalk"],
                           "patrolIdleAnimationList": ["SoldierPatrolIdle"],
                           "roar4LegsSound": "PatrolCall",
                           "delayAtPatrolPointMin": 2, "delayAtPatrolPointMax": 4}},
                       {"type": "EnemyRunPoint", "fields": {"marine": "/", "patrol": "/"}}]))
    out["Mission2Runner"] = (
        "A free runner: it wanders the valley and the hills at random on its\n"
        "character controller and never attacks; every hit on it counts.",
        soldier("Mission2Runner", attack_on=False,
                extra=[dict(CAPSULE),
                       {"type": "Enemy", "fields": {"Myself": "Model", "RunPose": "SoldierRun",
                                                     "IdlePose": "SoldierIdle", "Speed": 3}}]))
    return out

PACES = {"": (5.0, 0.05), "Fast": (6.0, 0.06), "Storm": (7.0, 0.07)}

# ---------------------------------------------------------------- ground

def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)

CORE = (-45.0, 75.0, -240.0, 300.0)  # the flat valley floor: x0, x1, z0, z1

def core_distance(x, z):
    x0, x1, z0, z1 = CORE
    dx = max(x0 - x, 0.0, x - x1)
    dz = max(z0 - z, 0.0, z - z1)
    return math.hypot(dx, dz)

def grid(hills, ramp=40.0):
    """Terrain samples (0..1), row by row along +z, and a sampler of world heights."""
    step = T_SIZE / (T_RES - 1)
    rows = []
    for j in range(T_RES):
        z = T_CORNER[1] + j * step
        row = []
        for i in range(T_RES):
            x = T_CORNER[0] + i * step
            h = FLOOR + smoothstep(0, ramp, core_distance(x, z)) * hills(x, z)
            row.append(round(min(max(h / T_HEIGHT, 0.0), 1.0), 6))
        rows.append(row)

    def sample(x, z):
        gx = min(max((x - T_CORNER[0]) / step, 0), T_RES - 1.0001)
        gz = min(max((z - T_CORNER[1]) / step, 0), T_RES - 1.0001)
        i, j = int(gx), int(gz)
        fx, fz = gx - i, gz - j
        a = rows[j][i] * (1 - fx) + rows[j][i + 1] * fx
        b = rows[j + 1][i] * (1 - fx) + rows[j + 1][i + 1] * fx
        return (a * (1 - fz) + b * fz) * T_HEIGHT
    return rows, sample

# ---------------------------------------------------------------- scene parts

def obj(name, position=(0, 0, 0), rotation=None, components=(), children=(), tag=None, id=None, scale=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    t = {"position": [round(v, 3) for v in position]}
    if rotation:
        t["rotation"] = list(rotation)
    if scale:
        t["scale"] = list(scale)
    o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o

# The terrain mesh paints its own grass by height and slope; a renderer
# colour tints it, so the level's "ground" tint turns that grass into sand,
# snow or dry fields.
def mesh(name, color=None):
    f = {"mesh": name}
    if color:
        f["color"] = list(color)
    return {"type": "MeshRenderer", "fields": f}

def box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center)}}

def prop(kind, x, z, sample, rot=0.0, color=None, solid=None, scale=None, lift=0.0):
    """A piece of scenery standing on the ground; `solid` gives it a box to bump into."""
    comps = [mesh(kind, color)]
    if solid:
        comps.append(box(solid, (0, solid[1] / 2, 0)))
    return obj(kind.capitalize(), (x, sample(x, z) + lift, z), (0, rot, 0), comps, scale=scale)

def in_lane(x, z):
    """True inside the raiders' lane (the scatter strip and the run to the post)."""
    return -8 < x < 40 and z > -200


# ---------------------------------------------------------------- levels

def hills_green(x, z):
    return 30 * (0.55 + 0.45 * math.sin(x / 37.0 + 1.3) * math.cos(z / 51.0)) + 8 * math.sin(x / 13.0) * math.sin(z / 17.0)

def hills_canyon(x, z):
    # mesas: stepped cliffs that rise sharply from the floor
    raw = 48 + 14 * math.sin(x / 45.0) * math.cos(z / 70.0)
    steps = math.floor(raw / 12.0) * 12.0 + 12.0 * smoothstep(0.75, 1.0, (raw / 12.0) % 1.0)
    return steps

def hills_snow(x, z):
    ridge = abs(math.sin(x / 70.0 + z / 150.0))
    return 18 + 26 * ridge + 5 * math.sin(z / 31.0) * math.cos(x / 37.0)

def hills_farm(x, z):
    return 10 + 8 * math.sin(x / 70.0) * math.cos(z / 45.0) + 4 * math.sin((x + z) / 19.0)

def hills_fortress(x, z):
    plateau = 34 + 6 * math.sin(x / 31.0) * math.sin(z / 43.0)
    return plateau * smoothstep(5, 25, core_distance(x, z))

LEVELS = [
    {
        "scene": "Mission2Level1", "next": "Mission2Level2", "place": "Green Valley",
        "story": "a green river valley in the morning: wooded hills on both sides, a stream along the east bank, the raiders strung out over the grass",
        "hills": hills_green, "ground": [1.0, 1.0, 1.0, 1],
        "sky": {"skyTopColor": [0.3, 0.52, 0.85, 1], "skyHorizonColor": [0.85, 0.88, 0.9, 1],
                "groundColor": [0.3, 0.34, 0.24, 1], "ambientColor": [0.46, 0.48, 0.5, 1],
                "fog": True, "fogMode": "Linear", "fogColor": [0.8, 0.84, 0.88, 1],
                "fogStartDistance": 300, "fogEndDistance": 1500},
        "sun": {"rotation": [28, -60, 0], "color": [1, 0.93, 0.8, 1], "intensity": 1.1},
        "scatter": (5, 8), "pace": "", "waves": [(6, 250), (26, 230)], "totalSpawn": 4,
        "patrols": [(-30, 30), (58, 90)], "runners": [(-120, 60), (140, -20)],
        "props": "trees", "text": "Raiders are hiding along the valley floor. Hit as many of them as were dropped before they reach your post. Watch the patrols on the banks.",
    },
    {
        "scene": "Mission2Level2", "next": "Mission2Level3", "place": "Red Canyon",
        "story": "a desert canyon at noon between red mesas, dry and bright, rocks and old sandbag posts along the walls",
        "hills": hills_canyon, "ground": [1.75, 1.0, 1.05, 1],
        "sky": {"skyTopColor": [0.35, 0.55, 0.82, 1], "skyHorizonColor": [0.95, 0.88, 0.74, 1],
                "groundColor": [0.5, 0.38, 0.26, 1], "ambientColor": [0.55, 0.5, 0.44, 1],
                "fog": True, "fogMode": "Linear", "fogColor": [0.93, 0.86, 0.74, 1],
                "fogStartDistance": 350, "fogEndDistance": 1800},
        "sun": {"rotation": [70, -20, 0], "color": [1, 0.97, 0.88, 1], "intensity": 1.25},
        "scatter": (6, 9), "pace": "", "waves": [(4, 260), (20, 240), (29, 215)], "totalSpawn": 6,
        "patrols": [(-32, 60), (62, 20)], "runners": [(-100, 150), (120, 100), (-150, -90)],
        "props": "rocks", "text": "The canyon is full of raiders. Hit as many as were dropped before they overrun the post. Waves keep coming up from the north.",
    },
    {
        "scene": "Mission2Level3", "next": "Mission2Level4", "place": "Snow Pass",
        "story": "a snowy mountain pass at dusk under dark pines and high white ridges, concrete bunkers at the valley sides",
        "hills": hills_snow, "ramp": 120.0, "ground": [2.3, 1.7, 3.6, 1],
        "sky": {"skyTopColor": [0.2, 0.25, 0.45, 1], "skyHorizonColor": [0.85, 0.7, 0.62, 1],
                "groundColor": [0.5, 0.52, 0.58, 1], "ambientColor": [0.5, 0.5, 0.58, 1],
                "fog": True, "fogMode": "Linear", "fogColor": [0.72, 0.68, 0.72, 1],
                "fogStartDistance": 220, "fogEndDistance": 1200},
        "sun": {"rotation": [12, 110, 0], "color": [1, 0.78, 0.62, 1], "intensity": 0.95},
        "scatter": (7, 10), "pace": "Fast", "waves": [(5, 260), (16, 240), (28, 255)], "totalSpawn": 9,
        "patrols": [(-28, 10), (60, 70), (-25, 150)], "runners": [(-90, 40), (110, -60), (150, 150)],
        "props": "pines", "text": "Raiders are crossing the pass in the snow, and they are quicker now. Hit as many as were dropped before they reach you.",
    },
    {
        "scene": "Mission2Level4", "next": "Mission2Level5", "place": "Farm Village",
        "story": "a farm village on low rolling fields under an overcast sky, houses and stone walls either side of the track",
        "hills": hills_farm, "ground": [1.25, 0.95, 1.0, 1],
        "sky": {"skyTopColor": [0.48, 0.52, 0.58, 1], "skyHorizonColor": [0.74, 0.76, 0.78, 1],
                "groundColor": [0.35, 0.35, 0.3, 1], "ambientColor": [0.52, 0.53, 0.55, 1],
                "fog": True, "fogMode": "Linear", "fogColor": [0.7, 0.72, 0.74, 1],
                "fogStartDistance": 200, "fogEndDistance": 1100},
        "sun": {"rotation": [45, 30, 0], "color": [0.92, 0.94, 1, 1], "intensity": 0.85},
        "scatter": (8, 11), "pace": "Fast", "waves": [(3, 265), (12, 250), (22, 270), (29, 235)], "totalSpawn": 12,
        "patrols": [(-30, 40), (60, 120), (-28, 180)], "runners": [(-110, 100), (130, 20), (-60, -120), (90, 180)],
        "props": "village", "text": "The village is taken. Raiders are in the fields and more are coming down the track. Hit as many as were dropped before they reach the post.",
    },
    {
        "scene": "Mission2Level5", "next": "Mission3Level1", "place": "Sunset Fortress",
        "story": "a walled fortress valley at sunset under high plateau cliffs, watchtowers on both sides and a red sky",
        "hills": hills_fortress, "ground": [1.3, 0.88, 1.0, 1],
        "sky": {"skyTopColor": [0.28, 0.22, 0.45, 1], "skyHorizonColor": [0.98, 0.55, 0.32, 1],
                "groundColor": [0.4, 0.3, 0.26, 1], "ambientColor": [0.55, 0.45, 0.45, 1],
                "fog": True, "fogMode": "Linear", "fogColor": [0.85, 0.55, 0.42, 1],
                "fogStartDistance": 250, "fogEndDistance": 1300},
        "sun": {"rotation": [22, -70, 0], "color": [1, 0.68, 0.5, 1], "intensity": 1.25},
        "scatter": (10, 13), "pace": "Storm", "waves": [(4, 270), (12, 255), (20, 275), (28, 250)], "totalSpawn": 16,
        "patrols": [(-30, 20), (60, 60), (-30, 140), (62, 190)], "runners": [(-130, 40), (140, 80), (-70, 200), (100, -120)],
        "props": "fortress", "text": "The last stand of mission 2: the fortress valley is swarming, and the waves come fast. Hit as many raiders as were dropped before they storm the post.",
    },
]


# ---------------------------------------------------------------- assembly

def scenery(kind, sample, rng):
    """The level's cover and landmarks, kept out of the raiders' lane."""
    out = []
    def spots(n, xs, zs, min_core=0.0):
        got = 0
        while got < n:
            x, z = rng.uniform(*xs), rng.uniform(*zs)
            if in_lane(x, z) or core_distance(x, z) < min_core:
                continue
            got += 1
            yield x, z
    if kind in ("trees", "pines"):
        colour = [0.3, 0.55, 0.28, 1] if kind == "trees" else [0.2, 0.32, 0.26, 1]
        for x, z in spots(70, (-200, 220), (-150, 300), 8):
            s = rng.uniform(2.2, 3.4)
            out.append(prop("tree", x, z, sample, rng.uniform(0, 360), colour, scale=(s, s, s)))
        for x, z in spots(12, (-40, 70), (-150, 290)):
            s = rng.uniform(2.0, 2.8)
            out.append(prop("tree", x, z, sample, rng.uniform(0, 360), colour, solid=(0.6, 4, 0.6), scale=(s, s, s)))
    if kind == "trees":
        out.append(obj("Stream", (70, FLOOR + 0.04, 30), components=[mesh("cube", [0.32, 0.5, 0.7, 1])],
                       scale=(7, 0.05, 540)))
    if kind == "pines":
        for x, z, r in [(-28, -60, 20), (62, 30, -25), (-30, 110, 10), (64, 200, -15)]:
            out.append(prop("bunker", x, z, sample, 180 + r, solid=(5, 2, 4)))
    if kind in ("rocks", "pines"):
        for x, z in spots(40, (-60, 90), (-150, 300)):
            s = rng.uniform(1.5, 4.0)
            out.append(prop("rock", x, z, sample, rng.uniform(0, 360), [0.62, 0.42, 0.3, 1] if kind == "rocks" else None,
                            solid=(1.6 * s, 1.0 * s, 1.2 * s), scale=(s, s, s)))
    if kind == "rocks":
        for x, z in [(-20, -40), (50, 10), (-25, 130), (55, 170), (-15, 220)]:
            out.append(prop("sandbags", x, z, sample, 180))
            out.append(prop("crate", x + 2, z - 1, sample, 15, solid=(1, 1, 1)))
    if kind == "village":
        for x, z, r in [(-30, -40, 90), (-34, 20, 85), (-29, 85, 95), (-36, 150, 90), (-31, 215, 92),
                        (60, -10, -90), (64, 55, -85), (59, 125, -92), (66, 190, -88), (61, 250, -90)]:
            out.append(prop("house", x, z, sample, r, solid=(6, 3.2, 8)))
        for z in range(-100, 280, 22):
            out.append(prop("wall", -16, z, sample, 90, solid=(4, 2, 0.4)))
            out.append(prop("wall", 48, z + 11, sample, 90, solid=(4, 2, 0.4)))
        for x, z in spots(30, (-200, 220), (-150, 300), 12):
            out.append(prop("tree", x, z, sample, rng.uniform(0, 360), [0.4, 0.5, 0.3, 1], scale=(2.5, 2.5, 2.5)))
    if kind == "fortress":
        for x, z in [(-25, -60), (58, -30), (-28, 60), (60, 100), (-26, 180), (58, 240)]:
            out.append(prop("watchtower", x, z, sample, 0, solid=(3, 6.2, 3), scale=(1.4, 1.4, 1.4)))
        for z in range(-120, 300, 8):
            if z % 48 == 0:
                continue  # gates
            out.append(prop("wall", -40, z, sample, 90, [0.7, 0.6, 0.5, 1], solid=(4, 2, 0.4), scale=(1, 1.6, 1)))
            out.append(prop("wall", 72, z, sample, 90, [0.7, 0.6, 0.5, 1], solid=(4, 2, 0.4), scale=(1, 1.6, 1)))
        for x, z in [(-10, -20), (45, 40), (-12, 160), (46, 210)]:
            out.append(prop("barrel", x, z, sample, 0, solid=(0.6, 0.9, 0.6)))
            out.append(prop("crate", x + 1.5, z, sample, 30, solid=(1, 1, 1)))
    return out

def post(sample):
    """The player's post: a raised block with sandbags round its deck."""
    x, z = POST
    base = sample(x, z)
    deck = base + POST_HEIGHT
    parts = [obj("Block", (x, base + POST_HEIGHT / 2, z), components=[mesh("cube", [0.52, 0.5, 0.46, 1]),
                 box((1, 1, 1))], scale=(8, POST_HEIGHT, 8))]
    for dx, dz, r in [(0, 3.6, 0), (-2.6, 3.1, 20), (2.6, 3.1, -20), (-3.6, 0.5, 90), (3.6, 0.5, 90)]:
        parts.append(obj("Sandbags", (x + dx, deck, z + dz), (0, r, 0), [mesh("sandbags")]))
    parts.append(obj("Crate", (x - 2.8, deck, z - 2.5), (0, 20, 0), [mesh("crate")]))
    return parts, deck

def level_scene(n, L):
    rng = random.Random(1000 + n)
    rows, sample = grid(L["hills"], L.get("ramp", 40.0))
    heights = [v for row in rows for v in row]
    post_parts, deck = post(sample)
    wave_names = []
    for k, (wx, wz) in enumerate(L["waves"]):
        name = "Mission2WaveL%d%s" % (n, "ABCDEFG"[k])
        wave_names.append(name)
        wave = soldier(name, speed=PACES[L["pace"]][0], drain=PACES[L["pace"]][1])
        wave["transform"] = {"position": [wx, FLOOR, wz], "rotation": [0, 180, 0]}
        write("content/templates/%s.json" % name,
              "// A soldier of the waves of %s (%s): it enters at the far end of the\n"
              "// valley and runs at the player as soon as it appears.\n" % (L["scene"], L["place"]) + dumps(wave) + "\n")
    scene = [
        # A player who never chose a rifle pack gets pack 1, as the menu's Play gives.
        {"name": "DefaultPack", "components": [{"type": "PracticeRange", "fields": {"defaultPack": 1}}]},
        obj("Sun", rotation=L["sun"]["rotation"], components=[{"type": "Light", "fields": {
            "type": "Directional", "color": L["sun"]["color"], "intensity": L["sun"]["intensity"]}}]),
        obj("Sky", components=[{"type": "RenderSettings", "fields": L["sky"]}]),
        obj("Terrain", (T_CORNER[0], 0, T_CORNER[1]), tag="terrain", components=[
            {"type": "Terrain", "fields": {"resolution": T_RES, "size": [T_SIZE, T_HEIGHT, T_SIZE], "heights": heights}},
            mesh("terrain", L["ground"])]),
        {"template": "Mission2Rig", "name": "Player",
         "transform": {"position": [POST[0], round(deck + 0.1, 3), POST[1]]},
         "overrides": {
             "LevelUI/InstructionPanel/Box/Text": {"UIText": {"text": L["text"]}},
             "LevelUI/ClearPanel/Box/Next": {"UIButton": {"onClick": [{
                 "target": "/Player/LevelUI/ClearScreen", "operation": "NextGame",
                 "argKind": "text", "text": L["next"]}]}}}},
        obj("Post", children=post_parts),
        obj("Raiders", components=[{"type": "RandomInstantiate", "fields": {
            "enemy": "template:Mission2Raider" + L["pace"], "min": L["scatter"][0], "max": L["scatter"][1]}}]),
        obj("Waves", components=[{"type": "Spawn", "fields": {
            "enemy": ["template:" + w for w in wave_names], "totalSpawn": L["totalSpawn"]}}]),
    ]
    for k, (px, pz) in enumerate(L["patrols"]):
        side = -1 if px < 16 else 1
        route = [(px, pz), (px + side * 10, pz + 25), (px - side * 4, pz + 50), (px - side * 12, pz + 20)]
        ids = []
        points = []
        for m, (rx, rz) in enumerate(route):
            pid = "patrol%d_%d" % (k, m)
            ids.append("#" + pid)
            points.append(obj("Point%d" % m, (rx, sample(rx, rz), rz), id=pid))
        scene.append(obj("PatrolRoute%d" % k, children=points))
        scene.append({"template": "Mission2Patroller", "name": "Patroller%d" % k,
                      "transform": {"position": [px, round(sample(px, pz) + 0.05, 3), pz - 8], "rotation": [0, 0, 0]},
                      "overrides": {"": {"PatrolBehavior": {"patrolPoints": ids},
                                         "EnemyRunPoint": {"cubePoint": ids[2]},
                                         "MarineTroopHitDownToRun": {"zombieForDist": "/Player"}}}})
    for k, (rx, rz) in enumerate(L["runners"]):
        scene.append({"template": "Mission2Runner", "name": "Runner%d" % k,
                      "transform": {"position": [rx, round(sample(rx, rz) + 0.1, 3), rz]}})
    scene.append(obj("Scenery", children=scenery(L["props"], sample, rng)))
    header = ("// %s: %s. Mission 2, level %d (%s).\n"
              "// The scatterer drops %d to %d raiders over the valley floor (the level's\n"
              "// target); %d soldiers come in waves of %d from the far end once the\n"
              "// instructions are dismissed; %d patrols walk the banks and turn to attack at\n"
              "// their run points; %d free runners roam the map. Next leads to %s.\n"
              "// Written by scripts/levels/mission2.py.\n") % (
        L["scene"], L["story"], n, L["place"], L["scatter"][0], L["scatter"][1] - 1, L["totalSpawn"],
        len(L["waves"]), len(L["patrols"]), len(L["runners"]), L["next"])
    write("content/scenes/%s.json" % L["scene"], header + dumps(scene) + "\n")

def clips():
    src = load_json("content/clips/soldiers.json")
    def under_model(clip, length, wrap):
        c = json.loads(json.dumps(clip))
        c["length"] = length
        c["wrapMode"] = wrap
        scale = length / clip["length"]
        for curve in c["curves"]:
            curve["path"] = "Model/" + curve["path"]
            for key in ("position", "rotation"):
                for frame in curve.get(key, []):
                    frame["time"] = round(frame["time"] * scale, 4)
        return c
    out = {"SoldierPatrolWalk": under_model(src["SoldierRun"], 1.1, "Loop"),
           "SoldierPatrolIdle": under_model(src["SoldierIdle"], 2.0, "Loop")}
    write("content/clips/patrols.json",
          "// Clips of patrolling soldiers. They play on the soldier's own clip player\n"
          "// (paths below the soldier, through its \"Model\"): a slow walk and a stand.\n"
          "// Written by scripts/levels/mission2.py from the soldiers' run and idle.\n" + dumps(out) + "\n")

def main():
    for name, (comment, t) in soldier_templates().items():
        lines = "".join("// " + l + "\n" for l in comment.split("\n"))
        write("content/templates/%s.json" % name, lines + "// Written by scripts/levels/mission2.py.\n" + dumps(t) + "\n")
    clips()
    for n, L in enumerate(LEVELS, start=1):
        level_scene(n, L)

if __name__ == "__main__":
    main()
