// Makes engine objects from scene and template definitions: the objects and
// their components first, then every field value, so references may point
// forwards and backwards through the file and into template copies.
//
// A template used in a file is expanded in place, with the use's overrides.
// A template named by a field ("template:Bullet") becomes one inert template
// object per build, which the owning component copies with spawn().
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/JsonFields.h"
#include "platform/content/Problems.h"
#include "platform/content/SceneFormat.h"
#include "platform/core/Fields.h"

namespace platform {

class Engine;
class SceneObject;
class Component;

// Finds template files by name; problems of a broken file go to `problems`.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    virtual const TemplateFile* findTemplate(const std::string& name, Problems& problems, std::string& error) = 0;
};

class ObjectBuilder {
public:
    // Scene: the objects join the engine's scene. Inert: every object is a
    // template that never runs (checking a file without running it).
    enum class Mode { Scene, Inert };

    static constexpr int kMaxTemplateDepth = 16;  // uses inside uses inside ...
    static constexpr size_t kMaxObjects = 50000;  // per build

    ObjectBuilder(Engine& engine, Mode mode, TemplateSource& templates, AssetResolver assets, Problems& problems);
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // Makes the scene's objects with all their field values; returns its roots.
    std::vector<SceneObject*> buildScene(const SceneFile& scene);
    // Makes a template on its own as an inert object tree (checking templates).
    SceneObject* buildTemplate(const TemplateFile& file);

    // The inert object a field reference "template:<name>" points at.
    SceneObject* templateRoot(const std::string& name, std::string& error);

    size_t objectCount() const { return objectCount_; }

private:
    struct Scope;
    struct Frame;
    struct Use;
    struct PendingLoad;
    class Links;

    SceneObject* make(const ObjectDef& def, SceneObject* parent, Scope& scope, const std::vector<Frame>& frames,
                      const std::vector<Use>& uses, const std::string& defaultName, bool defaultBeatsOwnName = false);
    SceneObject* instantiate(const ObjectDef& use, SceneObject* parent, Scope& scope, const std::vector<Frame>& frames,
                             const std::vector<Use>& outerUses, const std::string& defaultName);
    SceneObject& newObject(const std::string& name, SceneObject* parent);
    const TemplateFile* lookupTemplate(const std::string& name, std::string& error);
    void addComponents(SceneObject& obj, const std::vector<ComponentDef>& defs, Scope& scope);
    void applyOverrides(SceneObject& obj, std::vector<Frame>& frames);
    void registerId(Scope& scope, const std::string& id, SceneObject* object, Component* component);
    void reportUnusedOverrides(const ObjectDef& use, const JsonFile& file, const std::vector<char>& used);
    void loadPendingFields();
    Scope& newScope(const JsonFile& file, std::string templateName);

    Engine& engine_;
    Mode mode_;
    TemplateSource& templates_;
    AssetResolver assets_;
    Problems& problems_;
    std::deque<Scope> scopes_;  // addresses stay valid as scopes are added
    std::vector<PendingLoad> pending_;
    std::vector<std::string> expanding_;  // templates being expanded, outermost first
    std::unordered_map<std::string, SceneObject*> templateRoots_;
    std::unordered_map<std::string, std::string> broken_;  // template name -> why it cannot be used
    size_t objectCount_ = 0;
    bool inertNow_ = false;  // making a template for a field reference
    bool tooMany_ = false;
};

}  // namespace platform
