/*
 * Converts between local and world poses and edits the tree of parents and children. Writes store
 * local values and end in moved(), which marks world values stale without computing them. The
 * world reads call the refresh functions here, which read the parent's values the same way, so a
 * refresh climbs as far as the chain is stale. World setters first turn their argument into a
 * local value through the parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

LifeToken* Transform::lifeToken() const { return owner_->lifeToken(); }

// A value is refreshed only after its parent's, so the refreshes of a
// chain run from its top stale transform down: once an ancestor does not
// hold the bit, none above it does.
void Transform::freshen(uint8_t bit) const {
    stale_ &= static_cast<uint8_t>(~bit);
    // A claim left standing here would make a later move of that ancestor skip its children, and
    // this fresh value would outlive the move.
    for (const Transform* p = parent_; p && (p->staleBelow_ & bit); p = p->parent_)
        p->staleBelow_ &= static_cast<uint8_t>(~bit);
}

void Transform::refreshPosition() const {
    if (!parent_)
        world_.position = localPosition_;
    else
        world_.position = parent_->position() + parent_->rotation() * Vec3::scale(parent_->lossyScale(), localPosition_);
    freshen(kStalePosition);
}

void Transform::refreshRotation() const {
    world_.rotation = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
    freshen(kStaleRotation);
}

void Transform::refreshScale() const {
    world_.scale = parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
    freshen(kStaleScale);
}

void Transform::moved(Change change) {
    ++poseVersion_;
    // Tested before this transform's own bits are set. A first position change has below 1 and
    // both masks 0, so the children are marked; set earlier, its own bit would pass for proof that
    // they are stale already.
    const bool belowStaleAlready = (change.below & ~(stale_ | staleBelow_)) == 0;
    stale_ |= change.own;
    if (belowStaleAlready) return;
    for (Transform* c : children_) c->markStale(change.below);
    staleBelow_ |= change.below;
}

// A reader that looked at any world value has it fresh; the count moves
// whenever a value goes stale again, so it always sees the change.
void Transform::markStale(uint8_t bits) {
    // A turn above sends 11 (position 1, rotation 2, inverse 8). A transform whose stale_ is 1
    // still lacks 10, so the walk goes on through it; one that holds 11 ends the walk.
    if ((bits & ~stale_) == 0) return;
    ++poseVersion_;
    stale_ |= bits;
    for (Transform* c : children_) c->markStale(bits);
}

void Transform::copyLocal(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    moved();
}

// The local values that put this transform at a world position or turn:
// each depends on the parent alone.
Vec3 Transform::localPositionAt(Vec3 p) const { return parent_ ? parent_->inverseTransformPoint(p) : p; }
Quat Transform::localRotationAt(Quat q) const {
    return parent_ ? (parent_->inverseRotation() * q).normalized() : q.normalized();
}

void Transform::setPosition(Vec3 p) { assign(localPosition_, localPositionAt(p), kPositionChange); }

void Transform::setRotation(Quat q) { assign(localRotation_, localRotationAt(q), kRotationChange); }

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    const Vec3 position = localPositionAt(p);
    const Quat rotation = localRotationAt(q);
    const bool positionMoves = std::memcmp(&localPosition_, &position, sizeof position) != 0;
    const bool rotationMoves = std::memcmp(&localRotation_, &rotation, sizeof rotation) != 0;
    localPosition_ = position;
    localRotation_ = rotation;
    // One call for the pair, so poseVersion_ grows by one; when neither value differs, nothing
    // goes stale.
    if (positionMoves && rotationMoves)
        moved(kPoseChange);
    else if (positionMoves)
        moved(kPositionChange);
    else if (rotationMoves)
        moved(kRotationChange);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * Vec3::scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 d = inverseRotation() * (world - position());
    // A division by one is exact: an unscaled parent skips it.
    if (s == Vec3::one()) return d;
    // An axis scaled to nearly 0 cannot be inverted and answers 0 instead of a huge or infinite
    // value.
    auto safe = [](float v, float k) { return std::fabs(k) > 1e-8f ? v / k : 0.f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is turned but not scaled, so its length stays in world units under a scaled
    // parent.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
    Quat q = Quat::euler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes and needs no world value; the
    // other branch multiplies on the left and converts back through the parent.
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        moved(kRotationChange);
    } else
        setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float deg, Space space) {
    Quat q = Quat::angleAxis(deg, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        moved(kRotationChange);
    } else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float deg) {
    Quat q = Quat::angleAxis(deg, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target within 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read while the old parent is still linked, since the world values are computed through
    // parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    owner_->engine().rootsMayChange(*owner_);
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    ++owner_->engine().hierarchyVersion_;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. Where the parent's
        // axis is nearly 0, the world value is kept as the local one.
        auto safe = [](float v, float k) { return std::fabs(k) > 1e-8f ? v / k : v; };
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    // Needed even when no local value changed: the new parent gives another world pose, and the
    // new ancestors may already claim that everything below them is stale.
    moved();
    owner_->refreshActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

void Transform::detachChild(Transform* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) children_.erase(it);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The first match at each step is final: if the first "Arm" has no "Hand", a second "Arm" is not
// tried. An empty path answers null, and "Arm/" answers the same as "Arm".
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part && !c->owner_->isPendingDestroy()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::findDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_->name() == name) return c;
        if (Transform* t = c->findDeep(name)) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself here.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace platform
