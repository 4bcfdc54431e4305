// Authored fields. Each component declares the fields a scene can set once,
// in `describe(Fields&)`, by the names the game uses for them. That one
// declaration drives template copies, scene-file loading and validation.
//
// Values travel as FieldValue trees (null, bool, number, text, list, map,
// object/component link, asset). Each field type has a codec that turns a
// value into a tree (save) and back (load).
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Component;
class Transform;

// Base of shared, named resources: textures, clips, sounds, skins, materials.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    // The work it took to make (generated assets); counted against the
    // content's budget for its kind.
    double makeCost = 0;
};

struct FieldValue;
using FieldList = std::vector<FieldValue>;
using FieldMap = std::vector<std::pair<std::string, FieldValue>>;

// A link to an object or one of its components. The scene loader resolves
// authored paths into `object`; a copy carries the component itself.
struct LinkValue {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

struct FieldValue {
    std::variant<std::monostate, bool, double, std::string, FieldList, FieldMap, LinkValue, std::shared_ptr<Asset>> v;

    FieldValue() = default;
    // Any alternative's value; copies of a FieldValue use the copy constructor.
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, FieldValue>)
    FieldValue(T&& x) : v(std::forward<T>(x)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    const T* as() const { return std::get_if<T>(&v); }
    const FieldValue* find(std::string_view key) const;
    static std::string kindName(const FieldValue& fv);
};

// Resolves what a value tree refers to while it is being loaded.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Turns a link as written (a path or id) into an object, or reports why not.
    virtual bool resolveLink(const FieldValue& written, LinkValue& out, std::string& error) = 0;
    // Maps a link of a copied tree to the copy; links outside the copy stay.
    virtual LinkValue remap(const LinkValue& link) { return link; }
    virtual std::shared_ptr<Asset> resolveAsset(std::type_index type, const std::string& name, std::string& error) = 0;
};

// Engine-side helpers the codecs need without pulling in the object headers.
namespace detail {
Transform* transformOf(SceneObject* object);
SceneObject* ownerOf(const Transform* transform);
LifeToken* tokenOf(const SceneObject* object);
Component* findComponentIf(SceneObject* object, bool (*matches)(Component*));
SceneObject* objectOf(Component* component);
// Reads an enum authored as one of `names` or as its index.
bool loadNamedEnum(const FieldValue& v, int& out, const char* const* names, int count, const char* what,
                   std::string& e);
// The same for an enum whose values are the indices of `names`.
template <class E, int N>
bool loadEnum(const FieldValue& v, E& out, const char* const (&names)[N], const char* what, std::string& e) {
    int i = 0;
    if (!loadNamedEnum(v, i, names, N, what, e)) return false;
    out = static_cast<E>(i);
    return true;
}
template <class E, int N>
const char* enumName(E v, const char* const (&names)[N]) {
    const int i = static_cast<int>(v);
    return i >= 0 && i < N ? names[i] : "?";
}
}  // namespace detail

struct FieldCodecOps {
    FieldValue (*save)(const void* field);
    bool (*load)(const FieldValue& value, void* field, FieldContext& ctx, std::string& error);
    const char* typeName;
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised per supported field type below

template <class T>
const FieldCodecOps& codecOps() {
    static const FieldCodecOps ops{
        [](const void* f) { return FieldCodec<T>::save(*static_cast<const T*>(f)); },
        [](const FieldValue& v, void* f, FieldContext& c, std::string& e) {
            return FieldCodec<T>::load(v, *static_cast<T*>(f), c, e);
        },
        FieldCodec<T>::typeName()};
    return ops;
}

struct FieldEntry {
    std::string_view name;
    void* ptr;
    const FieldCodecOps* ops;
};

class Fields {
public:
    template <class T>
    Fields& field(std::string_view name, T& member) {
        entries_.push_back({name, &member, &codecOps<T>()});
        return *this;
    }
    const std::vector<FieldEntry>& entries() const { return entries_; }
    const FieldEntry* find(std::string_view name) const;

private:
    std::vector<FieldEntry> entries_;
};

// Plain structs with a describe(Fields&) member travel as maps.
template <class T>
concept Describable = requires(T t, Fields f) { t.describe(f); };

// Copies every declared field of `from` into `to` (both declared by the same
// type), remapping links through `ctx`.
bool copyFields(Fields& from, Fields& to, FieldContext& ctx, std::string& error);
// Loads a map of authored values into declared fields. Unknown keys fail.
bool loadFields(const FieldMap& values, Fields& into, FieldContext& ctx, std::string& error);

// ---- codecs ---------------------------------------------------------------

namespace detail {
bool readNumber(const FieldValue& v, double& out, std::string& error);
bool readFloats(const FieldValue& v, float* out, int n, const char* const* keys, std::string& error);
FieldValue floats(const float* in, int n);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static const char* typeName() { return "bool"; }
    static FieldValue save(bool b) { return b; }
    static bool load(const FieldValue& v, bool& out, FieldContext&, std::string& e) {
        if (auto* b = v.as<bool>()) { out = *b; return true; }
        e = "expected true or false, found " + FieldValue::kindName(v);
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* typeName() { return "int"; }
    static FieldValue save(T i) { return static_cast<double>(i); }
    static bool load(const FieldValue& v, T& out, FieldContext&, std::string& e) {
        double d;
        if (!detail::readNumber(v, d, e)) return false;
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d <= static_cast<double>(std::numeric_limits<T>::max()))) {
            e = "number out of range for this field";
            return false;
        }
        if (d != std::floor(d)) { e = "expected a whole number"; return false; }
        out = static_cast<T>(d);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* typeName() { return "number"; }
    static FieldValue save(T f) { return static_cast<double>(f); }
    static bool load(const FieldValue& v, T& out, FieldContext&, std::string& e) {
        double d;
        if (!detail::readNumber(v, d, e)) return false;
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            e = "number out of range for this field";
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* typeName() { return "enum"; }
    static FieldValue save(T x) { return static_cast<double>(static_cast<int>(x)); }
    static bool load(const FieldValue& v, T& out, FieldContext& c, std::string& e) {
        int i = 0;
        if (!FieldCodec<int>::load(v, i, c, e)) return false;
        out = static_cast<T>(i);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static const char* typeName() { return "text"; }
    static FieldValue save(const std::string& s) { return s; }
    static bool load(const FieldValue& v, std::string& out, FieldContext&, std::string& e) {
        if (auto* s = v.as<std::string>()) { out = *s; return true; }
        e = "expected text, found " + FieldValue::kindName(v);
        return false;
    }
};

template <>
struct FieldCodec<Vec2> {
    static const char* typeName() { return "vector2"; }
    static FieldValue save(const Vec2& x) { return detail::floats(&x.x, 2); }
    static bool load(const FieldValue& v, Vec2& out, FieldContext&, std::string& e) {
        static const char* const keys[] = {"x", "y"};
        float f[2]{out.x, out.y};
        if (!detail::readFloats(v, f, 2, keys, e)) return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static const char* typeName() { return "vector3"; }
    static FieldValue save(const Vec3& x) { return detail::floats(&x.x, 3); }
    static bool load(const FieldValue& v, Vec3& out, FieldContext&, std::string& e) {
        static const char* const keys[] = {"x", "y", "z"};
        float f[3]{out.x, out.y, out.z};
        if (!detail::readFloats(v, f, 3, keys, e)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static const char* typeName() { return "colour"; }
    static FieldValue save(const Color& x) { return detail::floats(&x.r, 4); }
    static bool load(const FieldValue& v, Color& out, FieldContext&, std::string& e) {
        static const char* const keys[] = {"r", "g", "b", "a"};
        float f[4]{out.r, out.g, out.b, 1.f};
        if (auto* l = v.as<FieldList>(); l && l->size() == 3) {
            if (!detail::readFloats(v, f, 3, keys, e)) return false;
        } else if (!detail::readFloats(v, f, 4, keys, e)) {
            return false;
        }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <>
struct FieldCodec<Rect> {
    static const char* typeName() { return "rect"; }
    static FieldValue save(const Rect& x) { return detail::floats(&x.x, 4); }
    static bool load(const FieldValue& v, Rect& out, FieldContext&, std::string& e) {
        static const char* const keys[] = {"x", "y", "width", "height"};
        float f[4]{out.x, out.y, out.width, out.height};
        if (!detail::readFloats(v, f, 4, keys, e)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

// Rotations are authored as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static const char* typeName() { return "rotation"; }
    static FieldValue save(const Quat& q) { return detail::floats(&q.x, 4); }
    static bool load(const FieldValue& v, Quat& out, FieldContext&, std::string& e);
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static const char* typeName() { return "object reference"; }
    static FieldValue save(const Ref<SceneObject>& r) { return LinkValue{r.get(), nullptr}; }
    static bool load(const FieldValue& v, Ref<SceneObject>& out, FieldContext& c, std::string& e);
};

template <>
struct FieldCodec<Ref<Transform>> {
    static const char* typeName() { return "transform reference"; }
    static FieldValue save(const Ref<Transform>& r) {
        return LinkValue{r.get() ? detail::ownerOf(r.get()) : nullptr, nullptr};
    }
    static bool load(const FieldValue& v, Ref<Transform>& out, FieldContext& c, std::string& e);
};

namespace detail {
// Shared part of component-reference loading: resolves the link and picks the
// component that `matches` on the target object (or the linked one itself).
bool loadComponentLink(const FieldValue& v, Component*& out, bool (*matches)(Component*), FieldContext& c,
                       std::string& e);
}  // namespace detail

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* typeName() { return "component reference"; }
    static FieldValue save(const Ref<C>& r) {
        C* p = r.get();
        return LinkValue{p ? detail::objectOf(p) : nullptr, p};
    }
    static bool load(const FieldValue& v, Ref<C>& out, FieldContext& c, std::string& e) {
        Component* found = nullptr;
        if (!detail::loadComponentLink(v, found, [](Component* x) { return dynamic_cast<C*>(x) != nullptr; }, c, e))
            return false;
        out = found ? dynamic_cast<C*>(found) : nullptr;
        return true;
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static const char* typeName() { return "asset"; }
    static FieldValue save(const std::shared_ptr<A>& a) { return std::shared_ptr<Asset>(a); }
    static bool load(const FieldValue& v, std::shared_ptr<A>& out, FieldContext& c, std::string& e) {
        if (v.isNull()) { out.reset(); return true; }
        if (auto* a = v.as<std::shared_ptr<Asset>>()) {
            out = std::dynamic_pointer_cast<A>(*a);
            return true;
        }
        auto* name = v.as<std::string>();
        if (!name) { e = "expected an asset name, found " + FieldValue::kindName(v); return false; }
        auto asset = c.resolveAsset(typeid(A), *name, e);
        if (!asset) return false;
        out = std::dynamic_pointer_cast<A>(asset);
        if (!out) { e = "asset \"" + *name + "\" is of another kind"; return false; }
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* typeName() { return "list"; }
    static FieldValue save(const std::vector<T>& xs) {
        FieldList l;
        l.reserve(xs.size());
        for (const auto& x : xs) l.push_back(FieldCodec<T>::save(x));
        return l;
    }
    static bool load(const FieldValue& v, std::vector<T>& out, FieldContext& c, std::string& e) {
        auto* l = v.as<FieldList>();
        if (!l) { e = "expected a list, found " + FieldValue::kindName(v); return false; }
        std::vector<T> result(l->size());
        for (size_t i = 0; i < l->size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                if (!FieldCodec<bool>::load((*l)[i], b, c, e)) { e = "[" + std::to_string(i) + "]: " + e; return false; }
                result[i] = b;
            } else if (!FieldCodec<T>::load((*l)[i], result[i], c, e)) {
                e = "[" + std::to_string(i) + "]: " + e;
                return false;
            }
        }
        out = std::move(result);
        return true;
    }
};

template <Describable T>
struct FieldCodec<T> {
    static const char* typeName() { return "record"; }
    static FieldValue save(const T& x) {
        Fields f;
        const_cast<T&>(x).describe(f);
        FieldMap m;
        for (const auto& en : f.entries()) m.emplace_back(std::string(en.name), en.ops->save(en.ptr));
        return m;
    }
    static bool load(const FieldValue& v, T& out, FieldContext& c, std::string& e) {
        auto* m = v.as<FieldMap>();
        if (!m) { e = "expected a record, found " + FieldValue::kindName(v); return false; }
        Fields f;
        out.describe(f);
        return loadFields(*m, f, c, e);
    }
};

}  // namespace platform
