// The frame order and the lifecycle of components, as the game relies on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// Points at the running test's log and is null between tests. The fixture's engine is destroyed
// after TearDown, so hooks that fire during that teardown find null and add nothing.
std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
    if (gTrace) gTrace->push_back(s);
}

// Writes one entry per hook as label.hook. The label is read when the hook runs, so tests that
// check the wake entry set it inside buildScene or on a template, before the component wakes.
class Recorder : public Component {
public:
    std::string label = "r";
    void describe(Fields& f) override { f.field("label", label); }
    void onWake() override { trace(label + ".wake"); }
    void onEnable() override { trace(label + ".enable"); }
    void onStart() override { trace(label + ".start"); }
    void onFixedStep() override { trace(label + ".fixed"); }
    void onFrame() override { trace(label + ".frame"); }
    void onGui() override { trace(label + ".gui"); }
    void onDisable() override { trace(label + ".disable"); }
    void onDestroy() override { trace(label + ".destroy"); }
};

// Overrides a single hook, so its registered hook mask should hold one bit.
class FrameOnly : public Component {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

struct EngineTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    void SetUp() override { gTrace = &log; }
    void TearDown() override { gTrace = nullptr; }
    // Gives the component its object's name as label, so a trace entry such as p.disable also
    // names the object.
    Recorder& add(const std::string& name, SceneObject* parent = nullptr) {
        auto* r = engine.createObject(name, parent).addComponent<Recorder>();
        r->label = name;
        return *r;
    }
};

TEST_F(EngineTest, OneFrameRunsHooksInTheEngineOrder) {
    // Wake and enable wait for the lambda to return, and by then the label is "a" instead of the
    // default "r".
    engine.buildScene([&] {
        auto* r = engine.createObject("a").addComponent<Recorder>();
        r->label = "a";
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a.wake", "a.enable"}));
    log.clear();
    engine.step(0.02f);  // exactly one fixed step
    // A component joins fixed steps once it has started.
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.frame", "a.gui"}));
    log.clear();
    engine.step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.fixed", "a.frame", "a.gui"}));
}

TEST_F(EngineTest, OnlyOverriddenHooksAreDispatched) {
    const ComponentType& t = ComponentRegistry::instance().typeOf<FrameOnly>();
    // The whole mask is compared, so a bit set for a hook that FrameOnly merely inherits would
    // fail here.
    EXPECT_EQ(t.hooks, uint32_t(kHookFrame));
    auto* c = engine.createObject("f").addComponent<FrameOnly>();
    engine.runFrames(3);
    EXPECT_EQ(c->frames, 3);
}

TEST_F(EngineTest, DeactivationDisablesTheHierarchyAndStopsFrames) {
    Recorder& parent = add("p");
    add("c", &parent.object());
    // Gets the start callbacks out of the way, so that the log holds only what the deactivation
    // causes.
    engine.step(0.016f);
    log.clear();
    parent.object().setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p.disable", "c.disable"}));
    // The child's own active flag was not touched; it drops out of lookups because its parent is
    // inactive.
    EXPECT_FALSE(engine.find("c"));
    log.clear();
    engine.step(0.016f);
    EXPECT_TRUE(log.empty());
    parent.object().setActive(true);
    // Reactivation enables parent before child again, within the setActive call, and does not
    // repeat wake.
    EXPECT_EQ(log, (std::vector<std::string>{"p.enable", "c.enable"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivationAndStartsBeforeItsFirstFrame) {
    SceneObject* o = nullptr;
    engine.buildScene([&] {
        o = &engine.createObject("late");
        // Deactivated before the component is added, so the end of the build has nothing to wake
        // and the first step leaves the log empty.
        o->setActive(false);
        o->addComponent<Recorder>()->label = "late";
    });
    engine.step(0.016f);
    EXPECT_TRUE(log.empty());
    o->setActive(true);
    engine.step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"late.wake", "late.enable", "late.start", "late.frame", "late.gui"}));
}

TEST_F(EngineTest, DisabledComponentGetsNoFrameButKeepsItsObject) {
    Recorder& r = add("x");
    engine.step(0.016f);
    r.setEnabled(false);
    // Cleared after setEnabled, so the check covers only what the next step dispatches.
    log.clear();
    engine.step(0.016f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(engine.find("x"));
}

// Spawns and destroys happen from inside callbacks.
class Spawner : public Component {
public:
    Ref<SceneObject> original;
    Ref<SceneObject> spawned;
    Ref<SceneObject> victim;
    bool armed = false;
    void onFrame() override {
        if (!armed) return;
        // Disarmed before the work, so one arming leads to one spawn and one destroy, however many
        // frames follow.
        armed = false;
        if (!spawned) spawned = engine().spawn(*original, {1, 2, 3}, Quat::identity());
        // Only marks the victim: it stays alive for the rest of the frame, which is why its GUI
        // entry still follows.
        if (victim) engine().destroy(victim.get());
    }
};

TEST_F(EngineTest, ObjectsSpawnedInAFrameStartNextFrameAndDestroysTakeEffectAtTheEnd) {
    SceneObject& tmpl = engine.createTemplate("T");
    // The template's own Recorder adds nothing to the log. Its label is carried over to the copy,
    // whose entries therefore begin with "copy".
    tmpl.addComponent<Recorder>()->label = "copy";
    Recorder& victim = add("victim");
    auto* s = engine.createObject("spawner").addComponent<Spawner>();
    s->original = &tmpl;
    s->victim = &victim.object();
    engine.step(0.016f);
    log.clear();
    s->armed = true;
    engine.step(0.016f);
    // A 0.016 s frame is shorter than the 0.02 s fixed step, so some frames have a fixed step and
    // others none. Dropping those entries keeps the expected order independent of that.
    std::erase_if(log, [](const std::string& l) { return l.ends_with(".fixed"); });
    // the copy wakes at once; the victim still gets its GUI pass, then goes
    EXPECT_EQ(log, (std::vector<std::string>{"victim.frame", "copy.wake", "copy.enable", "victim.gui",
                                             "victim.disable", "victim.destroy"}));
    EXPECT_FALSE(s->victim);
    log.clear();
    engine.step(0.016f);
    std::erase_if(log, [](const std::string& l) { return l.ends_with(".fixed"); });
    // The copy's start was held back from the frame that spawned it, although its wake and enable
    // ran inside the spawn call.
    EXPECT_EQ(log, (std::vector<std::string>{"copy.start", "copy.frame", "copy.gui"}));
    EXPECT_EQ(s->spawned->name(), "T(Clone)");
    EXPECT_EQ(s->spawned->transform().position(), Vec3(1, 2, 3));
}

TEST_F(EngineTest, DelayedDestroyRunsInScaledTime) {
    Recorder& r = add("timed");
    Ref<SceneObject> h = &r.object();
    engine.destroy(h.get(), 0.5f);
    engine.runFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(h);
    engine.time().setTimeScale(0.f);
    // 100 frames at scale zero add no game time, so the 0.5 s delay still stands at 0.4 s. The ten
    // frames after it add 0.2 s, reaching 0.6 s, and the object goes.
    engine.runFrames(100, 0.02f);
    EXPECT_TRUE(h);
    engine.time().setTimeScale(1.f);
    engine.runFrames(10, 0.02f);
    EXPECT_FALSE(h);
}

TEST_F(EngineTest, HandlesReadEmptyAfterDestructionAndThrowOnUse) {
    Recorder& r = add("gone");
    Ref<Recorder> rc = &r;
    Ref<Transform> rt = &r.transform();
    engine.destroy(&r.object());
    EXPECT_TRUE(rc);  // until the end of the frame
    engine.step(0.016f);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    // An emptied handle throws when it is dereferenced instead of reaching freed memory, and one
    // that was never set behaves the same way.
    EXPECT_THROW((void)rc->label, MissingReference);
    Ref<Recorder> never;
    EXPECT_THROW((void)never->label, MissingReference);
}

class Thrower : public Component {
public:
    int calls = 0;
    void onFrame() override {
        // Counted before the throw, so calls shows how often the engine entered the hook even
        // though it never finishes.
        ++calls;
        Ref<SceneObject> empty;
        empty->setActive(false);
    }
};

TEST_F(EngineTest, AThrowingComponentIsReportedOnceAndOthersGoOn) {
    LogCapture capture;
    auto* t = engine.createObject("bad").addComponent<Thrower>();
    auto* ok = engine.createObject("good").addComponent<FrameOnly>();
    engine.runFrames(5);
    // A failure does not switch the component off: it is called in all five frames, while the
    // capture below holds one line for the five failures.
    EXPECT_EQ(t->calls, 5);
    EXPECT_EQ(ok->frames, 5);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Thrower on \"bad\" failed in frame"), std::string::npos);
    EXPECT_NE(capture.lines()[0].find("missing reference"), std::string::npos);
}

TEST_F(EngineTest, LookupsByNameAndTagSeeActiveObjectsOnly) {
    SceneObject& a = engine.createObject("Player");
    a.setTag("Player");
    SceneObject& b = engine.createObject("Enemy1");
    b.setTag("Enemy");
    SceneObject& c = engine.createObject("Enemy2");
    c.setTag("Enemy");
    EXPECT_EQ(engine.find("Player"), &a);
    EXPECT_EQ(engine.findWithTag("Player"), &a);
    EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 2u);
    c.setActive(false);
    // Deactivating c takes it out of the tag's results at once, with no step in between; the tag
    // and name changes below also show without one.
    EXPECT_EQ(engine.findAllWithTag("Enemy"), std::vector<SceneObject*>{&b});
    b.setTag("Untagged");
    EXPECT_TRUE(engine.findAllWithTag("Enemy").empty());
    a.setName("Hero");
    EXPECT_FALSE(engine.find("Player"));
    EXPECT_EQ(engine.find("Hero"), &a);
    engine.createObject("Arm", &a);
    // A slash walks from parent to child, and the parent is matched under its new name.
    EXPECT_TRUE(engine.find("Hero/Arm"));
}

TEST_F(EngineTest, ComponentsInChildrenWithAndWithoutInactive) {
    SceneObject& root = engine.createObject("root");
    SceneObject& kid = engine.createObject("kid", &root);
    kid.addComponent<FrameOnly>();
    kid.setActive(false);
    // The plain search skips the inactive kid; passing true includes it.
    EXPECT_EQ(root.getComponentInChildren<FrameOnly>(), nullptr);
    EXPECT_NE(root.getComponentInChildren<FrameOnly>(true), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<FrameOnly>(true).size(), 1u);
    kid.setActive(true);
    EXPECT_EQ(engine.findObjectOfType<FrameOnly>(), kid.getComponent<FrameOnly>());
}

class Loader : public Component {
public:
    bool after = false;
    void onFrame() override {
        // Only a request: the current scene stays up until the frame is over. The loader belongs
        // to that scene and goes with it, so it asks just once.
        engine().loadScene("Second");
        after = true;  // the requesting routine finishes first
        trace("requested");
    }
};

TEST_F(EngineTest, ASceneLoadRequestedMidFrameHappensAfterIt) {
    // A scene is added as two stages. The outer function prepares the build and can report an
    // error through its string; the SceneBuild it returns creates the objects when the scene
    // starts.
    engine.scenes().add("First", [&](std::string&) {
        return SceneBuild([&](Engine& e) {
            e.createObject("loader").addComponent<Loader>();
            auto* r = e.createObject("old").addComponent<Recorder>();
            r->label = "old";
        });
    });
    engine.scenes().add("Second", [&](std::string&) {
        return SceneBuild([&](Engine& e) { e.createObject("new").addComponent<Recorder>()->label = "new"; });
    });
    ASSERT_TRUE(engine.startScene("First"));
    log.clear();
    engine.step(0.016f);
    // The old scene runs its whole frame, GUI included, and is torn down before the new one wakes.
    // There is no new.start, since that has to wait for the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"old.start", "requested", "old.frame", "old.gui", "old.disable",
                                             "old.destroy", "new.wake", "new.enable"}));
    EXPECT_EQ(engine.activeSceneName(), "Second");
    // Indices follow the order in which scenes were added, counting from zero.
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(engine.find("loader"));
}

struct TraceInto {
    explicit TraceInto(std::vector<std::string>& log) { gTrace = &log; }
    ~TraceInto() { gTrace = nullptr; }
};

class DestroysOthers : public Component {
public:
    std::function<void()> then;
    void onDestroy() override { then(); }
};

// A load goes through the old scene in a fixed order: what was queued for
// destruction before it, then the scene's roots in the order they were
// made, then whatever their destroy callbacks destroy in turn. The roots
// that go are those of the scene as the load found it, whatever the
// callbacks change meanwhile, with or without something queued first.
TEST(SceneLoad, DestroysTheQueuedFirstThenTheRootsInOrderThenWhatTheirCallbacksDestroy) {
    for (bool queueOneFirst : {true, false}) {
        SCOPED_TRACE(queueOneFirst ? "with an object queued first" : "with nothing queued");
        std::vector<std::string> log;
        TraceInto tracing(log);
        Engine engine;
        engine.scenes().add("Old", [&](std::string&) {
            return SceneBuild([&](Engine& scene) {
                for (const char* name : {"q", "a", "b", "c", "d", "f"})
                    scene.createObject(name).addComponent<Recorder>()->label = name;
            });
        });
        engine.scenes().add("New", [&](std::string&) { return SceneBuild([&](Engine& e) { e.createObject("n"); }); });
        ASSERT_TRUE(engine.startScene("Old"));
        engine.createObject("e", engine.find("d")).addComponent<Recorder>()->label = "e";
        auto* keep = engine.createObject("keep").addComponent<Recorder>();
        keep->label = "keep";
        engine.dontDestroyOnLoad(keep->object());
        SceneObject* b = engine.find("b");
        SceneObject* c = engine.find("c");
        SceneObject* e = engine.find("d/e");
        SceneObject* f = engine.find("f");
        engine.find("a")->addComponent<DestroysOthers>()->then = [&] {
            engine.destroy(c);  // already on its way: keeps its place
            b->transform().setParent(&c->transform());  // no longer a root, still goes in its turn
            e->transform().setParent(nullptr);  // was not a root: stays
            engine.dontDestroyOnLoad(*f);  // too late: goes in its turn
            engine.destroy(&keep->object());
        };
        if (queueOneFirst)
            engine.destroy(engine.find("q"));
        else
            engine.find("q")->transform().setParent(&engine.find("d")->transform());
        log.clear();
        ASSERT_TRUE(engine.startScene("New"));
        std::vector<std::string> expected{"a.disable", "a.destroy", "b.disable", "b.destroy", "c.disable", "c.destroy",
                                          "d.disable", "q.disable", "d.destroy", "q.destroy", "f.disable", "f.destroy",
                                          "keep.disable", "keep.destroy"};
        if (queueOneFirst) {
            expected.erase(std::find(expected.begin(), expected.end(), "q.disable"));
            expected.erase(std::find(expected.begin(), expected.end(), "q.destroy"));
            expected.insert(expected.begin(), {"q.disable", "q.destroy"});
        }
        EXPECT_EQ(log, expected);
        EXPECT_TRUE(engine.find("n"));
        EXPECT_TRUE(engine.find("e")) << "taken out of its tree while the scene went, it stays";
        EXPECT_EQ(engine.objectCount(), 2u);
    }
}

TEST_F(EngineTest, PersistentObjectsSurviveALoadAndABadSceneIsNotStarted) {
    engine.scenes().add("A", [](std::string&) { return SceneBuild([](Engine& e) { e.createObject("a"); }); });
    engine.scenes().add("Broken", [](std::string& err) {
        err = "Broken.json: objects[0].components[0].type: unknown component \"Nope\"";
        // An empty SceneBuild signals failure: startScene returns false and logs the text left in
        // err.
        return SceneBuild{};
    });
    ASSERT_TRUE(engine.startScene("A"));
    SceneObject& keep = engine.createObject("music");
    engine.dontDestroyOnLoad(keep);
    LogCapture capture;
    EXPECT_FALSE(engine.startScene("Broken"));
    EXPECT_TRUE(capture.contains("unknown component \"Nope\""));
    EXPECT_TRUE(engine.find("a"));  // the running scene goes on
    engine.reloadScene();
    // The reload takes effect in this step. Afterwards "music" is there because it was marked
    // persistent, and "a" because the scene's build ran again.
    engine.step(0.016f);
    EXPECT_TRUE(engine.find("music"));
    EXPECT_TRUE(engine.find("a"));
}

}  // namespace

namespace {

// The inner block ends the engine's life while gTrace is still set, so the callbacks from its
// destructor reach the log. In the fixture tests they would be lost.
TEST(EngineShutdown, PersistentObjectsGetTheirLastCallbacksToo) {
    std::vector<std::string> log;
    gTrace = &log;
    {
        Engine engine;
        auto* r = engine.createObject("music").addComponent<Recorder>();
        r->label = "music";
        engine.dontDestroyOnLoad(r->object());
        // Drops the wake and enable entries, leaving only what the destructor causes.
        log.clear();
    }
    gTrace = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"music.disable", "music.destroy"}));
}

}  // namespace

namespace {

TEST(SceneBuild, ObjectsAddedUnderALiveParentWaitForTheBuildToEnd) {
    std::vector<std::string> log;
    gTrace = &log;
    Engine engine;
    SceneObject& live = engine.createObject("live");
    engine.buildScene([&] {
        auto* r = engine.createObject("child", &live).addComponent<Recorder>();
        r->label = "child";
        EXPECT_TRUE(log.empty());  // fields are still being set
    });
    EXPECT_EQ(log, (std::vector<std::string>{"child.wake", "child.enable"}));
    // Cleared while the engine is still alive, so its teardown at the end of the test traces
    // nothing.
    gTrace = nullptr;
}

}  // namespace

namespace {

// Used by this one test, because the registry is shared by the whole process and the rename below
// outlasts the engine.
class LateNamed : public Component {};

TEST(Registry, ATypeMetInCodeFirstTakesItsRegisteredName) {
    Engine engine;
    // The type becomes known here, before it has a registered name. The later add must rename that
    // entry, so the class name stops resolving.
    engine.createObject("x").addComponent<LateNamed>();
    auto& r = ComponentRegistry::instance();
    r.add<LateNamed>("Late_Named");
    ASSERT_TRUE(r.find("Late_Named"));
    EXPECT_EQ(r.find("Late_Named")->type, std::type_index(typeid(LateNamed)));
    EXPECT_FALSE(r.find("LateNamed"));
}

TEST(WarnOnce, EachComponentReportsEachLastingFaultOnce) {
    Engine engine;
    LogCapture log;
    Component* a = engine.createObject("A").addComponent<Component>();
    Component* b = engine.createObject("B").addComponent<Component>();
    EXPECT_TRUE(a->warnOnce("no clip \"Shoot\""));
    EXPECT_FALSE(a->warnOnce("no clip \"Shoot\""));
    EXPECT_TRUE(a->warnOnce("no clip \"Reload\"")) << "another fault is its own report";
    EXPECT_TRUE(b->warnOnce("no clip \"Shoot\"")) << "another component reports for itself";
    // One report from each component; a's repeated call returned false and wrote nothing.
    EXPECT_EQ(log.count("no clip \"Shoot\""), 2);
    EXPECT_EQ(log.count("no clip \"Reload\""), 1);
}

}  // namespace
