// The engine: owns the scene's objects, runs the frame, schedules sequences
// and delayed calls, copies templates and loads scenes.
//
// One frame, in this order:
//   input (systems' beginFrame)
//   fixed steps, each: onFixedStep for all, systems' fixedStep (physics step
//     and its contact events)
//   pending starts
//   onFrame
//   timed sequences and delayed calls that are due
//   render (systems)
//   GUI pass (systems' beginGui, onGui, systems' endGui)
//   end of frame: destroys take effect, then a requested scene load.
//
// Within each of those calls the systems run in the order of their phase
// (SystemPhase below); systems of one phase run in the order they were added.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentsByType.h"
#include "platform/core/LifeTokenStore.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SlotPool.h"
#include "platform/core/StringMap.h"
#include "platform/core/Time.h"

namespace platform {

class PrefStore;

// Where a system sits in the frame. This list is the frame order of the
// systems: the engine keeps its systems sorted by it, whatever the order they
// were added in.
enum class SystemPhase {
    Input,      // reads the devices and scripts: touches, keys, replays
    FixedStep,  // physics and its contact events
    Logic,      // game-wide reactions to this frame's input (pause keys)
    Sequences,  // timed sequences and delayed calls
    Animation,  // samples clips into poses before anything is drawn
    Audio,      // mixes what the frame played
    Render,     // collects and draws the 3-D frame
    Gui,        // immediate and retained GUI: input and draw lists
    Services,   // adverts, browser, app control, content
    EndOfFrame,
};
const char* phaseName(SystemPhase phase);

// A part of the platform that takes part in the frame (input, physics,
// rendering, GUI). Each declares its phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual SystemPhase phase() const = 0;
    virtual void beginFrame() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void render() {}
    virtual void beginGui() {}
    // Before each component's onGui: GUI state (depth, tint, skin) belongs
    // to the component that sets it.
    virtual void beforeComponentGui(Component&) {}
    virtual void endGui() {}
    virtual void endFrame() {}
    // Called after a scene's objects were torn down, before the next is built.
    virtual void sceneUnloaded() {}
};

// A small number for each class of system, so that finding a system is an
// array read.
uint32_t nextSystemLookupId();
template <class T>
uint32_t systemLookupId() {
    static const uint32_t id = nextSystemLookupId();
    return id;
}

struct Screen {
    int width = 1280;
    int height = 720;
};

// How a scene is made: `prepare` checks everything it needs (parses files,
// resolves templates) and returns the build step, or an empty function and a
// reason. A scene that fails to prepare is not started.
using SceneBuild = std::function<void(Engine&)>;
struct SceneEntry {
    std::string name;
    std::function<SceneBuild(std::string& error)> prepare;
};

class SceneList {
public:
    int add(std::string name, std::function<SceneBuild(std::string& error)> prepare);
    int indexOf(std::string_view name) const;
    const SceneEntry* at(int index) const;
    int size() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); }

private:
    std::vector<SceneEntry> entries_;
};

struct EngineConfig {
    uint64_t seed = 1;
    Screen screen{};
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, for the game's static operations (there is one
    // engine per program; tests make them one after another).
    static Engine& current();
    static Engine* currentOrNull();

    Time& time() { return time_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    PrefStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefStore> store);

    // ---- systems
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        const uint32_t id = systemLookupId<T>();
        if (id >= systemsByType_.size()) systemsByType_.resize(id + 1, nullptr);
        systemsByType_[id] = sys.get();
        insertSystem(std::move(sys));
        return ref;
    }
    // The systems in frame order.
    std::vector<const EngineSystem*> systemsInOrder() const;
    // The system added as exactly a T (soldiers ask for the physics world
    // every frame: an array read).
    template <class T>
    T* findSystem() const {
        const uint32_t id = systemLookupId<T>();
        return id < systemsByType_.size() ? static_cast<T*>(systemsByType_[id]) : nullptr;
    }
    template <class T>
    T& system() const {
        T* s = findSystem<T>();
        if (!s) throw MissingReference(std::string("engine has no system ") + typeid(T).name());
        return *s;
    }

    // ---- frames
    // Runs one frame of `unscaledDt` seconds.
    void step(float unscaledDt);
    void runFrames(int frames, float unscaledDt = 1.f / 60.f);

    // ---- objects
    // A new object in the scene (under `parent` when given). Outside a scene
    // build it joins the scene at once and its components wake as added.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A new template object: copied by spawn(), never running itself.
    SceneObject& createTemplate(std::string name, SceneObject* parent = nullptr);
    // Deep copy of an object tree, its components and field values; links
    // inside the tree point into the copy. The copy's root is named
    // "<name>(Clone)".
    SceneObject* spawn(SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject* spawn(SceneObject& original);
    void destroy(SceneObject* object, float delay = 0.f);
    void destroy(Component* component);
    void dontDestroyOnLoad(SceneObject& object);

    // ---- lookups (active objects only, in creation order)
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    // Every object in the scene, active or not, in creation order.
    std::vector<SceneObject*> sceneObjects() const;
    std::vector<SceneObject*> rootObjects() const;
    size_t objectCount() const;
    // Grows whenever an object changes parent: caches of what lies above an
    // object (the layer a mesh draws on) compare it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Grows whenever objects are destroyed: plain pointers to objects taken
    // while it held the same value still point at live objects.
    uint64_t releasedObjects() const { return releasedObjects_; }

    // ---- scenes
    SceneList& scenes() { return scenes_; }
    void loadScene(int index);
    void loadScene(std::string_view name);
    void reloadScene();
    // Loads a scene now, outside a frame (start-up and tests). False when it
    // could not be prepared; the reason is logged.
    bool startScene(int index);
    bool startScene(std::string_view name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    // Builds objects of one scene inside `build` so that they wake together
    // once all fields and links are set (what a scene load does).
    void buildScene(const std::function<void()>& build);

    // ---- used by components and systems
    void scheduleSequence(SequenceRecord& record, float seconds, bool nextFrameOnly);
    void scheduleTask(std::shared_ptr<TimerTask> task, double due);
    // Runs `fn` for `component` under the engine's guard: an exception is
    // logged once per component (with its hook) and the frame goes on.
    template <class F>
    void guarded(Component& component, const char* hook, F&& fn);
    void reportError(Component& component, const char* hook, const char* reason);

    // Static fields of all registered components back to program start.
    static void resetStatics();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
        int iterating = 0;
        void add(Component* c, int list);
        void remove(Component* c, int list);
        void compact(int list);
    };
    template <class F>
    void dispatch(int list, const char* hook, F&& call);

    void insertSystem(std::unique_ptr<EngineSystem> system);
    SceneObject& newObject(std::string name, SceneObject* parent, bool asTemplate);
    void joinScene(SceneObject& object);
    void joinTree(SceneObject& root);
    void joinWhenBuilt(SceneObject& root);
    static SceneObject* builtTreeTop(SceneObject& o);
    void onActiveChanged(SceneObject& object, bool nowActive);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c);
    void link(Component& c);
    void unlink(Component& c);
    void runPendingStarts();
    // Also, after the queued objects, the roots of a scene unload under way.
    void processDestroys();
    void destroyUnloadedRoots();
    bool goesWithUnload(const SceneObject& o) const;
    // Before a change that may make `o` a root to go or not (a re-parent, a
    // destroy, dontDestroyOnLoad, joining the scene) while an unload walks
    // the list: the roots still to go are marked as they are, once.
    void rootsMayChange(const SceneObject& o);
    void destroyTree(SceneObject& object);
    static void collectTree(SceneObject& object, std::vector<SceneObject*>& out);
    void destroyComponentNow(Component& c);
    void releaseObject(SceneObject& object);
    void unloadScene(bool includePersistent = false);
    bool performSceneLoad(int index);
    void indexName(SceneObject& o);
    void unindexName(SceneObject& o);
    void indexTag(SceneObject& o);
    void unindexTag(SceneObject& o);
    void compactObjects();
    void releaseTemplates();

    // First, so they go last: every object and handle below lets go of
    // what it holds in them before they are destroyed.
    LifeTokenStore objectTokens_;
    // The names and tags objects carry, with the scene's objects by name and
    // by tag in the order they joined (slotted lists: a removal costs O(1)).
    ObjectLabels names_;
    ObjectLabels tags_;
    ObjectLabel* untagged_;  // carried by the engine itself, so it never goes
    static ObjectLabel& carryLabel(ObjectLabels& labels, std::string text);
    static ObjectLabel& carryLabel(ObjectLabel& label);
    static void dropLabel(ObjectLabels& labels, ObjectLabel& label);
    // Enough objects a block that a block's allocation is rare, few enough
    // that a small scene stays small.
    using ObjectStorage = SlotPool<SceneObject, 128>;
    ObjectStorage objectPool_;

    Time time_;
    Random random_;
    Screen screen_;
    std::unique_ptr<PrefStore> prefs_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemsByType_;  // by systemLookupId

    std::vector<SceneObject*> objects_;  // scene objects (in objectPool_); null where released
    std::vector<SceneObject*> templates_;
    bool objectsDirty_ = false;
    uint64_t hierarchyVersion_ = 0;
    uint64_t releasedObjects_ = 0;
    // A scene unload destroys the roots of the list as it found them: the
    // objects from `next` to `end` are still to be looked at.
    struct UnloadWalk {
        size_t next = 0;
        size_t end = 0;  // 0: no unload under way
        bool includePersistent = false;
        bool marked = false;  // the roots left to go are marked `unloading_`
    };
    UnloadWalk unloadWalk_;
    using IndexSlot = size_t SceneObject::*;
    static void indexIn(SlottedList<SceneObject>& list, SceneObject& o, IndexSlot slot);
    static void unindexIn(SlottedList<SceneObject>& list, SceneObject& o, IndexSlot slot);
    ComponentsByType componentsByType_;  // what findObjectsOfType walks
    HookList lists_[kListedHooks];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<SceneObject*> treeScratch_;  // destroyTree's list, kept for reuse
    std::vector<Ref<Component>> componentDestroyQueue_;
    int building_ = 0;
    std::vector<SceneObject*> builtRoots_;

    SceneList scenes_;
    std::string activeSceneName_;
    int activeSceneIndex_ = -1;
    int requestedScene_ = -1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;  // step() is running
    Engine* previous_ = nullptr;
};

template <class F>
void Engine::guarded(Component& component, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportError(component, hook, e.what());
    } catch (...) {
        reportError(component, hook, "unknown error");
    }
}

template <class T>
T* Engine::findObjectOfType() const {
    std::vector<Component*> all = componentsByType_.collect([](Component& c) { return componentAs<T>(c) != nullptr; });
    return all.empty() ? nullptr : static_cast<T*>(all.front());
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<Component*> all = componentsByType_.collect([](Component& c) { return componentAs<T>(c) != nullptr; });
    std::vector<T*> out;
    out.reserve(all.size());
    for (Component* c : all) out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace platform
