#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace lantern {

class GameObject;
class TransformChanges;

// Position, rotation and scale of a scene object relative to its parent. The hierarchy itself
// (parent, children in sibling order) is owned by GameObject; these are the spatial views of it.
// World values are computed from the parent chain on demand, so nothing goes stale.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return rotationToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToRotation(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    void setPositionAndRotation(const Vec3& world, const Quat& rotation);
    Vec3 eulerAngles() const { return rotationToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToRotation(degrees)); }
    // Product of the scales up the chain, ignoring rotation (exact only without skew).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * axes::forward; }
    Vec3 right() const { return rotation() * axes::right; }
    Vec3 up() const { return rotation() * axes::up; }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void rotateLocal(const Vec3& degrees) { setLocalRotation(localRotation_ * eulerToRotation(degrees)); }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = axes::up);

    Transform* parent() const;
    int childCount() const;
    Transform* child(int index) const;
    // Finds a descendant by a "Child/Grandchild" path of names.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    void setParent(Transform* parent, bool worldPositionStays = true);

    // Bumped on every change of this transform (not of its parents); lets mirrors such as
    // physics bodies notice that game code moved the object.
    unsigned version() const { return version_; }
    // Watches on this transform and below it (TransformChanges): nonzero when a mirror of the
    // scene follows it or a descendant.
    std::uint32_t watchers() const { return watchers_; }
    // Lists this transform with the world's changes when something watches it: for changes
    // that are not its own fields (its object's layer).
    void noteChanged();

private:
    friend class TransformChanges;
    void changed() {
        ++version_;
        if (watchers_ != 0 && changeSlot_ < 0)
            noteChanged();
    }

    GameObject* owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    unsigned version_ = 0;
    std::uint32_t watchers_ = 0;
    std::int32_t changeSlot_ = -1; // place in the world's list of changes, or -1
};

} // namespace lantern
