// The shooting range played end to end, headless, through the touch screen:
// rifle shots from the first touch to the stored score, the spent clip and
// its reload, the zoom steps, and a grenade thrown onto the road.
//
// The figures the checks expect are worked out by hand from the game's
// rules (comments next to each), not read back from the code.
#include "RangeSession.h"

#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "missions/rail/TrainHealth.h"
#include "damage/Hit_Normal.h"
#include "weapons/BombBlast.h"
#include "weapons/BumbThrough.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/physics/Collider.h"

namespace range_test {
namespace {

using game::CoinsHandler;
using game::HitCounter;

using RangeTest = RangeSession;

// A ragdoll's bones sit where the soldier's were, relative to the body: the
// copy is posed bone by bone by name before its fall clip tips it over.
void expectPosedLike(SceneObject& soldier, SceneObject& ragdoll, const std::string& boneName) {
    Transform& soldierModel = *soldier.transform().find("Model");
    Transform& ragdollModel = *ragdoll.transform().find("Model");
    Transform* soldierBone = soldier.transform().findDeep(boneName);
    Transform* ragdollBone = ragdoll.transform().findDeep(boneName);
    ASSERT_TRUE(soldierBone && ragdollBone) << boneName;
    Vec3 a = soldierModel.inverseTransformPoint(soldierBone->position());
    Vec3 b = ragdollModel.inverseTransformPoint(ragdollBone->position());
    EXPECT_NEAR(Vec3::distance(a, b), 0.f, 1e-3f) << boneName;
}

TEST_F(RangeTest, HeadAndTorsoShotsPayCoinsScoreByDistanceAndLeaveRagdolls) {
    SceneObject& sf = object("SpecialForces");
    SceneObject& sentry = object("Sentry");
    Ref<SceneObject> sfAlive = &sf, sentryAlive = &sentry;
    auto* head = bone(sf, "ValveBiped.Bip01_Head1").getComponent<SphereCollider>();
    auto* torso = bone(sentry, "Spine1").getComponent<BoxCollider>();
    EXPECT_EQ(hudText("AmmoText"), "20/20");  // clip 5 + reserve 20 - clip size 5, of 20

    // ---- a head shot at the special-forces soldier on the far tower
    ASSERT_TRUE(waitUntilReady());
    ASSERT_TRUE(aimAt(centreOf(*head), head));
    pressFire();
    ASSERT_TRUE(runUntil([&] { return !sfAlive->activeSelf(); }, 2.0)) << "the head shot missed";
    const double headKill = now();
    game::ScoreManager& board = scores();
    const float headDistance = board.lastestDistance;
    // The tower stands 625 m from the player's eye; the bullet meets the head
    // on its near side, so the shot's integer tenths are 62.
    ASSERT_GT(headDistance, 620.f);
    ASSERT_LT(headDistance, 630.f);
    // Head hit: 50 coins stored and 50 on the run's head-shot counter.
    EXPECT_EQ(stored("CoinsTotal"), 50);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 50);
    // Dead-body index 2 (the head's) scores the base 10 fivefold; beyond 500 m
    // the multiplier is 2: (62 + 1) x 50 x 2 = 6300.
    EXPECT_EQ(board.scorePlus, 6300);
    EXPECT_EQ(stored("TotalScore"), 6300);
    EXPECT_EQ(HitCounter::deathHitCounter, 1);
    EXPECT_EQ(HitCounter::specialForceHitCounter, 1);  // its bones are tagged "SpecialForce"
    const std::string headMessage = game::scoreNumberText(headDistance) + " M.\n+6300Score.\n+50Coins.\n+Hit Head";
    EXPECT_EQ(board.killMessage(), headMessage);
    frames(1);
    ASSERT_EQ(labels(), std::vector<std::string>{headMessage});
    // 300 x 200 pixels, its corner 150 left of and 50 above the centre of the
    // 1280 x 720 screen; large white text in the middle.
    const GuiDrawCommand& message = *labelCommands()[0];
    EXPECT_EQ(message.rect, (Rect{490, 310, 300, 200}));
    EXPECT_EQ(message.style.fontSize, 35);
    EXPECT_EQ(message.style.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(message.textColor, Color::white());

    // The soldier is out of the fight at once and swapped for the head-shot body.
    auto headBodies = copies("SFDeadBodyHead");
    ASSERT_EQ(headBodies.size(), 1u);
    ASSERT_EQ(copies("SFDeadBody").size(), 1u);
    Ref<SceneObject> headBody = headBodies[0];
    EXPECT_NEAR(Vec3::distance(headBody->transform().position(), sf.transform().position()), 0.f, 1e-4f);
    for (const char* b : {"ValveBiped.Bip01_Spine1", "ValveBiped.Bip01_Head1", "ValveBiped.Bip01_R_UpperArm",
                          "ValveBiped.Bip01_L_Thigh"})
        expectPosedLike(sf, *headBody, b);

    // ---- a torso shot at the sentry, 125 m out on the left
    ASSERT_TRUE(waitUntilReady());
    ASSERT_TRUE(aimAt(centreOf(*torso), torso));
    pressFire();
    ASSERT_TRUE(runUntil([&] { return !sentryAlive->activeSelf(); }, 2.0)) << "the torso shot missed";
    const double torsoKill = now();
    const float torsoDistance = board.lastestDistance;
    ASSERT_GT(torsoDistance, 120.f);
    ASSERT_LT(torsoDistance, 130.f);
    // Torso hit: 10 coins stored, the head-shot counter keeps its 50.
    EXPECT_EQ(stored("CoinsTotal"), 60);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 50);
    // Torso dead-body index 0: base score 10, multiplier 1 up to 500 m:
    // (12 + 1) x 10 x 1 = 130, on top of the 6300.
    EXPECT_EQ(board.scorePlus, 130);
    EXPECT_EQ(stored("TotalScore"), 6430);
    EXPECT_EQ(board.Score, 6430);
    EXPECT_EQ(HitCounter::deathHitCounter, 2);
    EXPECT_EQ(HitCounter::specialForceHitCounter, 1);  // an infantry kill is no special-forces kill
    const std::string torsoMessage = game::scoreNumberText(torsoDistance) + " M.\n+130Score.\n+10Coins.\n+Hit Body";
    EXPECT_EQ(board.killMessage(), torsoMessage);
    ASSERT_EQ(copies("DeadBodyBack").size(), 1u);
    Ref<SceneObject> torsoBody = copies("DeadBodyBack")[0];
    for (const char* b : {"Spine1", "Head", "LeftArm", "RightUpLeg"}) expectPosedLike(sentry, *torsoBody, b);
    frames(1);
    EXPECT_EQ(boardText("ScoreText"), "Score:6430");
    EXPECT_EQ(boardText("CoinsText"), "Coins:60");
    // The best distance is the head shot's.
    EXPECT_EQ(boardText("BestText"), "Best:" + game::scoreNumberText(headDistance) + "M");

    // ---- the kill message stays 3 s from the last kill
    ASSERT_TRUE(runUntil([&] { return !board.showdistance; }, 4.0));
    EXPECT_NEAR(now() - torsoKill, 3.0, kFrame + 1e-6);
    frames(1);
    EXPECT_TRUE(labels().empty());

    // ---- the dead soldiers go 1 s after death, their bodies after 20 s
    EXPECT_FALSE(sfAlive);
    EXPECT_FALSE(sentryAlive);
    // Fallen: the head ends up near the ground.
    EXPECT_LT(headBody->transform().findDeep("ValveBiped.Bip01_Head1")->position().y, 6.2f + 0.6f);
    EXPECT_LT(torsoBody->transform().findDeep("Head")->position().y, 0.6f);
    ASSERT_TRUE(runUntil([&] { return !headBody; }, 20.0));
    EXPECT_NEAR(now() - headKill, 20.0, kFrame + 1e-6);
    EXPECT_TRUE(torsoBody);
    ASSERT_TRUE(runUntil([&] { return !torsoBody; }, 20.0));
    EXPECT_NEAR(now() - torsoKill, 20.0, kFrame + 1e-6);

    // The game's own diagnostic lines, in order, and nothing else.
    EXPECT_EQ(gameLines(), (std::vector<std::string>{"FPSCamGunHandle60", "CheckISHead True", "SpecialForce 1", "Hits 1",
                                                     "BodyHit", "CheckISHead False", "Hits 2"}));
}

TEST_F(RangeTest, SpentClipReloadsAndTheAmmoTextFollows) {
    SceneObject& jeep = object("Jeep");
    SceneObject& engineBay = jeep.transform().find("Engine")->object();
    auto* panel = engineBay.getComponent<BoxCollider>();
    auto* receiver = engineBay.getComponent<game::Hit_Normal>();
    RecordingAudioBackend& sounds = *engine.system<AudioSystem>().recording();
    game::Gun& rifle = gun();
    ASSERT_EQ(rifle.object().name(), "M24");
    EXPECT_EQ(hudText("AmmoText"), "20/20");

    // One round chambered and five in the magazine: each shot is followed by
    // the bolt, which takes a round from the magazine (the text counts the
    // rounds outside the chamber beyond a full magazine: clip + 20 - 5).
    const char* afterBolt[] = {"19/20", "18/20", "17/20", "16/20", "15/20"};
    for (int shot = 1; shot <= 5; ++shot) {
        ASSERT_TRUE(waitUntilReady());
        ASSERT_TRUE(aimAt(centreOf(*panel), panel)) << "shot " << shot;
        pressFire();
        ASSERT_TRUE(runUntil([&] { return receiver->counter == shot; }, 1.0)) << "shot " << shot << " missed";
        ASSERT_TRUE(waitUntilReady());
        EXPECT_EQ(hudText("AmmoText"), afterBolt[shot - 1]) << "after shot " << shot;
    }
    EXPECT_EQ(rifle.Clip, 0);

    // The sixth shot spends the last round: the rifle asks for a reload at once.
    ASSERT_TRUE(aimAt(centreOf(*panel), panel));
    pressFire();
    ASSERT_TRUE(runUntil([&] { return rifle.state() == game::Gun::kReloading; }, 0.5));
    const double reloadStart = now();
    ASSERT_TRUE(runUntil([&] { return receiver->counter == 6; }, 1.0));
    EXPECT_EQ(hudText("AmmoText"), "15/20");  // clip 0: 0 + 20 - 5
    pressFire();                               // refused while reloading
    EXPECT_EQ(sounds.playedClip("SniperShot").size(), 6u);

    // The reload clip lasts 2 s and fills the magazine at 80 % of it; with
    // unlimited reserve the text is back at 20/20, and the bolt that chambers
    // the first round takes it to 19/20.
    ASSERT_TRUE(runUntil([&] { return rifle.Clip == 5; }, 3.0));
    EXPECT_NEAR(now() - reloadStart, 1.6, 2 * kFrame);
    frames(1);
    ASSERT_TRUE(runUntil([&] { return hudText("AmmoText") == "19/20"; }, 1.0));
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(rifle.AmmoIn, 1);
    EXPECT_EQ(rifle.AmmoPack, 20);

    // Five bolt cycles after shots and one after the reload; one reload.
    EXPECT_EQ(sounds.playedClip("BoltAction").size(), 6u);
    EXPECT_EQ(sounds.playedClip("BoltClose").size(), 6u);
    EXPECT_EQ(sounds.playedClip("Reload").size(), 1u);
    EXPECT_EQ(sounds.playedClip("MagazineIn").size(), 1u);

    // Six hits on the jeep's engine: the train-damage counter rises by one
    // each, and from the third hit on each hit leaves a fire on the panel:
    // hits 3, 4, 5 and 6 make four fires.
    EXPECT_EQ(game::TrainHealth::trainHealthVar, 6);
    int fires = 0;
    for (Transform* child : engineBay.transform().children()) fires += child->object().name() == "Fire(Clone)";
    EXPECT_EQ(fires, 4);
    // A vehicle pays no coins and registers no soldier hits.
    EXPECT_EQ(stored("CoinsTotal"), 0);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    EXPECT_EQ(gameLines(), std::vector<std::string>{"FPSCamGunHandle60"});
}

TEST_F(RangeTest, ZoomStepsNarrowTheViewAndShowTheStepButtons) {
    game::Gun& rifle = gun();  // the M24 zooms to 30, 15 and 7.5 degrees
    ASSERT_EQ(rifle.ZoomFOVLists, (std::vector<float>{30.f, 15.f, 7.5f}));
    SceneObject& plus = hud("ZoomIn");
    SceneObject& minus = hud("ZoomOut");
    SceneObject& grenadeButton = hud("GrenadeButton");
    Camera& gunView = *motor().gunCamera;
    frames(2);
    EXPECT_FALSE(plus.activeSelf());
    EXPECT_FALSE(minus.activeSelf());
    EXPECT_TRUE(grenadeButton.activeSelf());
    EXPECT_FLOAT_EQ(view().fieldOfView, 60.f);

    // The view eases a tenth of the way to the step's field of view each
    // frame: after 90 frames 15 + (60 - 15) x 0.9^90 = 15.003.
    auto settle = [&] { frames(90); };
    // Zoomed, the look is slowed to 0.16 / 10 per degree of the step.
    auto lookMult = [&](float fov) { return rifle.MouseSensitive * 0.016f * fov; };

    // A finger lifted in the zoom zone brings the scope up at step 1.
    releaseInZoomZone();
    EXPECT_TRUE(rifle.Zooming);
    EXPECT_EQ(rifle.IndexZoom, 1);
    settle();
    EXPECT_NEAR(view().fieldOfView, 15.f, 0.01f);
    EXPECT_TRUE(plus.activeSelf());   // step 1 of 0..2: further in and back out both exist
    EXPECT_TRUE(minus.activeSelf());
    EXPECT_FALSE(grenadeButton.activeSelf());  // no grenade while at the scope
    EXPECT_FALSE(gunView.enabled());           // the held rifle is hidden behind the scope
    EXPECT_NEAR(motor().sensitivityXMult, lookMult(15.f), 1e-6f);
    EXPECT_TRUE(motor().aimNoise);

    // The next release goes to the last step: only the minus button is left.
    releaseInZoomZone();
    EXPECT_EQ(rifle.IndexZoom, 2);
    settle();
    EXPECT_NEAR(view().fieldOfView, 7.5f, 0.01f);
    EXPECT_FALSE(plus.activeSelf());
    EXPECT_TRUE(minus.activeSelf());
    EXPECT_NEAR(motor().sensitivityXMult, lookMult(7.5f), 1e-6f);

    // The HUD's minus and plus buttons step out and in again.
    tapButton("ZoomOut");
    EXPECT_EQ(rifle.IndexZoom, 1);
    settle();
    EXPECT_NEAR(view().fieldOfView, 15.f, 0.01f);
    tapButton("ZoomIn");
    EXPECT_EQ(rifle.IndexZoom, 2);
    settle();
    EXPECT_NEAR(view().fieldOfView, 7.5f, 0.01f);

    // A release at the last step leaves the scope: back to 60 degrees, the
    // rifle in view, the grenade button back, the step buttons gone.
    releaseInZoomZone();
    EXPECT_FALSE(rifle.Zooming);
    EXPECT_EQ(rifle.IndexZoom, 0);
    frames(150);  // 60 - 52.5 x 0.9^150 = 59.99999
    EXPECT_NEAR(view().fieldOfView, 60.f, 0.01f);
    EXPECT_TRUE(gunView.enabled());
    EXPECT_TRUE(grenadeButton.activeSelf());
    EXPECT_FALSE(plus.activeSelf());
    EXPECT_FALSE(minus.activeSelf());
    EXPECT_FLOAT_EQ(motor().sensitivityXMult, rifle.MouseSensitive);

    // The scope button raises the scope at step 0 (30 degrees), where only
    // the plus button shows, and lowers it again.
    tapButton("ScopeButton");
    EXPECT_TRUE(rifle.Zooming);
    EXPECT_EQ(rifle.IndexZoom, 0);
    settle();
    EXPECT_NEAR(view().fieldOfView, 30.f, 0.01f);
    EXPECT_TRUE(plus.activeSelf());
    EXPECT_FALSE(minus.activeSelf());
    tapButton("ScopeButton");
    EXPECT_FALSE(rifle.Zooming);
    EXPECT_EQ(gameLines(), std::vector<std::string>{"FPSCamGunHandle60"});
}

TEST_F(RangeTest, GrenadeOnTheRoadKillsTheRiflemenAndWrecksTheJeep) {
    std::vector<Ref<SceneObject>> riflemen;
    for (const char* name : {"Rifleman1", "Rifleman2", "Rifleman3"}) riflemen.emplace_back(&object(name));
    Ref<SceneObject> jeep = &object("Jeep");
    const Vec3 jeepAt = jeep->transform().position();
    auto* thrower = hud("GrenadeThrower").getComponent<game::BumbThrough>();
    SceneObject& rifles = hud("Rifles");
    SceneObject& arm = hud("GrenadeArm");
    RecordingAudioBackend& sounds = *engine.system<AudioSystem>().recording();

    // The riflemen run down the road and stop 25 m from the player to fire;
    // from there each drains the player's health every frame.
    auto distanceToPlayer = [&](const Ref<SceneObject>& s) {
        return Vec3::distance(s->transform().position(), player().transform().position());
    };
    ASSERT_TRUE(runUntil(
        [&] {
            for (auto& s : riflemen)
                if (distanceToPlayer(s) >= 25.f) return false;
            return true;
        },
        30.0));
    frames(30);
    EXPECT_LT(HitCounter::playerHealthMy, 1000.f);

    // Look level down the road, at the middle of the group.
    Vec3 middle;
    for (auto& s : riflemen) middle += s->transform().position() / 3.f;
    ASSERT_TRUE(aimAt({middle.x, eye().y, middle.z}, nullptr));
    frames(1);
    EXPECT_EQ(hudText("GrenadeText"), "4/4");

    // The press: the count drops at once, the rifle goes down, the arm comes
    // up with the grenade in its hand.
    tapButton("GrenadeButton");
    const double press = now();
    frames(1);
    EXPECT_EQ(hudText("GrenadeText"), "3/4");
    EXPECT_FALSE(rifles.activeSelf());
    EXPECT_TRUE(arm.activeSelf());
    SceneObject& handGrenade = arm.transform().find("Arm/HandGrenade")->object();
    EXPECT_TRUE(handGrenade.activeSelf());
    // The grenade leaves the hand after 1.3 s and the throw after 1.8 s.
    ASSERT_TRUE(runUntil([&] { return !handGrenade.activeSelf(); }, 2.0));
    EXPECT_NEAR(now() - press, 1.3, kFrame + 1e-6);
    ASSERT_TRUE(runUntil([&] { return thrower->lastProjectile() != nullptr; }, 1.0));
    EXPECT_NEAR(now() - press, 1.8, kFrame + 1e-6);
    EXPECT_TRUE(rifles.activeSelf());
    EXPECT_FALSE(arm.activeSelf());
    EXPECT_EQ(sounds.playedClip("GrenadeThrow").size(), 2u);  // at the hand and on the thrower's own source

    // It lands on the road among the riflemen and explodes.
    Ref<SceneObject> grenade = thrower->lastProjectile();
    auto* bomb = grenade->getComponent<game::BombBlast>();
    ASSERT_TRUE(runUntil([&] { return bomb->exploded(); }, 4.0)) << "the grenade never touched the road";
    const double blast = now();
    Vec3 landed = grenade->transform().position();
    EXPECT_LT(std::fabs(landed.x), 4.f);  // the road is 8 m wide
    EXPECT_GT(landed.z, 15.f);
    EXPECT_LT(landed.z, 26.f);
    EXPECT_EQ(copies("Explosion(").size(), 1u);
    EXPECT_EQ(copies("ExplosionSmoke").size(), 1u);

    // Every rifleman the blast sphere touches dies on the spot: a ragdoll
    // each, one registered hit each, and no score for blast kills.
    ASSERT_TRUE(runUntil(
        [&] {
            for (auto& s : riflemen)
                if (s && s->activeSelf()) return false;
            return true;
        },
        0.5));
    const double killed = now();
    EXPECT_EQ(copies("DeadBody").size(), 3u);
    EXPECT_EQ(HitCounter::deathHitCounter, 3);
    EXPECT_EQ(HitCounter::specialForceHitCounter, 0);  // blast kills count as such only in two mission levels
    EXPECT_EQ(stored("TotalScore"), 0);
    EXPECT_EQ(stored("CoinsTotal"), 0);
    EXPECT_FALSE(scores().showdistance);

    // The jeep inside the sphere gives way to its wreck 0.1 s after the blast
    // reaches it; the grenade is gone 1 s after the blast.
    ASSERT_TRUE(runUntil([&] { return !jeep; }, 1.0));
    EXPECT_NEAR(now() - blast, 0.1, 2 * kFrame);
    auto wrecks = copies("JeepWreck");
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_NEAR(wrecks[0]->transform().position().x, jeepAt.x, 1e-4f);
    EXPECT_NEAR(wrecks[0]->transform().position().z, jeepAt.z, 1e-4f);
    ASSERT_TRUE(runUntil([&] { return !grenade; }, 1.5));
    EXPECT_NEAR(now() - blast, 1.0, kFrame + 1e-6);
    ASSERT_TRUE(runUntil(
        [&] {
            for (auto& s : riflemen)
                if (s) return false;
            return true;
        },
        1.5));
    EXPECT_NEAR(now() - killed, 1.0, kFrame + 1e-6);  // a dead soldier is removed 1 s after death
    EXPECT_EQ(sounds.playedClip("Explosion").size(), 2u);

    // Every trigger contact of the blast writes "DestroyJeep"; the kills write
    // the running hit count.
    EXPECT_GE(log.count("DestroyJeep"), 1);
    EXPECT_EQ(gameLines(), (std::vector<std::string>{"FPSCamGunHandle60", "Hits 1", "Hits 2", "Hits 3"}));
}

}  // namespace
}  // namespace range_test
