/*
 * Turns a scene file into a function that makes it, after a trial run. prepare() parses the file,
 * reads its definitions, builds them inertly in a throwaway engine and looks at the rigid bodies;
 * it hands out the function only if the problem count has not grown. ObjectBuilder gets the loader
 * itself as its source of templates, and those that read well stay cached, so the trial and the
 * real build share them. The function keeps the scene's definitions alive but only points at the
 * loader, which must outlive it.
 */
#include "platform/content/SceneLoader.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {
namespace {

struct BodyBox {
    const SceneObject* object;
    std::vector<Bounds> boxes;  // its solid colliders, bodies below it left out
};

// `body` stays the same through the recursion, so the object it starts from passes the RigidBody
// test and only bodies further down end the descent.
void collectColliders(const SceneObject& object, const SceneObject& body, std::vector<Bounds>& boxes) {
    if (&object != &body && object.getComponent<RigidBody>()) return;  // a body of its own
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && !collider->isTrigger && collider->enabled())
            boxes.push_back(collider->bounds());
    for (const Transform* child : object.transform().children()) collectColliders(child->object(), body, boxes);
}

// Skips an inactive object with everything below it. The walk also goes on below a body, so nested
// bodies each get their own entry.
void collectBodies(const SceneObject& object, std::vector<BodyBox>& bodies) {
    if (!object.activeSelf()) return;
    if (object.getComponent<RigidBody>()) {
        bodies.push_back({&object, {}});
        collectColliders(object, object, bodies.back().boxes);
    }
    for (const Transform* child : object.transform().children()) collectBodies(child->object(), bodies);
}

// Boxes that share more than a sliver: bodies resting side by side touch,
// bodies placed inside one another overlap.
bool overlap(const Bounds& a, const Bounds& b) {
    constexpr float kSliver = 0.01f;
    for (int axis = 0; axis < 3; ++axis) {
        // Distance of the centres less both half sizes: unit boxes 1 apart give 1 - (0.5 + 0.5) =
        // 0 and only touch, while 0.9 apart gives -0.1. One axis without such an overlap is enough
        // to keep the boxes apart.
        float gap = std::fabs(a.center[axis] - b.center[axis]) - (a.extents[axis] + b.extents[axis]);
        if (gap > -kSliver) return false;
    }
    return true;
}

bool bodiesOverlap(const BodyBox& a, const BodyBox& b) {
    for (const Bounds& x : a.boxes)
        for (const Bounds& y : b.boxes)
            if (overlap(x, y)) return true;
    return false;
}

// The rigid bodies a scene starts with: refused past the cap, and a warning
// when some start inside one another (they fly apart on the first step, or
// grind against each other for as long as they touch).
void checkPhysicsLoad(const std::vector<SceneObject*>& roots, const std::string& file, Problems& problems) {
    std::vector<BodyBox> bodies;
    for (const SceneObject* root : roots)
        if (root) collectBodies(*root, bodies);
    // Tested before the pair loop, whose work grows with the square of the count: 300 bodies
    // already make 44850 pairs.
    if (bodies.size() > SceneLoader::kMaxRigidBodies) {
        problems.add(file + ": " + std::to_string(bodies.size()) + " rigid bodies, more than physics carries in one scene (" +
                     std::to_string(SceneLoader::kMaxRigidBodies) + ")");
        return;
    }
    size_t pairs = 0;
    // Names the first pair found. The increment sits behind the overlap test, so only overlapping
    // pairs are counted.
    std::string first;
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j)
            if (bodiesOverlap(bodies[i], bodies[j]) && pairs++ == 0)
                first = "\"" + bodies[i].object->name() + "\" and \"" + bodies[j].object->name() + "\"";
    if (pairs > 0)
        problems.warn(file + ": " + std::to_string(pairs) + " pair(s) of rigid bodies start overlapping, first " + first);
}

}  // namespace

SceneLoader::SceneLoader(std::shared_ptr<const ContentFiles> files, AssetLibrary& assets)
    : files_(std::move(files)), assets_(assets) {}

std::shared_ptr<const JsonFile> SceneLoader::parseFile(const std::string& path, Problems& problems) {
    auto text = files_->read(path);
    if (!text) {
        problems.add(files_->display(path) + ": " + files_->whyUnreadable(path));
        return nullptr;
    }
    std::string error;
    auto json = JsonFile::parse(files_->display(path), std::move(*text), error);
    if (!json) problems.add(error);
    return json;
}

SceneBuild SceneLoader::prepare(const std::string& path, Problems& problems) {
    const size_t before = problems.count();
    auto json = parseFile(path, problems);
    if (!json) return {};
    auto scene = std::make_shared<SceneFile>();
    // Made even when its structure has problems (broken parts are left out),
    // so one pass lists the problems of the whole file.
    readSceneFile(json, *scene, problems);
    try {
        // A private engine: nothing of the check reaches the running game.
        Engine scratch;
        auto roots =
            ObjectBuilder(scratch, ObjectBuilder::Mode::Inert, *this, assets_.resolver(), problems).buildScene(*scene);
        // Has to run inside this block, while the engine the objects were made in still exists.
        checkPhysicsLoad(roots, files_->display(path), problems);
    } catch (const std::exception& e) {
        problems.add(files_->display(path) + ": making the scene failed: " + e.what());
    }
    if (problems.count() != before) return {};
    // Each call makes fresh objects from the same definitions. The builder's checks run again
    // here, and since the caller passes no problem list, late problems become an exception.
    return [this, scene](Engine& engine) {
        Problems late;
        ObjectBuilder(engine, ObjectBuilder::Mode::Scene, *this, assets_.resolver(), late).buildScene(*scene);
        if (!late.empty()) throw std::runtime_error(late.summary());
    };
}

void SceneLoader::checkTemplate(const std::string& name, Problems& problems) {
    std::string error;
    const size_t before = problems.count();
    const TemplateFile* file = findTemplate(name, problems, error);
    if (!file) {
        // A missing file sets only `error`, while a broken one has already added its problems, and
        // adding `error` then would report it twice.
        if (problems.count() == before) problems.add(error);
        return;
    }
    try {
        Engine scratch;
        ObjectBuilder(scratch, ObjectBuilder::Mode::Inert, *this, assets_.resolver(), problems).buildTemplate(*file);
    } catch (const std::exception& e) {
        problems.add(files_->display(templatePath(name)) + ": making the template failed: " + e.what());
    }
}

// Only a template that read without problems is stored, so a failed name is read again on the next
// call. The map holds unique_ptr, so returned pointers stay valid while it grows.
const TemplateFile* SceneLoader::findTemplate(const std::string& name, Problems& problems, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    const std::string path = templatePath(name);
    if (!isSafeContentPath(path)) {
        error = "\"" + name + "\" is not a template name";
        return nullptr;
    }
    auto text = files_->read(path);
    if (!text) {
        error = "no template \"" + name + "\" (" + files_->display(path) + ": " + files_->whyUnreadable(path) + ")";
        return nullptr;
    }
    std::string parseError;
    auto json = JsonFile::parse(files_->display(path), std::move(*text), parseError);
    if (!json) {
        problems.add(parseError);
        error = "template \"" + name + "\" is not valid JSON";
        return nullptr;
    }
    auto file = std::make_unique<TemplateFile>();
    if (!readTemplateFile(json, name, *file, problems)) {
        error = "template \"" + name + "\" has problems";
        return nullptr;
    }
    return (templates_[name] = std::move(file)).get();
}

}  // namespace platform
