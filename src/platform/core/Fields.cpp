/*
 * Moves declared component fields to and from FieldValue trees. copyFields saves each source field
 * to a tree and loads it straight into the target, while loadFields starts from authored key/value
 * pairs; both go through the FieldCodecOps stored in each FieldEntry. The codecs lean on the
 * detail helpers for numbers, enums and links, and ask the FieldContext to resolve or remap
 * references. Failures return false with a message in the shared error string, and outer levels
 * prepend their field name.
 */
#include "platform/core/Fields.h"

#include "platform/core/SceneObject.h"

namespace platform {

// Gives null both when this value is not a record and when the key is absent. With duplicate keys
// the first one wins. The pointer leads into this tree, so it lasts only until the map is changed
// or destroyed.
const FieldValue* FieldValue::find(std::string_view key) const {
    if (auto* m = as<FieldMap>())
        for (const auto& [k, v] : *m)
            if (k == key) return &v;
    return nullptr;
}

std::string FieldValue::kindName(const FieldValue& fv) {
    // The case numbers follow the order of alternatives in the FieldValue variant, so reordering
    // or inserting one there means renumbering here.
    switch (fv.v.index()) {
        case 0: return "nothing";
        case 1: return "true/false";
        case 2: return "a number";
        case 3: return "text";
        case 4: return "a list";
        case 5: return "a record";
        case 6: return "a reference";
        default: return "an asset";
    }
}

const FieldEntry* Fields::find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// Pairs entries by position, not by name, so both sides must come from the same describe() with
// the same order. Stops at the first failure, leaving earlier fields already copied.
bool copyFields(Fields& from, Fields& to, FieldContext& ctx, std::string& error) {
    const auto& a = from.entries();
    const auto& b = to.entries();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!b[i].ops->load(a[i].ops->save(a[i].ptr), b[i].ptr, ctx, error)) {
            // Prefixes accumulate from the inside out: a bad third element of a list field "sizes"
            // reads "sizes: [2]: expected a number, found text".
            error = std::string(b[i].name) + ": " + error;
            return false;
        }
    }
    return true;
}

// Fields with no key in `values` keep their current value. Pairs are applied in order, so those
// before a failing one stay applied.
bool loadFields(const FieldMap& values, Fields& into, FieldContext& ctx, std::string& error) {
    for (const auto& [key, value] : values) {
        const FieldEntry* e = into.find(key);
        if (!e) {
            error = key + ": no such field";
            return false;
        }
        if (!e->ops->load(value, e->ptr, ctx, error)) {
            error = key + ": " + error;
            return false;
        }
    }
    return true;
}

namespace detail {

// This and the next three helpers pass null through, so codecs can hand over an empty reference
// unchecked.
Transform* transformOf(SceneObject* object) { return object ? &object->transform() : nullptr; }
SceneObject* ownerOf(const Transform* transform) { return transform ? &transform->object() : nullptr; }
LifeToken* tokenOf(const SceneObject* object) { return object ? object->lifeToken() : nullptr; }
SceneObject* objectOf(Component* component) { return component ? &component->object() : nullptr; }

Component* findComponentIf(SceneObject* object, bool (*matches)(Component*)) {
    if (!object) return nullptr;
    // Takes the first match in component order, skipping components already marked destroyed.
    for (const auto& c : object->components())
        if (!c->isDestroyed() && matches(c.get())) return c.get();
    return nullptr;
}

bool readNumber(const FieldValue& v, double& out, std::string& error) {
    if (auto* d = v.as<double>()) {
        out = *d;
        return true;
    }
    error = "expected a number, found " + FieldValue::kindName(v);
    return false;
}

// Accepts a list of exactly n numbers or a map using any subset of `keys`. Elements missing from a
// map are left alone, so callers prefill `out`: a Vec3 of (1, 2, 3) loaded from {y: 5} becomes (1,
// 5, 3). A failure can leave `out` partly written, which is why the codecs pass a scratch array.
bool readFloats(const FieldValue& v, float* out, int n, const char* const* keys, std::string& error) {
    if (auto* l = v.as<FieldList>()) {
        if (static_cast<int>(l->size()) != n) {
            error = "expected " + std::to_string(n) + " numbers, found " + std::to_string(l->size());
            return false;
        }
        for (int i = 0; i < n; ++i) {
            double d;
            if (!readNumber((*l)[static_cast<size_t>(i)], d, error)) return false;
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    if (auto* m = v.as<FieldMap>()) {
        for (const auto& [k, val] : *m) {
            int idx = -1;
            for (int i = 0; i < n; ++i)
                if (k == keys[i]) idx = i;
            if (idx < 0) {
                error = "unknown key \"" + k + "\"";
                return false;
            }
            double d;
            if (!readNumber(val, d, error)) return false;
            out[idx] = static_cast<float>(d);
        }
        return true;
    }
    error = "expected a list of " + std::to_string(n) + " numbers, found " + FieldValue::kindName(v);
    return false;
}

FieldValue floats(const float* in, int n) {
    FieldList l;
    for (int i = 0; i < n; ++i) l.emplace_back(static_cast<double>(in[i]));
    return l;
}

// Null loads as an empty reference. `out` is cleared first, so a failed load never leaves an old
// component in it.
bool loadComponentLink(const FieldValue& v, Component*& out, bool (*matches)(Component*), FieldContext& c,
                       std::string& e) {
    out = nullptr;
    if (v.isNull()) return true;
    LinkValue link;
    if (auto* l = v.as<LinkValue>()) {
        // A LinkValue is already resolved and only needs mapping to its copy; anything else is a
        // link as written and goes to resolveLink.
        link = c.remap(*l);
    } else if (!c.resolveLink(v, link, e)) {
        return false;
    }
    // The linked component is tried before searching the object, so a copy keeps pointing at the
    // exact one even if its object holds several of that type.
    if (link.component && matches(link.component)) {
        out = link.component;
        return true;
    }
    if (!link.object) return true;
    out = findComponentIf(link.object, matches);
    if (!out) {
        e = "object \"" + link.object->name() + "\" has no component of the required type";
        return false;
    }
    return true;
}

bool loadNamedEnum(const FieldValue& v, int& out, const char* const* names, int count, const char* what,
                   std::string& e) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(names[i]);
    if (auto* s = v.as<std::string>()) {
        for (int i = 0; i < count; ++i)
            if (*s == names[i]) {
                out = i;
                return true;
            }
        e = "unknown " + std::string(what) + " \"" + *s + "\" (" + list + ")";
        return false;
    }
    if (auto* d = v.as<double>()) {
        // The range test comes first so the cast to int stays in range; NaN fails it too. With
        // count 3, 2 passes, while 3 and 2.5 are rejected.
        if (*d >= 0 && *d < count && *d == static_cast<double>(static_cast<int>(*d))) {
            out = static_cast<int>(*d);
            return true;
        }
        e = std::string(what) + " number must be 0 to " + std::to_string(count - 1);
        return false;
    }
    e = "expected a " + std::string(what) + " (" + list + "), found " + FieldValue::kindName(v);
    return false;
}

}  // namespace detail

bool FieldCodec<Quat>::load(const FieldValue& v, Quat& out, FieldContext&, std::string& e) {
    // Four numbers are a quaternion, the form save() writes; normalizing restores unit length.
    // Other input is read as Euler angles, where axes missing from a map count as 0 rather than
    // keeping the current rotation.
    if (auto* l = v.as<FieldList>(); l && l->size() == 4) {
        float f[4];
        static const char* const keys[] = {"x", "y", "z", "w"};
        if (!detail::readFloats(v, f, 4, keys, e)) return false;
        out = Quat{f[0], f[1], f[2], f[3]}.normalized();
        return true;
    }
    static const char* const keys[] = {"x", "y", "z"};
    float f[3]{0, 0, 0};
    if (!detail::readFloats(v, f, 3, keys, e)) return false;
    out = Quat::euler(f[0], f[1], f[2]);
    return true;
}

static bool loadObjectLink(const FieldValue& v, SceneObject*& out, FieldContext& c, std::string& e) {
    out = nullptr;
    if (v.isNull()) return true;
    LinkValue link;
    if (auto* l = v.as<LinkValue>())
        link = c.remap(*l);
    else if (!c.resolveLink(v, link, e))
        return false;
    // A link that carries only a component resolves to the object owning it.
    out = link.object ? link.object : (link.component ? &link.component->object() : nullptr);
    return true;
}

bool FieldCodec<Ref<SceneObject>>::load(const FieldValue& v, Ref<SceneObject>& out, FieldContext& c,
                                        std::string& e) {
    // Loading into a local keeps `out` unchanged on failure, since loadObjectLink clears its
    // target first.
    SceneObject* o = nullptr;
    if (!loadObjectLink(v, o, c, e)) return false;
    out = o;
    return true;
}

bool FieldCodec<Ref<Transform>>::load(const FieldValue& v, Ref<Transform>& out, FieldContext& c, std::string& e) {
    SceneObject* o = nullptr;
    if (!loadObjectLink(v, o, c, e)) return false;
    out = o ? &o->transform() : nullptr;
    return true;
}

}  // namespace platform
