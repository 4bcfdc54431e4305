// People and the weapons they carry.
#include "platform/render/Models.h"

#include <algorithm>

#include "platform/render/ModelParts.h"
#include "platform/render/Palette.h"

namespace platform::models {

using namespace palette;

namespace {
// Matches the leg, whose sole ends at -0.885 - 0.015 = -0.9 from the hip, so the figure stands on
// y = 0. Change both together.
constexpr float kHipHeight = 0.9f;
constexpr float kShoulderHeight = 1.5f;
// With the helmet dome reaching 0.148 + 0.104 above this point, the figure is about 1.81 m tall.
constexpr float kNeckHeight = 1.56f;
constexpr float kHipSpread = 0.1f;
constexpr float kShoulderSpread = 0.28f;
// Elbow bends (degrees) of the arm that steadies the forend and of the arm
// whose hand holds the grip.
constexpr float kSupportArmBend = 13.f;
// Past 90 degrees the forearm points slightly upwards: the hand ends about 0.35 m ahead of the
// elbow and 0.05 m above it.
constexpr float kTriggerArmBend = 98.f;
}  // namespace

SoldierKit SoldierKit::named(std::string_view kit, int skin) {
    // Starts from the default colours, and a branch overwrites what differs. Forest, snow and
    // alpine set no boots and so keep the default ones; a name without a branch, such as
    // "woodland", keeps everything.
    SoldierKit k;
    if (kit == "forest") {
        k.uniform = {0.3f, 0.31f, 0.2f};
        k.uniformDark = {0.22f, 0.2f, 0.14f};
        k.trousers = {0.36f, 0.33f, 0.23f};
        k.helmet = {0.25f, 0.27f, 0.18f};
    } else if (kit == "desert") {
        k.uniform = {0.64f, 0.55f, 0.38f};
        k.uniformDark = {0.47f, 0.4f, 0.27f};
        k.trousers = {0.58f, 0.5f, 0.35f};
        k.helmet = {0.56f, 0.48f, 0.33f};
        k.boots = {0.42f, 0.32f, 0.2f};
    } else if (kit == "sand") {
        k.uniform = {0.7f, 0.63f, 0.47f};
        k.uniformDark = {0.4f, 0.33f, 0.22f};
        k.trousers = {0.5f, 0.44f, 0.31f};
        k.helmet = {0.63f, 0.56f, 0.4f};
        k.boots = {0.36f, 0.27f, 0.17f};
    } else if (kit == "snow") {
        k.uniform = {0.84f, 0.85f, 0.86f};
        k.uniformDark = {0.62f, 0.64f, 0.66f};
        k.trousers = {0.78f, 0.79f, 0.8f};
        k.helmet = {0.88f, 0.88f, 0.88f};
    } else if (kit == "alpine") {
        k.uniform = {0.8f, 0.82f, 0.84f};
        k.uniformDark = {0.4f, 0.43f, 0.46f};
        k.trousers = {0.5f, 0.53f, 0.56f};
        k.helmet = {0.82f, 0.83f, 0.84f};
    } else if (kit == "black") {
        k.uniform = {0.11f, 0.11f, 0.12f};
        k.uniformDark = {0.16f, 0.16f, 0.17f};
        k.trousers = {0.14f, 0.14f, 0.15f};
        k.helmet = {0.09f, 0.09f, 0.1f};
        k.boots = {0.06f, 0.06f, 0.06f};
    }
    constexpr Color kSkins[] = {kSkin, {0.72f, 0.53f, 0.4f}, {0.48f, 0.33f, 0.24f}};
    // Clamping keeps the index inside the three tones: -1 gives tone 0 and 7 gives tone 2.
    k.skin = kSkins[std::clamp(skin, 0, 2)];
    return k;
}

// The origin is the neck joint and the face looks along +z. Features are separate shapes sunk into
// the skull, so moving the skull means moving them too.
void addSoldierHead(MeshBuilder& b, const SoldierKit& kit) {
    b.color(kit.skin).ellipsoid({0, 0.12f, 0.005f}, {0.09f, 0.11f, 0.1f}, 8, 12);
    b.color(kit.skin).ellipsoid({0, 0.065f, 0.03f}, {0.068f, 0.05f, 0.07f}, 6, 12);  // jaw
    for (float side : {-1.f, 1.f}) {
        b.color(kit.skin).ellipsoid({side * 0.09f, 0.115f, 0}, {0.018f, 0.03f, 0.022f}, 3, 6);  // ear
        b.color(kEyeWhite).ellipsoid({side * 0.034f, 0.124f, 0.088f}, {0.017f, 0.01f, 0.01f}, 3, 6);
        // The front reaches z = 0.103, 0.005 beyond the white at 0.098, so the dark spot stays
        // visible.
        b.color(kDark).sphere({side * 0.034f, 0.124f, 0.096f}, 0.007f, 4, 6);            // eye
        b.color(kHair).box({side * 0.034f, 0.143f, 0.097f}, {0.038f, 0.009f, 0.012f});  // brow
        b.color(kLeather).box({side * 0.094f, 0.1f, 0.0f}, {0.008f, 0.09f, 0.014f});    // chin strap
    }
    b.color(kit.skin).ellipsoid({0, 0.104f, 0.103f}, {0.015f, 0.026f, 0.022f}, 3, 6);  // nose
    b.color(kLips).box({0, 0.068f, 0.093f}, {0.04f, 0.01f, 0.014f});                    // mouth
    // Helmet: a dome over the skull on a rim that shades the brow.
    b.color(kit.helmet).dome({0, 0.148f, -0.005f}, {0.124f, 0.104f, 0.134f}, 5, 14);
    // The rim is 0.018 wider than the dome on every side, which makes it stand out as a brim.
    b.color(kit.helmet).ellipsoid({0, 0.148f, -0.008f}, {0.142f, 0.014f, 0.152f}, 3, 14);
    b.color(kit.uniformDark).ellipsoid({0, 0.178f, -0.005f}, {0.118f, 0.012f, 0.128f}, 2, 14);  // band
}

// The origin is at hip height, in the middle between the legs. The layers overlap on purpose of
// closing gaps: the seat covers the leg tops and the neck runs up into the head's frame.
void addSoldierTorso(MeshBuilder& b, const SoldierKit& kit) {
    b.color(kit.trousers).ellipsoid({0, 0.04f, 0}, {0.19f, 0.1f, 0.12f}, 5, 12);  // seat
    b.color(kLeather).ellipsoid({0, 0.1f, 0}, {0.2f, 0.035f, 0.13f}, 3, 12);      // belt
    b.color(kMetal).box({0, 0.1f, 0.13f}, {0.05f, 0.035f, 0.01f});                // buckle
    b.color(kit.uniform).ellipsoid({0, 0.36f, 0}, {0.2f, 0.28f, 0.125f}, 8, 12);
    // Slightly larger than the body ellipsoid beneath it (0.205 against 0.2 across), so the vest
    // colour covers the uniform at chest height.
    b.color(kit.uniformDark).ellipsoid({0, 0.4f, 0.008f}, {0.205f, 0.18f, 0.132f}, 6, 12);  // vest
    for (float side : {-1.f, 1.f}) {
        b.color(kLeather).box({side * 0.075f, 0.29f, 0.128f}, {0.07f, 0.08f, 0.04f});  // pouch
        b.color(kit.uniform).sphere({side * 0.2f, 0.56f, 0}, 0.075f, 6, 8);           // shoulder
    }
    b.color(kit.uniformDark).ellipsoid({0, 0.38f, -0.165f}, {0.15f, 0.18f, 0.075f}, 8, 12);  // pack
    b.color(kit.uniformDark).cylinder({0, 0.62f, 0}, 0.07f, 0.04f, 12);                      // collar
    b.color(kit.skin).cylinder({0, 0.66f, 0.005f}, 0.048f, 0.1f, 10);                        // neck
}

// An arm hanging from the shoulder, bent forward at the elbow by `bend`
// degrees: the arm whose hand holds the grip is bent far more than the one
// that steadies the forend. The hand lies 0.35 m on from the elbow.
void addSoldierArm(MeshBuilder& b, const SoldierKit& kit, float bend) {
    constexpr float kUpper = 0.32f;
    // Longer than the 0.32 m between the joints, so the rounded ends run into the shoulder and the
    // elbow and no gap opens when the arm bends.
    b.color(kit.uniform).capsule({0, -kUpper * 0.5f, 0}, 0.062f, kUpper + 0.06f, 6, 8);  // upper arm
    Vec3 elbow{0, -kUpper, 0};
    Quat fore = Quat::euler(-bend, 0, 0);  // swings the forearm's hanging line forward
    // Unit vector from the elbow towards the hand. Forearm, cuff and hand are placed along it and
    // also turned by `fore`, so position and orientation stay in step for any bend.
    Vec3 down = fore * Vec3{0, -1, 0};
    b.color(kit.uniform).sphere(elbow, 0.058f, 4, 8);
    b.color(kit.uniform).capsule(elbow + down * 0.15f, 0.054f, 0.3f, 6, 8, fore);             // forearm
    b.color(kit.uniformDark).cylinder(elbow + down * 0.285f, 0.056f, 0.03f, 10, fore);        // cuff
    b.color(kit.skin).ellipsoid(elbow + down * 0.35f, {0.038f, 0.055f, 0.048f}, 6, 8, fore);  // hand
}

// Hangs from the hip at the origin. Thigh and shin overlap around the knee at about -0.45, where
// the pad hides the joint.
void addSoldierLeg(MeshBuilder& b, const SoldierKit& kit) {
    b.color(kit.trousers).capsule({0, -0.24f, 0}, 0.085f, 0.46f, 6, 8);  // thigh
    b.color(kit.trousers).capsule({0, -0.6f, 0}, 0.07f, 0.4f, 6, 8);     // shin
    b.color(kit.uniformDark).ellipsoid({0, -0.45f, 0.06f}, {0.06f, 0.055f, 0.03f}, 3, 6);  // knee pad
    b.color(kit.boots).cylinder({0, -0.79f, 0}, 0.074f, 0.12f, 10);                         // boot shaft
    b.color(kit.boots).ellipsoid({0, -0.845f, 0.045f}, {0.075f, 0.055f, 0.15f}, 6, 8);
    b.color(kDark).box({0, -0.885f, 0.04f}, {0.15f, 0.03f, 0.3f});  // sole
}

Mesh soldier() {
    MeshBuilder b;
    SoldierKit kit;
    for (float side : {-1.f, 1.f}) {
        // Each part is modelled around its own joint, so the frame must be set before the part is
        // added. These offsets are what a rig of separate parts needs to reproduce the same
        // figure.
        b.setFrame({side * kHipSpread, kHipHeight, 0});
        addSoldierLeg(b, kit);
        b.setFrame({side * kShoulderSpread, kShoulderHeight, 0});
        // Both arms take the small bend here, so they hang almost straight; the strong bend is
        // reached only through the part name "arm.right".
        addSoldierArm(b, kit, kSupportArmBend);
    }
    b.setFrame({0, kHipHeight, 0});
    addSoldierTorso(b, kit);
    b.setFrame({0, kNeckHeight, 0});
    addSoldierHead(b, kit);
    return b.build("soldier");
}

// The empty braces stand for a default SoldierKit, which is the plain look with tone 0.
Mesh soldierHead() { return soldierPart("head", {}, "soldier.head"); }

Mesh soldierTorso() { return soldierPart("torso", {}, "soldier.torso"); }

Mesh soldierArm() { return soldierPart("arm", {}, "soldier.arm"); }

Mesh soldierLeg() { return soldierPart("leg", {}, "soldier.leg"); }

// Builds one part around its own joint without setting a frame. A part name outside the five adds
// no shapes, yet build still runs, so callers check the name first, as soldierKitPart does.
Mesh soldierPart(std::string_view part, const SoldierKit& kit, std::string name) {
    MeshBuilder b;
    if (part == "head") addSoldierHead(b, kit);
    else if (part == "torso") addSoldierTorso(b, kit);
    else if (part == "arm") addSoldierArm(b, kit, kSupportArmBend);
    else if (part == "arm.right") addSoldierArm(b, kit, kTriggerArmBend);
    else if (part == "leg") addSoldierLeg(b, kit);
    return b.build(std::move(name));
}

// Parses the name from left to right and gives nullopt at the first piece that does not fit.
// "soldier.head.desert.1" yields part "head", kit "desert" and tone 1; "soldier.arm.right" yields
// a part with the default kit.
std::optional<Mesh> soldierKitPart(std::string_view name) {
    constexpr std::string_view kStem = "soldier.";
    // substr from 0 copes with names shorter than the stem, so "soldier" alone is rejected here
    // without an exception.
    if (name.substr(0, kStem.size()) != kStem) return std::nullopt;
    std::string_view rest = name.substr(kStem.size());
    std::string_view part;
    // Longest first: "arm.right" before "arm".
    for (std::string_view p : {"arm.right", "head", "torso", "arm", "leg"})
        if (rest.substr(0, p.size()) == p && (rest.size() == p.size() || rest[p.size()] == '.')) {
            // A match counts only at the end of the name or before a dot, so "arms" is not taken
            // for "arm". Were "arm" tried first, "right" would be read as a kit name.
            part = p;
            break;
        }
    if (part.empty()) return std::nullopt;
    rest = rest.substr(part.size());
    if (rest.empty()) return soldierPart(part, {}, std::string(name));
    rest = rest.substr(1);  // the dot
    // With no further dot, find gives npos and the whole remainder is the kit name.
    std::string_view kitName = rest.substr(0, rest.find('.'));
    // SoldierKit::named falls back to the defaults without a word, so unknown kits have to be
    // turned away here. A new kit needs an entry in kSoldierKits as well as a branch there.
    if (std::find(std::begin(kSoldierKits), std::end(kSoldierKits), kitName) == std::end(kSoldierKits))
        return std::nullopt;
    int skin = 0;
    // A remainder longer than the kit name means a dot follows. "desert." leaves an empty tone and
    // "desert.12" one of two characters; both are rejected.
    if (kitName.size() < rest.size()) {
        std::string_view tone = rest.substr(kitName.size() + 1);
        if (tone.size() != 1 || tone[0] < '0' || tone[0] > '2') return std::nullopt;
        skin = tone[0] - '0';
    }
    // The mesh keeps the full name it was asked for, including kit and tone.
    return soldierPart(part, SoldierKit::named(kitName, skin), std::string(name));
}

Mesh rifle() {
    MeshBuilder b;
    // The butt lies 0.36 m behind the grip, so a soldier holding the grip
    // has the butt at his shoulder.
    b.color(kWood).box({0, -0.01f, -0.25f}, {0.05f, 0.12f, 0.22f});            // stock
    // Boxes take full sizes around their centre: the stock above ends at -0.25 - 0.11 = -0.36, the
    // butt distance given there.
    b.color(kWood).box({0, 0.045f, -0.22f}, {0.045f, 0.03f, 0.14f});           // cheek rest
    b.color(kWood).box({0, -0.06f, -0.06f}, {0.04f, 0.1f, 0.05f}, Quat::euler(20, 0, 0));  // grip
    b.color(kMetal).box({0, 0.02f, 0.05f}, {0.055f, 0.07f, 0.36f});            // receiver
    b.color(kWood).box({0, 0.0f, 0.38f}, {0.055f, 0.06f, 0.3f});               // forend
    b.color(kMetal).cylinder({0, 0.025f, 0.63f}, 0.011f, 0.56f, 8, alongZ());  // barrel
    b.color(kMetal).cylinder({0, 0.025f, 0.92f}, 0.018f, 0.05f, 8, alongZ());  // muzzle brake
    b.color(kMetal).box({0, -0.05f, 0.1f}, {0.04f, 0.08f, 0.07f});             // magazine
    b.color(kMetal).box({0, -0.035f, -0.02f}, {0.012f, 0.03f, 0.07f});         // trigger guard
    b.color(kMetal).cylinder({0.04f, 0.04f, -0.05f}, 0.006f, 0.06f, 6, alongX());  // bolt handle
    b.color(kMetal).sphere({0.075f, 0.04f, -0.05f}, 0.012f, 4, 6);
    // Scope: tube, objective bell, eyepiece and two mounts.
    b.color(kMetal).cylinder({0, 0.1f, 0.06f}, 0.022f, 0.32f, 12, alongZ());
    // Starts at 0.215, just inside the tube's end at 0.22, and ends at 0.285, where the glass disc
    // begins.
    b.color(kMetal).cylinder({0, 0.1f, 0.25f}, 0.031f, 0.07f, 12, alongZ());
    b.color(kMetal).cylinder({0, 0.1f, -0.12f}, 0.028f, 0.06f, 12, alongZ());
    b.color(kGlass).cylinder({0, 0.1f, 0.288f}, 0.026f, 0.006f, 12, alongZ());
    // Spans y 0.047 to 0.087, reaching into both the receiver (top 0.055) and the tube (bottom
    // 0.078).
    b.color(kMetal).box({0, 0.067f, -0.02f}, {0.02f, 0.04f, 0.02f});
    b.color(kMetal).box({0, 0.067f, 0.14f}, {0.02f, 0.04f, 0.02f});
    return b.build("rifle");
}

Mesh launcher() {
    MeshBuilder b;
    b.color(kOlive).cylinder({0, 0, 0.1f}, 0.045f, 1.0f, 12, alongZ());     // tube
    b.color(kOliveDark).cylinder({0, 0, -0.42f}, 0.06f, 0.08f, 12, alongZ());  // rear flare
    b.color(kOliveDark).cylinder({0, 0, 0.69f}, 0.07f, 0.18f, 12, alongZ());   // warhead body
    // A cone is placed by its base: 0.78 is where the warhead body ends (0.69 + 0.09), and the tip
    // lies at 1.03.
    b.color(kOliveDark).cone({0, 0, 0.78f}, 0.07f, 0.25f, 12, alongZ());       // warhead nose
    b.color(kWood).box({0, -0.09f, 0.0f}, {0.035f, 0.12f, 0.045f});            // grips
    b.color(kWood).box({0, -0.09f, 0.22f}, {0.035f, 0.12f, 0.045f});
    b.color(kMetal).box({-0.05f, 0.05f, 0.15f}, {0.02f, 0.06f, 0.05f});        // sight
    return b.build("launcher");
}

Mesh grenade() {
    MeshBuilder b;
    // Centre height equals the vertical radius, which puts the lowest point on y = 0.
    b.color(kOliveDark).ellipsoid({0, 0.042f, 0}, {0.032f, 0.042f, 0.032f}, 8, 12);
    b.color(kSteel).cylinder({0, 0.09f, 0}, 0.012f, 0.025f, 8);
    b.color(kSteel).box({0.026f, 0.068f, 0}, {0.01f, 0.06f, 0.015f}, Quat::euler(0, 0, -15));
    return b.build("grenade");
}

}  // namespace platform::models
