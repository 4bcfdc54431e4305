// Component: a behaviour attached to a scene object. The engine calls its
// hooks in the fixed order of a frame (see Engine.h); only hooks a class
// overrides are dispatched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;
struct SequenceRecord;
class InvokeTask;
struct ComponentSchedule;
class Time;
class Random;

// Hooks that have a per-frame dispatch list, plus those called directly.
enum Hook : uint32_t {
    kHookFrame = 1u << 0,
    kHookFixedStep = 1u << 1,
    kHookGui = 1u << 2,
    kHookStart = 1u << 3,
    kHookTrigger = 1u << 4,
    kHookCollision = 1u << 5,
};
constexpr int kListedHooks = 3;  // frame, fixed step, gui

// The argument of a named operation: none, or one text/int/float/bool/2-vector.
struct OpArg {
    enum class Kind { None, Text, Int, Float, Bool, Vector2 } kind = Kind::None;
    std::string text;
    double number = 0;
    bool flag = false;
    Vec2 vector{};
    static OpArg none() { return {}; }
    static OpArg of(std::string s) { OpArg a; a.kind = Kind::Text; a.text = std::move(s); return a; }
    static OpArg of(const char* s) { return of(std::string(s)); }
    static OpArg of(int i) { OpArg a; a.kind = Kind::Int; a.number = i; return a; }
    static OpArg of(float f) { OpArg a; a.kind = Kind::Float; a.number = f; return a; }
    static OpArg of(bool b) { OpArg a; a.kind = Kind::Bool; a.flag = b; return a; }
    static OpArg of(Vec2 v) { OpArg a; a.kind = Kind::Vector2; a.vector = v; return a; }
};

class Component : public Handled {
public:
    Component();
    ~Component() override;

    // Components live side by side (see ComponentMemory), those aligned to
    // a cache line too; one of a wider alignment comes from the heap.
    static void* operator new(size_t size);
    static void* operator new(size_t size, std::align_val_t align);
    static void operator delete(void* place, size_t size) noexcept;
    static void operator delete(void* place, size_t size, std::align_val_t align) noexcept;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    Time& time() const;
    Random& random() const;
    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Authored fields; derived classes call their base's describe first.
    virtual void describe(Fields&) {}

    // Lifecycle hooks.
    virtual void onWake() {}
    virtual void onStart() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFrame() {}
    virtual void onFixedStep() {}
    virtual void onGui() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDestroy() {}

    // Timed sequences.
    void startSequence(Sequence seq);
    void stopAllSequences();
    static SequenceWait wait(float seconds) { return {seconds, false}; }
    static SequenceWait nextFrame() { return {0.f, true}; }

    // Delayed calls of this component's named operations.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;
    // Calls a named operation now. Returns false when the type has no such
    // operation or the argument does not fit (the reason is logged).
    bool callOperation(std::string_view op, const OpArg& arg = {});

    // True when a hook threw and has been reported (once per component).
    bool errorReported() const { return errorReported_; }

    // Logs `line` as a warning the first time this component writes it, so
    // a fault that lasts (a missing clip, no player) is reported once.
    // True when it was logged now.
    bool warnOnce(std::string_view line);

private:
    friend class Engine;
    friend class SceneObject;
    friend class ComponentsByType;
    friend struct SequenceRecord;
    friend class InvokeTask;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool woke_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool errorReported_ = false;
    int slot_[kListedHooks] = {-1, -1, -1};
    static constexpr size_t kUnlisted = static_cast<size_t>(-1);
    size_t typeSlot_ = kUnlisted;  // in the engine's components by type
    // Made the first time the component runs a sequence, invokes an
    // operation or warns. Most of a scene's components never do, and a
    // soldier's dozens of components are each 64 bytes smaller without it.
    std::unique_ptr<ComponentSchedule> schedule_;
    ComponentSchedule& schedule();
};

}  // namespace platform
