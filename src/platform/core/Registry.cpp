/*
 * Converts loosely typed arguments into the parameter types of bound operations, and keeps the
 * tables that find a component type by name or by C++ type. An operation built in the header calls
 * the convert overload for its parameter and runs the method only when that returns true. types_
 * owns the records while both lookup maps hold plain pointers to them, so insert and rename must
 * keep the maps in step.
 */
#include "platform/core/Registry.h"

#include <charconv>
#include <cstdio>

namespace platform {

const Operations::Fn* Operations::find(std::string_view name) const {
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : &it->second;
}

std::vector<std::string> Operations::names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : table_) out.push_back(k);
    return out;
}

bool Operations::convert(const OpArg& a, std::string& out, std::string&) {
    switch (a.kind) {
        case OpArg::Kind::Text: out = a.text; return true;
        case OpArg::Kind::None: out.clear(); return true;
        // A number or flag bound to a text operation reads as its text.
        case OpArg::Kind::Int: out = std::to_string(static_cast<long long>(a.number)); return true;
        case OpArg::Kind::Float: {
            char buf[32];
            // %g keeps six significant digits: 0.5 reads as "0.5", but 1234567 as "1.23457e+06".
            std::snprintf(buf, sizeof buf, "%g", a.number);
            out = buf;
            return true;
        }
        case OpArg::Kind::Bool: out = a.flag ? "true" : "false"; return true;
        case OpArg::Kind::Vector2: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g %g", double(a.vector.x), double(a.vector.y));
            out = buf;
            return true;
        }
    }
    return false;
}

bool Operations::convert(const OpArg& a, int& out, std::string& e) {
    switch (a.kind) {
        case OpArg::Kind::Int:
        // The cast drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
        case OpArg::Kind::Float: out = static_cast<int>(a.number); return true;
        case OpArg::Kind::None: out = 0; return true;
        case OpArg::Kind::Text: {
            auto r = std::from_chars(a.text.data(), a.text.data() + a.text.size(), out);
            // Both checks matter: "12abc" parses as 12 but stops at the "a", so the end test
            // refuses it, while a number too large for int fails with an error code.
            if (r.ec == std::errc() && r.ptr == a.text.data() + a.text.size()) return true;
            e = "expects a whole number argument, got \"" + a.text + "\"";
            return false;
        }
        default: e = "expects a whole number argument"; return false;
    }
}

bool Operations::convert(const OpArg& a, float& out, std::string& e) {
    switch (a.kind) {
        case OpArg::Kind::Int:
        case OpArg::Kind::Float: out = static_cast<float>(a.number); return true;
        case OpArg::Kind::None: out = 0; return true;
        // Text lands here too: unlike the int overload, this one does not parse "1.5".
        default: e = "expects a number argument"; return false;
    }
}

bool Operations::convert(const OpArg& a, Vec2& out, std::string& e) {
    switch (a.kind) {
        case OpArg::Kind::Vector2: out = a.vector; return true;
        case OpArg::Kind::None: out = {}; return true;
        default: e = "expects a 2-vector argument"; return false;
    }
}

bool Operations::convert(const OpArg& a, bool& out, std::string& e) {
    switch (a.kind) {
        case OpArg::Kind::Bool: out = a.flag; return true;
        case OpArg::Kind::None: out = false; return true;
        default: e = "expects true or false"; return false;
    }
}

uint32_t nextComponentLookupId() { return ComponentRegistry::instance().newLookupId(); }

ComponentRegistry& ComponentRegistry::instance() {
    // Built on the first call, so registrations made during static initialisation find it ready
    // whatever order the source files initialise in.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    ComponentType& ref = *type;
    // A name already taken now points to the new record; the older one can still be found by its
    // C++ type.
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    types_.push_back(std::move(type));
    return ref;
}

ComponentType& ComponentRegistry::rename(ComponentType& type, std::string name) {
    if (type.name == name) return type;
    // Another type may have taken over the old name since, so the entry is erased only if it still
    // points to this record.
    if (auto it = byName_.find(type.name); it != byName_.end() && it->second == &type) byName_.erase(it);
    type.name = std::move(name);
    byName_[type.name] = &type;
    return type;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

void ComponentRegistry::addStaticReset(const std::string& owner, std::function<void()> reset) {
    // The first reset given for an owner is kept; a repeat is ignored.
    for (auto& [name, fn] : resets_)
        if (name == owner) return;
    resets_.emplace_back(owner, std::move(reset));
}

void ComponentRegistry::resetStatics() const {
    for (const auto& [name, fn] : resets_) fn();
}

std::string ComponentRegistry::demangledName(const std::type_info& info) {
    int status = 0;
    // The returned buffer comes from malloc and has to be freed here; a failed call falls back to
    // the raw name.
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : info.name();
    std::free(d);
    // Scene files name types without their namespace.
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

}  // namespace platform
