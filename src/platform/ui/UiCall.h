// A binding of a UI control to a named operation of a component: the target
// object, the operation and an optional argument, as authored on buttons
// ("MenuButtons" with the button's own name, "OpenLevel" with a scene name).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

enum class UiArgKind { None, Text, Int, Float, Bool, Vector2 };
const char* uiArgKindName(UiArgKind kind);

// Authored as a name ("none", "text", "int", "float", "bool", "vec2") or a number.
template <>
struct FieldCodec<UiArgKind> {
    static const char* typeName() { return "argument kind"; }
    static FieldValue save(UiArgKind k) { return std::string(uiArgKindName(k)); }
    static bool load(const FieldValue& v, UiArgKind& out, FieldContext& c, std::string& e);
};

struct UiCall {
    Ref<SceneObject> target;
    std::string operation;
    UiArgKind argKind = UiArgKind::None;
    std::string textArg;
    int intArg = 0;
    float floatArg = 0;
    bool boolArg = false;
    Vec2 vectorArg{};

    void describe(Fields& f) {
        f.field("target", target)
            .field("operation", operation)
            .field("argKind", argKind)
            .field("text", textArg)
            .field("int", intArg)
            .field("float", floatArg)
            .field("bool", boolArg)
            .field("vec2", vectorArg);
    }

    static UiCall to(SceneObject& target, std::string operation);
    static UiCall to(SceneObject& target, std::string operation, OpArg argument);

    OpArg argument() const;
    // Calls the operation on the first component of the target that has
    // it, under the engine's error guard. A missing target or operation is
    // logged with `source` (the control's object name) and returns false.
    bool invoke(const std::string& source) const;
};

// Calls every binding in order.
void invokeAll(const std::vector<UiCall>& calls, const std::string& source);

}  // namespace platform
