// The component registry: type names (as scene files write them), factories,
// the hooks each type overrides, its named operations and its static resets.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/StringMap.h"

namespace platform {

// Named operations of one component type, serving delayed calls, UI button
// bindings and scripted input alike.
class Operations {
public:
    using Fn = std::function<bool(Component&, const OpArg&, std::string& error)>;

    template <class C>
    void add(std::string name, void (C::*fn)()) {
        table_[std::move(name)] = [fn](Component& c, const OpArg&, std::string&) {
            (static_cast<C&>(c).*fn)();
            return true;
        };
    }
    template <class C, class A>
    void add(std::string name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        table_[std::move(name)] = [fn](Component& c, const OpArg& a, std::string& e) {
            Arg value{};
            if (!convert(a, value, e)) return false;
            (static_cast<C&>(c).*fn)(value);
            return true;
        };
    }
    const Fn* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    static bool convert(const OpArg& a, std::string& out, std::string& e);
    static bool convert(const OpArg& a, int& out, std::string& e);
    static bool convert(const OpArg& a, float& out, std::string& e);
    static bool convert(const OpArg& a, bool& out, std::string& e);
    static bool convert(const OpArg& a, Vec2& out, std::string& e);

    StringMap<Fn> table_;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    uint32_t hooks = 0;
    Operations operations;
    // Whether components of this type are also a given class, by that
    // class's lookup id (componentLookupId): unknown until first asked.
    enum class IsA : uint8_t { Unknown, No, Yes };
    mutable std::vector<IsA> isA;
    // The type's static fields, declared as describe declares fields (empty
    // when it has none); a type with statics also has a reset.
    std::function<void(Fields&)> describeStatics;
    bool resetsStatics = false;
};

// A small number for each class components are looked up by, so that a
// lookup by type is an array read instead of a dynamic_cast.
uint32_t nextComponentLookupId();
template <class T>
uint32_t componentLookupId() {
    static const uint32_t id = nextComponentLookupId();
    return id;
}

// `c` as a T, or null: what dynamic_cast<T*> answers, remembered per
// component type after the first answer.
template <class T>
T* componentAs(Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return &c;
    } else if constexpr (std::is_base_of_v<Component, T> && requires(Component* p) { static_cast<T*>(p); }) {
        const ComponentType& type = c.type();
        const uint32_t id = componentLookupId<T>();
        if (id >= type.isA.size()) type.isA.resize(id + 1, ComponentType::IsA::Unknown);
        ComponentType::IsA& known = type.isA[id];
        if (known == ComponentType::IsA::Unknown)
            known = dynamic_cast<T*>(&c) ? ComponentType::IsA::Yes : ComponentType::IsA::No;
        return known == ComponentType::IsA::Yes ? static_cast<T*>(&c) : nullptr;
    } else {
        return dynamic_cast<T*>(&c);
    }
}

template <class T>
constexpr uint32_t detectHooks() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onFixedStep), decltype(&Component::onFixedStep)>) m |= kHookFixedStep;
    if constexpr (!std::is_same_v<decltype(&T::onGui), decltype(&Component::onGui)>) m |= kHookGui;
    if constexpr (!std::is_same_v<decltype(&T::onStart), decltype(&Component::onStart)>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)>)
        m |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), decltype(&Component::onCollisionEnter)>)
        m |= kHookCollision;
    return m;
}

template <class T>
concept HasOperations = requires(Operations& ops) { T::operations(ops); };
template <class T>
concept HasStaticReset = requires { T::resetStatics(); };
template <class T>
concept HasStaticFields = requires(Fields& f) { T::describeStatics(f); };

class ComponentRegistry {
public:
    // The registry of this program's component types.
    static ComponentRegistry& instance();

    // Registers T under the name scene files use for it. Idempotent.
    template <class T>
    ComponentType& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (auto* t = find(typeid(T))) return rename(*t, std::move(name));
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type->hooks = detectHooks<T>();
        if constexpr (HasOperations<T>) T::operations(type->operations);
        if constexpr (HasStaticReset<T>) {
            addStaticReset(type->name, [] { T::resetStatics(); });
            type->resetsStatics = true;
        }
        if constexpr (HasStaticFields<T>) type->describeStatics = [](Fields& f) { T::describeStatics(f); };
        return insert(std::move(type));
    }
    // The type record of T, registering it under its C++ name when no
    // registration line named it (components that only tests use).
    template <class T>
    const ComponentType& typeOf() {
        if (auto* t = find(typeid(T))) return *t;
        return add<T>(demangledName(typeid(T)));
    }

    const ComponentType* find(std::string_view name) const;
    ComponentType* find(std::type_index type) const;
    std::vector<std::string> typeNames() const;

    // Static fields are reset to their defaults as at program start.
    void addStaticReset(const std::string& owner, std::function<void()> reset);
    void resetStatics() const;

    static std::string demangledName(const std::type_info& info);

    // A new class lookup id (see componentLookupId).
    uint32_t newLookupId() { return lookupIds_++; }

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);
    // A type first met in code (under its C++ name) takes its registered name.
    ComponentType& rename(ComponentType& type, std::string name);

    std::vector<std::unique_ptr<ComponentType>> types_;
    StringMap<ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<std::pair<std::string, std::function<void()>>> resets_;
    uint32_t lookupIds_ = 0;
};

}  // namespace platform
