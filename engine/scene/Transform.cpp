/*
 * Computes world poses by recursing up the parent chain, and turns world-space setters into local
 * values by undoing the parent's pose. The local setters end in changed(), which raises the
 * version and lists the transform when it is watched. The hierarchy is read from GameObject, and
 * setParent hands the move itself to the world.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TransformChanges.h"

namespace lantern {

Transform::~Transform() {
    // The list of changes holds a raw pointer to this transform, so its entry has to be nulled
    // before the memory goes.
    if (changeSlot_ >= 0)
        owner_->world().transformChanges().forget(*this);
}

void Transform::noteChanged() {
    // A slot already taken means the transform is listed, and once is enough until the next take.
    if (watchers_ != 0 && changeSlot_ < 0)
        owner_->world().transformChanges().changed(*this);
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(const Quat& q) {
    // Normalized here so that rounding does not build up over repeated small rotations.
    localRotation_ = glm::normalize(q);
    changed();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    changed();
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the point (1,0,0) lands at (7,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent())
        return p->localToWorld() * local;
    return local;
}

Vec3 Transform::position() const {
    // The local position is a point in the parent's space, so the parent's rotation and scale act
    // on it too.
    if (const Transform* p = parent())
        return p->transformPoint(localPosition_);
    return localPosition_;
}

Quat Transform::rotation() const {
    if (const Transform* p = parent())
        return p->rotation() * localRotation_;
    return localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (const Transform* p = parent())
        return p->lossyScale() * localScale_;
    return localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

void Transform::setPosition(const Vec3& world) {
    if (const Transform* p = parent())
        setLocalPosition(p->inverseTransformPoint(world));
    else
        setLocalPosition(world);
}

void Transform::setRotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    if (const Transform* p = parent())
        setLocalRotation(glm::inverse(p->rotation()) * world);
    else
        setLocalRotation(world);
}

void Transform::setPositionAndRotation(const Vec3& world, const Quat& rotation) {
    setPosition(world);
    setRotation(rotation);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (glm::length(direction) > 1e-6f)
        setRotation(lookRotation(direction, worldUp));
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children().size());
}

Transform* Transform::child(int index) const {
    const auto& children = owner_->children();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return &children[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // Without a slash, substr takes the whole rest as the last name.
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // Only direct children are tried at each step, the first live one of that name winning;
        // there is no going back to a later sibling of the same name.
        for (const auto& c : at->owner_->children())
            if (c->name() == name && !c->destroying()) {
                next = &c->transform();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        // An empty rest ends the loop, so "Arm/" finds the same child as "Arm", and an empty path
        // returns this transform itself.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself; setParent relies on that to
    // refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor)
            return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent && newParent->isChildOf(*this))
        return; // would make a cycle
    // The world pose must be read before the move, as it is computed from the parent chain that
    // reparent() changes.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    owner_->world().reparent(*owner_, newParent ? &newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        if (const Transform* p = parent()) {
            const Vec3 ps = p->lossyScale();
            // Dividing by the parent's scale restores the world scale: world 6 under a parent of 2
            // gives local 3. An axis where the parent's scale is 0 takes the world value, avoiding
            // a division by zero.
            setLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                               ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                               ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
        } else {
            setLocalScale(worldScale);
        }
    }
    changed();
}

} // namespace lantern
