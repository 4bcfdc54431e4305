// The infantry soldier: running at the player over the ground, the arrival
// hold, the attack that drains the player's health, the firing clips with
// the muzzle flash, pausing, re-enabling and the edges of the activation zone.
#include <gtest/gtest.h>

#include "damage/SoldierScene.h"
#include "enemies/MarineTroopHitDownToRun.h"
#include "platform/audio/AudioSource.h"

namespace soldier_test {
namespace {

// One fixed physics step per frame, so every move request is applied.
constexpr float kStep = 0.02f;

using Troop = MarineTroopHitDownToRun;

// Puts soldiers at chosen distances from a player at the origin, steps fixed frames and reads back
// body, clips, sounds and health. Distance decides the behaviour: beyond 5 a soldier runs, within
// 5 it attacks, and the hold and the harm also need the player inside the zone around
// zombieForDist. Soldiers affect one another through statics, the player's health and the hold
// flag isEnemyHitDown, which one soldier raises and the others see. marine() only builds; the
// first step afterwards is the soldier's first frame, so many tests take it before they measure.
struct Marine {
    SceneObject* root = nullptr;
    Troop* troop = nullptr;
    RigidBody* body = nullptr;
    Animation* model = nullptr;  // run and hit clips
    Animation* own = nullptr;    // firing clips
    SceneObject* flash = nullptr;
    float distanceToPlayer() const { return root->transform().position().length(); }
};

// The lengths of the firing clips, 0.6 and 0.8 s, set the times at which the tests below look for
// the second clip and the muzzle flash.
struct MarineTest : SoldierScene {
    SceneObject* player = nullptr;
    std::shared_ptr<AnimationClip> run = animClip("run", 0.8f);
    std::shared_ptr<AnimationClip> fire1 = animClip("fire1", 0.6f);
    std::shared_ptr<AnimationClip> fire2 = animClip("fire2", 0.8f);
    std::shared_ptr<AudioClip> shout = soundClip("shout");

    void SetUp() override {
        SoldierScene::SetUp();
        SceneObject& ground = object("Ground", {-500, 0, -500});
        auto* terrain = ground.addComponent<Terrain>();
        terrain->size = {1000, 20, 1000};
        // The player stands at the origin, which is why distanceToPlayer() can use the plain
        // length of the position.
        player = &object("Player", {0, 0, 0});
    }

    // A soldier at `position` facing along `heading` degrees; its zone is
    // centred on the player unless `anchor` is given. Built as a scene loads
    // it: the components wake once every field is set.
    Marine marine(const std::string& name, Vec3 position, float heading = 180.f, SceneObject* anchor = nullptr) {
        Marine m;
        engine.buildScene([&] { m = buildMarine(name, position, heading, anchor); });
        return m;
    }
    Marine buildMarine(const std::string& name, Vec3 position, float heading, SceneObject* anchor) {
        Marine m;
        m.root = &object(name, position);
        // Heading 180 looks along -z, so a soldier placed on the +z side already faces the player.
        m.root->transform().setRotation(Quat::euler(0, heading, 0));
        m.body = m.root->addComponent<RigidBody>();
        m.body->mass = 70;
        auto* box = m.root->addComponent<BoxCollider>();
        box->size = {0.6f, 1.8f, 0.4f};
        box->center = {0, 1, 0};
        m.root->addComponent<AudioSource>()->playOnAwake = false;
        // Two Animation components keep the sets apart: this one on the root plays the firing
        // clips from attackAnim, the one on the child model plays run and hit.
        m.own = m.root->addComponent<Animation>();
        SceneObject& model = object("Model", {}, m.root);
        m.model = model.addComponent<Animation>();
        m.model->clips = {run, animClip("hit1", 0.5f)};
        m.flash = &object("Flash", {0, 1.4f, 0.6f}, m.root);
        m.troop = m.root->addComponent<Troop>();
        m.troop->moveAnim = run;
        m.troop->attackAnim = {fire1, fire2};
        m.troop->zombieAttack1 = shout;
        m.troop->model = &model.transform();
        // Only the zone's centre is given here. The `player` field is left empty, since the
        // soldier finds the object named "Player" itself.
        m.troop->zombieForDist = anchor ? &anchor->transform() : &player->transform();
        m.troop->muzzelFlash = m.flash;
        // Taken off in every frame of attack, so n frames by one soldier cost 2n health.
        m.troop->healthDecrease = 2;
        return m;
    }

    void steps(int n) { frames(n, kStep); }
    void seconds(double s) { runFor(s, kStep); }
    // Sounds played at a place (each from its own "One shot audio" holder,
    // which goes once the sound has played out).
    int attackSounds() {
        // Counts from the start of the test, so the expected numbers below are running totals.
        int n = 0;
        for (const auto& p : sounds().played()) n += p.source == "One shot audio";
        return n;
    }
};

TEST_F(MarineTest, RunsStraightAtThePlayerOverTheGroundAtItsSpeed) {
    Marine m = marine("Marine", {0, 0, 30});
    // Starts facing +z at x = 30, so reaching a heading of 270, which looks along -x, proves that
    // it turned.
    Marine side = marine("Flanker", {30, 0, 0}, 0.f);
    steps(1);
    EXPECT_EQ(m.troop->player.get(), &player->transform());
    EXPECT_EQ(m.troop->_me.get(), &m.root->transform()) << "an empty _me is the soldier itself";
    EXPECT_EQ(m.troop->tempspeed, 5.f);
    EXPECT_EQ(m.model->state("run")->wrapMode, WrapMode::Loop);
    seconds(1.0);
    // the request of each frame is applied at the next physics step
    EXPECT_NEAR(m.distanceToPlayer(), 30 - 5, 0.15f);
    EXPECT_NEAR(m.root->transform().position().y, 0, 0.15f) << "keeps its height in the zone";
    EXPECT_TRUE(m.model->IsPlaying("run"));
    EXPECT_FALSE(m.body->useGravity) << "running inside the zone";
    EXPECT_NEAR(side.root->transform().eulerAngles().y, 270, 1.f) << "turned towards the player";
    EXPECT_NEAR(side.root->transform().eulerAngles().x, 0, 1e-3f);
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(Troop::isEnemyHitDown);
}

// Each frame asks for one stride from where the body will be; the strides
// of the frames between two physics steps add up.
TEST_F(MarineTest, RunsAtItsSpeedWhateverTheFrameRate) {
    // At 30 fps a frame is longer than the 0.02 s physics step, at 144 fps several frames fall
    // between two steps; a request that replaced the earlier one instead of adding to it would
    // make the soldier slow at high rates.
    for (float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Marine m = marine("Marine" + std::to_string(int(fps)), {0, 0, 60});
        frames(1, 1.f / fps);
        // Measured after the first frame, so that waking up doesn't count as running time.
        const float start = m.distanceToPlayer();
        runFor(2.0, 1.f / fps);
        // The slack is one stride plus 5 cm: at 30 fps 5/30 + 0.05, about 0.22 m on a run of 10 m.
        EXPECT_NEAR(start - m.distanceToPlayer(), 5.f * 2.f, 5.f / fps + 0.05f) << "5 m/s over 2 s";
        engine.destroy(m.root);
        frames(1, 1.f / fps);
    }
}

TEST_F(MarineTest, TheFirstArrivalHoldsForTwoSecondsThenEveryFrameOfAttackDrainsHealth) {
    Marine m = marine("Marine", {0, 0, 4});
    steps(1);
    // the hold frame: frozen, no drain
    EXPECT_TRUE(Troop::isEnemyHitDown);
    // Marks that this soldier has had its hold. It is set as the hold begins and stays set, which
    // is what makes the hold a one-time event.
    EXPECT_TRUE(m.troop->isEnemyReloadComplete);
    EXPECT_EQ(m.body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(m.body->useGravity);
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_EQ(attackSounds(), 0);

    steps(10);
    // Ten frames at 2 each leave 980. The drain goes by frames, not seconds, and runs although the
    // hold flag is still up.
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f - 10 * 2);
    EXPECT_EQ(m.troop->localSpeed, 0.f);
    EXPECT_EQ(attackSounds(), 1);
    // One attack plays the shout twice, at a place through a "One shot audio" holder and on the
    // soldier's own source, so the two are told apart by source name.
    std::vector<PlayedSound> onOwnSource;
    for (const auto& p : sounds().playedClip("shout"))
        if (p.source == "Marine") onOwnSource.push_back(p);
    ASSERT_EQ(onOwnSource.size(), 1u) << "the clip plays again on the soldier's own source";
    EXPECT_EQ(onOwnSource[0].volumeScale, 2.f);

    // the hold began at 0.02 s, the first attack sound at 0.04 s
    seconds(1.7);
    EXPECT_TRUE(Troop::isEnemyHitDown);
    EXPECT_EQ(attackSounds(), 1);
    // Eleven steps and 1.7 s make 1.92 s, just short of both events; 0.2 s more gives 2.12 s, past
    // the end of the hold at about 2.02 and the second sound at about 2.04.
    seconds(0.2);
    EXPECT_FALSE(Troop::isEnemyHitDown) << "the hold ends after 2 s";
    EXPECT_EQ(attackSounds(), 2) << "the attack sound comes again 2 s later";
    // Now at about 5.12 s: the third sound came near 4.04 and the fourth is not due until about
    // 6.04.
    seconds(3.0);
    EXPECT_EQ(attackSounds(), 3);
    EXPECT_TRUE(m.troop->isEnemyReloadComplete) << "never cleared";
}

TEST_F(MarineTest, TheFiringClipsPlayInTurnAndTheMuzzleFlashFollowsTheSecond) {
    Marine m = marine("Marine", {0, 0, 4});
    steps(1);
    EXPECT_FALSE(m.flash->activeSelf()) << "hidden when the soldier is enabled";
    EXPECT_TRUE(m.own->IsPlaying("fire1"));
    EXPECT_EQ(m.own->clip, fire1);
    EXPECT_FALSE(m.troop->animrun);
    // At 0.64 s the first clip of 0.6 s has run out and the second has begun.
    seconds(0.62);
    EXPECT_TRUE(m.own->IsPlaying("fire2"));
    EXPECT_EQ(m.own->clip, fire2);
    // The flash is due 0.5 s after the second clip starts, at about 1.1 s, so the checks at 1.04
    // and 1.19 s sit on either side of it.
    seconds(0.4);
    EXPECT_FALSE(m.flash->activeSelf());
    seconds(0.15);
    EXPECT_TRUE(m.flash->activeSelf()) << "0.5 s after the second clip";
    // Long after the second clip has ended nothing has put the flash out or started the queue
    // over.
    seconds(3.0);
    EXPECT_TRUE(m.flash->activeSelf()) << "the queue runs once per enabling";
}

TEST_F(MarineTest, TwoSoldiersAttackingDrainTwiceAsMuch) {
    marine("Left", {-1, 0, 3});
    marine("Right", {1, 0, 3});
    // The first soldier to update raises the shared hold flag and drains nothing. The other finds
    // a hold in progress, gets none of its own and takes 2; from the next frame both drain, 4 in
    // all.
    steps(1);  // one holds, the other attacks at once
    EXPECT_EQ(HitCounter::playerHealthMy, 998.f);
    float before = HitCounter::playerHealthMy;
    steps(1);
    EXPECT_EQ(before - HitCounter::playerHealthMy, 4.f);
}

// Both range tests include their bound: at a distance of exactly 5 the soldier asks for a stride
// and also attacks. The setup removes whatever could shift the distance or hide one of the two.
TEST_F(MarineTest, AtExactlyAttackRangeItRunsAndAttacksInTheSameFrame) {
    Marine m = marine("Marine", {0, 0, 5});
    m.body->useGravity = false;             // not a millimetre closer before the frame
    // A soldier that has not had its hold would spend this frame on it and drain nothing.
    m.troop->isEnemyReloadComplete = true;  // its hold is behind it
    // Without this the model could be playing "run" by itself, and the check would not show that
    // the soldier started it.
    m.model->playAutomatically = false;
    steps(1);
    EXPECT_TRUE(m.model->IsPlaying("run"));
    // The stride is still only a request, so the soldier was at exactly 5 when the attack was
    // decided.
    EXPECT_TRUE(m.body->hasMoveRequest());
    EXPECT_EQ(HitCounter::playerHealthMy, 998.f);
    EXPECT_EQ(attackSounds(), 1);
}

TEST_F(MarineTest, WhilePausedASoldierInRangeNeitherDrainsNorShoutsAndKeepsItsSpeed) {
    Marine m = marine("Marine", {0, 0, 4});
    // Uses up the hold before the pause, so the 30 paused frames would cost 60 health if the pause
    // did not stop the attack.
    steps(1);  // hold
    GamePlay::isPause = true;
    steps(30);
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_EQ(attackSounds(), 0);
    // An attack sets localSpeed to 0; equality with tempspeed shows that the attack was not
    // entered at all.
    EXPECT_EQ(m.troop->localSpeed, m.troop->tempspeed);
    GamePlay::isPause = false;
    steps(1);
    EXPECT_EQ(HitCounter::playerHealthMy, 998.f);
}

TEST_F(MarineTest, ASoldierWhoseZoneIsFarFromThePlayerRunsUpAndFiresWithoutHarm) {
    // The anchor is 500 m from the player, far over the activation distance of 60, so the player
    // counts as outside the zone however near the soldier gets.
    SceneObject& anchor = object("Anchor", {0, 0, 500});
    Marine m = marine("Marine", {0, 0, 20}, 180.f, &anchor);
    // The 15 m to attack range take 3 s at 5 m/s; the other 3 s are enough for both firing clips
    // and the flash.
    seconds(6.0);
    EXPECT_LT(m.distanceToPlayer(), 5.f);
    // Strides are 0.1 m, so 4.8 allows for the last one or two that carry it over the line.
    EXPECT_GT(m.distanceToPlayer(), 4.8f) << "stops once inside attack range";
    EXPECT_NEAR(m.root->transform().position().y, 0, 1e-3f) << "ran over the ground";
    EXPECT_EQ(m.body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(m.model->IsPlaying("run"));
    EXPECT_EQ(m.own->clip, fire2) << "both firing clips were played";
    EXPECT_TRUE(m.flash->activeSelf());
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(Troop::isEnemyHitDown) << "no hold outside the zone";
    EXPECT_TRUE(m.body->useGravity);
}

TEST_F(MarineTest, EnablingAgainRequeuesTheFiringClipsButGivesNoSecondHold) {
    Marine m = marine("Marine", {0, 0, 4});
    // Long enough for the hold to end at about 2 s and the flash to appear at about 1.1 s; both
    // have to be over before the soldier is switched off.
    seconds(2.5);
    ASSERT_FALSE(Troop::isEnemyHitDown);
    ASSERT_TRUE(m.flash->activeSelf());
    m.troop->setEnabled(false);
    EXPECT_FALSE(m.flash->activeSelf()) << "hidden when disabled";
    steps(5);
    float before = HitCounter::playerHealthMy;
    m.troop->setEnabled(true);
    // Enabling arms the firing queue again at once, before a frame has run, while
    // isEnemyReloadComplete keeps its value and so rules out another hold.
    EXPECT_TRUE(m.troop->animrun);
    steps(1);
    EXPECT_TRUE(m.own->IsPlaying("fire1"));
    EXPECT_FALSE(Troop::isEnemyHitDown);
    EXPECT_EQ(before - HitCounter::playerHealthMy, 2.f) << "attacks at once: no second hold";
}

TEST_F(MarineTest, AHoldWhoseSoldierIsRemovedFirstStaysForTheRestOfTheRun) {
    Marine holder = marine("Holder", {0, 0, 4});
    steps(1);
    ASSERT_TRUE(Troop::isEnemyHitDown);
    // The end of the hold belongs to the soldier that began it. With that soldier gone nothing
    // lowers the static flag.
    engine.destroy(holder.root);
    Marine late = marine("Late", {0, 0, 15});
    // The late soldier needs 2 s for the 10 m to attack range, which leaves about 2 s of attacking
    // while the flag is still up.
    seconds(4.0);
    EXPECT_TRUE(Troop::isEnemyHitDown);
    // it never ran inside the zone (that would switch its gravity off) but
    // still came over the ground and attacks
    EXPECT_TRUE(late.body->useGravity);
    EXPECT_LT(late.distanceToPlayer(), 5.f);
    EXPECT_LT(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(late.troop->isEnemyReloadComplete) << "no hold while another is in progress";
}

TEST_F(MarineTest, AFiringListOfOneClipShowsNoMuzzleFlash) {
    Marine m = marine("Marine", {0, 0, 4});
    // Replaced before the first frame, in time for the firing queue, which then has no second clip
    // for the flash to follow.
    m.troop->attackAnim = {fire1};
    seconds(3.0);
    EXPECT_FALSE(m.flash->activeSelf());
    EXPECT_FALSE(m.own->IsPlaying("fire2"));
}

TEST_F(MarineTest, DeathDeactivatesTheSoldierAndPutsOutItsMuzzleFlash) {
    Marine m = marine("Marine", {0, 0, 4});
    auto* damage = m.root->addComponent<DamageManager>();
    damage->deadbody.emplace_back(&ragdollTemplate("DeadBody0"));
    // Past 1.1 s, when the flash comes on, so the test can see it go out with the soldier.
    seconds(1.3);
    ASSERT_TRUE(m.flash->activeSelf());
    damage->ApplyDamage(100, {}, 4, 0);
    EXPECT_FALSE(m.root->activeSelf());
    EXPECT_FALSE(m.flash->activeSelf());
    // Read after the death: a soldier still attacking would take 20 over the next ten frames.
    float health = HitCounter::playerHealthMy;
    steps(10);
    EXPECT_EQ(HitCounter::playerHealthMy, health);
}

TEST_F(MarineTest, WithoutAPlayerTheSoldierStandsAndSaysSoOnce) {
    engine.destroy(player);
    player = nullptr;
    // Lets the removal finish before the soldier is built and looks for its player.
    steps(1);
    SceneObject& anchor = object("Anchor");
    Marine m = marine("Marine", {0, 0, 10}, 180.f, &anchor);
    steps(20);
    int warnings = 0;
    // Counted over 20 frames, so exactly one line means that the warning is not repeated in each
    // frame.
    for (const auto& l : log.lines()) warnings += l.find("no object named \"Player\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(m.troop->errorReported());
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
}

TEST_F(MarineTest, FieldsOperationsAndStatics) {
    // Stands alone outside any engine, so the values checked below are the defaults, untouched by
    // waking up.
    Troop t;
    Fields f;
    t.describe(f);
    std::vector<std::string> names;
    for (const auto& e : f.entries()) names.emplace_back(e.name);
    const std::vector<std::string> expected = {
        "animrun", "attackDist", "player", "moveAnim", "attackAnim", "idleAnim", "zombieFootStep", "zombieAttack1",
        "zombieAttack2", "playerHit1", "playerHit2", "model", "_me", "zombieForDist", "playerForDist", "tempspeed",
        "zombieActivationDistance", "localSpeed", "isZombieHit", "isZombieRun", "isDrawBloodTexture",
        "isEnemyReloadComplete", "checkAudio", "time", "alpha", "attack", "muzzelFlash", "healthDecrease", "damage"};
    // Compares names and order together: adding, renaming or moving a described field fails here
    // until the list is changed to match.
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(t.animrun);
    EXPECT_EQ(t.attackDist, 5.f);
    EXPECT_EQ(t.zombieActivationDistance, 60);
    EXPECT_EQ(t.localSpeed, 5.f);
    EXPECT_TRUE(t.checkAudio);
    EXPECT_EQ(t.damage, 0.5f);

    Marine m = marine("Marine", {0, 0, 30});
    steps(1);
    // Cleared first, so that a true value afterwards can only come from the operation. The hold
    // flag is raised before ReloadAnimStop for the same reason.
    m.troop->checkAudio = false;
    EXPECT_TRUE(m.troop->callOperation("SoliderHitPlayer"));
    EXPECT_TRUE(m.troop->checkAudio);
    EXPECT_TRUE(m.troop->callOperation("MuzelFlash"));
    EXPECT_TRUE(m.flash->activeSelf());
    Troop::isEnemyHitDown = true;
    EXPECT_TRUE(m.troop->callOperation("ReloadAnimStop"));
    EXPECT_FALSE(Troop::isEnemyHitDown);
    EXPECT_TRUE(m.troop->callOperation("Attack"));

    Troop::isEnemyHitDown = Troop::isAttck = Troop::isEnemyAttack = Troop::isZombieHitPlayer = true;
    // These flags outlive an engine, so each must take part in the reset or it would leak into the
    // next run.
    Engine::resetStatics();
    EXPECT_FALSE(Troop::isEnemyHitDown || Troop::isAttck || Troop::isEnemyAttack || Troop::isZombieHitPlayer);
}

}  // namespace
}  // namespace soldier_test
