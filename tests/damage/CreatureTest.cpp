// Creatures: each body-part receiver reacts on its second hit only, with
// 100 damage; a kill adds 10 to the level score and the creature's coins to
// the HUD, plays the death sound, silences its clips and behaviours and
// removes it in the same frame. The blood marker of a part shows after that
// part's second hit. Worked out by hand from the creature rules.
#include <gtest/gtest.h>

#include "damage/Hit_Body.h"
#include "damage/SoldierScene.h"
#include "damage/Status.h"
#include "enemies/props/ActivationCodeHitDown.h"
#include "enemies/props/BloodFallDownActive.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"

namespace soldier_test {
namespace {

// The scene owns all of these, so the pointers dangle once a kill has been carried out by a frame.
// A test that kills takes a Ref to the root beforehand and afterwards asks only that.
struct Creature {
    SceneObject* root = nullptr;
    Status* status = nullptr;
    Animation* anim = nullptr;
    SceneObject* head = nullptr;
    SceneObject* flank = nullptr;
    Hit_Body* headHit = nullptr;
    Hit_Body* flankHit = nullptr;
    PatrolBehavior* patrol = nullptr;
    MarineTroopHitDownToRun* marine = nullptr;
    ActivationCodeHitDown* activation = nullptr;
};

struct CreatureTest : SoldierScene {
    SceneObject* player = nullptr;
    GamePlay* hud = nullptr;
    std::shared_ptr<AudioClip> howl = soundClip("DeathHowl");
    std::shared_ptr<AudioClip> thud = soundClip("Thud");

    void SetUp() override {
        SoldierScene::SetUp();
        // Thirty units behind the creature, so the place where a hit sound plays tells the
        // player's position from the creature's.
        player = &object("Player", {0, 1, -30});
        // Only the HUD's coin count is used here; its drawing stays off.
        hud = object("Hud").addComponent<GamePlay>();
        hud->setEnabled(false);
    }

    // A creature 0 m ahead of the shooter's line at z = 0, with a head and a
    // flank part, each with its receiver, and its three behaviours.
    Creature creature(int hp = 100, int localCoins = 25) {
        Creature c;
        engine.buildScene([&] {
            c.root = &object("Wolf", {0, 0, 0});
            c.root->setTag("Enemy");
            auto* body = c.root->addComponent<RigidBody>();
            body->isKinematic = true;
            c.root->addComponent<AudioSource>()->playOnAwake = false;
            c.anim = c.root->addComponent<Animation>();
            // MG_run is on the list because Status treats a creature playing it differently when
            // its hp runs out. The other clips do not hold a death back.
            c.anim->clips = {animClip("run", 0.8f, WrapMode::Loop), animClip("bite", 0.6f),
                             animClip("MG_run", 1.f, WrapMode::Loop)};
            c.patrol = c.root->addComponent<PatrolBehavior>();
            c.marine = c.root->addComponent<MarineTroopHitDownToRun>();
            // Patrol on, marine off is the resting state. Enabling the activation component turns
            // marine on within a frame, which the silencing test relies on.
            c.marine->setEnabled(false);
            c.activation = c.root->addComponent<ActivationCodeHitDown>();
            c.activation->PatrolBehaviorVar = c.patrol;
            c.activation->TestingAI_stand_var = c.marine;
            c.activation->setEnabled(false);  // patrolling, standing where it is put
            c.status = c.root->addComponent<Status>();
            c.status->hp = hp;
            c.status->localCoins = localCoins;
            // The kill works through these links: localCoins is paid into this HUD and the three
            // behaviours below are switched off. A null HUD skips the payment.
            c.status->coins = hud;
            c.status->hitsound = howl;
            c.status->patrolBehaviour = c.patrol;
            c.status->marine = c.marine;
            c.status->activationCode = c.activation;
            // Head and flank lie 1.5 apart along x with radii 0.25 and 0.3, so a shot at one does
            // not touch the other and each receiver keeps its own count.
            c.head = &object("Head", {0, 1.2f, 0}, c.root);
            c.head->addComponent<SphereCollider>()->radius = 0.25f;
            c.headHit = c.head->addComponent<Hit_Body>();
            c.headHit->player = player;
            c.headHit->hitSounds = {thud};
            c.flank = &object("Flank", {1.5f, 0.8f, 0}, c.root);
            c.flank->addComponent<CapsuleCollider>()->radius = 0.3f;
            c.flankHit = c.flank->addComponent<Hit_Body>();
            c.flankHit->player = player;
            c.flankHit->hitSounds = {thud};
        });
        frames(1);
        return c;
    }
    bool alive(const Creature& c) const {
        for (SceneObject* o : engine.sceneObjects())
            if (o == c.root && !o->isPendingDestroy()) return true;
        return false;
    }
};

TEST_F(CreatureTest, TheSecondHitOfAReceiverKillsAHundredPointCreatureWithScoreCoinsAndSound) {
    Creature c = creature(100, 25);
    // Reads as false once the object is gone, where c.root would be left pointing at a removed
    // object.
    Ref<SceneObject> wolf = c.root;
    shoot(*c.head, 20);
    // The receiver counts every hit, also those it does not react to; the count reaching two sets
    // off the damage and the thud.
    EXPECT_EQ(c.headHit->i, 1);
    EXPECT_EQ(c.status->hp, 100) << "the first hit does nothing";
    EXPECT_TRUE(sounds().playedClip("Thud").empty());
    EXPECT_EQ(GamePlay::score, 0);

    shoot(*c.head, 20);
    // the kill: score +10, coins +25, death sound, gone at the end of the frame
    EXPECT_FALSE(wolf) << "removed in the frame it died";
    EXPECT_EQ(GamePlay::score, 10);
    EXPECT_EQ(hud->coinss, 25);
    auto howls = sounds().playedClip("DeathHowl");
    // The size is asserted before indexing, and the order matters: the one-shot object plays
    // first, then the creature's own source, whose scale of 2 is not held to 1 as the volume is.
    ASSERT_EQ(howls.size(), 2u) << "one on a new object, one on the creature's own source";
    EXPECT_EQ(howls[0].source, "One shot audio");
    EXPECT_EQ(howls[0].volume, 1.f) << "a volume of 5 is held to the source's range";
    EXPECT_EQ(howls[1].volumeScale, 2.f);
    auto thuds = sounds().playedClip("Thud");
    ASSERT_EQ(thuds.size(), 1u);
    expectNear(thuds[0].position, player->transform().position(), 1e-4f, "the hit sound plays at the player");
    EXPECT_EQ(HitCounter::deathHitCounter, 0) << "creature hits are not counted as soldier hits";
}

TEST_F(CreatureTest, DeathSilencesTheClipsAndBehavioursAndUntagsTheCreature) {
    Creature c = creature(100);
    c.anim->Play("bite");
    // Marine starts disabled, so it has to be switched on first; otherwise finding it off after
    // the death would prove nothing.
    c.activation->setEnabled(true);
    frames(1);
    ASSERT_TRUE(c.marine->enabled()) << "the switch to attack holds";
    Status* status = c.status;
    // seen in the death frame, before the removal takes effect
    status->ApplyDamage(100, {0, 0, 80}, 1);
    // No frame runs between the damage and these checks. The creature is only marked for removal,
    // so its components can still be read; a frames() call here would leave the pointers dangling.
    EXPECT_FALSE(c.anim->IsPlaying("bite"));
    EXPECT_FALSE(c.patrol->enabled());
    EXPECT_FALSE(c.marine->enabled());
    EXPECT_FALSE(c.activation->enabled());
    EXPECT_EQ(c.root->tag(), "Untagged");
    EXPECT_TRUE(c.root->isPendingDestroy());
    expectNear(status->velositydamage, {0, 0, 80}, 1e-6f);
}

// Scoring comes before the check of the clip, the rest of the death after it. So hp goes from 100
// to 0 and the score rises by 10, but coins, sound, untagging and removal do not happen.
TEST_F(CreatureTest, ACreatureRunningItsMgRunClipNeverDiesAndIgnoresLaterDamage) {
    Creature c = creature(100, 25);
    c.anim->Play("MG_run");
    Ref<SceneObject> wolf = c.root;
    shoot(*c.head, 20);
    shoot(*c.head, 20);
    // Extra frames show that the death is not merely late.
    frames(2);
    ASSERT_TRUE(wolf) << "it stays in play";
    EXPECT_EQ(c.status->hp, 0);
    EXPECT_EQ(GamePlay::score, 10) << "the kill was scored all the same";
    EXPECT_EQ(hud->coinss, 0) << "but it paid nothing";
    EXPECT_EQ(c.root->tag(), "Enemy");
    // Two hits, because the flank's own receiver sends no damage on its first. Were the damage
    // taken, hp would be -100 and the score 20.
    shoot(*c.flank, 20);
    shoot(*c.flank, 20);
    EXPECT_EQ(c.status->hp, 0) << "later damage changes nothing";
    EXPECT_EQ(GamePlay::score, 10);
    EXPECT_TRUE(sounds().playedClip("DeathHowl").empty());
}

// The head's second hit takes 150 to 50 and its third is only counted, so the rest must come from
// the flank, whose second hit takes 50 to -50.
TEST_F(CreatureTest, AHundredAndFiftyPointCreatureNeedsTwoReceiversAndAThirdHitDoesNothing) {
    Creature c = creature(150, 40);
    Ref<SceneObject> wolf = c.root;
    shoot(*c.head, 20);
    shoot(*c.head, 20);
    EXPECT_EQ(c.status->hp, 50);
    EXPECT_EQ(GamePlay::score, 0);
    shoot(*c.head, 20);
    EXPECT_EQ(c.headHit->i, 3);
    EXPECT_EQ(c.status->hp, 50) << "a receiver's third hit does nothing";
    EXPECT_EQ(sounds().playedClip("Thud").size(), 1u);
    shoot(*c.flank, 20);
    EXPECT_TRUE(wolf);
    shoot(*c.flank, 20);
    EXPECT_FALSE(wolf);
    EXPECT_EQ(GamePlay::score, 10);
    EXPECT_EQ(hud->coinss, 40);
}

// 100 - 60 leaves 40, and 40 - 60 goes below zero and kills. Only the form with a third argument
// adds to the score, so it stays 0 here.
TEST_F(CreatureTest, TheTwoArgumentDamageKillsWithoutScoringAndAMissingHudIsSkipped) {
    Creature c = creature(100, 25);
    c.status->coins = nullptr;
    c.status->deadbody = {c.root, c.root, c.root};
    Ref<SceneObject> wolf = c.root;
    c.status->ApplyDamage(60, {1, 0, 0});
    EXPECT_EQ(c.status->hp, 40);
    c.status->ApplyDamage(60, {2, 0, 0});
    // Removal takes effect within a frame, so the Ref would still be set without this one.
    frames(1);
    EXPECT_FALSE(wolf);
    EXPECT_EQ(GamePlay::score, 0);
    EXPECT_EQ(hud->coinss, 0);
}

// The receiver must cope with finding no Status on its root: it still counts and plays its thud on
// the second hit, and merely has nothing to damage.
TEST_F(CreatureTest, AReceiverOnARootWithoutStatusOnlySoundsOnItsSecondHit) {
    SceneObject& rock = object("Rock", {0, 0, 0});
    SceneObject& face = object("Face", {0, 1, 0}, &rock);
    face.addComponent<BoxCollider>()->size = {1, 1, 1};
    auto* hitBody = face.addComponent<Hit_Body>();
    hitBody->player = player;
    hitBody->hitSounds = {thud};
    shoot(face, 10);
    EXPECT_TRUE(sounds().playedClip("Thud").empty());
    shoot(face, 10);
    EXPECT_EQ(sounds().playedClip("Thud").size(), 1u);
    shoot(face, 10);
    EXPECT_EQ(sounds().playedClip("Thud").size(), 1u);
}

TEST_F(CreatureTest, APartShowsItsBloodAfterItsSecondHitAndThenLetsShotsThrough) {
    // 300 points keep the creature alive through the flank's 100 damage, so the part can still be
    // examined afterwards.
    Creature c = creature(300);
    SceneObject& blood = object("Blood", {}, c.flank);
    // Starts hidden, so that its showing can only be the marker's work.
    blood.setActive(false);
    auto* mesh = c.flank->addComponent<MeshRenderer>();
    mesh->skinned = true;
    auto* marker = c.flank->addComponent<BloodFallDownActive>();
    // The marker follows the flank's receiver through this link. A frame is run after each shot to
    // let it act on the new count.
    marker->hitCheck = c.flankHit;
    marker->blood = &blood;
    frames(1);
    shoot(*c.flank, 20);
    frames(1);
    EXPECT_FALSE(blood.activeSelf()) << "one hit: no blood";
    EXPECT_TRUE(mesh->enabled());
    shoot(*c.flank, 20);
    frames(1);
    EXPECT_TRUE(blood.activeSelf());
    EXPECT_FALSE(mesh->enabled()) << "the part's mesh disappears";
    // The collider stays on the part and only its radius is set to zero, so getComponent still
    // finds it.
    EXPECT_EQ(c.flank->getComponent<CapsuleCollider>()->radius, 0.f);
    EXPECT_EQ(c.status->hp, 200);
    // with its capsule gone the next shot at the part finds nothing there
    Vec3 at = c.flank->transform().position();
    Ref<KitBullet> bullet = &fire(at - Vec3{0, 0, 20}, at);
    frames(30);
    // The count is the real proof of a miss. A third hit would leave hp at 200 as well, but would
    // raise the count to 3.
    EXPECT_EQ(c.flankHit->i, 2);
    EXPECT_EQ(c.status->hp, 200);
}

}  // namespace
}  // namespace soldier_test
