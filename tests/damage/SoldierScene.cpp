// The bodies of the soldier tests' shared scene builders.
#include "SoldierScene.h"

namespace soldier_test {

// The bones nest as Hips, Spine1 and Head, so their local heights add up to 0.9 + 0.3 + 0.5 = 1.7,
// the same as on a living soldier. The rifle hangs from the root, outside that chain.
SceneObject& SoldierScene::ragdollTemplate(const std::string& name) {
    SceneObject& root = engine.createTemplate(name);
    SceneObject& hips = engine.createTemplate("Hips", &root);
    hips.transform().setLocalPosition({0, 0.9f, 0});
    SceneObject& spine = engine.createTemplate("Spine1", &hips);
    spine.transform().setLocalPosition({0, 0.3f, 0});
    SceneObject& head = engine.createTemplate("Head", &spine);
    head.transform().setLocalPosition({0, 0.5f, 0});
    SceneObject& rifle = engine.createTemplate("Rifle", &root);
    rifle.transform().setLocalPosition({0.3f, 1.1f, 0.2f});
    return root;
}

// Builds a soldier whose bones all lie on the vertical axis above the root. The half turn below
// therefore makes it face bullets that fly towards +z without moving any bone centre.
Soldier SoldierScene::soldier(const std::string& name, Vec3 position, const SoldierOptions& o) {
    Soldier s;
    s.root = &object(name, position);
    s.root->transform().setRotation(Quat::euler(0, 180, 0));
    auto* body = s.root->addComponent<RigidBody>();
    // A kinematic body without gravity stays where it was put, so the distances the tests expect
    // hold until the bullet lands.
    body->isKinematic = true;
    body->useGravity = false;
    if (o.withDamage) {
        s.damage = s.root->addComponent<DamageManager>();
        for (int i = 0; i < o.ragdolls; ++i) {
            // The position in the list matches the number in the name, so body index 2 brings out
            // "DeadBody2(Clone)".
            SceneObject& t = ragdollTemplate("DeadBody" + std::to_string(i));
            s.damage->deadbody.emplace_back(&t);
        }
    }
    s.hips = &object("Hips", {0, 0.9f, 0}, s.root);
    s.torso = &object(o.torsoName, {0, 0.3f, 0}, s.hips);
    // Only the torso carries the tag, which makes the head the untagged bone of the same soldier.
    if (o.specialForce) s.torso->setTag("SpecialForce");
    s.torso->addComponent<BoxCollider>()->size = {0.5f, 0.6f, 0.3f};
    s.torsoHit = s.torso->addComponent<Hit_Body2>();
    s.head = &object(o.headName, {0, 0.5f, 0}, s.torso);
    s.head->addComponent<SphereCollider>()->radius = 0.15f;
    if (o.hitHeadReceiver) {
        s.headOnly = s.head->addComponent<Hit_Head>();
    } else {
        s.headHit = s.head->addComponent<Hit_Body2>();
        s.headHit->Suffix = 2;
    }
    return s;
}

// This only places the bullet; it flies as the caller runs frames. The target must differ from the
// start, since the flight direction is their difference.
KitBullet& SoldierScene::fire(Vec3 from, Vec3 target, int damage, int hitForce) {
    SceneObject& b = object("Bullet", from);
    b.transform().setRotation(Quat::lookRotation(target - from));
    auto* bullet = b.addComponent<KitBullet>();
    bullet->speed = 6000.f;
    bullet->maxDistance = 5000.f;
    bullet->damage = damage;
    bullet->hitForce = hitForce;
    return *bullet;
}

// The shot comes from straight in front along z, and the call returns once the bullet is gone. A
// failed ASSERT here ends only this helper, not the calling test, and it requires the return type
// void.
void SoldierScene::shoot(SceneObject& bone, float distance, int damage) {
    Vec3 at = bone.transform().position();
    Ref<KitBullet> bullet = &fire(at - Vec3{0, 0, distance}, at, damage);
    for (int i = 0; i < 120 && bullet; ++i) engine.step(kFrame);
    ASSERT_FALSE(bullet) << "the bullet never struck";
}

ScoreManager& SoldierScene::scoreDisplay() {
    SceneObject& o = object("ScoreManager");
    auto* s = o.addComponent<ScoreManager>();
    // The texts are linked before any frame runs, so the display has them from its start.
    s->ScoreText = object("ScoreText", {}, &o).addComponent<UIText>();
    s->CoinsText = object("CoinsText", {}, &o).addComponent<UIText>();
    s->BestText = object("BestText", {}, &o).addComponent<UIText>();
    return *s;
}

// Objects marked for destruction can still be in the engine's list, so they are left out of the
// result.
std::vector<SceneObject*> SoldierScene::clones(const std::string& templateName) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : engine.sceneObjects())
        if (o->name() == templateName + "(Clone)" && !o->isPendingDestroy()) out.push_back(o);
    return out;
}

int SoldierScene::ragdollCount() const {
    int n = 0;
    for (SceneObject* o : engine.sceneObjects()) {
        const std::string& name = o->name();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. Copies of every DeadBody number count, but the templates, which lack the
        // "(Clone)" ending, do not.
        bool copy = name.rfind("DeadBody", 0) == 0 && name.size() > 7 && name.ends_with("(Clone)");
        n += copy && !o->isPendingDestroy();
    }
    return n;
}

// Finds the first whole-line match at or after `from`. That index must not be negative: as a
// size_t it would become huge and the search would end at once with -1.
int SoldierScene::lineIndex(const std::string& line, int from) const {
    const auto& ls = log.lines();
    for (size_t i = size_t(from); i < ls.size(); ++i)
        if (ls[i] == line) return int(i);
    return -1;
}

}  // namespace soldier_test
