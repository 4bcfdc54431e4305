// World poses read from transforms must always match the composition of the
// local poses up the parent chain, whatever changed in between (the engine
// caches them).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// Rebuilds world poses from local values by walking up to the root, and compares them with what
// the transforms report. Random trees are built from a fixed seed, then moved, turned, scaled and
// reparented, with reads in between so that kept poses exist before the next change. One test
// allows small rounding differences; others compare bits, which works only while the rebuild does
// the same arithmetic in the same order as the engine. The later tests use small trees with known
// numbers for reparenting, copying and the pose version, a number that changes when the world pose
// does.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose composed from local values alone, walking to the root.
Pose composed(const Transform& t) {
    // A root's local values are its world values, returned as stored with no normalizing, so the
    // bitwise test holds for roots too.
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose p = composed(*t.parent());
    // The parent's scale stretches the offset before the parent's rotation turns it. Under a
    // parent at (10, 0, 0) with scale 2 and no turn, a local (1, 0, 0) lands at (12, 0, 0).
    // Regrouping these operations can change the last bits and break the exact comparison.
    return {p.position + p.rotation * Vec3::scale(p.scale, t.localPosition()),
            (p.rotation * t.localRotation()).normalized(), Vec3::scale(p.scale, t.localScale())};
}

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

void expectWorldPosesMatch(const std::vector<SceneObject*>& objects, const std::string& after) {
    for (SceneObject* o : objects) {
        if (o->isDestroyed()) continue;
        const Transform& t = o->transform();
        Pose want = composed(t);
        std::string what = o->name() + " after " + after;
        expectNear(t.position(), want.position, what + " (position)");
        expectNear(t.lossyScale(), want.scale, what + " (scale)");
        // A quaternion and its negative are the same turn, so the sign of the dot product is
        // dropped. A bound of 0.9999 lets the two differ by about 1.6 degrees.
        EXPECT_GT(std::fabs(Quat::dot(t.rotation(), want.rotation)), 0.9999f) << what << " (rotation)";
    }
}

TEST(Transform, WorldPoseFollowsEveryChangeInTheTree) {
    Engine engine;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    // Braced initializers are evaluated left to right, so the three draws go to x, y and z in that
    // order and a run can be repeated.
    auto vec = [&](float k) { return Vec3{unit(rng) * k, unit(rng) * k, unit(rng) * k}; };
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 24; ++i) {
        // The first object has nobody to choose from, and size() - 1 would wrap around on the
        // empty list. Later ones pick an object made before them, so the tree starts without
        // cycles.
        SceneObject* parent = i == 0 ? nullptr : objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)];
        // Objects 0, 7, 14 and 21 become roots. The random parent was already drawn for the last
        // three, so this line does not shift the numbers that follow.
        if (i % 7 == 0) parent = nullptr;  // a few roots
        SceneObject& o = engine.createObject("Node" + std::to_string(i), parent);
        o.transform().setLocalPosition(vec(3));
        o.transform().setLocalEulerAngles(vec(90));
        // Each factor stays between 0.5 and 1.5, away from zero and from mirroring.
        o.transform().setLocalScale(Vec3{1.f, 1.f, 1.f} + vec(0.5f));
        objects.push_back(&o);
    }
    expectWorldPosesMatch(objects, "building");

    // Each change is read back at once (a read must see it) and again
    // after a later change higher up (the read must not keep old values).
    for (int round = 0; round < 300; ++round) {
        SceneObject& o = *objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)];
        // This may be the same object as the first or a relative of it. The check stays valid,
        // because composed() follows whatever parent the call left in place.
        SceneObject& other = *objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)];
        Transform& t = o.transform();
        std::string what;
        switch (round % 11) {
            case 0: t.setLocalPosition(vec(4)); what = "setLocalPosition"; break;
            case 1: t.setPosition(vec(10)); what = "setPosition"; break;
            case 2: t.setRotation(Quat::euler(vec(180))); what = "setRotation"; break;
            case 3: t.rotate(vec(30)); what = "rotate (self)"; break;
            case 4: t.rotate(vec(30), Space::World); what = "rotate (world)"; break;
            case 5: t.translate(vec(2)); what = "translate"; break;
            case 6: t.setLocalScale(Vec3{1.f, 1.f, 1.f} + vec(0.6f)); what = "setLocalScale"; break;
            case 7: t.setParent(&other.transform(), true); what = "setParent keeping the world pose"; break;
            // This case falls on rounds 8, 19, 30 and so on, which alternate between even and odd,
            // so it detaches and attaches in turn.
            case 8: t.setParent(round % 2 ? &other.transform() : nullptr, false); what = "setParent"; break;
            case 9: t.lookAt(vec(20)); what = "lookAt"; break;
            default: t.rotateAround(vec(5), Vec3::up(), 25.f); what = "rotateAround"; break;
        }
        expectWorldPosesMatch(objects, what);
        // The EXPECT checks do not stop the test, and one wrong pose would be reported again for
        // its children and in later rounds.
        if (HasFailure()) return;
    }
}

// Unlike ==, this tells 0 from -0 and accepts no rounding at all. It looks at raw memory, so it
// suits only plain values without padding.
bool sameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Readers often want one world value alone (a step reads the position, a
// turn the rotation): whatever was read in between, every value must come
// out exactly as composed from the local values, bit for bit.
TEST(Transform, WorldValuesReadOneAtATimeMatchTheCompositionExactly) {
    Engine engine;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    auto vec = [&](float k) { return Vec3{unit(rng) * k, unit(rng) * k, unit(rng) * k}; };
    auto pick = [&](const std::vector<SceneObject*>& v) { return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)]; };
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 16; ++i) {
        // Objects 0, 5, 10 and 15 are roots. The parent is drawn only when one is wanted, so
        // pick() is not called on the empty list.
        SceneObject* parent = i % 5 == 0 ? nullptr : pick(objects);
        SceneObject& o = engine.createObject("Node" + std::to_string(i), parent);
        o.transform().setLocalPosition(vec(3));
        o.transform().setLocalEulerAngles(vec(90));
        if (i % 3 == 0) o.transform().setLocalScale(Vec3{1.f, 1.f, 1.f} + vec(0.5f));
        objects.push_back(&o);
    }
    for (int round = 0; round < 400; ++round) {
        Transform& t = pick(objects)->transform();
        switch (round % 6) {
            case 0: t.setPosition(vec(10)); break;
            case 1: t.setRotation(Quat::euler(vec(180))); break;
            case 2: t.setLocalPosition(vec(4)); break;
            case 3: t.rotate(vec(30)); break;
            case 4: t.setLocalScale(Vec3{1.f, 1.f, 1.f} + vec(0.6f)); break;
            default: t.setParent(round % 4 ? &pick(objects)->transform() : nullptr, round % 3 == 0); break;
        }
        // Reading single values of random objects leaves some parts of a pose up to date while
        // others still wait, and the next change has to cope with any such mixture.
        for (int reads = 0; reads < 3; ++reads) {
            const Transform& r = pick(objects)->transform();
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
                case 0: (void)r.position(); break;
                case 1: (void)r.rotation(); break;
                case 2: (void)r.lossyScale(); break;
                default: (void)r.inverseTransformDirection({0, 0, 1}); break;
            }
        }
        // The full check reads every value of all objects, which would wipe out those mixtures.
        // Running it on rounds 3, 7, 11 and so on lets four rounds of changes pile up first.
        if (round % 4 != 3) continue;
        for (SceneObject* o : objects) {
            const Transform& r = o->transform();
            Pose want = composed(r);
            Vec3 p = r.position(), s = r.lossyScale();
            Quat q = r.rotation();
            ASSERT_TRUE(sameBits(&p, &want.position, sizeof p)) << o->name() << " position, round " << round;
            ASSERT_TRUE(sameBits(&q, &want.rotation, sizeof q)) << o->name() << " rotation, round " << round;
            ASSERT_TRUE(sameBits(&s, &want.scale, sizeof s)) << o->name() << " scale, round " << round;
            Vec3 back = r.inverseTransformDirection(r.transformDirection({0.3f, -0.2f, 0.9f}));
            // Turning a direction out and back does not restore its exact bits, so the expected
            // value makes the same round trip with the composed rotation instead of using the
            // starting vector.
            Vec3 want3 = want.rotation.inverse() * (want.rotation * Vec3{0.3f, -0.2f, 0.9f});
            ASSERT_TRUE(sameBits(&back, &want3, sizeof back)) << o->name() << " inverse rotation, round " << round;
        }
    }
}

TEST(Transform, KeepingTheWorldPoseWhenReparented) {
    Engine engine;
    SceneObject& a = engine.createObject("A");
    SceneObject& b = engine.createObject("B");
    SceneObject& child = engine.createObject("Child", &a);
    a.transform().setPosition({5, 0, 0});
    b.transform().setPosition({0, 0, 9});
    b.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({1, 2, 3});
    // A stands at (5, 0, 0) without a turn, so the child is at (6, 2, 3).
    Vec3 before = child.transform().position();
    // With no second argument the world pose is kept, so the local values must be worked out anew
    // against B, which is both moved and turned.
    child.transform().setParent(&b.transform());
    expectNear(child.transform().position(), before, "reparented");
    // B goes from 9 to 19 along z. Its quarter turn does not matter here, as a parent's move adds
    // to the child's position unrotated.
    b.transform().setPosition({0, 0, 19});
    expectNear(child.transform().position(), before + Vec3{0, 0, 10}, "its new parent moved");
    // The child must have left A's subtree for good; a leftover link would drag it along by -55 in
    // x.
    a.transform().setPosition({-50, 0, 0});
    expectNear(child.transform().position(), before + Vec3{0, 0, 10}, "its old parent moved");
}

TEST(Transform, CopiesLeaveNoStalePoses) {
    Engine engine;
    SceneObject& squad = engine.createObject("Squad");
    SceneObject& soldier = engine.createObject("Soldier", &squad);
    SceneObject& hand = engine.createObject("Hand", &soldier);
    squad.transform().setPosition({10, 0, 0});
    soldier.transform().setLocalPosition({0, 0, 2});
    hand.transform().setLocalPosition({0.3f, 1.2f, 0});
    // This read also makes the original's world pose known before the copy is taken, so a copy
    // that took it over would show up below.
    expectNear(hand.transform().position(), {10.3f, 1.2f, 2}, "building");

    SceneObject* copy = engine.spawn(soldier, {0, 0, 40}, Quat::euler(0, 180, 0));
    ASSERT_NE(copy, nullptr);
    Transform* copiedHand = copy->transform().find("Hand");
    ASSERT_NE(copiedHand, nullptr);
    // Half a turn about y sends the hand's offset (0.3, 1.2, 0) to (-0.3, 1.2, 0), and the copy's
    // own place adds 40 in z.
    expectNear(copiedHand->position(), {-0.3f, 1.2f, 40}, "the copy");
    expectNear(hand.transform().position(), {10.3f, 1.2f, 2}, "the original, after the copy");

    copy->transform().setPosition({0, 0, 60});
    expectNear(copiedHand->position(), {-0.3f, 1.2f, 60}, "the copy moved");
    expectNear(hand.transform().position(), {10.3f, 1.2f, 2}, "the original, after the copy moved");

    // The original must still follow its own parent after being copied: 20 from the squad plus 0.3
    // from the hand.
    squad.transform().setPosition({20, 0, 0});
    expectNear(hand.transform().position(), {20.3f, 1.2f, 2}, "the squad moved");
}

// Setting both at once leaves every local and world value of the tree as
// setPosition then setRotation leave them, bit for bit, and moves the pose
// version of the same transforms, whether both values change, one or none.
TEST(Transform, PositionAndRotationTogetherMatchOneAfterTheOther) {
    Engine engine;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    auto vec = [&](float k) { return Vec3{unit(rng) * k, unit(rng) * k, unit(rng) * k}; };
    // Two copies of one tree: a scaled, turned squad over soldiers over bones.
    std::vector<SceneObject*> apart, together;
    for (int i = 0; i < 9; ++i) {
        // Drawn once per node, outside the loop over the trees, so both copies get identical bits.
        const Vec3 at = vec(2), turn = vec(60), scale = Vec3{1.f, 1.f, 1.f} + vec(0.4f);
        for (auto* tree : {&apart, &together}) {
            // Node i hangs under node (i - 1) / 2: 1 and 2 under 0, 3 and 4 under 1, 7 and 8 under
            // 3. The root needs its own case, since integer division would give it index 0 of an
            // empty list.
            SceneObject* parent = i == 0 ? nullptr : (*tree)[static_cast<size_t>((i - 1) / 2)];
            SceneObject& o = engine.createObject("Node" + std::to_string(i), parent);
            o.transform().setLocalPosition(at);
            o.transform().setLocalEulerAngles(turn);
            if (i % 4 == 0) o.transform().setLocalScale(scale);
            tree->push_back(&o);
        }
    }
    for (int round = 0; round < 120; ++round) {
        const size_t node = std::uniform_int_distribution<size_t>(0, apart.size() - 1)(rng);
        Transform& a = apart[node]->transform();
        Transform& b = together[node]->transform();
        // A third of the rounds hands back the current position and another third the current
        // rotation. Both are read from the first tree, and the second must match it bit for bit by
        // then.
        const Vec3 p = round % 3 == 1 ? a.position() : vec(5);
        const Quat q = round % 3 == 2 ? a.rotation() : Quat::euler(vec(180));
        std::vector<uint32_t> before;
        for (SceneObject* o : apart) before.push_back(o->transform().poseVersion());
        std::vector<uint32_t> beforeTogether;
        for (SceneObject* o : together) beforeTogether.push_back(o->transform().poseVersion());
        a.setPosition(p);
        a.setRotation(q);
        b.setPositionAndRotation(p, q);
        for (size_t i = 0; i < apart.size(); ++i) {
            const Transform& x = apart[i]->transform();
            const Transform& y = together[i]->transform();
            const std::string what = "node " + std::to_string(i) + ", round " + std::to_string(round);
            // Two calls may advance the version further than one, so the numbers themselves are
            // not compared, only whether each node's version changed.
            EXPECT_EQ(x.poseVersion() != before[i], y.poseVersion() != beforeTogether[i]) << what << ": moved";
            Vec3 lp = x.localPosition(), lp2 = y.localPosition(), wp = x.position(), wp2 = y.position();
            Quat lq = x.localRotation(), lq2 = y.localRotation(), wq = x.rotation(), wq2 = y.rotation();
            ASSERT_TRUE(sameBits(&lp, &lp2, sizeof lp)) << what << ": local position";
            ASSERT_TRUE(sameBits(&lq, &lq2, sizeof lq)) << what << ": local rotation";
            ASSERT_TRUE(sameBits(&wp, &wp2, sizeof wp)) << what << ": position";
            ASSERT_TRUE(sameBits(&wq, &wq2, sizeof wq)) << what << ": rotation";
        }
    }
}

TEST(Transform, PoseVersionCountsWorldChangesOnly) {
    Engine engine;
    SceneObject& root = engine.createObject("Root");
    SceneObject& leaf = engine.createObject("Leaf", &root);
    uint32_t v = leaf.transform().poseVersion();
    (void)leaf.transform().position();
    (void)root.transform().rotation();
    EXPECT_EQ(leaf.transform().poseVersion(), v) << "reads change nothing";
    root.transform().setPosition({1, 0, 0});
    EXPECT_NE(leaf.transform().poseVersion(), v) << "a parent's move is the leaf's move";
    v = leaf.transform().poseVersion();
    (void)leaf.transform().position();
    root.transform().rotate({0, 10, 0});
    EXPECT_NE(leaf.transform().poseVersion(), v);
    v = leaf.transform().poseVersion();
    leaf.transform().setLocalPosition({0, 1, 0});
    EXPECT_NE(leaf.transform().poseVersion(), v) << "its own move";
    (void)leaf.transform().position();
    v = leaf.transform().poseVersion();
    leaf.transform().setLocalPosition({0, 1, 0});
    root.transform().setPosition({1, 0, 0});
    EXPECT_EQ(leaf.transform().poseVersion(), v) << "the values it already had";
    root.transform().setPosition({0, 0, 0});
    (void)leaf.transform().position();
    v = leaf.transform().poseVersion();
    // Zero and minus zero compare equal with ==, so a setter that used it to skip unchanged values
    // would miss this move.
    root.transform().setPosition({-0.f, 0, 0});
    EXPECT_NE(leaf.transform().poseVersion(), v) << "a new value, if only in its sign";
}

}  // namespace
