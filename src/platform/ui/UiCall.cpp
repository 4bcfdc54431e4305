/*
 * Stores a control's call as data and carries it out later by name. The to functions build a
 * binding, argument turns its typed fields back into an OpArg, and invoke looks the operation up
 * on the target's components. invokeAll runs a list of bindings for a control. The target is
 * looked up at call time, so a binding may outlive it.
 */
#include "platform/ui/UiCall.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {
// Indexed by the enum's value, so the order must match UiArgKind; the same strings are saved and
// loaded.
constexpr std::array<const char*, 6> kArgKindNames = {"none", "text", "int", "float", "bool", "vec2"};
}

const char* uiArgKindName(UiArgKind kind) {
    auto i = static_cast<size_t>(kind);
    return i < kArgKindNames.size() ? kArgKindNames[i] : "?";
}

bool FieldCodec<UiArgKind>::load(const FieldValue& v, UiArgKind& out, FieldContext&, std::string& e) {
    if (auto* s = v.as<std::string>()) {
        for (size_t i = 0; i < kArgKindNames.size(); ++i)
            if (*s == kArgKindNames[i]) {
                out = static_cast<UiArgKind>(i);
                return true;
            }
        e = "unknown argument kind \"" + *s + "\" (none, text, int, float, bool or vec2)";
        return false;
    }
    // Only a whole number that is a valid index passes, tested before the cast to int: 3 loads as
    // Float, while 6 and 2.5 fall through to the error.
    if (auto* d = v.as<double>(); d && *d >= 0 && *d < static_cast<double>(kArgKindNames.size()) &&
                                  *d == static_cast<double>(static_cast<int>(*d))) {
        out = static_cast<UiArgKind>(static_cast<int>(*d));
        return true;
    }
    e = "expected an argument kind (none, text, int, float or bool), found " + FieldValue::kindName(v);
    return false;
}

UiCall UiCall::to(SceneObject& target, std::string operation) {
    UiCall c;
    c.target = &target;
    c.operation = std::move(operation);
    return c;
}

UiCall UiCall::to(SceneObject& target, std::string operation, OpArg argument) {
    UiCall c = to(target, std::move(operation));
    // argKind and its matching field are set together, as argument reads only the field that
    // argKind names. The Int case drops a fraction: 2.9 becomes 2.
    switch (argument.kind) {
        case OpArg::Kind::None: break;
        case OpArg::Kind::Text: c.argKind = UiArgKind::Text; c.textArg = argument.text; break;
        case OpArg::Kind::Int: c.argKind = UiArgKind::Int; c.intArg = static_cast<int>(argument.number); break;
        case OpArg::Kind::Float: c.argKind = UiArgKind::Float; c.floatArg = static_cast<float>(argument.number); break;
        case OpArg::Kind::Bool: c.argKind = UiArgKind::Bool; c.boolArg = argument.flag; break;
        case OpArg::Kind::Vector2: c.argKind = UiArgKind::Vector2; c.vectorArg = argument.vector; break;
    }
    return c;
}

OpArg UiCall::argument() const {
    switch (argKind) {
        case UiArgKind::None: return OpArg::none();
        case UiArgKind::Text: return OpArg::of(textArg);
        case UiArgKind::Int: return OpArg::of(intArg);
        case UiArgKind::Float: return OpArg::of(floatArg);
        case UiArgKind::Bool: return OpArg::of(boolArg);
        case UiArgKind::Vector2: return OpArg::of(vectorArg);
    }
    // Reached only when argKind holds a value outside the enum.
    return OpArg::none();
}

// As an authored event does, the call reaches the target whether or not it
// is active: a button may switch on a hidden panel.
bool UiCall::invoke(const std::string& source) const {
    SceneObject* obj = target.get();
    if (!obj) {
        // The raw pointer is only tested here, to tell a target that was destroyed from one that
        // was never set.
        Log::warning("UI control \"" + source + "\": the target of \"" + operation + "\" is " +
                     (target.rawUnchecked() ? "destroyed" : "not set"));
        return false;
    }
    for (const auto& c : obj->components()) {
        // Destroyed components may still be in the list, so they are passed over.
        if (c->isDestroyed() || !c->type().operations.find(operation)) continue;
        // The first component with the operation takes the call and its result is final: if it
        // returns false, no later component is tried.
        return c->callOperation(operation, argument());
    }
    Log::warning("UI control \"" + source + "\": no component of \"" + obj->name() + "\" has the operation \"" +
                 operation + "\"");
    return false;
}

void invokeAll(const std::vector<UiCall>& calls, const std::string& source) {
    // A copy: a binding may destroy the control holding the list.
    const std::vector<UiCall> snapshot = calls;
    // The result is ignored, so one failed binding does not stop those after it.
    for (const auto& c : snapshot) c.invoke(source);
}

}  // namespace platform
