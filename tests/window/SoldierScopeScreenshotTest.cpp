// A rifleman of the range seen through a scope at 100 m as the window draws
// him: aiming, both hands on his rifle and its barrel along his aim, and
// then carrying it low in his right hand. Checked by the geometry of his bones and by pixel
// colours; the frames are kept next to the build for a look.
#include "DrawnRangeSession.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "platform/anim/Animation.h"
#include "platform/render/MeshRenderer.h"

namespace range_test {
namespace {

// Where the hand lies on an arm bone and where the hands go on the rifle
// (the models' own measures).
constexpr Vec3 kElbow{0, -0.32f, 0};
Vec3 handOn(float bendDeg) { return kElbow + Quat::euler(-bendDeg, 0, 0) * Vec3{0, -0.35f, 0}; }
constexpr Vec3 kGrip{0, -0.05f, -0.05f};
constexpr Vec3 kForend{0, -0.05f, 0.22f};

class SoldierScope : public DrawnRangeSession {
protected:
    SoldierScope() : DrawnRangeSession("scope_", KeepShots::Always) {}
    Camera* scope_ = nullptr;

    // A scope's narrow view onto `target` from 100 m off, a quarter turn
    // round from `facing`, drawn over the player's own view.
    void lookThroughScopeAt(Vec3 target, Vec3 facing) {
        scope_ = engine.createObject("TestScope").addComponent<Camera>();
        scope_->fieldOfView = 2.f;
        scope_->depth = 50;
        Vec3 side = Quat::euler(0, 60, 0) * facing;
        scope_->transform().setPosition(target + side * 100.f + Vec3{0, 1.f, 0});
        scope_->transform().lookAt(target);
    }
    Transform& bone(SceneObject& soldier, const std::string& name) {
        Transform* t = soldier.transform().findDeep(name);
        if (!t) throw MissingReference("no bone " + name);
        return *t;
    }
};

TEST_F(SoldierScope, TheRiflemanAimsWithBothHandsOnHisRifleAndCarriesItSo) {
    SceneObject& rifleman = object("Rifleman3");
    rifleman.getComponent<game::MarineTroopHitDownToRun>()->setEnabled(false);
    auto* clips = rifleman.getComponent<Animation>();
    auto* body = bone(rifleman, "Model").object().getComponent<Animation>();
    body->Stop();  // as the soldier's attack does: the aim takes the upper body
    ASSERT_TRUE(clips->Play("SoldierAim"));
    seconds(0.6);
    Transform& rifle = bone(rifleman, "Rifle");
    Transform& right = bone(rifleman, "RightArm");
    Transform& left = bone(rifleman, "LeftArm");
    auto gripHeld = [&] { return (right.transformPoint(handOn(98)) - rifle.transformPoint(kGrip)).length(); };
    EXPECT_LT(gripHeld(), 0.05f);
    EXPECT_LT((left.transformPoint(handOn(13)) - rifle.transformPoint(kForend)).length(), 0.05f);
    Vec3 aim = rifleman.transform().forward();
    EXPECT_GT(Vec3::dot(rifle.forward(), aim), 0.98f) << "the barrel lies along his aim";
    Vec3 head = bone(rifleman, "Head").transformPoint({0, 0.12f, 0});
    EXPECT_NEAR(rifle.transformPoint({0, 0.1f, 0}).y, head.y, 0.2f) << "the scope at his eye";

    lookThroughScopeAt(rifle.transformPoint({0, 0, 0.1f}), aim);
    engine.time().setTimeScale(0);
    Texture with = shot("aiming");
    rifle.object().getComponent<MeshRenderer>()->setEnabled(false);
    Texture without = shot("aiming_no_rifle");
    rifle.object().getComponent<MeshRenderer>()->setEnabled(true);
    // The barrel ahead of his hands shows dark against what lies behind.
    Vec3 barrel = scope_->worldToScreenPoint(rifle.transformPoint({0, 0.025f, 0.62f}));
    Color b = with.pixel(static_cast<int>(barrel.x), kScreenH - 1 - static_cast<int>(barrel.y));
    Color behind = without.pixel(static_cast<int>(barrel.x), kScreenH - 1 - static_cast<int>(barrel.y));
    EXPECT_LT(b.r + b.g + b.b, 0.6f) << "barrel pixel";
    EXPECT_GT(std::fabs(b.r - behind.r) + std::fabs(b.g - behind.g) + std::fabs(b.b - behind.b), 0.1f);

    engine.time().setTimeScale(1);
    ASSERT_TRUE(body->Play("SoldierIdle"));
    clips->Stop();
    seconds(0.3);
    // At the carry the right hand holds the grip, the muzzle low ahead.
    EXPECT_LT(gripHeld(), 0.05f);
    EXPECT_GT(Vec3::dot(rifle.forward(), rifleman.transform().forward()), 0.7f);
    EXPECT_LT(rifle.forward().y, -0.2f);
    shot("carrying");
}

}  // namespace
}  // namespace range_test

namespace range_test {
namespace {

// The range's wolf and jeep through a 2-degree scope at 150 and 300 m: each
// covers a good patch of the glass, drawn in its own colours.
TEST_F(SoldierScope, TheWolfAndTheJeepFillTheScopeAtRange) {
    engine.time().setTimeScale(0);
    for (const char* name : {"Wolf", "Jeep"})
        for (float range : {150.f, 300.f}) {
            SceneObject& thing = object(name);
            Box3 box;
            for (MeshRenderer* r : thing.getComponentsInChildren<MeshRenderer>()) {
                Box3 b = r->worldBounds();
                if (!b.empty) box.add(b.min), box.add(b.max);
            }
            ASSERT_FALSE(box.empty) << name;
            if (scope_) engine.destroy(&scope_->object());
            scope_ = engine.createObject("TestScope").addComponent<Camera>();
            scope_->fieldOfView = 2.f;
            scope_->depth = 50;
            Vec3 side = Quat::euler(0, 70, 0) * thing.transform().forward();
            scope_->transform().setPosition(box.center() + side * range + Vec3{0, 2.f, 0});
            scope_->transform().lookAt(box.center());
            std::string label = std::string(name) + "_" + std::to_string(static_cast<int>(range));
            Texture with = shot(label);
            for (MeshRenderer* r : thing.getComponentsInChildren<MeshRenderer>()) r->setEnabled(false);
            Texture without = shot(label + "_hidden");
            for (MeshRenderer* r : thing.getComponentsInChildren<MeshRenderer>()) r->setEnabled(true);
            int covered = 0;
            for (int y = 0; y < kScreenH; y += 2)
                for (int x = 0; x < kScreenW; x += 2) {
                    Color a = with.pixel(x, y), b = without.pixel(x, y);
                    if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.08f) ++covered;
                }
            // A wolf is small: at 300 m through this glass it still covers a
            // few hundred pixels (a quarter of them sampled here).
            EXPECT_GT(covered, range > 200 ? 120 : 400) << label;
        }
}

}  // namespace
}  // namespace range_test
