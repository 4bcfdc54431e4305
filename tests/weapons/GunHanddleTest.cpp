// The gun handle: arming the pack chosen in the shop, switching within it,
// forwarding commands to the current rifle, the ammunition text and the
// zoom-step buttons.
#include <array>

#include "WeaponsScene.h"
#include "foundation/PrefKeys.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/UIText.h"
#include "weapons/GunHanddle.h"

using namespace weapons_test;
using game::Gun;
using game::GunHanddle;

namespace {

// Fixture with one rig and up to four packs of rifles. A test calls build before it uses `handle`
// or the text and buttons, unless it sets up its own handle.
struct Handle : WeaponsScene {
    Rig r = rig();
    GunHanddle* handle = nullptr;
    // The test's own record of the rifles, indexed by pack number minus one. It is filled even
    // when the handle is given no lists.
    std::array<std::vector<Gun*>, 4> packs;
    SceneObject* plus = nullptr;
    SceneObject* minus = nullptr;
    UIText* ammo = nullptr;

    // Rifles "P<pack>G<index>" under the rig's camera, listed in the packs
    // unless `listed` is false, and the handle on the rig.
    void build(int chosenPack, std::array<int, 4> sizes = {1, 1, 1, 1}, bool listed = true) {
        // Written before the handle exists, because the handle picks its pack from this preference
        // when it starts.
        engine.prefs().setInt(game::keys::Player1, chosenPack);
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < sizes[size_t(p)]; ++i)
                packs[size_t(p)].push_back(&rifle(r, "P" + std::to_string(p + 1) + "G" + std::to_string(i)));
        // Everything the handle points at is set in the same call that adds it, before the first
        // frame runs.
        engine.buildScene([&] {
            plus = &engine.createObject("Plus");
            minus = &engine.createObject("Minus");
            ammo = engine.createObject("AmmoText").addComponent<UIText>();
            handle = r.root->addComponent<GunHanddle>();
            handle->ammoText = ammo;
            handle->positive = plus;
            handle->negative = minus;
            handle->FPScamera = r.view;
            if (listed)
                for (int p = 1; p <= 4; ++p)
                    for (Gun* g : packs[size_t(p - 1)]) handle->pack(p).emplace_back(g);
        });
        frames(1);
    }
    // Packs count from 1 and rifles from 0, as in the names: gun(2, 0) is "P2G0". The numbers are
    // not checked against the sizes given to build.
    Gun& gun(int pack, int index) { return *packs[size_t(pack - 1)][size_t(index)]; }
    // Names come in pack order and then by index. Comparing the result with a list of one name
    // therefore proves which rifle is up and that all the others are away.
    std::vector<std::string> activeGuns() const {
        std::vector<std::string> out;
        for (const auto& pack : packs)
            for (Gun* g : pack)
                if (g->object().activeSelf()) out.push_back(g->object().name());
        return out;
    }
};

struct ChosenPack : Handle, ::testing::WithParamInterface<int> {};

// Each pack has two rifles, so arming the right pack but the wrong rifle would also be noticed.
TEST_P(ChosenPack, ArmsRifleZeroOfTheChosenPackAndPutsAwayTheOthers) {
    const int n = GetParam();
    build(n, {2, 2, 2, 2});
    EXPECT_EQ(log.count("FPSCamGunHandle60"), 1);
    EXPECT_EQ(activeGuns(), std::vector<std::string>{"P" + std::to_string(n) + "G0"});
    EXPECT_EQ(handle->CurrentGun.get(), &gun(n, 0));
    EXPECT_EQ(handle->GunIndex, 0);
    EXPECT_TRUE(gun(n, 0).Active);
    for (int p = 1; p <= 4; ++p)
        for (Gun* g : packs[size_t(p - 1)]) {
            if (p == n) {
                // The camera and field of view go to the whole chosen pack, including the rifle
                // that is put away.
                EXPECT_EQ(g->NormalCamera.get(), r.view);
                EXPECT_FLOAT_EQ(g->fovTemp, 60.f);
            }
            if (p != n || g != &gun(n, 0)) {
                EXPECT_FALSE(g->Active) << g->object().name();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Packs, ChosenPack, ::testing::Values(1, 2, 3, 4));

TEST_F(Handle, APackNumberOutsideOneToFourArmsNothing) {
    for (int value : {0, 5, -1}) {
        log.clear();
        // Static values left by the previous round's handle must not carry over into this one.
        Engine::resetStatics();
        engine.prefs().setInt(game::keys::Player1, value);
        // Added directly and not through build, with neither an ammunition text nor a minus
        // button, so the frames also have to run without those.
        auto* h = r.root->addComponent<GunHanddle>();
        h->FPScamera = r.view;
        h->positive = &engine.createObject("Plus");
        frames(2);
        EXPECT_FALSE(h->CurrentGun) << value;
        EXPECT_FALSE(log.contains("FPSCamGunHandle")) << value;
        EXPECT_EQ(log.count("GunHanddle: preference \"Player1\" holds " + std::to_string(value) +
                            ", which names no rifle pack (1 to 4); no rifle is armed"),
                  1);
        EXPECT_FALSE(h->positive->activeSelf());
        EXPECT_FALSE(h->errorReported()) << "the frame runs without a rifle";
        h->Shoot();  // no gun: nothing happens
        // Removed so that the next value is met by a single handle on the root.
        engine.destroy(h);
        frames(1);
    }
}

// Starting from 0 in a pack of three, the steps go to 1 and 2 and then wrap round to 0.
TEST_F(Handle, SwitchingWithoutAnIndexCyclesThroughThePack) {
    build(2, {1, 3, 1, 1});
    for (int expected : {1, 2, 0}) {
        handle->SwitchGun2();
        EXPECT_EQ(handle->GunIndex, expected);
        EXPECT_EQ(handle->CurrentGun.get(), &gun(2, expected));
        EXPECT_EQ(activeGuns(), std::vector<std::string>{"P2G" + std::to_string(expected)});
    }
}

TEST_F(Handle, AnIndexOutsideThePackLeavesItAllPutAway) {
    build(2, {1, 3, 1, 1});
    seconds(0.5f);
    for (int bad : {3, -1}) {
        // Brings rifle 0 back up first, because the previous bad index left the whole pack put
        // away.
        handle->SwitchGun2(0);
        handle->SwitchGun2(bad);
        EXPECT_TRUE(activeGuns().empty()) << bad;
        // The handle keeps its last valid rifle and index, so a command still reaches rifle 0,
        // which has to refuse it because it is put away.
        EXPECT_EQ(handle->CurrentGun.get(), &gun(2, 0));
        EXPECT_EQ(handle->GunIndex, 0);
        int clip = gun(2, 0).Clip, inChamber = gun(2, 0).AmmoIn;
        handle->Shoot();
        EXPECT_EQ(gun(2, 0).AmmoIn, inChamber) << "a put-away rifle does not fire";
        EXPECT_EQ(gun(2, 0).Clip, clip);
    }
}

// Tries both forms of the call, with an index and without, since either could change the rifle by
// itself.
TEST_F(Handle, NoSwitchingWhileTheViewCameraIsOff) {
    build(2, {1, 3, 1, 1});
    r.view->setEnabled(false);
    handle->SwitchGun2(1);
    handle->SwitchGun2();
    EXPECT_EQ(handle->GunIndex, 0);
    EXPECT_EQ(activeGuns(), std::vector<std::string>{"P2G0"});
}

TEST_F(Handle, BoundSwitchOperationsTakeNoArgumentOrAGunNumber) {
    build(2, {1, 3, 1, 1});
    EXPECT_TRUE(handle->callOperation("SwitchGun2"));
    EXPECT_EQ(handle->GunIndex, 1);
    EXPECT_TRUE(handle->callOperation("SwitchGun2", OpArg::of("0")));
    EXPECT_EQ(handle->GunIndex, 0);
    // Text that is not a number still returns true, because the operation was found. The failure
    // shows in the log and in the unchanged index.
    EXPECT_TRUE(handle->callOperation("SwitchGun2", OpArg::of("two")));
    EXPECT_EQ(handle->GunIndex, 0);
    EXPECT_TRUE(log.contains("SwitchGun2 expects a gun number, got \"two\""));
}

TEST_F(Handle, AnEmptyPackIsFilledWithTheActiveRiflesBelowTheHandle) {
    // Pack 1 is left empty; below the rig are two rifles of pack 1 (one put
    // away beforehand) and one of pack 2 that is active at start.
    engine.prefs().setInt(game::keys::Player1, 1);
    Gun& first = rifle(r, "First");
    Gun& hidden = rifle(r, "Hidden");
    Gun& other = rifle(r, "OtherPack");
    // Put away before the handle starts, so the search for active rifles passes it over and it is
    // not brought up later.
    hidden.object().setActive(false);
    engine.buildScene([&] {
        handle = r.root->addComponent<GunHanddle>();
        handle->FPScamera = r.view;
        // Being listed in pack 2 does not keep this rifle out of the search that fills pack 1.
        handle->player2.emplace_back(&other);
    });
    frames(1);
    ASSERT_EQ(handle->player1.size(), 2u);
    EXPECT_EQ(handle->player1[0].get(), &first);
    EXPECT_EQ(handle->player1[1].get(), &other) << "active rifles of other packs are taken in too";
    EXPECT_EQ(handle->CurrentGun.get(), &first);
    EXPECT_TRUE(first.object().activeSelf());
    EXPECT_FALSE(other.object().activeSelf());
    EXPECT_FALSE(hidden.object().activeSelf());
}

// Worked through: 29 + 90 - 30 = 89 and 0 + 35 - 30 = 5. The result is not limited either way: it
// may exceed the maximum, as 120/90 does, or fall below zero, as 0 + 0 - 30 does.
TEST_F(Handle, TheAmmoTextIsClipPlusReserveMinusCapacityOverTheMaximum) {
    struct Case {
        int clip, pack, clipSize, packMax;
        const char* text;
    };
    const Case cases[] = {
        {30, 90, 30, 90, "90/90"}, {29, 90, 30, 90, "89/90"}, {0, 35, 30, 90, "5/90"},
        {30, 120, 30, 90, "120/90"}, {0, 0, 30, 60, "-30/60"},
    };
    build(1);
    Gun& g = gun(1, 0);
    g.object().setActive(false);  // its own cycle must not move cartridges meanwhile
    for (const auto& c : cases) {
        g.Clip = c.clip;
        g.AmmoPack = c.pack;
        g.ClipSize = c.clipSize;
        g.AmmoPackMax = c.packMax;
        frames(1);
        EXPECT_EQ(ammo->text, c.text);
    }
}

// The chamber is not part of the sum, so the text falls when the bolt takes a cartridge from the
// clip: 29 + 90 - 30 = 89. The reserve stays at 90 throughout.
TEST_F(Handle, TheAmmoTextFallsAsTheBoltChambersAndRisesAfterAReload) {
    build(1);
    EXPECT_EQ(ammo->text, "90/90");
    seconds(0.5f);
    handle->Shoot();
    seconds(2.f);
    EXPECT_EQ(ammo->text, "89/90");
    handle->Reload();
    seconds(3.f);
    EXPECT_EQ(ammo->text, "89/90") << "refilled to 30, then one chambered";
}

// The zoom steps run from 0 to 2. Plus hides at the last step, minus at the first, and both hide
// without the scope whatever the step.
TEST_F(Handle, ZoomButtonsShowOnlyTheStepsThatExist) {
    struct Case {
        bool zooming;
        int index;
        bool plusShown, minusShown;
    };
    const Case cases[] = {
        {false, 0, false, false}, {false, 2, false, false}, {true, 0, true, false},
        {true, 1, true, true},    {true, 2, false, true},
    };
    build(1);
    Gun& g = gun(1, 0);
    for (const auto& c : cases) {
        g.Zooming = c.zooming;
        g.IndexZoom = c.index;
        frames(2);
        EXPECT_EQ(plus->activeSelf(), c.plusShown) << c.zooming << c.index;
        EXPECT_EQ(minus->activeSelf(), c.minusShown) << c.zooming << c.index;
    }
}

// The order of the calls matters, since each check builds on the state left by the one before. The
// zoom step goes 1, 2, 1, 2, 1 until the scope is dropped and raised again.
TEST_F(Handle, CommandsReachTheCurrentRifle) {
    build(1);
    seconds(0.5f);
    Gun& g = gun(1, 0);

    EXPECT_TRUE(handle->callOperation("ZoomToggle"));
    EXPECT_TRUE(g.Zooming);
    EXPECT_EQ(g.IndexZoom, 1);
    EXPECT_TRUE(handle->callOperation("ZoomToggleMy2"));
    EXPECT_EQ(g.IndexZoom, 2);
    EXPECT_TRUE(handle->callOperation("ZoomToggleMy3"));
    EXPECT_EQ(g.IndexZoom, 1);
    EXPECT_TRUE(handle->callOperation("ZoomAdjust", OpArg::of(1)));
    EXPECT_EQ(g.IndexZoom, 2);
    EXPECT_TRUE(handle->callOperation("ZoomAdjust", OpArg::of(-1)));
    EXPECT_EQ(g.IndexZoom, 1);
    EXPECT_TRUE(handle->callOperation("ZoomToggleMy"));
    EXPECT_FALSE(g.Zooming);
    EXPECT_TRUE(handle->callOperation("Zoom"));
    EXPECT_TRUE(g.Zooming);

    // Adjustments add up, whether called directly or by name: {2, 3} + {1, -1} = {3, 2}.
    handle->OffsetAdjust({2, 3});
    EXPECT_TRUE(handle->callOperation("OffsetAdjust", OpArg::of(Vec2{1, -1})));
    EXPECT_EQ(g.Offset, Vec2(3, 2));

    EXPECT_TRUE(handle->callOperation("Shoot"));
    EXPECT_EQ(g.AmmoIn, 0);
    EXPECT_EQ(named("Bullet(Clone)").size(), 1u);

    // Lets the cooldown and the bolt finish, because a reload is accepted only from the ready
    // state.
    seconds(2.f);
    EXPECT_TRUE(handle->callOperation("Reload"));
    EXPECT_EQ(g.state(), Gun::kReloadRequest);

    EXPECT_TRUE(handle->callOperation("HoldBreath", OpArg::of(0)));
    // The noise changes gradually over the frames, so the test compares before and after instead
    // of expecting a final value.
    float before = r.motor->noiseMult();
    frames(10);
    EXPECT_LT(r.motor->noiseMult(), before) << "the aim noise eases towards the held breath";

    EXPECT_TRUE(handle->callOperation("Hide", OpArg::of(true)));
}

// Switching the handle off stops what it does each frame, but direct calls still pass through to
// the rifle.
TEST_F(Handle, ADisabledHandleFreezesItsDisplayButStillForwards) {
    build(1);
    seconds(0.5f);
    Gun& g = gun(1, 0);
    handle->setEnabled(false);
    handle->ZoomToggle();
    EXPECT_TRUE(g.Zooming);
    frames(2);
    EXPECT_FALSE(plus->activeSelf()) << "the buttons are frozen while the handle is off";
    // A live display would now read 10 + 90 - 30 = 70, so the old text shows that it is frozen.
    g.Clip = 10;
    frames(1);
    EXPECT_EQ(ammo->text, "90/90");
    handle->setEnabled(true);
    // One frame is enough to catch up with the zoom made while the handle was off.
    frames(1);
    EXPECT_TRUE(plus->activeSelf());
}

}  // namespace
