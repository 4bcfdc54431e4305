// A scene file with a parent, children, one template used twice with
// overrides and references of every written form: it loads, runs, copies
// and reloads as authored.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

using namespace platform;
using probes::Health;
using probes::Launcher;
using probes::Marker;
using probes::Weapon;

namespace {

// Loads the fixture's Outpost scene into a real engine and compares the resulting objects with
// what its files say. SetUp registers the probe components, adds the content system, installs the
// scene list and starts the scene, in that order; the tests then look objects up by name and path
// and check values, references, running, copying and reloading. References are compared by
// address, so an equal-looking object in the wrong copy does not pass. Two tests at the end build
// their own engine, for a template that uses another template and for the scene list.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Follows a path of one or more names, such as "Gun/Barrel". It throws instead of returning null,
// since the callers use the result at once; GoogleTest reports the exception as a failure with the
// missing path in it.
SceneObject& child(SceneObject& parent, std::string_view path) {
    Transform* t = parent.transform().find(path);
    if (!t) throw std::runtime_error("no child " + std::string(path) + " under " + parent.name());
    return t->object();
}

// Returns the first root with this name in the engine's order, so two roots sharing a name cannot
// be told apart here.
SceneObject& root(Engine& engine, std::string_view name) {
    for (SceneObject* r : engine.rootObjects())
        if (r->name() == name) return *r;
    throw std::runtime_error("no root " + std::string(name));
}

struct OutpostScene : ::testing::Test {
    testsupport::TestEngine engine;
    // Points at the system the engine holds; the fixture does not own it.
    ContentSystem* content = nullptr;

    void SetUp() override {
        probes::registerProbes();
        // The probe types must be registered by now, and installBuild must follow, because it is
        // what makes the name "Outpost" known to startScene.
        content = &engine.addSystem<ContentSystem>(contenttest::fixtureDir());
        std::string error;
        ASSERT_TRUE(content->installBuild(engine, error)) << error;
        // Holds the log while the scene starts, so that a failure shows its first line next to the
        // assertion.
        LogCapture log;
        ASSERT_TRUE(engine.startScene("Outpost")) << (log.lines().empty() ? "" : log.lines().front());
    }
    SceneObject& alpha() { return root(engine, "Alpha"); }
    // This use of the template has the id "bravo" but no name of its own, so its root carries the
    // template's name. Ids serve references in the files, not lookups by name.
    SceneObject& bravo() { return root(engine, "Soldier"); }
    // Looks the rifle up afresh on each call, as alpha() and bravo() do, which is what lets the
    // reload test use them on both sides of a reload.
    Weapon& rifle() { return *child(root(engine, "Tower"), "Nest/Rifle").getComponent<Weapon>(); }
};

TEST_F(OutpostScene, BuildsTheHierarchyWithNamesTagsAndTransforms) {
    std::vector<std::string> names;
    for (SceneObject* r : engine.rootObjects()) names.push_back(r->name());
    // The roots must come in this exact order, not just be present.
    EXPECT_EQ(names, (std::vector<std::string>{"Tower", "Player", "Alpha", "Soldier", "Range"}));

    SceneObject& tower = root(engine, "Tower");
    EXPECT_EQ(tower.tag(), "Tower");
    SceneObject& nest = child(tower, "Nest");
    expectNear(nest.transform().position(), {0, 12, 10});
    EXPECT_NEAR(nest.transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(nest.tag(), "Untagged");
    EXPECT_EQ(tower.getComponent<Marker>()->note, "tower");

    // Template copies: the root's tag, its children and their transforms.
    EXPECT_EQ(alpha().tag(), "Enemy");
    expectNear(child(alpha(), "Head").transform().position(), {5, 1.7f, 40});
    expectNear(child(bravo(), "Gun/Barrel").transform().position(), {-5.3f, 1.2f, 44.3f});
    EXPECT_EQ(child(bravo(), "Radio").getComponent<Marker>()->note, "radio");  // added by the use
}

TEST_F(OutpostScene, LoadsEveryKindOfFieldValue) {
    Weapon& w = rifle();
    EXPECT_EQ(w.damage, 35);
    EXPECT_FLOAT_EQ(w.speed, 2.5f);
    EXPECT_EQ(w.label, "M24");
    EXPECT_FALSE(w.automatic);
    expectNear(w.muzzleOffset, {0, 0.1f, 0.9f});
    EXPECT_EQ(w.tint, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(w.hud, (Rect{0.1f, 0.2f, 0.3f, 0.4f}));
    // Compares the angle left between the two rotations instead of four quaternion parts, so small
    // rounding in the parts does not matter.
    EXPECT_NEAR(Quat::angle(w.aim, Quat::euler(10, 20, 0)), 0.f, 1e-2f);
    EXPECT_EQ(w.zoomSteps, (std::vector<float>{60, 30, 15}));
    ASSERT_EQ(w.packs.size(), 2u);
    EXPECT_EQ(w.packs[0].clips, 3);
    EXPECT_EQ(w.packs[1].clips, 1);
    EXPECT_EQ(w.packs[1].perClip, 5);  // the declared default
    ASSERT_TRUE(w.crosshair);
    EXPECT_EQ(w.crosshair->name, "Crosshair");
    EXPECT_EQ(w.crosshair->width(), 32);
    ASSERT_TRUE(w.shotSound);
    EXPECT_NEAR(w.shotSound->length(), 0.2f, 1e-3f);
}

TEST_F(OutpostScene, ResolvesReferencesByIdPathAndRelativePath) {
    Weapon& w = rifle();
    SceneObject& rifleObject = w.object();
    EXPECT_EQ(w.muzzle.get(), &child(rifleObject, "Muzzle").transform());
    // The field holds a Health, so the reference ends at that component and not at the Player
    // object.
    EXPECT_EQ(w.owner.get(), root(engine, "Player").getComponent<Health>());
    ASSERT_EQ(w.targets.size(), 4u);
    EXPECT_EQ(w.targets[0].get(), &alpha());                    // "#alpha": a use's id names its copy
    EXPECT_EQ(w.targets[1].get(), &child(bravo(), "Head"));     // "#bravo/Head": into a copy
    EXPECT_EQ(w.targets[2].get(), &child(root(engine, "Tower"), "Nest"));  // "/Tower/Nest"
    // The rifle is the holder and Nest is its parent, so ".." gives the same object as the full
    // path above.
    EXPECT_EQ(w.targets[3].get(), &child(root(engine, "Tower"), "Nest"));  // ".."

    // "template:Bullet" names one inert template, shared by every field naming it.
    ASSERT_TRUE(w.bullet);
    EXPECT_TRUE(w.bullet->isTemplate());
    EXPECT_EQ(w.bullet->name(), "Bullet");
    // A weapon in a template copy points at the very same Bullet, so copying Soldier did not copy
    // the template its gun names.
    EXPECT_EQ(child(alpha(), "Gun").getComponent<Weapon>()->bullet.get(), w.bullet.get());
    EXPECT_EQ(engine.findWithTag("Bullet"), nullptr);  // templates are never found
}

TEST_F(OutpostScene, EachUseOfATemplateHasItsOwnIdsAndOverrides) {
    // Alpha and bravo both come from Soldier. Whatever one use overrides must not show up in the
    // other, so the checks below come in pairs.
    Health& alphaHealth = *alpha().getComponent<Health>();
    Health& bravoHealth = *bravo().getComponent<Health>();
    EXPECT_EQ(alphaHealth.hp, 150);                                  // overridden at the root
    EXPECT_EQ(alphaHealth.attacker.get(), &root(engine, "Player"));  // "/Player" as written in the scene
    EXPECT_EQ(bravoHealth.hp, 100);                                  // the template's value
    EXPECT_EQ(child(alpha(), "Head").getComponent<Marker>()->note, "alpha head");
    EXPECT_EQ(child(bravo(), "Head").getComponent<Marker>()->note, "head");

    Weapon& alphaGun = *child(alpha(), "Gun").getComponent<Weapon>();
    Weapon& bravoGun = *child(bravo(), "Gun").getComponent<Weapon>();
    EXPECT_EQ(alphaGun.damage, 5);
    EXPECT_EQ(bravoGun.damage, 99);
    // "#health" in the template means the health of the same copy.
    EXPECT_EQ(alphaGun.owner.get(), &alphaHealth);
    // Both copies contain the id "health", yet each gun finds its own. Ids written in a template
    // therefore count per copy and do not clash as duplicates.
    EXPECT_EQ(bravoGun.owner.get(), &bravoHealth);
    EXPECT_EQ(alphaGun.muzzle.get(), &child(alpha(), "Gun/Barrel").transform());
    // A template's "/Head" is below its own root; "../Head" climbs from the holder.
    ASSERT_EQ(alphaGun.targets.size(), 2u);
    EXPECT_EQ(alphaGun.targets[0].get(), &child(alpha(), "Head"));
    EXPECT_EQ(alphaGun.targets[1].get(), &child(alpha(), "Head"));
    // An override's references are read in the file that writes them.
    ASSERT_EQ(bravoGun.targets.size(), 1u);
    // Alpha keeps the template's two targets while bravo has this single one, so overriding a list
    // replaces it whole and does not append to it.
    EXPECT_EQ(bravoGun.targets[0].get(), &rifle().object());

    EXPECT_FALSE(bravo().activeSelf());
    EXPECT_FALSE(child(bravo(), "Gun").activeSelf());
    EXPECT_TRUE(child(alpha(), "Gun").activeSelf());
}

TEST_F(OutpostScene, RunsTheComponentsOfActiveObjects) {
    engine.runFrames(3);
    Health& player = *root(engine, "Player").getComponent<Health>();
    EXPECT_EQ(player.starts, 1);
    // Three frames give three updates, so an object's start does not use up its first frame.
    EXPECT_EQ(player.frames, 3);
    EXPECT_EQ(alpha().getComponent<Health>()->frames, 3);
    EXPECT_EQ(bravo().getComponent<Health>()->starts, 0);  // authored inactive
    EXPECT_EQ(engine.find("Player"), &root(engine, "Player"));
    EXPECT_EQ(engine.findWithTag("Enemy"), &alpha());
}

TEST_F(OutpostScene, CopiesOfTemplatesAndOfCopiesRemapTheirOwnReferences) {
    engine.runFrames(1);
    // The launcher fired its "template:Bullet" when it started.
    SceneObject* shot = root(engine, "Range").getComponent<Launcher>()->lastCopy.get();
    // The frame above is needed for this: the launcher makes its copy when it starts, not while
    // the scene loads.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->name(), "Bullet(Clone)");
    // The mark that keeps a template inert must not pass to its copies, or the shot would never
    // take part in the scene.
    EXPECT_FALSE(shot->isTemplate());
    EXPECT_EQ(shot->tag(), "Bullet");
    expectNear(shot->transform().position(), {0, 1, 2});
    Weapon& shotWeapon = *shot->getComponent<Weapon>();
    EXPECT_EQ(shotWeapon.damage, 50);
    EXPECT_EQ(shotWeapon.owner.get(), shot->getComponent<Health>());
    EXPECT_EQ(shotWeapon.muzzle.get(), &child(*shot, "Tip").transform());

    // A copy of a template use made at run time.
    SceneObject* copy = engine.spawn(alpha(), {0, 0, 80}, Quat::identity());
    ASSERT_TRUE(copy);
    Health& copyHealth = *copy->getComponent<Health>();
    EXPECT_EQ(copyHealth.hp, 150);
    EXPECT_EQ(copyHealth.attacker.get(), &root(engine, "Player"));  // outside the copy: kept
    Weapon& copyGun = *child(*copy, "Gun").getComponent<Weapon>();
    // A reference to something inside the copied tree moves to its counterpart in the new tree,
    // also for entries of a list, as with targets below. One that leads outside, like the
    // attacker, stays as it was.
    EXPECT_EQ(copyGun.owner.get(), &copyHealth);
    EXPECT_EQ(copyGun.muzzle.get(), &child(*copy, "Gun/Barrel").transform());
    EXPECT_EQ(copyGun.targets[0].get(), &child(*copy, "Head"));
    EXPECT_EQ(child(*copy, "Head").getComponent<Marker>()->note, "alpha head");
}

TEST_F(OutpostScene, ReloadingBuildsTheSceneAgainFromItsFile) {
    // Taken before the scene is changed, so an equal count afterwards means that the destroyed
    // Soldier is back and nothing of the old scene was left behind.
    const size_t objects = engine.objectCount();
    alpha().getComponent<Health>()->hp = 1;
    engine.destroy(&bravo());
    engine.reloadScene();
    engine.runFrames(1);
    EXPECT_EQ(engine.activeSceneName(), "Outpost");
    EXPECT_EQ(engine.objectCount(), objects);
    // alpha() finds the new object here. A reference kept from before the reload would point into
    // the old scene.
    EXPECT_EQ(alpha().getComponent<Health>()->hp, 150);
    ASSERT_TRUE(rifle().bullet);
    EXPECT_TRUE(rifle().bullet->isTemplate());
}

TEST(TemplateOfATemplate, TakesTheOuterUsesNamePropertiesOverridesAndChildren) {
    probes::registerProbes();
    testsupport::TestEngine engine;
    // Overrides stack from the inside out. Soldier's values come first, then Elite sets hp to 300
    // and the head's note to "elite head", then the scene's Boss sets the note to "boss head". The
    // scene says nothing about hp, so 300 stays. The path "" names the root object of the used
    // template.
    auto files = contenttest::filesWith({
        {"templates/Elite.json", R"({"template": "Soldier", "tag": "SpecialForce",
            "overrides": {"": {"Health": {"hp": 300}}, "Head": {"Marker": {"note": "elite head"}}}})"},
        {"scenes/Test.json", R"([
            {"template": "Elite", "name": "Boss", "transform": {"position": [1, 2, 3]},
             "overrides": {"Head": {"Marker": {"note": "boss head"}}}, "children": [{"name": "Cape"}]},
            {"template": "Elite"}])"}});
    auto& content = engine.addSystem<ContentSystem>(files);
    engine.scenes().add("Test", content.sceneEntry("scenes/Test.json"));
    LogCapture log;
    ASSERT_TRUE(engine.startScene(0)) << (log.lines().empty() ? "" : log.lines().front());
    SceneObject& boss = root(engine, "Boss");
    EXPECT_EQ(boss.tag(), "SpecialForce");
    expectNear(boss.transform().position(), {1, 2, 3});
    EXPECT_EQ(boss.getComponent<Health>()->hp, 300);
    EXPECT_EQ(child(boss, "Head").getComponent<Marker>()->note, "boss head");  // the outermost use wins
    EXPECT_NE(boss.transform().find("Cape"), nullptr);
    // Without a name of its own, the use is called after Elite, the template it names directly,
    // and not after Soldier further in.
    SceneObject& plain = root(engine, "Elite");
    EXPECT_EQ(child(plain, "Head").getComponent<Marker>()->note, "elite head");
    // The extra child belongs to the Boss use alone and must not leak into the shared template.
    EXPECT_EQ(plain.transform().find("Cape"), nullptr);
}

TEST(SceneList, BuildJsonListsScenesByIndexAndPendingOnesDoNotStart) {
    probes::registerProbes();
    testsupport::TestEngine engine;
    auto& content = engine.addSystem<ContentSystem>(contenttest::fixtureDir());
    std::string error;
    ASSERT_TRUE(content.installBuild(engine, error)) << error;
    EXPECT_EQ(engine.scenes().size(), 3);
    EXPECT_EQ(engine.scenes().indexOf("Outpost"), 0);
    // A scene's index is its place in the list, and one that is still pending takes up an index
    // too, so Later counts among the three.
    EXPECT_EQ(engine.scenes().indexOf("Empty"), 1);
    EXPECT_EQ(engine.scenes().indexOf("Later"), 2);
    EXPECT_EQ(content.settings().productName, "Content Test");
    EXPECT_FALSE(content.settings().ads.enabled);

    ASSERT_TRUE(engine.startScene(1));
    EXPECT_EQ(engine.objectCount(), 0u);
    LogCapture log;
    EXPECT_FALSE(engine.startScene("Later"));
    EXPECT_TRUE(log.contains("scenes/Later.json is not authored yet"));
    // The refused start leaves the running scene alone.
    EXPECT_EQ(engine.activeSceneName(), "Empty");
}

}  // namespace
