// The rifle's shot: when it may fire, what one shot does (kick, sound,
// bullets along the view with spread and aim offset, muzzle flash, cases),
// and the cartridge cycle of bolt-action and semi-automatic rifles.
#include <set>
#include <tuple>

#include "WeaponsScene.h"
#include "foundation/HitCounter.h"
#include "platform/kit/HitReceiver.h"
#include "platform/kit/KitBullet.h"

using namespace weapons_test;
using game::Gun;

namespace {

// Each test has one rig, shared by all the rifles it makes. Bullets leave from the rig's view and
// kicks go to its motor, so a second rifle acts on the same camera and motor as the first.
struct GunFiring : WeaponsScene {
    Rig r = rig();

    // A rifle that may fire at once (the first shot of a level waits for
    // FireRate like every other).
    Gun& readyRifle(const std::function<void(Gun&)>& setup = {}, RifleClips lengths = {}) {
        Gun& g = rifle(r, "Rifle", setup, lengths);
        // Outlasts the wait before the first shot. The longest FireRate set in these tests is 0.25
        // seconds.
        seconds(0.5f);
        return g;
    }
    // Finds the copies alive at this moment. Expired bullets are no longer counted, so a test that
    // adds up shots over a long run needs a long LifeTimeBullet.
    std::vector<SceneObject*> bullets() const { return named("Bullet(Clone)"); }
    // Frames until the rifle is back in `state` (at most `limit` seconds).
    bool runUntilState(Gun& g, int state, float limit = 5.f) {
        // The state is tested before a frame is run, so a rifle already in `state` returns true
        // with no time passing. At 1/64 second a frame, the default limit of 5 seconds is 320
        // frames.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (g.state() == state) return true;
            frames(1);
        }
        // Covers the last frame of the loop, which ran after the final test inside it.
        return g.state() == state;
    }
};

TEST_F(GunFiring, AShotKicksSoundsAndLaunchesOneBulletFromTheViewCentre) {
    // Root and view are turned by different angles about different axes, so a bullet that followed
    // the root or the world's forward axis would miss the expected direction.
    r.root->transform().setEulerAngles({0, 30, 0});
    r.view->transform().setLocalEulerAngles({-10, 0, 0});
    Gun& g = readyRifle([](Gun& gun) { gun.LifeTimeBullet = 0.5f; });
    // Cleared after the rifle is ready, so sounds from the set-up are not counted as part of the
    // shot.
    sounds.clear();

    g.Shoot();

    // No frame runs between Shoot and these checks: kick, sound, bullet and time stamp must all be
    // in place when the call returns.
    EXPECT_FLOAT_EQ(r.motor->stunKick(), g.KickPower);
    EXPECT_EQ(played("fire"), 1);
    ASSERT_EQ(bullets().size(), 1u);
    const Transform& bullet = bullets()[0]->transform();
    expectNear(bullet.position(), r.view->transform().position());
    expectNear(bullet.forward(), r.view->transform().forward());
    EXPECT_DOUBLE_EQ(g.lastShotTime(), now());

    // Looks at 0.45 and 0.55 seconds, on either side of the lifetime of 0.5. After the second wait
    // the `bullet` reference is no longer valid.
    seconds(0.45f);
    EXPECT_EQ(bullets().size(), 1u);
    seconds(0.1f);
    EXPECT_TRUE(bullets().empty()) << "a bullet copy lives LifeTimeBullet seconds";
}

// Counts the strikes its collider takes.
class StrikeCount : public HitReceiver {
public:
    int strikes = 0;
    // Copied out during the strike, so the test does not have to hold on to the bullet to learn
    // where it started.
    Vec3 launchedFrom;
    void OnHit(const RaycastHit&, KitBullet& bullet) override {
        ++strikes;
        launchedFrom = bullet.launchPoint();
    }
};

TEST_F(GunFiring, AKitBulletFromTheRifleStrikesWhatTheViewCentreIsOn) {
    // Added to the template before the shot, so that the spawned copy carries it and can report
    // its strike to the receivers.
    bulletTemplate.addComponent<KitBullet>();
    // The turn sends the view from +z to +x. One box waits 40 units out on +x, the other equally
    // far on +z, where a shot that ignored the turn would go.
    r.root->transform().setEulerAngles({0, 90, 0});  // facing +x
    SceneObject& target = engine.createObject("Target");
    target.transform().setPosition({40, 1.6f, 0});
    target.addComponent<BoxCollider>()->size = {1, 1, 1};
    auto* receiver = target.addComponent<StrikeCount>();
    SceneObject& beside = engine.createObject("Beside");
    beside.transform().setPosition({0, 1.6f, 40});
    beside.addComponent<BoxCollider>()->size = {1, 1, 1};
    auto* missed = beside.addComponent<StrikeCount>();

    Gun& g = readyRifle();
    g.Shoot();
    // Within this time the bullet has to cover the 39.5 units to the near face of the target.
    seconds(0.5f);
    EXPECT_EQ(receiver->strikes, 1);
    EXPECT_EQ(missed->strikes, 0);
    expectNear(receiver->launchedFrom, r.view->transform().position(), 1e-3f);
}

// The offset is scaled by 0.001 and added to the forward axis before normalising: {10, -5} gives
// (0.01, -0.005, 1). The rig is not turned here, so the view's axes are those of the world.
TEST_F(GunFiring, TheAimOffsetTiltsEveryShotInThousandths) {
    Gun& g = readyRifle([](Gun& gun) { gun.Offset = {10, -5}; });
    g.Shoot();
    ASSERT_EQ(bullets().size(), 1u);
    expectNear(bullets()[0]->transform().forward(), Vec3(0.01f, -0.005f, 1.f).normalized());
}

// A spread of 3 allows the six whole numbers -3 to 2 on an axis. Twenty bullets with three axes
// each make sixty draws from a single shot, and the directions are matched back to the numbers
// behind them.
TEST_F(GunFiring, SpreadDrawsWholeThousandthsFromMinusSpreadToSpreadMinusOne) {
    Gun& g = readyRifle([](Gun& gun) {
        gun.Spread = 3;
        gun.BulletNum = 20;
    });
    g.Shoot();
    ASSERT_EQ(bullets().size(), 20u);
    std::set<int> drawn;
    for (SceneObject* b : bullets()) {
        Vec3 dir = b->transform().forward();
        bool matched = false;
        // The direction must be forward + 0.001 x (rx, ry, rz) for whole numbers in range.
        for (int rx = -3; rx <= 3 && !matched; ++rx)
            for (int ry = -3; ry <= 3 && !matched; ++ry)
                for (int rz = -3; rz <= 3 && !matched; ++rz) {
                    // The search runs up to and including 3, one more than may be drawn, so a
                    // bullet at the upper end would be recognised and reported by the check on 3
                    // below.
                    Vec3 expected = (Vec3::forward() + Vec3(float(rx), float(ry), float(rz)) * 0.001f).normalized();
                    // One step in x or y turns the direction by about 0.001, fifty times this
                    // tolerance, so neighbouring values on those axes are not confused.
                    if ((expected - dir).length() < 2e-5f) {
                        matched = true;
                        drawn.insert(rx);
                        drawn.insert(ry);
                        drawn.insert(rz);
                    }
                }
        EXPECT_TRUE(matched) << dir.x << " " << dir.y << " " << dir.z;
    }
    EXPECT_EQ(drawn.count(3), 0u) << "the upper end is exclusive";
    EXPECT_EQ(drawn.count(-3), 1u);
    EXPECT_GT(drawn.size(), 3u);
}

TEST_F(GunFiring, EachBulletOfAShotBringsAMuzzleFlashOnTheMuzzle) {
    SceneObject& muzzle = engine.createObject("Muzzle", &r.view->object());
    // Moved away from the view's centre so that a flash placed where the bullet starts would be
    // told apart from one on the muzzle.
    muzzle.transform().setLocalPosition({0.3f, 0, 1.2f});
    Gun& g = readyRifle([&](Gun& gun) {
        gun.BulletNum = 3;
        gun.MuzzleFX = flashTemplate;
        gun.MuzzlePoint = muzzle.transform();
    });
    g.Shoot();
    auto flashes = named("MuzzleFlash(Clone)");
    ASSERT_EQ(flashes.size(), 3u);
    for (SceneObject* f : flashes) {
        // The flash is a child of the muzzle and so moves along with it. The waits below look 2.9
        // and 3.1 seconds after the shot, on either side of its end.
        EXPECT_EQ(f->transform().parent(), &muzzle.transform());
        expectNear(f->transform().position(), muzzle.transform().position());
    }
    seconds(2.9f);
    EXPECT_EQ(named("MuzzleFlash(Clone)").size(), 3u);
    seconds(0.2f);
    EXPECT_TRUE(named("MuzzleFlash(Clone)").empty());
}

// Having nothing to spawn does not cancel the shot: the cartridge is still spent and the rifle
// goes into its cooldown.
TEST_F(GunFiring, WithoutABulletTemplateAShotStillKicksAndSounds) {
    Gun& g = readyRifle([](Gun& gun) { gun.Bullets = nullptr; });
    sounds.clear();
    g.Shoot();
    EXPECT_TRUE(bullets().empty());
    EXPECT_FLOAT_EQ(r.motor->stunKick(), g.KickPower);
    EXPECT_EQ(played("fire"), 1);
    EXPECT_EQ(g.state(), Gun::kCooldown);
    EXPECT_EQ(g.AmmoIn, 0);
}

// At 1/64 second a frame, 16 frames are exactly 0.25 seconds, and both numbers are exact in
// binary. The elapsed time therefore equals FireRate without rounding, which must still refuse the
// shot; 17 frames, or 0.2656 seconds, allow it.
TEST_F(GunFiring, FireRateIsAStrictBound) {
    Gun& g = readyRifle([](Gun& gun) {
        gun.SemiAuto = true;  // stays ready between shots
        gun.FireRate = 0.25f;
    });
    g.Shoot();
    // A semi-automatic refills its chamber from the clip at the shot, so each accepted shot shows
    // as one cartridge less: 30, 29, 28.
    ASSERT_EQ(g.Clip, 29);
    frames(16);  // exactly FireRate later
    g.Shoot();
    EXPECT_EQ(g.Clip, 29);
    frames(1);
    g.Shoot();
    EXPECT_EQ(g.Clip, 28);
}

TEST_F(GunFiring, ARifleRefusesToFireWhenItCannot) {
    struct Case {
        const char* what;
        std::function<void(Gun&)> setup;
    };
    const Case cases[] = {
        {"not in use", [](Gun& g) { g.Active = false; }},
        {"busy cycling", [](Gun& g) { g.Reload(); }},
        {"nothing loaded and no reserve",
         [](Gun& g) {
             g.InfinityAmmo = false;
             g.AmmoPack = 0;
             g.AmmoIn = 0;
             g.Clip = 0;
         }},
    };
    for (const auto& c : cases) {
        Gun& g = rifle(r, c.what);
        // With the wait of FireRate over, a refusal can only come from what the case sets up.
        seconds(0.5f);
        // Applied after the wait and straight before Shoot, so no frame lets the rifle move on
        // from the condition under test.
        c.setup(g);
        sounds.clear();
        size_t before = bullets().size();
        g.Shoot();
        EXPECT_EQ(bullets().size(), before) << c.what;
        EXPECT_EQ(played("fire"), 0) << c.what;
        // Put away so that it does not go on cycling and sounding beside the next rifle on the
        // shared rig.
        g.object().setActive(false);
    }
}

// ---- the cartridge cycle -------------------------------------------------------

TEST_F(GunFiring, ABoltActionShotCoolsDownThenWorksTheBoltAndThrowsOutTheCase) {
    Gun& g = readyRifle([&](Gun& gun) {
        gun.Shell = shellTemplate;
        gun.ShellSpawn = r.view->transform();
    });
    sounds.clear();
    g.Shoot();
    EXPECT_EQ(g.state(), Gun::kCooldown);
    EXPECT_EQ(g.AmmoIn, 0);
    EXPECT_EQ(g.Clip, 30);
    EXPECT_TRUE(named("Shell(Clone)").empty()) << "a bolt action keeps its case until the bolt";

    double shotAt = now();
    ASSERT_TRUE(runUntilState(g, Gun::kReady));
    // The end of the cooldown is noticed only on a frame, so it may come a little late but not
    // early. The upper bound allows two frames.
    EXPECT_GE(now(), shotAt + g.CooldownTime);
    EXPECT_LT(now(), shotAt + g.CooldownTime + 2 * kFrame);

    frames(1);  // the empty chamber starts the bolt
    EXPECT_EQ(g.state(), Gun::kBolt);
    // The cartridge leaves the clip as the bolt starts, but the chamber holds it only when the
    // bolt is done. In between it shows in neither count.
    EXPECT_EQ(g.Clip, 29);
    EXPECT_EQ(played("boltStart"), 1);
    auto* anim = g.object().getComponent<Animation>();
    ASSERT_TRUE(anim->clip);
    EXPECT_EQ(anim->clip->name, "Bolt");

    ASSERT_TRUE(runUntilState(g, Gun::kReady));
    EXPECT_EQ(g.AmmoIn, 1);
    EXPECT_EQ(played("boltEnd"), 1);
    EXPECT_EQ(named("Shell(Clone)").size(), 1u) << "one case per bolt cycle";
    EXPECT_TRUE(anim->IsPlaying("Idle"));
}

// A full rifle holds 30 cartridges in the clip and one in the chamber, which makes 31 shots before
// both are empty.
TEST_F(GunFiring, TheThirtyFirstShotOfAFullRifleRequestsAReload) {
    // The short cooldown and clips let all the bolt cycles fit into the guard of 5000 frames,
    // about 78 seconds.
    Gun& g = readyRifle([](Gun& gun) { gun.CooldownTime = 0.05f; }, RifleClips{0.05f, 0.1f, 0.2f});
    int shots = 0;
    for (int guard = 0; guard < 5000 && g.state() != Gun::kReloading; ++guard) {
        // Repeats the conditions under which Shoot accepts a shot, strict bound included, so that
        // `shots` counts bullets fired and not mere calls.
        if (g.state() == Gun::kReady && g.AmmoIn > 0 && now() > g.lastShotTime() + g.FireRate) {
            g.Shoot();
            ++shots;
        }
        frames(1);
    }
    EXPECT_EQ(shots, 31);
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(g.AmmoIn, 0);
    EXPECT_EQ(played("reloadStart"), 1);

    ASSERT_TRUE(runUntilState(g, Gun::kReady));
    EXPECT_EQ(g.Clip, 30);
    EXPECT_EQ(g.AmmoPack, 90) << "an endless reserve never falls";
    EXPECT_EQ(played("reloadEnd"), 1);
    frames(1);  // after a reload the chamber is still empty: the bolt fills it
    EXPECT_EQ(g.state(), Gun::kBolt);
    EXPECT_EQ(g.Clip, 29);
}

// With 2 in the clip and 1 in the chamber, the first shot leaves 1 in the clip and the rifle
// ready. The second leaves 0, and the reload is requested within that same call.
TEST_F(GunFiring, ASemiAutoChambersTheNextCartridgeAtOnceAndEjectsEveryCase) {
    Gun& g = readyRifle([&](Gun& gun) {
        gun.SemiAuto = true;
        gun.Clip = 2;
        gun.Shell = shellTemplate;
        gun.ShellSpawn = r.view->transform();
    });
    g.Shoot();
    EXPECT_EQ(g.state(), Gun::kReady);
    EXPECT_EQ(g.AmmoIn, 1);
    EXPECT_EQ(g.Clip, 1);
    EXPECT_EQ(named("Shell(Clone)").size(), 1u);
    // Has to be longer than the rifle's FireRate, or the second shot would be refused and the
    // counts below would stay put.
    seconds(0.25f);
    g.Shoot();
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(g.state(), Gun::kReloadRequest);
    EXPECT_EQ(named("Shell(Clone)").size(), 2u);
}

TEST_F(GunFiring, ACaseFliesOutAlongTheEjectionSideAndIsGoneAfterFiveSeconds) {
    SceneObject& port = engine.createObject("Port", &r.view->object());
    // After the turn the port's right axis is square to the view's, so a case thrown along the
    // view's right would give a product of about zero and fail the check.
    port.transform().setLocalEulerAngles({0, 90, 0});  // right axis now points back
    Gun& g = readyRifle([&](Gun& gun) {
        gun.SemiAuto = true;
        gun.Shell = shellTemplate;
        gun.ShellSpawn = port.transform();
    });
    g.Shoot();
    ASSERT_EQ(named("Shell(Clone)").size(), 1u);
    SceneObject* shell = named("Shell(Clone)")[0];
    // Lets the push become a velocity. Only the side is checked, not the speed.
    frames(3);
    Vec3 v = shell->getComponent<RigidBody>()->velocity();
    EXPECT_GT(Vec3::dot(v, port.transform().right()), 0.f);
    seconds(5.f);
    EXPECT_TRUE(named("Shell(Clone)").empty());
}

TEST_F(GunFiring, AManualReloadEmptiesChamberAndClipOnlyWhenReady) {
    Gun& g = readyRifle();
    // What was loaded is dropped at the call itself, before the rifle has begun to reload.
    g.Reload();
    EXPECT_EQ(g.AmmoIn, 0);
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(g.state(), Gun::kReloadRequest);

    Gun& other = rifle(r, "Second");
    seconds(0.5f);
    // The second rifle is caught in its cooldown, where Reload must change neither the state nor
    // the clip.
    other.Shoot();  // cooling down now
    int clip = other.Clip;
    other.Reload();
    EXPECT_EQ(other.state(), Gun::kCooldown);
    EXPECT_EQ(other.Clip, clip);
}

// The first reload takes 30 of the 40 and leaves 10; the second gets only those 10. The 30
// cartridges still loaded at the second call are lost and do not go back to the reserve.
TEST_F(GunFiring, AFiniteReserveFillsTheClipUntilItRunsDry) {
    Gun& g = readyRifle(
        [](Gun& gun) {
            gun.InfinityAmmo = false;
            gun.AmmoPack = 40;
        },
        RifleClips{0.05f, 0.1f, 0.2f});
    g.Reload();
    // Waits for the bolt and not for the ready state, so one cartridge has already left the clip:
    // 30 - 1 = 29 here and 10 - 1 = 9 further down.
    ASSERT_TRUE(runUntilState(g, Gun::kBolt));
    EXPECT_EQ(g.AmmoPack, 10);
    EXPECT_EQ(g.Clip, 29);  // 30 loaded, one now in the chamber

    ASSERT_TRUE(runUntilState(g, Gun::kReady));
    g.Reload();
    ASSERT_TRUE(runUntilState(g, Gun::kBolt));
    EXPECT_EQ(g.AmmoPack, 0);
    EXPECT_EQ(g.Clip, 9);  // the last ten, one chambered
}

TEST_F(GunFiring, WhatIsLoadedStillFiresOnceTheReserveIsEmpty) {
    // One round in the chamber, one in the clip, an empty reserve: both
    // rounds fire, then the rifle is silent and refuses to reload.
    for (bool semiAuto : {false, true}) {
        Gun& g = rifle(r, semiAuto ? "SemiAuto" : "BoltAction", [&](Gun& gun) {
            gun.InfinityAmmo = false;
            gun.AmmoPack = 0;
            gun.SemiAuto = semiAuto;
            gun.Clip = 1;
            gun.CooldownTime = 0.05f;
            // Far longer than the test, so that no bullet expires before it is counted.
            gun.LifeTimeBullet = 100.f;
        }, RifleClips{0.05f, 0.1f, 0.2f});
        // Bullets of the first rifle are still alive when the second one fires, so only the
        // increase is compared.
        size_t before = bullets().size();
        // Calls Shoot on every frame for 5 seconds, which leaves it to the rifle to refuse
        // whenever it cannot fire.
        for (int i = 0; i < 5 * 64; ++i) {
            g.Shoot();
            frames(1);
        }
        EXPECT_EQ(bullets().size() - before, 2u) << (semiAuto ? "semi-auto" : "bolt action");
        EXPECT_EQ(g.AmmoIn, 0);
        EXPECT_EQ(g.Clip, 0);
        EXPECT_EQ(played("reloadStart"), 0);
        g.object().setActive(false);
    }
}

TEST_F(GunFiring, ARifleWithoutAReloadClipNeverReloads) {
    RifleClips noReload;
    noReload.withReload = false;
    Gun& g = readyRifle({}, noReload);
    g.Reload();
    // Collects the states seen after each frame. The rifle moves between ready and the request
    // without reaching kReloading, and its clip stays empty because Reload had already dropped the
    // cartridges.
    std::set<int> states;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        states.insert(g.state());
    }
    EXPECT_EQ(states, (std::set<int>{Gun::kReady, Gun::kReloadRequest}));
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(played("reloadStart"), 0);
}

// The cycle does not hang on the clip being there: the chamber is still filled, and the message
// appears once, not on every frame of the bolt.
TEST_F(GunFiring, AMissingBoltClipIsReportedOnceAndTheCycleStillEnds) {
    RifleClips noBolt;
    noBolt.withBolt = false;
    Gun& g = readyRifle({}, noBolt);
    g.Shoot();
    ASSERT_TRUE(runUntilState(g, Gun::kBolt));
    ASSERT_TRUE(runUntilState(g, Gun::kReady));
    EXPECT_EQ(g.AmmoIn, 1);
    EXPECT_EQ(log.count("Gun on \"Rifle\": its clip player has no clip \"Bolt\""), 1);
}

TEST_F(GunFiring, AReloadDropsTheScope) {
    Gun& g = readyRifle();
    g.ZoomToggle();
    frames(1);
    g.Reload();
    // Reload only makes the request; these frames let the rifle act on it and begin reloading, by
    // which time the scope must be down.
    frames(2);
    EXPECT_EQ(g.state(), Gun::kReloading);
    EXPECT_FALSE(g.Zooming);
}

TEST_F(GunFiring, AZoomedBoltKicksTheViewSideways) {
    Gun& g = readyRifle([&](Gun& gun) {
        gun.CooldownTime = 0.05f;
        gun.Shell = shellTemplate;
        gun.ShellSpawn = r.view->transform();
    });
    g.Zoom();
    g.Shoot();
    // Done after the shot and before the bolt. A running motor would change the kick from frame to
    // frame and the exact values below could not be compared.
    r.motor->setEnabled(false);  // hold the kick as the rifle set it
    ASSERT_TRUE(runUntilState(g, Gun::kBolt));
    EXPECT_FLOAT_EQ(r.motor->forcedRotation().z, 20.f);
    EXPECT_FLOAT_EQ(r.motor->stunKick(), 0.2f);
    // The case flies out part-way through the bolt, with a smaller kick back.
    for (int i = 0; i < 64 && named("Shell(Clone)").empty(); ++i) frames(1);
    // The wait stops in the first frame that has a case, so the kick read next is the one given
    // with the ejection.
    ASSERT_EQ(named("Shell(Clone)").size(), 1u);
    EXPECT_FLOAT_EQ(r.motor->forcedRotation().z, -5.f);
    EXPECT_FLOAT_EQ(r.motor->stunKick(), 0.1f);
}

}  // namespace
