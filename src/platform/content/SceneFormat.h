// The shape of scene and template files, checked and read into definitions
// that point back into the parsed JSON (for values and error positions).
//
// Scene file: a list of objects. Template file: one object (its root).
// Object:
//   {"id"?, "name", "tag"?, "active"?, "transform"?: {"position", "rotation", "scale"},
//    "components"?: [{"type", "id"?, "enabled"?, "fields"?: {...}}], "children"?: [...]}
// Use of a template (in a scene or another template):
//   {"template": "Soldier", "id"?, "name"?, "tag"?, "active"?, "transform"?,
//    "overrides"?: {"<path below the template root, \"\" for the root>":
//                     {"<Component>" or "<Component>[i]": {field: value},
//                      "@object": {"tag"?, "active"?, "transform"?}}},
//    "components"?: [...], "children"?: [...]}   (added to the copy's root)
// content/README.md describes the format for authors.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Json.h"
#include "platform/content/Problems.h"
#include "platform/core/Math.h"

namespace platform {

struct ComponentType;

struct TransformDef {
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;  // Euler degrees
    std::optional<Vec3> scale;
};

// Object properties a use may change on an object of the template.
struct ObjectPatch {
    std::optional<std::string> tag;
    std::optional<bool> active;
    TransformDef transform;
};

struct ComponentDef {
    const ComponentType* type = nullptr;
    std::string id;
    bool enabled = true;
    const JsonNode* fields = nullptr;  // a map, or null when none are written
    const JsonNode* node = nullptr;
};

// Field values (or object properties) one use sets on one object of its template.
struct OverrideDef {
    std::string path;  // below the template root; "" is the root itself
    const ComponentType* type = nullptr;  // null: an "@object" patch
    int index = 0;                        // which component of that type
    const JsonNode* fields = nullptr;
    ObjectPatch patch;
    const JsonMember* written = nullptr;  // for "target not found" problems
};

struct ObjectDef {
    std::string id;
    std::optional<std::string> name;
    ObjectPatch props;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    std::string templateName;  // non-empty for a use of a template
    std::vector<OverrideDef> overrides;
    const JsonNode* node = nullptr;

    bool isTemplateUse() const { return !templateName.empty(); }
};

struct SceneFile {
    std::shared_ptr<const JsonFile> json;
    std::vector<ObjectDef> roots;
};

struct TemplateFile {
    std::shared_ptr<const JsonFile> json;
    std::string name;  // the file's stem; the root's default name
    ObjectDef root;
};

// Both check the structure, the component type names and the uniqueness of
// ids within the file; links, templates and field values are checked when
// the objects are made. False when a problem was added.
bool readSceneFile(std::shared_ptr<const JsonFile> json, SceneFile& out, Problems& problems);
bool readTemplateFile(std::shared_ptr<const JsonFile> json, std::string name, TemplateFile& out, Problems& problems);

// Names of objects and templates: no '/', which separates path steps.
bool isValidObjectName(const std::string& name);

}  // namespace platform
