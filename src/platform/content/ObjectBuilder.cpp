/*
 * Builds scene objects from parsed scene and template definitions in two phases. First make()
 * creates each object with its components and children, and instantiate() expands a template use
 * by calling make() on the template's root; field values are only queued in pending_. Then
 * loadPendingFields() loads them, so a reference can name an object created later. Each file or
 * template copy has its own Scope, against which Links resolves the references written there.
 * Queue order decides precedence: a component's own values come first, then overrides from the
 * innermost use outwards.
 */
#include "platform/content/ObjectBuilder.h"

#include <algorithm>

#include "platform/content/JsonFields.h"
#include "platform/core/Engine.h"

namespace platform {

// The objects one file (a scene, or one copy of a template) made, for its
// "#id" and "/path" references.
struct ObjectBuilder::Scope {
    const JsonFile* file = nullptr;
    std::string templateName;          // empty for a scene
    // Set once the copy's root has been made, and null for a scene. Fields load after that, so
    // Links can take null to mean a scene.
    SceneObject* root = nullptr;       // a template copy's root
    std::vector<SceneObject*> roots;   // a scene's roots
    // The keys are views of id strings held by the definitions, so those must outlive the scope's
    // use. The component part is null when the id names an object.
    std::unordered_map<std::string_view, LinkValue> ids;
};

// The overrides of one template use, seen while its copy is being made.
struct ObjectBuilder::Frame {
    const std::vector<OverrideDef>* overrides = nullptr;
    // References inside an override's fields resolve against this file, not against the template
    // being changed.
    Scope* writtenIn = nullptr;
    std::vector<char>* used = nullptr;  // per override: 0 unused, 1 object found, 2 applied
    std::string path;                   // of the object being made, below the use's root
    bool atRoot = true;                 // the next object made is the use's root
};

// A use of a template whose copy is being made, and the file it is written in.
struct ObjectBuilder::Use {
    const ObjectDef* def = nullptr;
    Scope* scope = nullptr;
};

// Field values to load once every object exists.
struct ObjectBuilder::PendingLoad {
    Component* component = nullptr;
    SceneObject* holder = nullptr;
    const JsonNode* fields = nullptr;
    Scope* scope = nullptr;
};

// Resolves references as written in one file, seen from the object that
// holds the field.
class ObjectBuilder::Links : public FieldContext {
public:
    explicit Links(ObjectBuilder& builder) : builder_(builder) {}
    // Must be called before each load: relative paths start at the holder and ids come from the
    // scope, and both pointers are null at first.
    void at(SceneObject* holder, Scope* scope) {
        holder_ = holder;
        scope_ = scope;
    }

    bool resolveLink(const FieldValue& written, LinkValue& out, std::string& error) override {
        const std::string* text = written.as<std::string>();
        if (!text) {
            error = "expected a reference (\"#id\", \"/Path\", \"Child\", \"template:Name\") or null, found " +
                    FieldValue::kindName(written);
            return false;
        }
        if (!resolve(*text, out, error)) {
            error = "dangling reference \"" + *text + "\": " + error;
            return false;
        }
        return true;
    }
    std::shared_ptr<Asset> resolveAsset(std::type_index type, const std::string& name, std::string& error) override {
        if (!builder_.assets_) {
            error = "no assets here (\"" + name + "\")";
            return nullptr;
        }
        return builder_.assets_(type, name, error);
    }

private:
    // Chooses a starting object and a remaining path from how the text begins, then leaves the
    // rest to walk(). "#" starts at an id and "/" at a root of the scope; text such as "Arm/Hand"
    // or "../Lamp" starts at the holder of the field.
    bool resolve(std::string_view w, LinkValue& out, std::string& error) {
        static constexpr std::string_view kTemplate = "template:";
        if (w.starts_with(kTemplate)) {
            // This may create the template in the middle of field loading. Its own loads then join
            // the end of pending_ and are handled by the loop already running.
            SceneObject* root = builder_.templateRoot(std::string(w.substr(kTemplate.size())), error);
            out = {root, nullptr};
            return root != nullptr;
        }
        if (w.empty()) {
            error = "empty (write null for no reference)";
            return false;
        }
        SceneObject* at = holder_;
        std::string_view rest = w;
        if (w.front() == '#') {
            size_t slash = w.find('/');
            // In "#door/Handle" the slash is at 5, so the 4 characters from index 1 give "door"
            // and the remaining path is "Handle". Without a slash the id runs to the end.
            std::string_view id = w.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
            auto it = scope_->ids.find(id);
            if (it == scope_->ids.end()) {
                error = "no id \"" + std::string(id) + "\" in " + scope_->file->name();
                return false;
            }
            // The entry is returned as registered, so this bare form is the only one that can
            // yield a component.
            if (slash == std::string_view::npos) {
                out = it->second;
                return true;
            }
            if (it->second.component) {
                error = "\"#" + std::string(id) + "\" is a component; a path cannot go on from it";
                return false;
            }
            at = it->second.object;
            rest = w.substr(slash + 1);
        } else if (w.front() == '/') {
            rest = w.substr(1);
            if (scope_->root) {
                at = scope_->root;  // a template's "/" is its root
            } else if (!sceneRoot(rest, at, error)) {
                return false;
            }
        }
        if (!walk(at, rest, error)) return false;
        out = {at, nullptr};
        return true;
    }

    // The first step of "/Root/Child" in a scene names one of its roots.
    bool sceneRoot(std::string_view& rest, SceneObject*& at, std::string& error) {
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        // "Root/Child" leaves "Child" for walk(), and "Root" leaves nothing, so the result is the
        // root itself.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        for (SceneObject* r : scope_->roots) {
            if (r->name() == first) {
                at = r;
                return true;
            }
        }
        error = "the scene has no root object \"" + std::string(first) + "\"";
        return false;
    }

    // Moves "at" one step at a time, and an empty path leaves it where it is. Empty and "." steps
    // are skipped, so "A//B" means the same as "A/B".
    bool walk(SceneObject*& at, std::string_view rest, std::string& error) {
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view step = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (step.empty() || step == ".") continue;
            if (step == "..") {
                Transform* parent = at->transform().parent();
                // The root of a template copy can have a parent in the scene, so testing the
                // parent alone would let ".." climb out of the template. In a scene scope_->root
                // is null and only a missing parent ends the climb.
                if (at == scope_->root || !parent) {
                    error = scope_->root ? "it leaves the template \"" + scope_->templateName + "\""
                                         : "\"" + at->name() + "\" has no parent";
                    return false;
                }
                at = &parent->object();
                continue;
            }
            SceneObject* next = nullptr;
            // Among children that share a name, the first is taken.
            for (Transform* c : at->transform().children()) {
                if (c->object().name() == step) {
                    next = &c->object();
                    break;
                }
            }
            if (!next) {
                error = "\"" + at->name() + "\" has no child \"" + std::string(step) + "\"";
                return false;
            }
            at = next;
        }
        return true;
    }

    ObjectBuilder& builder_;
    SceneObject* holder_ = nullptr;
    Scope* scope_ = nullptr;
};

ObjectBuilder::ObjectBuilder(Engine& engine, Mode mode, TemplateSource& templates, AssetResolver assets,
                             Problems& problems)
    : engine_(engine), mode_(mode), templates_(templates), assets_(std::move(assets)), problems_(problems) {}

ObjectBuilder::~ObjectBuilder() = default;

// Frames, uses and pending loads keep the address of a scope while later calls add more, so
// scopes_ must not move its elements when it grows.
ObjectBuilder::Scope& ObjectBuilder::newScope(const JsonFile& file, std::string templateName) {
    Scope& s = scopes_.emplace_back();
    s.file = &file;
    s.templateName = std::move(templateName);
    return s;
}

std::vector<SceneObject*> ObjectBuilder::buildScene(const SceneFile& scene) {
    Scope& scope = newScope(*scene.json, "");
    // Nested in the engine's own scene build when there is one: the objects
    // wake together once every field is set.
    engine_.buildScene([&] {
        // All roots are made before any field loads, so "/Name" can point at a root written
        // further down. A root that could not be made is left out.
        for (const auto& def : scene.roots)
            if (SceneObject* o = make(def, nullptr, scope, {}, {}, "")) scope.roots.push_back(o);
        loadPendingFields();
    });
    return scope.roots;
}

SceneObject* ObjectBuilder::buildTemplate(const TemplateFile& file) {
    std::string error;
    SceneObject* root = templateRoot(file.name, error);
    if (!root && !error.empty()) problems_.add(Where::at(*file.json, file.json->root()), error);
    loadPendingFields();
    return root;
}

// Makes one inert root for each template name and hands the same object to every later request.
// Copies placed in a scene do not come from here but from instantiate().
SceneObject* ObjectBuilder::templateRoot(const std::string& name, std::string& error) {
    if (auto it = templateRoots_.find(name); it != templateRoots_.end()) {
        if (!it->second) error = "template \"" + name + "\" could not be made";
        return it->second;
    }
    const TemplateFile* file = lookupTemplate(name, error);
    // Stored before the template is made, so a failure is remembered: the next request finds the
    // null entry and reports that the template could not be made.
    templateRoots_[name] = nullptr;
    if (!file) return nullptr;
    Scope& scope = newScope(*file->json, name);
    // A "template:" reference can turn up while the fields of live objects are being loaded. Inert
    // creation is therefore switched on for this template only, and the former value is put back.
    const bool wasInert = inertNow_;
    inertNow_ = true;
    // Lets instantiate() recognise a use of this template inside itself as a cycle. A "template:"
    // reference to itself is fine, because it is resolved after the root has been stored.
    expanding_.push_back(name);
    SceneObject* root = make(file->root, nullptr, scope, {}, {}, file->name);
    expanding_.pop_back();
    inertNow_ = wasInert;
    scope.root = root;
    templateRoots_[name] = root;
    if (!root) error = "template \"" + name + "\" could not be made";
    return root;
}

// A broken template is read once per build; its uses repeat the first reason.
const TemplateFile* ObjectBuilder::lookupTemplate(const std::string& name, std::string& error) {
    if (auto it = broken_.find(name); it != broken_.end()) {
        error = it->second;
        return nullptr;
    }
    const TemplateFile* file = templates_.findTemplate(name, problems_, error);
    if (!file) broken_[name] = error;
    return file;
}

SceneObject& ObjectBuilder::newObject(const std::string& name, SceneObject* parent) {
    if (inertNow_ || mode_ == Mode::Inert) return engine_.createTemplate(name, parent);
    return engine_.createObject(name, parent);
}

// Sets only the properties the patch contains, so patches can be layered: if a template gives a
// position and a use gives only a tag, the object ends up with both.
static void applyPatch(SceneObject& obj, const ObjectPatch& p) {
    if (p.tag) obj.setTag(*p.tag);
    if (p.active) obj.setActive(*p.active);
    Transform& t = obj.transform();
    if (p.transform.position) t.setLocalPosition(*p.transform.position);
    if (p.transform.rotation) t.setLocalEulerAngles(*p.transform.rotation);
    if (p.transform.scale) t.setLocalScale(*p.transform.scale);
}

SceneObject* ObjectBuilder::make(const ObjectDef& def, SceneObject* parent, Scope& scope,
                                 const std::vector<Frame>& parentFrames, const std::vector<Use>& uses,
                                 const std::string& defaultName, bool defaultBeatsOwnName) {
    // No object is created for the use itself. instantiate() calls make() again with the
    // template's root and adds this definition to the uses.
    if (def.isTemplateUse()) return instantiate(def, parent, scope, parentFrames, uses, defaultName);
    // The count runs over everything this builder makes, template objects included. Exactly
    // kMaxObjects can be created; after that each object is refused, but the problem is added
    // once.
    if (++objectCount_ > kMaxObjects) {
        if (!tooMany_)
            problems_.add(Where::at(*scope.file, *def.node),
                          "more than " + std::to_string(kMaxObjects) + " objects in one build");
        tooMany_ = true;
        return nullptr;
    }
    // A template's root takes the name, properties, components and children
    // of the uses that made it, the outermost last (so it wins).
    const std::string* name = def.name && !defaultBeatsOwnName ? &*def.name : &defaultName;
    for (const Use& u : uses)
        if (u.def->name) name = &*u.def->name;
    SceneObject& obj = newObject(*name, parent);
    applyPatch(obj, def.props);
    for (const Use& u : uses) applyPatch(obj, u.def->props);
    registerId(scope, def.id, &obj, nullptr);

    // Where this object sits below each enclosing use's root.
    std::vector<Frame> frames = parentFrames;
    // The use's root gets "", its child Arm gets "Arm" and the child Hand below that gets
    // "Arm/Hand". Each object works on its own copy of the frames, so siblings do not extend each
    // other's paths, while the used marks are shared through the pointer.
    for (Frame& f : frames) {
        f.path = f.atRoot ? "" : f.path.empty() ? obj.name() : f.path + "/" + obj.name();
        f.atRoot = false;
    }
    // The order of these steps matters. Components added by uses must exist before
    // applyOverrides() looks for its targets, and overrides must be queued after the values they
    // replace.
    addComponents(obj, def.components, scope);
    for (const Use& u : uses) addComponents(obj, u.def->components, *u.scope);
    applyOverrides(obj, frames);

    for (const auto& child : def.children) make(child, &obj, scope, frames, {}, "");
    for (size_t k = 0; k < uses.size(); ++k) {
        // A use's own children are not part of its template: the overrides
        // of that use, and of the uses inside it, skip them.
        std::vector<Frame> outer(frames.begin(), frames.end() - static_cast<std::ptrdiff_t>(k + 1));
        // frames ends with one entry for each use, innermost last, while uses has the innermost
        // first, so dropping k + 1 entries removes use k and those inside it. If the template Boss
        // has a use of Enemy as its root, children written in that use (k = 0) keep the frame of
        // the use of Boss and can be overridden from there; children written in the use of Boss (k
        // = 1) lose both frames.
        for (const auto& child : uses[k].def->children) make(child, &obj, *uses[k].scope, outer, {}, "");
    }
    return &obj;
}

SceneObject* ObjectBuilder::instantiate(const ObjectDef& use, SceneObject* parent, Scope& scope,
                                        const std::vector<Frame>& frames, const std::vector<Use>& outerUses,
                                        const std::string& defaultName) {
    // Problems point at the value of the "template" key if there is one, otherwise at the whole
    // object.
    const JsonNode* templateKey = use.node->find("template");
    const JsonNode& at = templateKey ? *templateKey : *use.node;
    // expanding_ holds the templates being made right now. With A and B on it, a use of A is
    // reported as "template cycle: A -> B -> A".
    if (std::find(expanding_.begin(), expanding_.end(), use.templateName) != expanding_.end()) {
        std::string chain;
        for (const auto& n : expanding_) chain += n + " -> ";
        problems_.add(Where::at(*scope.file, at), "template cycle: " + chain + use.templateName);
        return nullptr;
    }
    // Only expansions still open are counted, so any number of uses side by side is no deeper than
    // one.
    if (static_cast<int>(expanding_.size()) >= kMaxTemplateDepth) {
        problems_.add(Where::at(*scope.file, at), "templates nested deeper than " + std::to_string(kMaxTemplateDepth));
        return nullptr;
    }
    std::string error;
    const TemplateFile* file = lookupTemplate(use.templateName, error);
    if (!file) {
        problems_.add(Where::at(*scope.file, at), error);
        return nullptr;
    }
    Scope& inner = newScope(*file->json, file->name);
    // One mark for each override, set by applyOverrides() through the frame's pointer while make()
    // runs below. The vector is local, so no frame may be kept after this call.
    std::vector<char> used(use.overrides.size(), 0);
    std::vector<Frame> withUse = frames;
    withUse.push_back({&use.overrides, &scope, &used, "", true});
    std::vector<Use> uses{{&use, &scope}};
    uses.insert(uses.end(), outerUses.begin(), outerUses.end());

    expanding_.push_back(use.templateName);
    // A template whose root is a use of another is named after itself, not
    // after the template it uses.
    const bool rootOfTemplate = !defaultName.empty();
    // Say the root of Boss is a use of Enemy. A child use of Boss arrives with an empty
    // defaultName, so Boss's root is made with "Boss" as default. That comes back here as the
    // defaultName of the use of Enemy, and the flag lets it beat the name written on Enemy's root.
    // A name written on either use still wins.
    SceneObject* root =
        make(file->root, parent, inner, withUse, uses, rootOfTemplate ? defaultName : file->name, rootOfTemplate);
    expanding_.pop_back();
    if (!root) return nullptr;
    inner.root = root;
    // The id of the use belongs to the file that contains the use, whereas an id on the template's
    // own root was registered in inner.
    registerId(scope, use.id, root, nullptr);
    reportUnusedOverrides(use, *scope.file, used);
    return root;
}

// scope is the file the definitions were written in, which for components added by a use is not
// the template's. A definition without a type, or one for which no component is returned, is
// skipped along with its id and fields.
void ObjectBuilder::addComponents(SceneObject& obj, const std::vector<ComponentDef>& defs, Scope& scope) {
    for (const auto& def : defs) {
        if (!def.type) continue;
        Component* c = obj.addComponent(*def.type);
        if (!c) continue;
        if (!def.enabled) c->setEnabled(false);
        registerId(scope, def.id, &obj, c);
        if (def.fields) pending_.push_back({c, &obj, def.fields, &scope});
    }
}

// Innermost use first, so the outermost (the scene's) value is the one kept.
void ObjectBuilder::applyOverrides(SceneObject& obj, std::vector<Frame>& frames) {
    for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
        const auto& list = *f->overrides;
        for (size_t i = 0; i < list.size(); ++i) {
            const OverrideDef& od = list[i];
            if (od.path != f->path) continue;
            char& used = (*f->used)[i];
            // Several objects can share a path. Taking the maximum keeps a 2 set by an earlier one
            // from falling back to 1.
            used = std::max<char>(used, 1);
            // Without a component type the override is a patch for the object itself, applied at
            // once instead of being queued.
            if (!od.type) {
                if (od.written) applyPatch(obj, od.patch);
                used = 2;
                continue;
            }
            int seen = 0;
            for (const auto& c : obj.components()) {
                // seen counts only components of the wanted type, because the first test
                // short-circuits. With types A, B, A and index 1 for A, the first A is compared as
                // 0, B is not counted, and the second A matches as 1.
                if (&c->type() != od.type || seen++ != od.index) continue;
                pending_.push_back({c.get(), &obj, od.fields, f->writtenIn});
                used = 2;
                break;
            }
        }
    }
}

void ObjectBuilder::reportUnusedOverrides(const ObjectDef& use, const JsonFile& file, const std::vector<char>& used) {
    for (size_t i = 0; i < used.size(); ++i) {
        if (used[i] == 2) continue;
        const OverrideDef& od = use.overrides[i];
        // A mark of 0 means no object had that path; 1 means the object was there but had no
        // component of that type at that index.
        std::string reason = used[i] == 0
                                 ? "template \"" + use.templateName + "\" has no object \"" + od.path + "\""
                                 : "object \"" + od.path + "\" of template \"" + use.templateName +
                                       "\" has no component " + od.written->key;
        problems_.add(Where::key(file, *od.written), reason);
    }
}

void ObjectBuilder::registerId(Scope& scope, const std::string& id, SceneObject* object, Component* component) {
    // Objects and components share one set of ids in a scope, and a repeated id replaces the
    // earlier entry.
    if (!id.empty()) scope.ids[id] = LinkValue{object, component};
}

void ObjectBuilder::loadPendingFields() {
    Links links(*this);
    // Loading a "template:" reference makes that template, adding its loads.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because loading can append to pending_ and a reference into it might not survive
        // that. For the same reason the loop uses an index and reads the size again each time.
        PendingLoad p = pending_[i];
        Fields fields;
        p.component->describe(fields);
        links.at(p.holder, p.scope);
        loadJsonFields(*p.scope->file, *p.fields, fields, links, problems_);
    }
    // Keeps a later build with the same builder from loading these values again.
    pending_.clear();
}

}  // namespace platform
