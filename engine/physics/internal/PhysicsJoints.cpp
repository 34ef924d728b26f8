// The physics world's hinges: constraints made from HingeJoint fields, rebuilt when they change.

#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/scene/FieldProblem.h"

#include <algorithm>
#include <cmath>

namespace lantern {

using namespace physics;

// Makes the constraint from the component's fields and the bodies' present poses. Every early
// return leaves j.constraint null, and syncJoint takes that as a reason to try again at its next
// call, so a joint whose connected body is late needs no other bookkeeping.
void PhysicsWorld::Impl::buildJoint(JointRec& j) {
    HingeJoint& h = *j.joint;
    const GameObject& o = h.gameObject();
    // Keyed by the whole text: a new bad value is told again.
    auto report = [&](const std::string& problem) {
        reportProblemOnce(h, j.reports, problem, Outcome::NotDone, "{}; the joint holds nothing", problem);
    };
    auto own = bodyOf.find(&o);
    if (own == bodyOf.end()) {
        report("the object has no live Rigidbody");
        return;
    }
    BodyRec* a = own->second;
    BodyRec* b = nullptr;
    if (h.connectedBody.assigned()) {
        Rigidbody* connected = h.connectedBody.get();
        if (!connected) {
            report("field 'connectedBody' refers to a destroyed Rigidbody");
            return;
        }
        b = rec(*connected);
        if (!b || !b->inWorld)
            return; // waits until the connected body is live
        if (b == a) {
            report("field 'connectedBody' is the object's own Rigidbody");
            return;
        }
    }
    if (!isFinite(h.anchor)) {
        report(fmt::format("field 'anchor' must be finite, got {}", shown(h.anchor)));
        return;
    }
    if (!isFinite(h.axis) || glm::length(h.axis) < 1e-6f) {
        report(
            fmt::format("field 'axis' must be a finite direction that is not zero, got {}", shown(h.axis)));
        return;
    }
    // The checks above have passed, so their problems may be told anew if they come back. This
    // must stay ahead of applyLimits, which files its own reports in the same place.
    j.reports.clearAll();
    const Transform& t = h.transform();
    const btVector3 pivot = toBt(t.transformPoint(h.anchor));
    const btVector3 axis = toBt(glm::normalize(t.rotation() * glm::normalize(h.axis)));
    btVector3 x;
    btVector3 y;
    btPlaneSpace1(axis, x, y);
    btTransform frame;
    frame.setOrigin(pivot);
    // Bullet's hinge turns about the z axis of its frame, so the axis is the third column;
    // setValue takes the numbers row by row.
    frame.getBasis().setValue(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
    // Both frames are the same world frame now: the angle is measured from this pose.
    const btTransform inA = a->rigid->getWorldTransform().inverse() * frame;
    if (b) {
        const btTransform inB = b->rigid->getWorldTransform().inverse() * frame;
        j.constraint = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, inA, inB);
    } else {
        j.constraint = std::make_unique<btHingeConstraint>(*a->rigid, inA);
    }
    j.a = a;
    j.b = b;
    j.anchor = h.anchor;
    j.axis = h.axis;
    // Kept to be compared, not followed: when the connected Rigidbody is destroyed, get() gives
    // null, which differs from this pointer and makes syncJoint drop the constraint.
    j.connected = h.connectedBody.get();
    applyLimits(j);
    // The true turns off collisions between the two linked bodies, which often overlap at the
    // hinge.
    dynamics.addConstraint(j.constraint.get(), true);
    // A sleeping body would not answer to the new constraint until something else woke it.
    a->rigid->activate(true);
    if (b)
        b->rigid->activate(true);
}

// The anchor, axis and connected body are built into the constraint's frames, so a change to one
// needs a new constraint, whose angle starts at zero in the current pose. The limits can be
// changed in place, which keeps that zero.
void PhysicsWorld::Impl::syncJoint(JointRec& j) {
    const HingeJoint& h = *j.joint;
    if (j.constraint &&
        (!sameBits(h.anchor, j.anchor) || !sameBits(h.axis, j.axis) || h.connectedBody.get() != j.connected))
        dropConstraint(j);
    if (!j.constraint) {
        buildJoint(j);
        return;
    }
    // Compared by bits because NaN differs from itself: with != a NaN limit would be applied again
    // at every sync.
    if (h.useLimits != j.useLimits || !sameBits(h.minAngle, j.minAngle) || !sameBits(h.maxAngle, j.maxAngle))
        applyLimits(j);
}

// Needs a live constraint. The raw fields are recorded before they are checked, so a bad value
// counts as applied and syncJoint does not return here until a field changes.
void PhysicsWorld::Impl::applyLimits(JointRec& j) {
    const HingeJoint& h = *j.joint;
    j.useLimits = h.useLimits;
    j.minAngle = h.minAngle;
    j.maxAngle = h.maxAngle;
    if (!h.useLimits) {
        j.constraint->setLimit(1.0f, -1.0f); // a low limit above the high one: free
        return;
    }
    float lo = h.minAngle;
    float hi = h.maxAngle;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        reportProblemOnce(
            h, j.reports, "limits", Outcome::Fallback,
            "fields 'minAngle' and 'maxAngle' must be finite, got {} and {}; the hinge swings free", lo, hi);
        j.constraint->setLimit(1.0f, -1.0f);
        return;
    }
    if (lo > hi) {
        reportFieldOnce(h, j.reports, Outcome::Fallback, "minAngle",
                        "({}) is above 'maxAngle' ({}); they are swapped", lo, hi);
        std::swap(lo, hi);
    }
    // Runs after the swap, so the order holds: fields of 200 and -30 become -30 to 180 degrees.
    lo = std::clamp(lo, -180.0f, 180.0f);
    hi = std::clamp(hi, -180.0f, 180.0f);
    const float a = glm::radians(lo) * kAngleSign;
    const float b = glm::radians(hi) * kAngleSign;
    // A negative kAngleSign turns the range round: -30 to 90 would become 30 to -90, and a low
    // limit above the high one means free to Bullet. Taking the smaller and the larger gives -90
    // to 30.
    j.constraint->setLimit(std::min(a, b), std::max(a, b));
}

// The dynamics world holds a bare pointer to the constraint, so it is taken out there before it is
// destroyed. Calling this with no constraint is harmless and still clears both body pointers.
void PhysicsWorld::Impl::dropConstraint(JointRec& j) {
    if (j.constraint) {
        dynamics.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.a = nullptr;
    j.b = nullptr;
}

} // namespace lantern
