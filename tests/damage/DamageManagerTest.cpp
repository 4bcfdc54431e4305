// Soldier damage and death: the three damage forms, the ragdoll swap and its
// pose, removal times, the kill report and blast kills.
#include <gtest/gtest.h>

#include "SoldierScene.h"

namespace soldier_test {
namespace {

using DamageManagerTest = SoldierScene;

// One call of a damage form: 3, 4 or 5 arguments.
struct DamageCall {
    // Selects the overload to call. Form 3 passes neither suffix nor head, and form 4 leaves out
    // head.
    int form;
    int damage;
    float distance;
    // Index of the ragdoll template: 1 gives a copy of DeadBody1. It also sets the score factor,
    // which is 5 for index 2.
    int suffix = 0;
    bool head = false;
};

struct DamageCase {
    const char* name;
    std::vector<DamageCall> calls;  // all in one frame
    int hp;                         // after the calls
    // Distance of the last damage that was accepted, not of the last call: hits on a dead soldier
    // leave it alone.
    float distancedamage;
    bool isHead;
    // Differs from deadByFrame only for the three-argument form, which lowers hp but leaves the
    // death to the frame check.
    bool deadAtOnce;   // the soldier's object is inactive right after the calls
    bool deadByFrame;  // ... and after the next frame's check
};

// Death comes at hp 0 or below: 100 - 60 - 60 = -20 and 100 - 100 = 0 kill, 100 - 99 = 1 does not.
// In the dead-soldier case hp stays 0 and the distance 30 through three more calls, yet isHead
// turns true, because the five-argument form stores the flag before it looks at hp.
TEST_F(DamageManagerTest, DamageFormsTable) {
    const DamageCase cases[] = {
        {"second of two 60 hits kills", {{4, 60, 100}, {4, 60, 250}}, -20, 250, false, true, true},
        {"a hit of exactly hp kills", {{4, 100, 80}}, 0, 80, false, true, true},
        {"a hit below hp does not", {{4, 99, 80}}, 1, 80, false, false, false},
        {"three-argument form kills only at the frame check", {{3, 150, 40}}, -50, 40, false, false, true},
        {"a dead soldier takes no more damage but records the head flag",
         {{5, 100, 30, 0, false}, {5, 70, 999, 0, true}, {4, 70, 999}, {3, 70, 999}},
         0, 30, true, true, true},
        {"five-argument form records the head flag first", {{5, 10, 12, 1, true}}, 90, 12, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier s = soldier("Soldier", {0, 0, 20});
        frames(1);
        // No frame runs between the calls, so the frame check cannot step in before all of them
        // are made.
        for (const auto& call : c.calls) {
            if (call.form == 3) s.damage->ApplyDamage(call.damage, {0, 0, 1}, call.distance);
            if (call.form == 4) s.damage->ApplyDamage(call.damage, {0, 0, 1}, call.distance, call.suffix);
            if (call.form == 5) s.damage->ApplyDamage(call.damage, {0, 0, 1}, call.distance, call.suffix, call.head);
        }
        EXPECT_EQ(s.damage->hp, c.hp);
        EXPECT_FLOAT_EQ(s.damage->distancedamage, c.distancedamage);
        EXPECT_EQ(s.damage->isHead, c.isHead);
        EXPECT_EQ(!s.root->activeSelf(), c.deadAtOnce);
        frames(1);
        EXPECT_EQ(!s.root->activeSelf(), c.deadByFrame);
        // One ragdoll at most, also when further hits or the frame check follow a death that has
        // already placed it.
        EXPECT_EQ(ragdollCount(), c.deadByFrame ? 1 : 0);
        // Ragdolls last 20 s, so 25 s brings the count back to zero for the next case.
        runFor(25);  // let the ragdolls go before the next case
    }
}

TEST_F(DamageManagerTest, TheRagdollTakesTheSoldiersPoseBoneByBone) {
    Soldier s = soldier("Soldier", {3, 0.5f, 40});
    // The root and each bone get a turn of their own, so a bone that is skipped or given another's
    // pose shows up.
    s.root->transform().setRotation(Quat::euler(0, 150, 0));
    s.hips->transform().setLocalRotation(Quat::euler(10, 20, 0));
    s.torso->transform().setLocalPosition({0.05f, 0.35f, -0.1f});
    s.torso->transform().setLocalRotation(Quat::euler(-30, 0, 15));
    s.head->transform().setLocalRotation(Quat::euler(0, 45, 0));
    frames(1);

    s.damage->ApplyDamage(100, {}, 50, 1);
    // Looked up without running a frame: the killing call itself places the ragdoll.
    auto copies = clones("DeadBody1");
    ASSERT_EQ(copies.size(), 1u) << "the dead-body index chose the template";
    EXPECT_EQ(ragdollCount(), 1);
    Transform& dead = copies[0]->transform();
    expectNear(dead.position(), s.root->transform().position(), 1e-4f, "root");
    expectSameRotation(dead.rotation(), s.root->transform().rotation(), "root");
    // Bones are matched by their path below the root and compared in world space. The soldier is
    // inactive by now but not yet destroyed, so its pose can still be read.
    for (const char* path : {"Hips", "Hips/Spine1", "Hips/Spine1/Head"}) {
        Transform* bone = dead.find(path);
        Transform* live = s.root->transform().find(path);
        ASSERT_TRUE(bone && live) << path;
        expectNear(bone->position(), live->position(), 1e-4f, path);
        expectSameRotation(bone->rotation(), live->rotation(), path);
    }
    // a part the soldier has not keeps the template's pose relative to its parent
    Transform* rifle = dead.find("Rifle");
    // The soldier has no Rifle to copy from, so its local position must still be the one the
    // template gave it.
    ASSERT_TRUE(rifle);
    expectNear(rifle->localPosition(), {0.3f, 1.1f, 0.2f}, 1e-5f, "rifle");
}

TEST_F(DamageManagerTest, TheSoldierGoesAtOnceAndIsRemovedAfterOneSecondItsRagdollAfterTwenty) {
    Soldier s = soldier("Soldier", {0, 0, 20});
    Ref<SceneObject> soldierRef = s.root;
    frames(1);
    s.damage->ApplyDamage(200, {}, 20, 0);
    EXPECT_FALSE(s.root->activeInHierarchy()) << "deactivated inside the killing call";
    Ref<SceneObject> ragdoll = clones("DeadBody0").at(0);

    // The checks bracket each removal time. The soldier is there at 0.95 s and gone at 1.05 s; the
    // ragdoll is there at 19.85 s and gone at 20.05 s.
    runFor(0.95);
    EXPECT_TRUE(soldierRef);
    runFor(0.1);
    EXPECT_FALSE(soldierRef) << "destroyed 1 s after death";
    runFor(18.8);
    EXPECT_TRUE(ragdoll);
    runFor(0.2);
    EXPECT_FALSE(ragdoll) << "ragdoll removed 20 s after it was placed";
}

TEST_F(DamageManagerTest, TheKillIsScoredFivefoldForBodyIndexTwoAndLogsTheHeadFlag) {
    struct Case {
        int suffix;
        bool head;
        int expectedScore;  // distance 120: (12 + 1) x Score x 1
        const char* line;
    };
    // Distance 120 gives 120 / 10 + 1 = 13, times Score 10 = 130, and index 2 makes it 650. The
    // head flag leaves the points alone and shows in the coins, 50 against 10.
    const Case cases[] = {
        {0, false, 130, "CheckISHead False"},
        {2, false, 650, "CheckISHead False"},
        {2, true, 650, "CheckISHead True"},
        {1, true, 130, "CheckISHead True"},
    };
    // One display serves all cases. The stored total grows through 130, 780, 1430 and 1560, while
    // scorePlus holds the latest kill alone.
    ScoreManager& scores = scoreDisplay();
    int total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        Soldier s = soldier("Soldier", {0, 0, 20});
        frames(1);
        // Cleared so that the line count below covers this kill only.
        log.clear();
        s.damage->ApplyDamage(100, {}, 120, c.suffix, c.head);
        total += c.expectedScore;
        EXPECT_EQ(scores.scorePlus, c.expectedScore);
        EXPECT_EQ(scores.currentCoins, c.head ? 50 : 10);
        EXPECT_EQ(prefs().getInt(keys::TotalScore), total);
        EXPECT_EQ(lineCount(c.line), 1);
    }
}

TEST_F(DamageManagerTest, WithoutAnActiveScoreManagerAKillScoresNothingButStillHappens) {
    ScoreManager& inactive = scoreDisplay();
    // The object still exists but is inactive, and the kill must pass it over. The CheckISHead
    // line is missing too, since it belongs to the scoring.
    inactive.object().setActive(false);
    Soldier s = soldier("Soldier", {0, 0, 20});
    frames(1);
    s.damage->ApplyDamage(100, {}, 300, 0);
    EXPECT_FALSE(s.root->activeSelf());
    EXPECT_EQ(ragdollCount(), 1);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 0);
    EXPECT_EQ(inactive.scorePlus, 0);
    EXPECT_FALSE(log.contains("CheckISHead"));
}

// An index that names no ragdoll leaves the soldier standing for one frame;
// the frame check then places a ragdoll. The kill is scored once.
TEST_F(DamageManagerTest, AnIndexOutsideTheListPlacesTheRagdollAtTheNextFrameAndScoresOnce) {
    // The templates have indices 0 to 2, so 3 is the first past the end, 5 lies further out and -1
    // lies below the start.
    for (int suffix : {5, 3, -1}) {
        SCOPED_TRACE(suffix);
        prefs().setInt(keys::TotalScore, 0);
        ScoreManager& scores = scoreDisplay();
        Soldier s = soldier("Soldier", {0, 0, 20});
        frames(1);
        log.clear();
        s.damage->ApplyDamage(100, {}, 120, suffix);
        // The call has scored the kill but found no template, so the soldier stays active until
        // the frame check. That check must place a ragdoll without scoring again, or the total
        // would be 260.
        EXPECT_TRUE(s.root->activeSelf());
        EXPECT_EQ(ragdollCount(), 0);
        EXPECT_EQ(prefs().getInt(keys::TotalScore), 130) << "reported at once";
        frames(1);
        EXPECT_FALSE(s.root->activeSelf());
        EXPECT_EQ(ragdollCount(), 1);
        EXPECT_EQ(prefs().getInt(keys::TotalScore), 130) << "not reported a second time";
        EXPECT_EQ(lineCount("CheckISHead False"), 1);
        // Each pass makes its own display, so the old one is switched off to leave a single active
        // one.
        scores.object().setActive(false);
        runFor(25);
    }
}

TEST_F(DamageManagerTest, ASoldierWithoutRagdollTemplatesIsRemovedWithoutOneAndWarnsOnce) {
    scoreDisplay();
    SoldierOptions none;
    none.ragdolls = 0;
    Soldier s = soldier("Soldier", {0, 0, 20}, none);
    Ref<SceneObject> ref = s.root;
    frames(1);
    s.damage->ApplyDamage(100, {}, 10, 0);
    EXPECT_FALSE(s.root->activeSelf());
    // Several frames, so that a warning repeated on each frame check would be counted more than
    // once.
    frames(3);
    // Distance 10 gives (1 + 1) x 10 = 20: the kill is scored although there is no ragdoll to
    // place.
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 20);
    int warnings = 0;
    for (const auto& l : log.lines()) warnings += l.find("\"deadbody\" is empty") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    runFor(1.1);
    EXPECT_FALSE(ref);
}

// ---- blasts

struct BlastCase {
    const char* scene;
    const char* tag;
    bool kills;
    int specialForce;  // added to the special-forces counter
};

// Tags and scene names must match exactly, letter case included: "bomb" does not kill, and
// "mission1level2" kills without adding to the special-forces counter. Mission1Level2 and
// Mission1Level4 add to it, Mission1Level3 does not.
TEST_F(DamageManagerTest, BlastContactTable) {
    const BlastCase cases[] = {
        {"Range", "Bomb", true, 0},
        {"Range", "Rocket", true, 0},
        {"Mission1Level2", "Rocket", true, 1},
        {"Mission1Level4", "Bomb", true, 1},
        {"Mission1Level3", "Bomb", true, 0},
        {"mission1level2", "Bomb", true, 0},
        {"Range", "Untagged", false, 0},
        {"Range", "Player", false, 0},
        {"Mission1Level2", "bomb", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.tag);
        enterScene(c.scene);
        // Starting from 4 makes one kill read 5, the number the log line must carry. A second
        // count for another collider would give 6.
        HitCounter::deathHitCounter = 4;
        HitCounter::specialForceHitCounter = 0;
        prefs().setInt(keys::TotalScore, 0);
        log.clear();
        ScoreManager& scores = scoreDisplay();
        Soldier s = soldier("Soldier", {0, 0, 20});
        frames(1);

        // The blast overlaps the root and both bones at once.
        SceneObject& blast = object("Blast", {0, 1.2f, 20});
        blast.setTag(c.tag);
        auto* sphere = blast.addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 3;
        // The overlap lasts for several frames, so contacts that go on after the kill would also
        // show up as extra counts.
        frames(3);

        EXPECT_EQ(!s.root->activeSelf(), c.kills);
        EXPECT_EQ(ragdollCount(), c.kills ? 1 : 0);
        EXPECT_EQ(HitCounter::deathHitCounter, c.kills ? 5 : 4) << "one kill for all the soldier's colliders";
        EXPECT_EQ(HitCounter::specialForceHitCounter, c.specialForce);
        EXPECT_EQ(lineCount("Hits 5"), c.kills ? 1 : 0);
        // The blast kills without going through hp, so a soldier killed this way still shows its
        // full 100.
        EXPECT_EQ(s.damage->hp, 100) << "a blast leaves hp as it was";
        EXPECT_FALSE(s.damage->isTriggerBool);
        EXPECT_EQ(prefs().getInt(keys::TotalScore), 0) << "no score for a blast kill";
        EXPECT_EQ(scores.scorePlus, 0);
        EXPECT_FALSE(log.contains("CheckISHead"));
    }
}

TEST_F(DamageManagerTest, ABlastKillsAWoundedSoldierAndTheNextRifleKillScoresAgain) {
    ScoreManager& scores = scoreDisplay();
    Soldier first = soldier("First", {0, 0, 20});
    Soldier second = soldier("Second", {10, 0, 20});
    frames(1);
    first.damage->ApplyDamage(30, {}, 50);
    // Called directly, without a collider. The earlier wound stays as it was, 100 - 30 = 70, and
    // no score is added.
    first.damage->BlastKill();
    EXPECT_FALSE(first.root->activeSelf());
    EXPECT_EQ(first.damage->hp, 70);
    EXPECT_EQ(HitCounter::deathHitCounter, 1);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 0);
    // Scored as (50 / 10 + 1) x 10 = 60, so a blast kill leaves nothing behind that would keep the
    // next soldier's kill from scoring.
    second.damage->ApplyDamage(100, {}, 50, 0);
    EXPECT_EQ(scores.scorePlus, 60);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 60);
}

TEST_F(DamageManagerTest, AuthoredFieldsAndOperationsAreDeclaredByTheirNames) {
    Soldier s = soldier("Soldier", {0, 0, 20});
    Fields f;
    s.damage->describe(f);
    std::vector<std::string> names;
    for (const auto& e : f.entries()) names.emplace_back(e.name);
    // The comparison covers order as well as spelling, so renaming, adding or moving a field in
    // describe() fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"deadbody", "hitsound", "hp", "Score", "distancedamage", "isHead",
                                               "isTriggerBool"}));
    // A separate instance shows the built-in defaults, untouched by whatever soldier() sets up.
    DamageManager fresh;
    EXPECT_EQ(fresh.hp, 100);
    EXPECT_EQ(fresh.Score, 10);
    EXPECT_EQ(fresh.distancedamage, 0.f);
    EXPECT_FALSE(fresh.isHead);
    EXPECT_FALSE(fresh.isTriggerBool);

    scoreDisplay();
    frames(1);
    // The operation is called by name with the ragdoll index as its argument. No damage came
    // before it, so the distance is still 0 when the kill is scored.
    EXPECT_TRUE(s.damage->callOperation("Dead", OpArg::of(2)));
    EXPECT_EQ(clones("DeadBody2").size(), 1u);
    EXPECT_EQ(prefs().getInt(keys::TotalScore), 50) << "distance 0: (0 + 1) x 10 x 5";
}

}  // namespace
}  // namespace soldier_test
