/*
 * Checks the parsed JSON of a scene or template against the expected shape and fills definitions
 * from it. readSceneFile() and readTemplateFile() each set up one Reader, whose object() walks the
 * keys of an object and recurses through children(), so one table of ids covers the whole file. A
 * failed check adds a problem and reading goes on with the rest, so the definitions are filled as
 * far as possible even when the result is false. They keep pointers into the JSON, which the
 * output holds through its shared pointer.
 */
#include "platform/content/SceneFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/content/JsonFields.h"
#include "platform/core/Registry.h"

namespace platform {

bool isValidObjectName(const std::string& name) { return name.find('/') == std::string::npos; }

namespace {

// An empty id is refused because in a definition it stands for no id. The cast matters: isalnum()
// is undefined for a negative char, which bytes beyond ASCII can be.
bool isValidId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

std::string joinKeys(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Reads the objects of one file, collecting its problems and its ids.
class Reader {
public:
    Reader(const JsonFile& file, Problems& problems) : file_(file), problems_(problems) {}

    // Returns false if anything below this node failed, but fills `out` with what could be read.
    // In each branch the reading call stands left of `&& ok`; the other way round, the first
    // failure would short-circuit the later calls and hide their problems.
    bool object(const JsonNode& node, ObjectDef& out, bool nameRequired) {
        if (!expect(node, JsonNode::Kind::Map, "an object")) return false;
        out.node = &node;
        bool ok = true;
        for (const auto& m : node.members) {
            const std::string& k = m.key;
            if (k == "id") ok = id(m, out.id) && ok;
            else if (k == "name") ok = name(m, out.name) && ok;
            else if (k == "tag") ok = text(m, out.props.tag) && ok;
            else if (k == "active") ok = flag(m, out.props.active) && ok;
            else if (k == "transform") ok = transform(m.value, out.props.transform) && ok;
            else if (k == "components") ok = components(m.value, out.components) && ok;
            else if (k == "children") ok = children(m.value, out.children) && ok;
            else if (k == "template") ok = templateName(m, out.templateName) && ok;
            else if (k == "overrides") continue;  // read below, once "template" is known
            else ok = unknownKey(m, {"id", "name", "tag", "active", "transform", "components", "children", "template",
                                     "overrides"}) && ok;
        }
        if (const JsonNode* o = node.find("overrides")) {
            if (out.templateName.empty()) {
                ok = problem(*o, "\"overrides\" only belong to a use of a template");
            } else {
                ok = overrides(*o, out.overrides) && ok;
            }
        }
        // A use of a template may go unnamed, and so may the root of a template file, for which
        // the caller passes false; scene roots and children need a name.
        if (nameRequired && !out.name && out.templateName.empty()) ok = problem(node, "the object has no \"name\"");
        return ok;
    }

private:
    bool problem(const JsonNode& at, std::string_view reason) {
        problems_.add(Where::at(file_, at), reason);
        return false;
    }
    bool unknownKey(const JsonMember& m, std::initializer_list<const char*> allowed) {
        problems_.add(Where::key(file_, m), "unknown key \"" + m.key + "\" (expected one of: " + joinKeys(allowed) + ")");
        return false;
    }
    bool expect(const JsonNode& node, JsonNode::Kind kind, const char* what) {
        if (node.kind == kind) return true;
        return problem(node, std::string("expected ") + what + ", found " + JsonNode::kindName(node.kind));
    }

    bool text(const JsonMember& m, std::optional<std::string>& out) {
        if (!expect(m.value, JsonNode::Kind::Text, "text")) return false;
        out = m.value.text;
        return true;
    }
    bool name(const JsonMember& m, std::optional<std::string>& out) {
        // text() has stored the value already, so a name refused for its '/' still counts as
        // present and object() does not also report it as missing.
        if (!text(m, out)) return false;
        if (isValidObjectName(*out)) return true;
        return problem(m.value, "a name cannot contain '/' (it separates the steps of a path)");
    }
    bool flag(const JsonMember& m, std::optional<bool>& out) {
        if (!expect(m.value, JsonNode::Kind::Bool, "true or false")) return false;
        out = m.value.boolean;
        return true;
    }
    // Object and component ids go through here and share one table, so a component cannot reuse
    // the id of an object. A refused id leaves `out` as it was.
    bool id(const JsonMember& m, std::string& out) {
        if (!expect(m.value, JsonNode::Kind::Text, "text")) return false;
        if (!isValidId(m.value.text))
            return problem(m.value, "an id is made of letters, digits, '_', '-' and '.'");
        // emplace() keeps the first entry, so a third use of an id is again reported against the
        // line of the first.
        auto [it, fresh] = ids_.emplace(m.value.text, &m.value);
        if (!fresh) {
            int line = 0, column = 0;
            file_.lineColumn(it->second->offset, line, column);
            return problem(m.value, "duplicate id \"" + m.value.text + "\" (first used at line " + std::to_string(line) + ")");
        }
        out = m.value.text;
        return true;
    }
    bool templateName(const JsonMember& m, std::string& out) {
        if (!expect(m.value, JsonNode::Kind::Text, "the name of a template")) return false;
        const std::string& n = m.value.text;
        // The name becomes part of a file path, so a leading dot and both kinds of slash are
        // refused: "Soldier" passes, "../Soldier" and "enemies/Soldier" do not.
        if (n.empty() || n.front() == '.' || !isValidObjectName(n) || n.find('\\') != std::string::npos)
            return problem(m.value, "\"" + n + "\" is not a template name (the stem of a file in templates/)");
        out = n;
        return true;
    }

    // Writes `out` only after all three numbers pass, so a bad vector stays unset rather than half
    // filled.
    bool vector3(const JsonNode& node, std::optional<Vec3>& out) {
        if (node.kind != JsonNode::Kind::List || node.items.size() != 3) return problem(node, "expected a list of 3 numbers");
        float f[3];
        for (size_t i = 0; i < 3; ++i) {
            const JsonNode& n = node.items[i];
            if (n.kind != JsonNode::Kind::Number) return problem(n, "expected a number");
            if (std::fabs(n.number) > kMaxContentNumber) return problem(n, "number out of range");
            f[i] = static_cast<float>(n.number);
        }
        out = Vec3{f[0], f[1], f[2]};
        return true;
    }
    // Keys that are not written stay unset instead of taking a default, so {"position": [0, 1, 0]}
    // says nothing about rotation or scale.
    bool transform(const JsonNode& node, TransformDef& out) {
        if (!expect(node, JsonNode::Kind::Map, "a map with position, rotation and scale")) return false;
        bool ok = true;
        for (const auto& m : node.members) {
            if (m.key == "position") ok = vector3(m.value, out.position) && ok;
            else if (m.key == "rotation") ok = vector3(m.value, out.rotation) && ok;
            else if (m.key == "scale") ok = vector3(m.value, out.scale) && ok;
            else ok = unknownKey(m, {"position", "rotation", "scale"}) && ok;
        }
        return ok;
    }

    // Null means that a problem was already added. A type can be registered and still have no
    // create function; such a type is refused here.
    const ComponentType* componentType(const JsonNode& node) {
        if (!expect(node, JsonNode::Kind::Text, "a component type name")) return nullptr;
        const ComponentType* type = ComponentRegistry::instance().find(node.text);
        if (!type) {
            problem(node, "unknown component type \"" + node.text + "\"");
            return nullptr;
        }
        if (!type->create) {
            problem(node, "component type \"" + node.text + "\" cannot be created on its own");
            return nullptr;
        }
        return type;
    }
    bool component(const JsonNode& node, ComponentDef& out) {
        if (!expect(node, JsonNode::Kind::Map, "a component")) return false;
        out.node = &node;
        bool ok = true;
        for (const auto& m : node.members) {
            if (m.key == "type") {
                out.type = componentType(m.value);
                ok = out.type && ok;
            } else if (m.key == "id") {
                ok = id(m, out.id) && ok;
            } else if (m.key == "enabled") {
                std::optional<bool> on;
                ok = flag(m, on) && ok;
                out.enabled = on.value_or(true);
            } else if (m.key == "fields") {
                out.fields = &m.value;
                ok = expect(m.value, JsonNode::Kind::Map, "a map of fields") && ok;
            } else {
                ok = unknownKey(m, {"type", "id", "enabled", "fields"}) && ok;
            }
        }
        // Asks for the key and not for out.type, so an unknown type is not reported a second time
        // as a missing one.
        if (!node.find("type")) ok = problem(node, "the component has no \"type\"");
        return ok;
    }
    bool components(const JsonNode& node, std::vector<ComponentDef>& out) {
        if (!expect(node, JsonNode::Kind::List, "a list of components")) return false;
        bool ok = true;
        out.reserve(node.items.size());
        // The entry is added before it is checked, so a broken component stays in the list,
        // possibly with a null type, and users of the list must expect that.
        for (const auto& item : node.items) ok = component(item, out.emplace_back()) && ok;
        return ok;
    }
    bool children(const JsonNode& node, std::vector<ObjectDef>& out) {
        if (!expect(node, JsonNode::Kind::List, "a list of objects")) return false;
        bool ok = true;
        out.reserve(node.items.size());
        for (const auto& item : node.items) ok = object(item, out.emplace_back(), true) && ok;
        return ok;
    }

    bool patch(const JsonNode& node, ObjectPatch& out) {
        if (!expect(node, JsonNode::Kind::Map, "a map with tag, active or transform")) return false;
        bool ok = true;
        for (const auto& m : node.members) {
            if (m.key == "tag") ok = text(m, out.tag) && ok;
            else if (m.key == "active") ok = flag(m, out.active) && ok;
            else if (m.key == "transform") ok = transform(m.value, out.transform) && ok;
            else ok = unknownKey(m, {"tag", "active", "transform"}) && ok;
        }
        return ok;
    }
    // "AudioSource" or "AudioSource[1]".
    bool overrideTarget(const JsonMember& m, OverrideDef& out) {
        std::string typeName = m.key;
        if (auto open = typeName.find('['); open != std::string::npos && typeName.back() == ']') {
            // For "AudioSource[1]" the bracket is at 11 and the size is 14, so the view covers 14
            // - 11 - 2 = 1 character, the "1".
            std::string_view digits(typeName.data() + open + 1, typeName.size() - open - 2);
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out.index);
            // from_chars() stops quietly at the first character that is no digit, so the end
            // pointer is compared to refuse "[1x]". "[]" fails through the error code, and "[-1]"
            // parses but is out of range.
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || out.index < 0 || out.index > 255) {
                problems_.add(Where::key(file_, m), "\"" + m.key + "\": expected Type or Type[index]");
                return false;
            }
            // Cut only now, because `digits` looks into this string.
            typeName.resize(open);
        }
        // Unlike componentType(), this does not ask for a create function, since an override
        // creates nothing.
        out.type = ComponentRegistry::instance().find(typeName);
        if (!out.type) {
            problems_.add(Where::key(file_, m), "unknown component type \"" + typeName + "\"");
            return false;
        }
        out.fields = &m.value;
        return expect(m.value, JsonNode::Kind::Map, "a map of fields");
    }
    // Flattens two levels of maps into one list: "Body/Head" with an "@object" and an
    // "AudioSource" entry gives two definitions with the same path. Whether the template has such
    // a path is not checked here.
    bool overrides(const JsonNode& node, std::vector<OverrideDef>& out) {
        if (!expect(node, JsonNode::Kind::Map, "a map from paths to overrides")) return false;
        bool ok = true;
        for (const auto& target : node.members) {
            // The empty key names the root and must skip this test, as front() and back() are
            // undefined on an empty string.
            if (!target.key.empty() && (target.key.front() == '/' || target.key.back() == '/')) {
                problems_.add(Where::key(file_, target), "an override path is relative to the template root: \"Head\" or \"Body/Head\", \"\" for the root");
                ok = false;
                continue;
            }
            if (!expect(target.value, JsonNode::Kind::Map, "a map of components")) { ok = false; continue; }
            for (const auto& m : target.value.members) {
                OverrideDef def;
                def.path = target.key;
                def.written = &m;
                ok = (m.key == "@object" ? patch(m.value, def.patch) : overrideTarget(m, def)) && ok;
                out.push_back(std::move(def));
            }
        }
        return ok;
    }

    const JsonFile& file_;
    Problems& problems_;
    std::unordered_map<std::string, const JsonNode*> ids_;
};

}  // namespace

bool readSceneFile(std::shared_ptr<const JsonFile> json, SceneFile& out, Problems& problems) {
    out.json = std::move(json);
    const JsonFile& file = *out.json;
    // The caller's list may already hold problems, so success is judged by the growth of the count
    // and not by empty().
    const size_t before = problems.count();
    if (!file.root().isList()) {
        problems.add(Where::at(file, file.root()), std::string("a scene file is a list of objects, found ") +
                                                      JsonNode::kindName(file.root().kind));
        return false;
    }
    Reader reader(file, problems);
    out.roots.reserve(file.root().items.size());
    for (const auto& item : file.root().items) reader.object(item, out.roots.emplace_back(), true);
    return problems.count() == before;
}

bool readTemplateFile(std::shared_ptr<const JsonFile> json, std::string name, TemplateFile& out, Problems& problems) {
    out.json = std::move(json);
    out.name = std::move(name);
    const size_t before = problems.count();
    Reader reader(*out.json, problems);
    reader.object(out.json->root(), out.root, false);
    return problems.count() == before;
}

}  // namespace platform
