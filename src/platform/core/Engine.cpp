#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SequenceRecord.h"
#include "platform/prefs/PrefStore.h"

namespace platform {
namespace {
Engine* gCurrent = nullptr;
// How many objects ahead a teardown asks for memory: far enough that it
// arrives in time, near enough that it is still cached when reached. The
// walk that picks the roots does little per object and looks further.
constexpr size_t kDestroyLookahead = 6;
constexpr size_t kRootPickLookahead = 32;

// Maps the objects and components of a copied tree to their copies.
class CopyContext : public FieldContext {
public:
    // spawn() fills both maps for the whole tree before it copies any field; otherwise a link to a
    // later child would miss its copy.
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    bool resolveLink(const FieldValue&, LinkValue&, std::string& error) override {
        error = "a copy cannot resolve written links";
        return false;
    }
    // A link into the copied tree is turned to the copy, while a link to anything outside it stays
    // as it is. A door's link to its own hinge follows the new door; its link to the player still
    // means the same player.
    LinkValue remap(const LinkValue& link) override {
        LinkValue out = link;
        if (link.component) {
            auto it = components.find(link.component);
            if (it != components.end()) {
                out.component = it->second;
                out.object = &it->second->object();
                return out;
            }
        }
        if (link.object) {
            auto it = objects.find(link.object);
            if (it != objects.end()) {
                out.object = it->second;
                out.component = nullptr;  // picked again by type on the copy
                if (link.component) {
                    // the same position among the copy's components
                    const auto& src = link.object->components();
                    for (size_t i = 0; i < src.size(); ++i)
                        if (src[i].get() == link.component && i < it->second->components().size())
                            out.component = it->second->components()[i].get();
                }
            }
        }
        return out;
    }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string& name, std::string& error) override {
        error = "a copy cannot resolve asset \"" + name + "\"";
        return nullptr;
    }
};
}  // namespace

// ---- scene list ------------------------------------------------------------

int SceneList::add(std::string name, std::function<SceneBuild(std::string& error)> prepare) {
    // The returned index is the entry's position, the number that loadScene and startScene accept.
    entries_.push_back({std::move(name), std::move(prepare)});
    return static_cast<int>(entries_.size()) - 1;
}

int SceneList::indexOf(std::string_view name) const {
    // With duplicate names the entry added first wins.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SceneEntry* SceneList::at(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

// ---- engine ----------------------------------------------------------------

uint32_t nextSystemLookupId() {
    // One counter serves the whole process, so ids run 0, 1, 2 across engines and are not reused
    // by a later one until the counter wraps.
    static uint32_t next = 0;
    return next++;
}

Engine::Engine(EngineConfig config)
    : untagged_(&carryLabel(tags_, "Untagged")),
      random_(config.seed), screen_(config.screen), prefs_(PrefStore::inMemory()), previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    // Tear everything down with its callbacks, persistent objects included,
    // so components release what they hold.
    objectTokens_.stopReusing();
    unloadScene(true);
    // What is left never joined the scene (a build that failed); a scene
    // that went whole needs no second pass over the list.
    if (objectPool_.liveCount() > 0)
        for (SceneObject* o : objects_)
            if (o) releaseObject(*o);
    objects_.clear();
    releaseTemplates();
    scheduler_.clear();
    // Later systems may use earlier ones while they go: destroy in reverse.
    systemsByType_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (gCurrent == this) gCurrent = previous_;
}

const char* phaseName(SystemPhase phase) {
    switch (phase) {
        case SystemPhase::Input: return "input";
        case SystemPhase::FixedStep: return "fixed step";
        case SystemPhase::Logic: return "logic";
        case SystemPhase::Sequences: return "sequences";
        case SystemPhase::Animation: return "animation";
        case SystemPhase::Audio: return "audio";
        case SystemPhase::Render: return "render";
        case SystemPhase::Gui: return "GUI";
        case SystemPhase::Services: return "services";
        case SystemPhase::EndOfFrame: return "end of frame";
    }
    return "unknown";
}

void Engine::insertSystem(std::unique_ptr<EngineSystem> system) {
    // An insertion shifts the vector's elements, which would invalidate the range loops over
    // systems_ in step().
    SNIPER_ASSERT(!inFrame_, "a system is added while the frame walks the systems");
    // After every system of the same or an earlier phase.
    const SystemPhase phase = system->phase();
    auto at = std::upper_bound(systems_.begin(), systems_.end(), phase,
                               [](SystemPhase p, const std::unique_ptr<EngineSystem>& s) { return p < s->phase(); });
    systems_.insert(at, std::move(system));
}

std::vector<const EngineSystem*> Engine::systemsInOrder() const {
    std::vector<const EngineSystem*> out;
    out.reserve(systems_.size());
    for (const auto& s : systems_) out.push_back(s.get());
    return out;
}

Engine& Engine::current() {
    if (!gCurrent) throw MissingReference("no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() { return gCurrent; }

void Engine::setPrefs(std::unique_ptr<PrefStore> store) {
    // A null store is ignored, so the one in use stays.
    if (store) prefs_ = std::move(store);
}

void Engine::resetStatics() { ComponentRegistry::instance().resetStatics(); }

void Engine::reportError(Component& c, const char* hook, const char* reason) {
    if (c.errorReported_) return;
    // One flag covers all hooks of a component: a frame hook that throws on each frame is logged
    // once, and a later failure in another hook of the same component stays silent.
    c.errorReported_ = true;
    Log::error(c.typeName() + " on \"" + c.object().name() + "\" failed in " + hook + ": " + reason);
}

// ---- hook lists ------------------------------------------------------------

void Engine::HookList::add(Component* c, int list) {
    SNIPER_ASSERT(c->slot_[list] < 0, "a component joins a hook list it is already in");
    c->slot_[list] = static_cast<int>(items.size());
    items.push_back(c);
}

void Engine::HookList::remove(Component* c, int list) {
    int s = c->slot_[list];
    if (s < 0) return;
    SNIPER_ASSERT(static_cast<size_t>(s) < items.size() && items[static_cast<size_t>(s)] == c,
                  "a component's hook-list slot holds another component");
    // Nulling instead of erasing keeps the other components' slots right and lets a dispatch in
    // progress go on by index.
    items[static_cast<size_t>(s)] = nullptr;
    c->slot_[list] = -1;
    dirty = true;
}

void Engine::HookList::compact(int list) {
    SNIPER_ASSERT(iterating == 0, "a hook list is compacted while it is being walked");
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r) {
        if (!items[r]) continue;
        // Each survivor learns its new place: in [A, -, C], C moves from slot 2 to slot 1. A stale
        // slot would make remove() clear another component's entry.
        items[r]->slot_[list] = static_cast<int>(w);
        items[w++] = items[r];
    }
    items.resize(w);
    dirty = false;
}

template <class F>
void Engine::dispatch(int list, const char* hook, F&& call) {
    HookList& l = lists_[list];
    // Only the outermost walk of a list may compact it; in a nested one the entries would shift
    // under the outer loop.
    if (l.dirty && l.iterating == 0) l.compact(list);
    ++l.iterating;
    // Components added while walking the list wait for the next pass.
    const size_t n = l.items.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index on each turn, because a hook may add components and so move the vector's
        // storage. An entry is null when its component was removed earlier, possibly in this same
        // pass.
        Component* c = l.items[i];
        if (!c) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            reportError(*c, hook, e.what());
        } catch (...) {
            reportError(*c, hook, "unknown error");
        }
    }
    --l.iterating;
}

void Engine::link(Component& c) {
    // The list numbers must match the ones step() dispatches: 0 for frame, 1 for fixed step, 2 for
    // GUI.
    if (c.hooks_ & kHookFrame) lists_[0].add(&c, 0);
    if (c.hooks_ & kHookFixedStep) lists_[1].add(&c, 1);
    if (c.hooks_ & kHookGui) lists_[2].add(&c, 2);
}

void Engine::unlink(Component& c) {
    // A slot of -1 makes remove() do nothing, so unlinking twice or without listed hooks is
    // harmless.
    for (int i = 0; i < kListedHooks; ++i) lists_[i].remove(&c, i);
}

// ---- lifecycle -------------------------------------------------------------

void Engine::activateComponent(Component& c) {
    if (c.isDestroyed()) return;
    // onWake runs once, when the object is first active, even if the component itself is disabled.
    // The flag is set first so that a change made inside the hook cannot wake it again.
    if (!c.woke_) {
        c.woke_ = true;
        guarded(c, "wake", [&] { c.onWake(); });
    }
    // onWake may have disabled the component or deactivated its object.
    if (!c.enabled_ || !c.object_->activeInHierarchy() || c.enableCalled_ || c.isDestroyed()) return;
    // Set before the hook: when onEnable disables its own component, deactivateComponent sees the
    // flag, runs onDisable and clears it, and the check below then stops the linking.
    c.enableCalled_ = true;
    guarded(c, "enable", [&] { c.onEnable(); });
    if (!c.enableCalled_) return;
    // A component that has not started gets no frame, fixed step or GUI hooks yet;
    // runPendingStarts links it after onStart.
    if (c.started_) {
        link(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
}

void Engine::deactivateComponent(Component& c) {
    if (!c.enableCalled_) return;
    // Cleared before the hook, so a second deactivation from inside onDisable returns at once.
    c.enableCalled_ = false;
    unlink(c);
    guarded(c, "disable", [&] { c.onDisable(); });
}

void Engine::onActiveChanged(SceneObject& o, bool nowActive) {
    if (o.components_.empty()) return;
    // A copy: callbacks may add components to this object.
    std::vector<Component*> comps;
    comps.reserve(o.components_.size());
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (nowActive) {
            activateComponent(*c);
        } else {
            deactivateComponent(*c);
            c->stopAllSequences();
        }
    }
}

void Engine::componentAdded(Component& c) {
    if (!c.object_->template_) componentsByType_.add(c);
    if (c.object_->activeInHierarchy()) activateComponent(c);
}

void Engine::componentEnabledChanged(Component& c) {
    // On an inactive object the flag alone changes; activateComponent reads it when the object
    // becomes active.
    if (!c.object_->activeInHierarchy() || c.isDestroyed()) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c);
}

void Engine::runPendingStarts() {
    // Starts may spawn objects whose components start in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        // Cleared even when the start is skipped, so a component disabled before its start is
        // queued again the next time it is enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        if (c->hooks_ & kHookStart) guarded(*c, "start", [&] { c->onStart(); });
        // Linked only now, so onStart comes before the first onFrame, which can follow in the same
        // frame. Fixed steps have already run by then, so the first onFixedStep comes in a later
        // frame.
        if (c->enableCalled_ && !c->isDestroyed()) link(*c);
    }
    pendingStarts_.clear();
}

// ---- frame -----------------------------------------------------------------

void Engine::step(float unscaledDt) {
    // The destructor clears the flag even when a system throws out of the frame, so systems can be
    // added again afterwards.
    struct FrameMark {
        bool& inFrame;
        explicit FrameMark(bool& flag) : inFrame(flag) { inFrame = true; }
        ~FrameMark() { inFrame = false; }
    } mark(inFrame_);
    if (unscaledDt < 0) unscaledDt = 0;
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledDeltaTime_ = unscaledDt;
    t.unscaledTime_ += unscaledDt;
    // The cap applies before the scale, so a long stall advances game time by at most
    // kMaxDeltaTime times timeScale_. That also bounds the fixed steps to catch up, while
    // unscaledTime_ takes the full length.
    t.deltaTime_ = std::min(unscaledDt, Time::kMaxDeltaTime) * t.timeScale_;
    t.time_ += t.deltaTime_;

    for (auto& s : systems_) s->beginFrame();

    // Fixed steps catch up with scaled time.
    while (t.timeScale_ > 0 && t.fixedTime_ + t.fixedDeltaTime_ <= t.time_ + 1e-9) {
        // With a fixed delta of 0.02 and fixedTime_ at 0, a time_ of 0.05 gives two steps, to 0.02
        // and 0.04, and 0.01 is left for later frames. The 1e-9 admits a step whose sum lands just
        // above time_ by rounding.
        t.fixedTime_ += t.fixedDeltaTime_;
        t.inFixedStep_ = true;
        dispatch(1, "fixed step", [](Component* c) { c->onFixedStep(); });
        for (auto& s : systems_) s->fixedStep(t.fixedDeltaTime_);
        t.inFixedStep_ = false;
    }

    runPendingStarts();
    dispatch(0, "frame", [](Component* c) { c->onFrame(); });
    // Timers come after the frame hooks, so a sequence resumed here sees what onFrame did in this
    // frame.
    scheduler_.runDue(t.time_, t.frameCount_);
    for (auto& s : systems_) s->render();
    for (auto& s : systems_) s->beginGui();
    dispatch(2, "gui", [this](Component* c) {
        for (auto& s : systems_) s->beforeComponentGui(*c);
        c->onGui();
    });
    for (auto& s : systems_) s->endGui();

    // destroy() only queues, so an object stays usable for the remaining hooks of the frame in
    // which it was destroyed.
    processDestroys();
    for (auto& s : systems_) s->endFrame();
    if (requestedScene_ >= 0) {
        int index = requestedScene_;
        // Cleared before the load, so a loadScene call made while the new scene wakes is kept for
        // the end of the next frame.
        requestedScene_ = -1;
        performSceneLoad(index);
    }
    if (objectsDirty_) compactObjects();
}

void Engine::runFrames(int frames, float unscaledDt) {
    for (int i = 0; i < frames; ++i) step(unscaledDt);
}

void Engine::scheduleSequence(SequenceRecord& rec, float seconds, bool nextFrameOnly) {
    // Waits count scaled time: 2 seconds begun at 10 are due at 12, and stay pending while
    // timeScale_ is 0. Negative waits count as 0.
    double due = time_.time_ + (nextFrameOnly ? 0.0 : std::max(0.f, seconds));
    if (nextFrameOnly) due = -1.0;  // the next frame, paused or not
    scheduler_.schedule(rec.shared_from_this(), due, time_.frameCount_);
}

void Engine::scheduleTask(std::shared_ptr<TimerTask> task, double due) {
    scheduler_.schedule(std::move(task), due, time_.frameCount_);
}

// ---- objects ---------------------------------------------------------------

SceneObject& Engine::newObject(std::string name, SceneObject* parent, bool asTemplate) {
    SceneObject& ref = objectPool_.make(*this, std::move(name));
    ref.template_ = asTemplate || (parent && parent->template_);
    auto& list = ref.template_ ? templates_ : objects_;
    ref.sceneIndex_ = list.size();
    list.push_back(&ref);
    if (parent) ref.transform_.setParent(&parent->transform_, false);
    return ref;
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    // Outside a build, a child of a parent that is not in the scene yet is not joined here: it
    // joins with that parent's tree.
    SceneObject& o = newObject(std::move(name), parent, false);
    // Inside a build every new object is noted, children too: one may be
    // moved out of its tree before the build ends.
    if (!o.template_ && (building_ > 0 || !parent || parent->inScene_)) joinWhenBuilt(o);
    return o;
}

SceneObject& Engine::createTemplate(std::string name, SceneObject* parent) {
    return newObject(std::move(name), parent, true);
}

void Engine::joinScene(SceneObject& o) {
    rootsMayChange(o);
    o.inScene_ = true;
    indexName(o);
    indexTag(o);
    for (Transform* c : o.transform_.children()) joinScene(c->object());
}

void Engine::joinTree(SceneObject& root) {
    // The whole tree is indexed before any of it wakes, so an onWake can look up objects deeper in
    // its own tree.
    joinScene(root);
    Transform* p = root.transform_.parent();
    root.refreshActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
}

// Inside a scene build, objects join together when the build ends, so that
// every field and link is set before anything wakes.
void Engine::joinWhenBuilt(SceneObject& root) {
    if (building_ > 0)
        builtRoots_.push_back(&root);
    else
        joinTree(root);
}

// The highest object above `o` (or `o` itself) that is not in the scene
// yet; null when the tree hangs under a template, which never runs.
SceneObject* Engine::builtTreeTop(SceneObject& o) {
    // If new C hangs under new B, and B under A, which is already in the scene, the result for C
    // is B.
    SceneObject* top = &o;
    for (Transform* p = o.transform_.parent(); p; p = p->parent()) {
        SceneObject& above = p->object();
        if (above.template_) return nullptr;
        if (above.inScene_) break;
        top = &above;
    }
    return top;
}

void Engine::buildScene(const std::function<void()>& build) {
    ++building_;
    try {
        build();
    } catch (...) {
        --building_;
        throw;
    }
    // A nested build leaves its objects in builtRoots_ for the outermost one to join.
    if (--building_ > 0) return;
    // Taken before anything wakes, as a wake hook may create objects or run a build of its own.
    auto built = std::move(builtRoots_);
    builtRoots_.clear();
    // Objects may have changed parents during the build: each joins with the
    // tree it stands in now, from the highest object of it not yet in the scene.
    std::vector<SceneObject*> roots;
    for (SceneObject* b : built) {
        // An object may already have joined with the tree of an earlier entry; inScene_ keeps that
        // tree from being added twice.
        if (b->isDestroyed() || b->inScene_) continue;
        if (SceneObject* r = builtTreeTop(*b)) {
            joinScene(*r);
            roots.push_back(r);
        }
    }
    // Waking waits until all the roots are indexed, so an onWake in the first tree can find
    // objects of the last one.
    for (SceneObject* r : roots) {
        if (r->isDestroyed()) continue;
        Transform* p = r->transform_.parent();
        r->refreshActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
    }
}

SceneObject* Engine::spawn(SceneObject& original) {
    Transform& t = original.transform();
    return spawn(original, t.position(), t.rotation());
}

SceneObject* Engine::spawn(SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    if (original.isDestroyed()) return nullptr;
    CopyContext ctx;
    // First the tree of objects, then their components, then the fields, so
    // every link inside the tree finds its copy.
    std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
    std::function<SceneObject*(SceneObject&, SceneObject*)> copyTree = [&](SceneObject& src, SceneObject* dstParent) {
        SceneObject& dst = newObject(src.name(), nullptr, false);
        dst.setTag(src.tag());
        dst.active_ = src.active_;
        if (dstParent) dst.transform_.setParent(&dstParent->transform_, false);
        dst.transform_.copyLocal(src.transform_);
        ctx.objects[&src] = &dst;
        pairs.emplace_back(&src, &dst);
        for (Transform* c : src.transform_.children())
            if (!c->object().isDestroyed() && !c->object().pendingDestroy_) copyTree(c->object(), &dst);
        return &dst;
    };
    SceneObject* root = copyTree(original, nullptr);
    root->setName(original.name() + "(Clone)");
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->isDestroyed() || !c->type_->create) continue;
            std::unique_ptr<Component> copy = c->type_->create();
            copy->object_ = dst;
            copy->type_ = c->type_;
            copy->hooks_ = c->hooks_;
            copy->enabled_ = c->enabled_;
            ctx.components[c.get()] = copy.get();
            componentsByType_.add(*copy);
            dst->components_.push_back(std::move(copy));
        }
    }
    for (auto& [src, dst] : pairs) {
        size_t j = 0;
        for (auto& c : src->components_) {
            if (c->isDestroyed() || !c->type_->create) continue;
            Component& copy = *dst->components_[j++];
            Fields from, to;
            c->describe(from);
            copy.describe(to);
            std::string error;
            if (!copyFields(from, to, ctx, error))
                Log::error("copy of \"" + original.name() + "\": " + c->typeName() + "." + error);
        }
    }
    if (parent) root->transform_.setParent(&parent->transform_, false);
    root->transform_.setPosition(position);
    root->transform_.setRotation(rotation);
    if (!parent || parent->inScene_) joinWhenBuilt(*root);
    return root;
}

void Engine::destroy(SceneObject* object, float delay) {
    if (!object || object->isDestroyed()) return;
    if (delay > 0) {
        struct DestroyLater : TimerTask {
            Ref<SceneObject> target;
            void run() override {
                if (auto* o = target.get()) o->engine().destroy(o);
            }
        };
        auto task = std::make_shared<DestroyLater>();
        task->target = object;
        scheduleTask(task, time_.time_ + delay);
        return;
    }
    if (object->pendingDestroy_) return;
    rootsMayChange(*object);
    if (object->pendingDestroy_) return;  // a root of the scene going now: it goes in its turn
    object->pendingDestroy_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->isDestroyed()) return;
    // The same component may be queued twice; once it is destroyed, the later handle reads as
    // empty and is skipped.
    componentDestroyQueue_.emplace_back(component);
}

void Engine::dontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = *object.transform_.root().owner_;
    rootsMayChange(root);
    root.persistent_ = true;
}

void Engine::processDestroys() {
    // Destroy callbacks may queue more destroys; run until none are left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty() || unloadWalk_.end > 0) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Each handle lets go as its tree goes, while the object is at hand.
        for (size_t i = 0; i < objs.size(); ++i) {
            if (i + kDestroyLookahead < objs.size())
                if (SceneObject* ahead = objs[i + kDestroyLookahead].get()) ahead->prefetchTeardownFields();
            if (SceneObject* o = objs[i].get()) destroyTree(*o);
            objs[i] = nullptr;
        }
        if (unloadWalk_.end > 0) destroyUnloadedRoots();
    }
}

// The roots a scene unload found go after what was queued before it, in
// the order of the list, as if queued behind it. Each is looked at as the
// walk reaches it, which is as it was when the unload began until a
// callback changes which objects are roots to go: that change marks the
// ones left first (see rootsMayChange). A root that went with another
// tree meanwhile reads as destroyed.
void Engine::destroyUnloadedRoots() {
    UnloadWalk& walk = unloadWalk_;
    for (size_t i = walk.next; i < walk.end; i = walk.next) {
        walk.next = i + 1;
        if (i + kDestroyLookahead < walk.end)
            if (SceneObject* ahead = objects_[i + kDestroyLookahead]) ahead->prefetchTeardownFields();
        SceneObject* o = objects_[i];
        if (!o || !(walk.marked ? o->unloading_ : goesWithUnload(*o))) continue;
        o->unloading_ = false;
        o->pendingDestroy_ = true;
        destroyTree(*o);
    }
    walk = UnloadWalk{};
}

bool Engine::goesWithUnload(const SceneObject& o) const {
    return o.inScene_ && !o.transform_.parent() && (unloadWalk_.includePersistent || !o.persistent_) &&
           !o.isDestroyed() && !o.pendingDestroy_;
}

void Engine::rootsMayChange(const SceneObject& o) {
    UnloadWalk& walk = unloadWalk_;
    if (walk.marked || o.template_ || o.sceneIndex_ < walk.next || o.sceneIndex_ >= walk.end) return;
    for (size_t i = walk.next; i < walk.end; ++i) {
        if (i + kRootPickLookahead < walk.end)
            if (const SceneObject* ahead = objects_[i + kRootPickLookahead]) {
                __builtin_prefetch(ahead);  // its flags
                ahead->transform_.prefetchFrameFields();  // its parent
            }
        if (SceneObject* x = objects_[i]; x && goesWithUnload(*x)) x->pendingDestroy_ = x->unloading_ = true;
    }
    walk.marked = true;
}

void Engine::destroyComponentNow(Component& c) {
    deactivateComponent(c);
    c.stopAllSequences();
    c.cancelInvoke();
    // A component that never woke gets no onDestroy, so the hook can rely on onWake having been
    // called.
    if (c.woke_) guarded(c, "destroy", [&] { c.onDestroy(); });
    c.markDestroyed();
    SceneObject& o = *c.object_;
    for (auto it = o.components_.begin(); it != o.components_.end(); ++it) {
        if (it->get() == &c) {
            // Taken off the type list while it still exists: erasing the owning pointer frees the
            // component, and `c` must not be used after that.
            componentsByType_.remove(c);
            o.components_.erase(it);
            break;
        }
    }
}

void Engine::destroyTree(SceneObject& o) {
    if (o.isDestroyed()) return;
    // Disable callbacks first, as for a deactivation, then destroy callbacks.
    if (o.activeInHierarchy_) {
        o.active_ = false;
        o.refreshActiveInHierarchy(false);
    }
    // The list is kept between calls (taken, so a destroy inside a callback
    // gets its own): tearing down a scene of single objects allocates nothing.
    std::vector<SceneObject*> tree = std::move(treeScratch_);
    tree.clear();
    collectTree(o, tree);
    for (SceneObject* x : tree) {
        for (auto& c : x->components_) {
            c->stopAllSequences();
            c->cancelInvoke();
            if (c->woke_) guarded(*c, "destroy", [&] { c->onDestroy(); });
        }
    }
    if (Transform* p = o.transform_.parent()) {
        p->detachChild(&o.transform_);
        o.transform_.parent_ = nullptr;
        o.transform_.moved();
    }
    for (SceneObject* x : tree) releaseObject(*x);
    tree.clear();
    treeScratch_ = std::move(tree);
}

// Parents before their children, children in order.
void Engine::collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform_.children()) collectTree(c->object(), out);
}

void Engine::releaseObject(SceneObject& o) {
    if (!o.isDestroyed()) {
        for (auto& c : o.components_) {
            unlink(*c);
            c->markDestroyed();
        }
        o.markDestroyed();
        ++releasedObjects_;
    }
    for (auto& c : o.components_) componentsByType_.remove(*c);
    if (o.inScene_) {
        unindexName(o);
        unindexTag(o);
        o.inScene_ = false;
    }
    auto& list = o.template_ ? templates_ : objects_;
    if (o.sceneIndex_ < list.size() && list[o.sceneIndex_] == &o) {
        list[o.sceneIndex_] = nullptr;
        objectsDirty_ = true;
        objectPool_.release(o);
    }
}

void Engine::releaseTemplates() {
    for (SceneObject* t : templates_)
        if (t) objectPool_.release(*t);
    templates_.clear();
}

void Engine::compactObjects() {
    for (auto* list : {&objects_, &templates_}) {
        std::erase_if(*list, [](const SceneObject* o) { return !o; });
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->sceneIndex_ = i;
    }
    objectsDirty_ = false;
}

// ---- lookups ---------------------------------------------------------------

ObjectLabel& Engine::carryLabel(ObjectLabels& labels, std::string text) {
    auto it = labels.find(text);
    if (it == labels.end()) it = labels.emplace(std::move(text), ObjectLabelEntry{}).first;
    return carryLabel(*it);
}

ObjectLabel& Engine::carryLabel(ObjectLabel& label) {
    ++label.second.carriers;
    return label;
}

void Engine::dropLabel(ObjectLabels& labels, ObjectLabel& label) {
    // Every object in a list carries its label: the last carrier to go
    // leaves the list empty.
    if (--label.second.carriers == 0) labels.erase(labels.find(label.first));
}

void Engine::indexIn(SlottedList<SceneObject>& list, SceneObject& o, IndexSlot slot) {
    if (o.*slot != SceneObject::kNotListed) return;  // already listed (a tree joined twice)
    o.*slot = list.add(&o);
}

void Engine::unindexIn(SlottedList<SceneObject>& list, SceneObject& o, IndexSlot slot) {
    if (list.remove(o.*slot, &o, [slot](SceneObject& moved, size_t at) { moved.*slot = at; }))
        o.*slot = SceneObject::kNotListed;
}

void Engine::indexName(SceneObject& o) { indexIn(o.name_->second.listed, o, &SceneObject::nameSlot_); }
void Engine::unindexName(SceneObject& o) { unindexIn(o.name_->second.listed, o, &SceneObject::nameSlot_); }
void Engine::indexTag(SceneObject& o) { indexIn(o.tag_->second.listed, o, &SceneObject::tagSlot_); }
void Engine::unindexTag(SceneObject& o) { unindexIn(o.tag_->second.listed, o, &SceneObject::tagSlot_); }

SceneObject* Engine::find(std::string_view name) const {
    // A path "Parent/Child" finds a root by name, then walks down.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        SceneObject* root = find(name.substr(0, slash));
        if (!root) return nullptr;
        Transform* t = root->transform().find(name.substr(slash + 1));
        return t && t->object().activeInHierarchy() ? &t->object() : nullptr;
    }
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    for (SceneObject* o : it->second.listed.items())
        if (o && o->activeInHierarchy()) return o;
    return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (SceneObject* o : it->second.listed.items())
        if (o && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    for (SceneObject* o : it->second.listed.items())
        if (o && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// An object leaves the scene (inScene_) as it is destroyed, so these walks
// need not ask each object's handle.
std::vector<SceneObject*> Engine::sceneObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->inScene_) out.push_back(o);
    return out;
}

std::vector<SceneObject*> Engine::rootObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->inScene_ && !o->transform_.parent()) out.push_back(o);
    return out;
}

size_t Engine::objectCount() const {
    size_t n = 0;
    for (const SceneObject* o : objects_)
        if (o && o->inScene_) ++n;
    return n;
}

// ---- scenes ----------------------------------------------------------------

void Engine::loadScene(int index) {
    if (!scenes_.at(index)) {
        Log::error("no scene at index " + std::to_string(index) + " in the scene list");
        return;
    }
    // Only noted here and carried out at the end of the frame, so the calling hook's object
    // survives the call. Of several requests in one frame the last one wins.
    requestedScene_ = index;
}

void Engine::loadScene(std::string_view name) {
    int index = scenes_.indexOf(name);
    if (index < 0) {
        Log::error("no scene named \"" + std::string(name) + "\" in the scene list");
        return;
    }
    requestedScene_ = index;
}

void Engine::reloadScene() {
    // Does nothing before a first scene has been loaded.
    if (activeSceneIndex_ >= 0) requestedScene_ = activeSceneIndex_;
}

bool Engine::startScene(int index) {
    if (!scenes_.at(index)) {
        Log::error("no scene at index " + std::to_string(index) + " in the scene list");
        return false;
    }
    // Loads at once, unlike loadScene. Calling it from a hook could free the very object whose
    // hook is running.
    return performSceneLoad(index);
}

bool Engine::startScene(std::string_view name) {
    int index = scenes_.indexOf(name);
    if (index < 0) {
        Log::error("no scene named \"" + std::string(name) + "\" in the scene list");
        return false;
    }
    return performSceneLoad(index);
}

void Engine::unloadScene(bool includePersistent) {
    // The roots are read as the destroys reach them, each while it is at
    // hand: a scene of thousands of roots is walked once, with no list of
    // them made first.
    if (!objects_.empty()) unloadWalk_ = UnloadWalk{0, objects_.size(), includePersistent, false};
    processDestroys();
    // Templates of the old scene go with it.
    for (SceneObject* t : templates_)
        if (t) t->markDestroyed();
    ++releasedObjects_;
    releaseTemplates();
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](const Ref<Component>& r) { return !r; }),
                         pendingStarts_.end());
    for (auto& s : systems_) s->sceneUnloaded();
}

bool Engine::performSceneLoad(int index) {
    const SceneEntry* entry = scenes_.at(index);
    std::string error;
    // Prepared before the old scene is touched: if this fails, that scene stays loaded. An entry
    // without a prepare function counts as having no content.
    SceneBuild build = entry->prepare ? entry->prepare(error) : SceneBuild{};
    if (!build) {
        Log::error("scene \"" + entry->name + "\" was not started: " + (error.empty() ? "it has no content" : error));
        return false;
    }
    unloadScene();
    // Closes the gaps now, so new objects are numbered straight after the persistent ones.
    compactObjects();
    // Set before the build, so hooks that wake at its end already read the new scene's name and
    // index.
    activeSceneName_ = entry->name;
    activeSceneIndex_ = index;
    try {
        buildScene([&] { build(*this); });
    } catch (const std::exception& e) {
        Log::error("scene \"" + entry->name + "\" failed while it was built: " + e.what());
        // False here differs from the case above: the old scene is already unloaded, and the
        // failed one stays recorded as active.
        return false;
    }
    return true;
}

}  // namespace platform
