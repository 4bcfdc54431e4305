#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : Handled(engine.objectTokens_.make()),
      engine_(&engine),
      transform_(*this),
      name_(&Engine::carryLabel(engine.names_, std::move(name))),
      tag_(&Engine::carryLabel(*engine.untagged_)) {}

SceneObject::~SceneObject() {
    Engine::dropLabel(engine_->names_, *name_);
    Engine::dropLabel(engine_->tags_, *tag_);
}

void SceneObject::setName(std::string name) {
    // The new label first: renaming to the same text keeps its entry.
    ObjectLabel& next = Engine::carryLabel(engine_->names_, std::move(name));
    if (inScene_) engine_->unindexName(*this);
    Engine::dropLabel(engine_->names_, *name_);
    name_ = &next;
    if (inScene_) engine_->indexName(*this);
}

void SceneObject::setTag(std::string tag) {
    ObjectLabel& next = Engine::carryLabel(engine_->tags_, std::move(tag));
    if (inScene_) engine_->unindexTag(*this);
    Engine::dropLabel(engine_->tags_, *tag_);
    tag_ = &next;
    if (inScene_) engine_->indexTag(*this);
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Transform* p = transform_.parent();
    refreshActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && active_ && inScene_ && !isDestroyed();
    // An unchanged value ends the walk, since children take only this result from their parent.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->onActiveChanged(*this, now);
    // Children are visited on a copy: callbacks may reparent or destroy.
    auto children = transform_.children();
    // Reads the field again instead of now, because a callback may have toggled this object
    // meanwhile.
    for (Transform* c : children) c->object().refreshActiveInHierarchy(activeInHierarchy_);
}

Component* SceneObject::addComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    return attach(type.create(), type);
}

Component* SceneObject::attach(std::unique_ptr<Component> c, const ComponentType& type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = &type;
    raw->hooks_ = type.hooks;
    components_.push_back(std::move(c));
    // Comes last, so the engine sees a component that already has its owner, type and hooks.
    engine_->componentAdded(*raw);
    return raw;
}

}  // namespace platform
