// The receivers on soldiers and vehicles, struck by real rifle bullets: torso
// and head hits, coins, damage, the level's counters, special-forces kills,
// the head-only receiver and the vehicle panel with its fires.
#include <gtest/gtest.h>

#include "SoldierScene.h"
#include "damage/Hit_Head.h"
#include "damage/Hit_Normal.h"

namespace soldier_test {
namespace {

using HitReceiversTest = SoldierScene;

// One offset serves every target, since the torso box and the vehicle panel are 0.3 deep and the
// head sphere has a radius of 0.15.
constexpr float kFace = 0.15f;  // the bones' front surface lies this far before their centre
constexpr float kMargin = 0.01f;  // the physics shapes' contact margin

// The torso names must match exactly. A different case, a trailing space or the shorter "Spine"
// makes the receiver treat the bone as a head, so the head is the fallback and not a name of its
// own.
TEST_F(HitReceiversTest, TorsoOrHeadByTheBoneNameTable) {
    struct Case {
        const char* bone;
        bool torso;
    };
    const Case cases[] = {
        {"Spine1", true},  {"ValveBiped.Bip01_Spine1", true}, {"spine1", false},
        {"Spine1 ", false}, {"Spine", false},                  {"Head", false},
    };
    int hits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.bone + "\"");
        SoldierOptions o;
        o.torsoName = c.bone;
        // The running hit count also spaces the soldiers 5 apart, which keeps the earlier ones out
        // of the next bullet's path.
        Soldier s = soldier("Soldier", {float(hits) * 5.f, 0, 30}, o);
        frames(1);
        // The wallet and the bonus counter keep growing from row to row, so each row checks the
        // difference from these readings.
        int stored = prefs().getInt(keys::CoinsTotal);
        int bonus = CoinsHandler::CoinsTotal;
        log.clear();

        shoot(*s.torso, 30, 20);
        ++hits;
        // A torso hit pays 10 and a head hit 50 into the stored wallet, but only the head hit also
        // adds its 50 to the level's bonus counter.
        EXPECT_EQ(prefs().getInt(keys::CoinsTotal) - stored, c.torso ? 10 : 50);
        EXPECT_EQ(CoinsHandler::CoinsTotal - bonus, c.torso ? 0 : 50);
        EXPECT_EQ(s.torsoHit->isHead, !c.torso);
        EXPECT_EQ(s.damage->isHead, !c.torso);
        EXPECT_EQ(lineCount("BodyHit"), c.torso ? 1 : 0);
        EXPECT_EQ(s.damage->hp, 80);
        // The bullet starts 30 before the bone's centre and strikes its front surface, so the
        // reported distance is 29.85.
        EXPECT_NEAR(s.damage->distancedamage, 30 - kFace, kMargin);
        EXPECT_EQ(HitCounter::deathHitCounter, hits);
        EXPECT_EQ(lineCount("Hits " + std::to_string(hits)), 1);
    }
}

TEST_F(HitReceiversTest, DamageIsTheMultiplierTimesTheBulletsDamageTruncated) {
    struct Case {
        float mult;
        int bullet;
        int damage;
    };
    // The product loses its fraction: 1.5 x 25 = 37.5 takes 37 health, 2.5 x 3 = 7.5 takes 7, and
    // 0.5 x 1 takes nothing at all.
    const Case cases[] = {{1.5f, 25, 37}, {0.5f, 1, 0}, {1.f, 20, 20}, {3.f, 20, 60}, {2.5f, 3, 7}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mult);
        Soldier s = soldier("Soldier", {x += 5, 0, 30});
        s.torsoHit->DamageMult = c.mult;
        frames(1);
        shoot(*s.torso, 30, c.bullet);
        EXPECT_EQ(s.damage->hp, 100 - c.damage);
    }
}

// The wallet goes 50, 60, 70 and the health 80, 60, 40. Despite its name, deathHitCounter rises
// with every hit here although the soldier survives all three.
TEST_F(HitReceiversTest, EveryHitPaysAndCountsWhetherItKillsOrNot) {
    Soldier s = soldier("Soldier", {0, 0, 40});
    frames(1);
    // a head hit that does not kill
    shoot(*s.head, 40, 20);
    EXPECT_EQ(s.damage->hp, 80);
    EXPECT_TRUE(s.root->activeSelf());
    EXPECT_EQ(prefs().getInt(keys::CoinsTotal), 50);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 50);
    EXPECT_EQ(HitCounter::deathHitCounter, 1);
    // two torso hits
    shoot(*s.torso, 40, 20);
    shoot(*s.torso, 40, 20);
    EXPECT_EQ(prefs().getInt(keys::CoinsTotal), 70);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 50) << "torso hits leave the bonus counter alone";
    EXPECT_EQ(HitCounter::deathHitCounter, 3);
    EXPECT_EQ(s.damage->hp, 40);
    EXPECT_FALSE(s.torsoHit->isHead);
    EXPECT_TRUE(s.headHit->isHead) << "each receiver keeps the kind of its own last hit";
}

TEST_F(HitReceiversTest, ATorsoKillWithBodyIndexTwoScoresFivefoldAsABodyHit) {
    ScoreManager& scores = scoreDisplay();
    Soldier s = soldier("Soldier", {0, 0, 125});
    // The body index selects the DeadBody2 ragdoll and the fivefold score, here from the torso.
    // The kill message goes by the coins instead, so 10 coins still read as a body hit.
    s.torsoHit->Suffix = 2;
    frames(1);
    log.clear();
    shoot(*s.torso, 125, 100);
    EXPECT_FALSE(s.root->activeSelf());
    EXPECT_EQ(clones("DeadBody2").size(), 1u);
    // distance 124.85: (12 + 1) x (10 x 5) x 1
    EXPECT_EQ(scores.scorePlus, 650);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 650);
    EXPECT_EQ(scores.currentCoins, 10);
    frames(1);
    EXPECT_TRUE(scores.killMessage().ends_with("+Hit Body"));
    EXPECT_GE(lineIndex("CheckISHead False"), lineIndex("BodyHit"));
    // lineIndex gives -1 for a line that is absent, so this strict comparison also proves that
    // "Hits 1" was logged.
    EXPECT_GT(lineIndex("Hits 1"), lineIndex("CheckISHead False"));
}

// The special-forces counter needs both a killing hit and the tag on the struck bone itself. The
// ordinary hit counter rises in all three rows.
TEST_F(HitReceiversTest, SpecialForcesKillsTable) {
    struct Case {
        const char* what;
        bool onTorso;  // the tagged torso, else the untagged head
        int damage;
        int specialForce;
    };
    const Case cases[] = {
        {"killing hit on the tagged torso", true, 100, 1},
        {"hit that does not kill", true, 20, 0},
        {"killing hit on an untagged bone", false, 100, 0},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counters restart for each row, so the logged lines always carry the number 1.
        HitCounter::deathHitCounter = 0;
        HitCounter::specialForceHitCounter = 0;
        SoldierOptions o;
        o.specialForce = true;
        Soldier s = soldier("Commando", {x += 5, 0, 50}, o);
        frames(1);
        log.clear();
        shoot(c.onTorso ? *s.torso : *s.head, 50, c.damage);
        EXPECT_EQ(HitCounter::deathHitCounter, 1);
        EXPECT_EQ(HitCounter::specialForceHitCounter, c.specialForce);
        EXPECT_EQ(lineCount("SpecialForce 1"), c.specialForce);
        // Without such a kill the line is absent and its index is -1, which would pass the
        // comparison below without showing any order.
        if (c.specialForce) {
            EXPECT_LT(lineIndex("SpecialForce 1"), lineIndex("Hits 1"));
        }
    }
}

// A soldier whose body index names no ragdoll stays up until the next frame;
// a second bullet in that frame strikes a soldier already dead.
TEST_F(HitReceiversTest, AHitOnASpecialForcesSoldierAlreadyDeadIsNoSecondKill) {
    SoldierOptions o;
    o.specialForce = true;
    Soldier s = soldier("Commando", {0, 0, 50}, o);
    s.torsoHit->Suffix = 9;
    frames(1);
    // The position is read once, so that both bullets aim at the same point whatever the first one
    // does to the soldier.
    Vec3 at = s.torso->transform().position();
    Ref<KitBullet> a = &fire(at - Vec3{0, 0, 50}, at, 100);
    Ref<KitBullet> b = &fire(at - Vec3{0.01f, 0, 50}, at, 100);
    // A Ref turns empty once its bullet is destroyed, which ends the wait. The limit of 30 frames
    // keeps a bullet that never lands from hanging the test.
    for (int i = 0; i < 30 && (a || b); ++i) frames(1);
    frames(1);  // the soldier's own check places the ragdoll
    // Both bullets count as hits and pay 10 each, but only the one that finds the soldier alive
    // counts as a special-forces kill. The body is likewise replaced by a single ragdoll.
    EXPECT_EQ(HitCounter::deathHitCounter, 2);
    EXPECT_EQ(HitCounter::specialForceHitCounter, 1);
    EXPECT_EQ(prefs().getInt(keys::CoinsTotal), 20) << "both hits pay";
    EXPECT_FALSE(s.root->activeSelf());
    EXPECT_EQ(ragdollCount(), 1);
}

// Coins and the body-hit log line depend on a damage component, while the sound, the decal and the
// hit counter do not. The decal appears at the struck surface, 0.15 before the bone's centre.
TEST_F(HitReceiversTest, WithoutADamageComponentOnlySoundEffectAndCounterHappen) {
    SoldierOptions o;
    o.withDamage = false;
    Soldier s = soldier("Dummy", {0, 0, 30}, o);
    s.torsoHit->hitSounds = {soundClip("flesh")};
    SceneObject& decal = engine.createTemplate("Blood");
    s.torsoHit->decayEffect = &decal;
    frames(1);
    // The receiver looks for a damage component on its own when the link is empty, so this
    // confirms after the first frame that it found none.
    EXPECT_FALSE(s.torsoHit->damageManage);
    shoot(*s.torso, 30);
    EXPECT_EQ(prefs().getInt(keys::CoinsTotal), 0);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 0);
    EXPECT_FALSE(log.contains("BodyHit"));
    EXPECT_EQ(HitCounter::deathHitCounter, 1);
    EXPECT_EQ(lineCount("Hits 1"), 1);
    EXPECT_EQ(sounds().playedClip("flesh").size(), 1u);
    ASSERT_EQ(clones("Blood").size(), 1u);
    expectNear(clones("Blood")[0]->transform().position(), s.torso->transform().position() - Vec3{0, 0, kFace}, kMargin);
}

TEST_F(HitReceiversTest, AnAuthoredDamageComponentIsKeptAndAnEmptyOneIsFoundOnTheRoot) {
    Soldier near = soldier("Near", {0, 0, 30});
    Soldier far = soldier("Far", {5, 0, 30});
    // The link is set before the first frame, by which time empty links have been filled from the
    // soldier's root. The head receiver is left empty to show that lookup beside the authored
    // link.
    near.torsoHit->damageManage = far.damage;
    frames(1);
    EXPECT_EQ(near.torsoHit->damageManage.get(), far.damage);
    EXPECT_EQ(near.headHit->damageManage.get(), near.damage);
    // The 30 damage goes through the authored link, so the soldier standing 5 away loses health
    // and the one struck loses none.
    shoot(*near.torso, 30, 30);
    EXPECT_EQ(far.damage->hp, 70);
    EXPECT_EQ(near.damage->hp, 100);
}

// Unlike Hit_Body2, this receiver pays no coins and leaves the hit counter alone. It plays its
// sound and passes on the damage, the distance and its body index.
TEST_F(HitReceiversTest, TheHeadOnlyReceiverHandsOnTripleDamageWithBodyIndexTwoAndNothingElse) {
    ScoreManager& scores = scoreDisplay();
    SoldierOptions o;
    o.hitHeadReceiver = true;
    Soldier s = soldier("Soldier", {0, 0, 60}, o);
    // The first hit takes 3 x 20 = 60 and leaves 90. The second takes 3 x 40 = 120 and kills.
    s.damage->hp = 150;
    s.headOnly->hitSounds = {soundClip("crack")};
    frames(1);
    EXPECT_EQ(s.headOnly->Suffix, 2);
    EXPECT_EQ(s.headOnly->DamageMult, 3.f);
    shoot(*s.head, 60, 20);
    EXPECT_EQ(s.damage->hp, 90);
    EXPECT_NEAR(s.damage->distancedamage, 60 - kFace, kMargin);
    shoot(*s.head, 60, 40);
    EXPECT_FALSE(s.root->activeSelf());
    EXPECT_EQ(clones("DeadBody2").size(), 1u);
    EXPECT_EQ(scores.scorePlus, (5 + 1) * 50) << "distance 59.85, fivefold";
    EXPECT_EQ(prefs().getInt(keys::CoinsTotal), 0);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 0);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    EXPECT_FALSE(log.contains("Hits "));
    EXPECT_EQ(sounds().playedClip("crack").size(), 2u);

    // The copy keeps the head-only receiver and drops only the damage component. The third "crack"
    // shows that the sound does not depend on one.
    SoldierOptions lone = o;
    lone.withDamage = false;
    Soldier dummy = soldier("Dummy", {5, 0, 60}, lone);
    dummy.headOnly->hitSounds = {soundClip("crack")};
    frames(1);
    shoot(*dummy.head, 60, 20);
    EXPECT_EQ(sounds().playedClip("crack").size(), 3u);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
}

// ---- vehicle panels

struct VehiclePanel {
    SceneObject* vehicle;
    SceneObject* panel;
    Hit_Normal* receiver;
};

// Builds a vehicle with one panel raised by 1 and the receiver on the panel, not on the vehicle. A
// null fire leaves FireClone unset.
VehiclePanel vehicle(SoldierScene& scene, Vec3 at, SceneObject* fire) {
    VehiclePanel v;
    v.vehicle = &scene.object("Train", at);
    v.panel = &scene.object("Door", {0, 1, 0}, v.vehicle);
    v.panel->addComponent<BoxCollider>()->size = {2, 2, 0.3f};
    v.receiver = v.panel->addComponent<Hit_Normal>();
    if (fire) v.receiver->FireClone = &fire->transform();
    return v;
}

// Looks only at the panel's direct children, since each fire is attached straight to the panel it
// burns on.
std::vector<SceneObject*> firesOn(SceneObject& panel) {
    std::vector<SceneObject*> out;
    for (Transform* c : panel.transform().children())
        if (c->object().name() == "Fire(Clone)") out.push_back(&c->object());
    return out;
}

TEST_F(HitReceiversTest, VehiclePanelHitsTable) {
    SceneObject& fire = engine.createTemplate("Fire");
    // The template is turned by 70 degrees so that the identity rotation expected of the copy
    // differs from it. With an unturned template that check would pass either way.
    fire.transform().setRotation(Quat::euler(0, 70, 0));
    VehiclePanel v = vehicle(*this, {0, 0, 80}, &fire);
    // Starting from 40 shows that hits add to the value and do not set it: the fifth hit leaves
    // 45.
    TrainHealth::trainHealthVar = 40;
    frames(1);
    // The first two hits only count; from the third on, each adds one fire. The entry for a hit is
    // at its number less one.
    const int firesAfter[] = {0, 0, 1, 2, 3};
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        shoot(*v.panel, 80);
        EXPECT_EQ(v.receiver->counter, hit);
        EXPECT_EQ(TrainHealth::trainHealthVar, 40 + hit);
        EXPECT_EQ(firesOn(*v.panel).size(), size_t(firesAfter[hit - 1]));
    }
    SceneObject* first = firesOn(*v.panel).at(0);
    expectNear(first->transform().position(), v.panel->transform().position() - Vec3{0, 0, kFace}, kMargin);
    expectSameRotation(first->transform().rotation(), Quat::identity(), "no rotation");
    // the fire rides with the vehicle
    v.vehicle->transform().setPosition({10, 0, 80});
    expectNear(first->transform().position(), v.panel->transform().position() - Vec3{0, 0, kFace}, kMargin);
}

// The third and fourth hits are the ones that would place a fire. Without a template they leave
// the panel childless and still raise both counters.
TEST_F(HitReceiversTest, AVehiclePanelWithoutAFireTemplateStillCounts) {
    VehiclePanel v = vehicle(*this, {0, 0, 30}, nullptr);
    frames(1);
    for (int i = 0; i < 4; ++i) shoot(*v.panel, 30);
    EXPECT_EQ(v.receiver->counter, 4);
    EXPECT_EQ(TrainHealth::trainHealthVar, 4);
    EXPECT_TRUE(v.panel->transform().children().empty());
}

TEST_F(HitReceiversTest, AuthoredFieldsAreDeclaredByTheirNamesWithTheirDefaults) {
    // The receiver's own fields, after those of the receiver base.
    auto names = [](Component& c, size_t own) {
        Fields f;
        c.describe(f);
        std::vector<std::string> out;
        for (const auto& e : f.entries()) out.emplace_back(e.name);
        return std::vector<std::string>(out.end() - long(own), out.end());
    };
    Hit_Body2 body;
    Hit_Head head;
    Hit_Normal panel;
    EXPECT_EQ(names(body, 4), (std::vector<std::string>{"Suffix", "DamageMult", "damageManage", "isHead"}));
    EXPECT_EQ(names(head, 3), (std::vector<std::string>{"Suffix", "DamageMult", "damageManage"}));
    EXPECT_EQ(body.Suffix, 0);
    EXPECT_EQ(body.DamageMult, 1.f);
    EXPECT_FALSE(body.isHead);
    EXPECT_EQ(panel.counter, 0);
    Fields f;
    panel.describe(f);
    EXPECT_TRUE(f.find("FireClone") && f.find("counter") && f.find("hitSounds"));
}

}  // namespace
}  // namespace soldier_test
