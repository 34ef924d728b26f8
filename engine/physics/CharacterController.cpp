#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace lantern {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
// World units. Motions shorter than this are done; a surface this much beyond the skin still
// counts as touched; overlaps shallower than this are left alone.
constexpr float kMinMove = 1e-5f;
constexpr float kContactSlack = 0.01f;
constexpr float kPenetrationTolerance = 0.001f;
// The least gap kept: sweeps that start exactly in contact are not told reliably.
constexpr float kMinSkin = 0.002f;
// Backing off by the skin along a grazing approach would go far back; it goes at most
// skinWidth / this (the cosine of the approach) back.
constexpr float kMinApproach = 0.2f;
// The rays that look at the face behind a contact (a slope, a step's side or top), world units:
// how far above, inside, behind and below the contact point they start.
constexpr float kProbeRise = 0.1f;
constexpr float kProbeInset = 0.01f;
constexpr float kProbeBack = 0.05f;
constexpr float kProbeBelow = 0.001f;
// Normals closer than this (a cosine, about 5 degrees) belong to one face.
constexpr float kSameFace = 0.996f;

Vec3 flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

// One move through the physics world: up (a jump, and the lift to step over a ledge), sideways
// sliding along what it meets, then down (the fall, taking the lift back, and keeping to the
// ground). Positions are the capsule's centre in world units.
class CharacterController::Mover {
public:
    struct Result {
        Vec3 position{0.0f};
        CollisionFlags flags = CollisionFlags::None;
        bool grounded = false;
    };

    Mover(const CharacterController& self, const PhysicsWorld& world, float radius, float height,
          std::uint32_t mask)
        : self_(self), world_(world), radius_(radius), height_(height), mask_(mask),
          skin_(std::max(self.skinWidth, kMinSkin)), stepOffset_(self.stepOffset),
          minUp_(std::cos(glm::radians(self.slopeLimit)) - 1e-4f) {}

    // Out of whatever moved into it since the last move (a door, a platform, a spawn point).
    Vec3 depenetrate(Vec3 p) {
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            world_.capsuleOverlaps(p, radius_, height_, mask_, &self_, kPenetrationTolerance, overlaps_);
            if (overlaps_.empty())
                break;
            const auto deepest =
                std::max_element(overlaps_.begin(), overlaps_.end(),
                                 [](const auto& a, const auto& b) { return a.depth < b.depth; });
            p += deepest->normal * (deepest->depth + kPenetrationTolerance);
        }
        return p;
    }

    // Where the move starts: the ledges it may stand on are measured from the ground under it.
    void startAt(const Vec3& p) {
        stepTop_ = p.y - std::max(0.5f * height_, radius_) - skin_ + stepOffset_ + kContactSlack;
    }

    bool groundBelow(const Vec3& p) const {
        const Leg leg = go(p, -axes::up, 0.0f);
        return leg.hit && ground(*leg.hit);
    }

    Result run(Vec3 p, const Vec3& sideways, float vertical, float stepUp, float snap) const {
        Result out;
        const float jump = std::max(0.0f, vertical);
        float lifted = 0.0f;
        if (jump + stepUp > kMinMove) {
            const Leg leg = go(p, axes::up, jump + stepUp);
            if (leg.hit && jump > 0.0f)
                out.flags = out.flags | CollisionFlags::Above;
            lifted = std::max(0.0f, leg.t - jump);
            p += axes::up * leg.t;
        }
        bool touched = false;
        p = slideSideways(p, sideways, touched);
        if (touched)
            out.flags = out.flags | CollisionFlags::Sides;
        touched = false;
        p = descend(p, std::max(0.0f, -vertical) + lifted, snap, touched, out.grounded);
        if (touched)
            out.flags = out.flags | CollisionFlags::Below;
        out.position = p;
        return out;
    }

private:
    // How far a straight move gets (t), and the surface it ends against, if any: it stops where
    // the skin would be breached, and a surface within the skin (and a little) at the end counts.
    struct Leg {
        float t = 0.0f;
        std::optional<RaycastHit> hit;
    };
    Leg go(const Vec3& from, const Vec3& dir, float length) const {
        const float lookAhead = skin_ / kMinApproach + kContactSlack;
        auto hit = world_.capsuleCast(from, radius_, height_, dir, length + lookAhead, mask_, &self_);
        if (!hit)
            return {length, std::nullopt};
        // Along a grazing approach the skin is kept across the surface, not along the way.
        const float approach = std::max(-glm::dot(dir, hit->normal), kMinApproach);
        const float limit = hit->distance - skin_ / approach;
        if (limit > length + kContactSlack)
            return {length, std::nullopt};
        return {std::clamp(limit, 0.0f, length), std::move(hit)};
    }

    bool walkable(const Vec3& normal) const { return normal.y >= minUp_; }

    // The contact normal of an edge leans between the faces that meet there: a ray just beside
    // the contact tells the face itself. Ahead: the face below the contact, which is a step's side
    // (a wall) even where its edge is met low on the capsule.
    Vec3 faceAhead(const RaycastHit& hit) const {
        const Vec3 out = flat(hit.normal);
        if (glm::length(out) < 1e-3f)
            return hit.normal;
        const Vec3 n = glm::normalize(out);
        const Ray ray{hit.point + n * kProbeBack - axes::up * kProbeBelow, -n};
        const auto face = world_.raycastSolid(ray, 2.0f * kProbeBack, mask_, &self_);
        return face ? face->normal : hit.normal;
    }
    // Beneath: the face just inside the contact, which is a step's top where its edge holds the
    // capsule up.
    Vec3 faceBeneath(const RaycastHit& hit) const {
        const Vec3 out = flat(hit.normal);
        const Vec3 inset = glm::length(out) < 1e-3f ? Vec3(0.0f) : -glm::normalize(out) * kProbeInset;
        const Ray ray{hit.point + inset + axes::up * kProbeRise, -axes::up};
        const auto face = world_.raycastSolid(ray, 2.0f * kProbeRise, mask_, &self_);
        return face ? face->normal : hit.normal;
    }
    bool walkableAhead(const RaycastHit& hit) const {
        return walkable(hit.normal) && walkable(faceAhead(hit));
    }
    // Ground to stand on: a walkable face, or the edge of one (a step's top) no higher above the
    // ground it started on than stepOffset, so that a higher ledge is not climbed bit by bit.
    bool ground(const RaycastHit& hit) const {
        const Vec3 face = faceBeneath(hit);
        if (glm::dot(face, hit.normal) >= kSameFace)
            return walkable(hit.normal);
        return (walkable(face) || walkable(hit.normal)) && hit.point.y <= stepTop_;
    }

    // Slides along walls (kept level: a wall is never climbed) and up walkable slopes.
    Vec3 slideSideways(Vec3 p, const Vec3& motion, bool& touched) const {
        Vec3 remaining = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float length = glm::length(remaining);
            if (length < kMinMove)
                break;
            const Vec3 dir = remaining / length;
            const Leg leg = go(p, dir, length);
            p += dir * leg.t;
            if (!leg.hit)
                break;
            touched = true;
            const Vec3 rest = dir * (length - leg.t);
            Vec3 plane = leg.hit->normal;
            if (!walkableAhead(*leg.hit)) {
                const Vec3 level = flat(plane);
                if (glm::length(level) > 1e-3f)
                    plane = glm::normalize(level);
            }
            remaining = rest - plane * glm::dot(rest, plane);
            // Turned back against the way it was sent (into a corner): stop rather than jitter.
            if (glm::dot(remaining, motion) <= 0.0f)
                break;
        }
        return p;
    }

    // Comes down by `down`, and by up to `snap` more onto ground; slides down what is too steep
    // to stand on.
    Vec3 descend(Vec3 p, float down, float snap, bool& touched, bool& grounded) const {
        const Vec3 dir = -axes::up;
        Leg leg = go(p, dir, down);
        p += dir * leg.t;
        if (!leg.hit) {
            if (snap > 0.0f) {
                const Leg reach = go(p, dir, snap);
                if (reach.hit && ground(*reach.hit)) {
                    touched = grounded = true;
                    p += dir * reach.t;
                }
            }
            return p;
        }
        touched = true;
        if (ground(*leg.hit)) {
            grounded = true;
            return p;
        }
        Vec3 rest = dir * (down - leg.t);
        for (int i = 0; i < kSlideIterations; ++i) {
            const Vec3 normal = leg.hit->normal;
            const Vec3 along = rest - normal * glm::dot(rest, normal);
            const float length = glm::length(along);
            if (length < kMinMove)
                break;
            const Vec3 slideDir = along / length;
            leg = go(p, slideDir, length);
            p += slideDir * leg.t;
            if (!leg.hit)
                break;
            if (leg.hit->normal.y > 0.0f && ground(*leg.hit)) {
                grounded = true;
                break;
            }
            rest = slideDir * (length - leg.t);
        }
        return p;
    }

    const CharacterController& self_;
    const PhysicsWorld& world_;
    float radius_;
    float height_;
    std::uint32_t mask_;
    float skin_;
    float stepOffset_;
    float minUp_;          // the least up component of a normal of walkable ground
    float stepTop_ = 0.0f; // the highest edge it may stand on in this move
    std::vector<CapsuleOverlap> overlaps_;
};

bool CharacterController::checkField(const char* field, float value, bool good, const char* rule) const {
    if (good) {
        reports_.clear(field);
        return true;
    }
    reportFieldOnce(*this, reports_, Outcome::NotDone, field,
                    "must be {}, got {}; the controller does not move", rule, value);
    return false;
}

bool CharacterController::sizeUsable() const {
    const bool r =
        checkField("radius", radius_, std::isfinite(radius_) && radius_ > 0.0f, "above zero and finite");
    const bool h =
        checkField("height", height_, std::isfinite(height_) && height_ > 0.0f, "above zero and finite");
    return r && h;
}

bool CharacterController::usable() const {
    auto finite = [](float v) { return std::isfinite(v); };
    bool ok = sizeUsable();
    ok = checkField("slopeLimit", slopeLimit, finite(slopeLimit) && slopeLimit >= 0.0f && slopeLimit <= 90.0f,
                    "between 0 and 90") &&
         ok;
    ok = checkField("stepOffset", stepOffset, finite(stepOffset) && stepOffset >= 0.0f,
                    "zero or more and finite") &&
         ok;
    ok = checkField("skinWidth", skinWidth, finite(skinWidth) && skinWidth >= 0.0f,
                    "zero or more and finite") &&
         ok;
    if (isFinite(center_)) {
        reports_.clear("center");
    } else {
        reportFieldOnce(*this, reports_, Outcome::NotDone, "center",
                        "must be finite, got {}; the controller does not move", shown(center_));
        ok = false;
    }
    if (!ok)
        return false;
    const Transform& t = transform();
    float r = 0.0f;
    float h = 0.0f;
    if (isFinite(t.transformPoint(center_)) && worldSize(t.lossyScale(), r, h)) {
        reports_.clear("transform");
        return true;
    }
    reportProblemOnce(*this, reports_, "transform", Outcome::NotDone,
                      "its transform (position {}, scale {}) leaves it no place or size; the controller "
                      "does not move",
                      shown(t.position()), shown(t.lossyScale()));
    return false;
}

bool CharacterController::worldSize(const Vec3& lossyScale, float& r, float& h) const {
    const Vec3 s = glm::abs(lossyScale);
    r = radius_ * std::max(s.x, s.z);
    h = height_ * s.y;
    return std::isfinite(r) && std::isfinite(h) && r > 0.0f && h > 0.0f;
}

void CharacterController::onEnabled() {
    usable(); // a bad value is told as the controller comes, not only once it is moved
    Collider::onEnabled();
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const Vec3& lossyScale) const {
    // Bad values are told by the controller itself (usable()), once, with what it does about them.
    float r = 0.0f;
    float h = 0.0f;
    if (!sizeUsable() || !worldSize(lossyScale, r, h))
        return nullptr;
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

CollisionFlags CharacterController::move(const Vec3& motion) {
    flags_ = CollisionFlags::None;
    if (!usable())
        return flags_;
    if (!isFinite(motion)) {
        if (reports_.first("motion"))
            log().warning("CharacterController on '{}': move {} refused, it is not finite.",
                          gameObject().path(), shown(motion));
        return flags_;
    }
    reports_.clear("motion");

    Transform& t = transform();
    const Vec3 start = t.transformPoint(center_);
    float r = 0.0f;
    float h = 0.0f;
    worldSize(t.lossyScale(), r, h);

    PhysicsWorld& physics = service<PhysicsWorld>();
    std::uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (physics.settings().layersCollide(gameObject().layer(), layer))
            mask |= 1u << layer;

    Mover mover(*this, physics, r, h, mask);
    const Vec3 from = mover.depenetrate(start);
    mover.startAt(from);
    const Vec3 sideways = flat(motion);
    const bool walking = glm::length(sideways) > kMinMove && motion.y <= 0.0f;
    const bool onGround = grounded_ || mover.groundBelow(from);
    const float snap = onGround && motion.y <= 0.0f ? stepOffset : 0.0f;
    // Lifted from where it hovers, the skin above the ground, so that its bottom clears exactly
    // stepOffset.
    const float stepUp =
        walking && onGround ? std::max(0.0f, stepOffset - std::max(skinWidth, kMinSkin)) : 0.0f;
    Mover::Result out = mover.run(from, sideways, motion.y, stepUp, snap);
    // Lifted onto ground too steep to stand on: that was a slope climbed by stepping, not a step.
    if (stepUp > 0.0f && !out.grounded && out.position.y > from.y + kMinMove)
        out = mover.run(from, sideways, motion.y, 0.0f, snap);

    t.setPosition(t.position() + (out.position - start));
    physics.syncPose(*this);
    grounded_ = out.grounded;
    flags_ = out.flags;
    return flags_;
}

Vec3 CharacterController::inputMotion(float dt) const {
    Input& input = service<Input>();
    Vec2 stick(input.getAxis(horizontalAxis), input.getAxis(verticalAxis));
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y))
        return Vec3(0.0f);
    if (glm::length(stick) > 1.0f)
        stick = glm::normalize(stick); // a diagonal is no faster than straight ahead

    const Transform* view = nullptr;
    if (GameObject* camera = viewCamera.get())
        view = &camera->transform();
    else if (Camera* main = Camera::main(gameObject().world()))
        view = &main->transform();
    Vec3 forward = axes::forward;
    if (view) {
        // Looking straight down, the top of the view is the way ahead.
        Vec3 heading = flat(view->forward());
        if (glm::length(heading) < 1e-4f)
            heading = flat(view->up());
        if (isFinite(heading) && glm::length(heading) >= 1e-4f)
            forward = glm::normalize(heading);
    }
    const Vec3 right = glm::cross(axes::up, forward);
    return (right * stick.x + forward * stick.y) * (moveSpeed * dt);
}

void CharacterController::onFrame(float dt) {
    if (!(dt > 0.0f))
        return; // paused: nothing moves, falls or turns
    // Turned first, so that the walk of this frame follows the new heading.
    if (lookFromInput)
        lookFromAxes(dt);
    if (moveFromInput)
        walkFromAxes(dt);
}

void CharacterController::lookFromAxes(float dt) {
    if (!checkField("lookSpeed", lookSpeed, std::isfinite(lookSpeed), "finite") ||
        !checkField("stickSpeed", stickSpeed, std::isfinite(stickSpeed), "finite"))
        return;
    const Input& input = service<Input>();
    const auto stick = [&](const std::string& axis) { return axis.empty() ? 0.0f : input.getAxis(axis); };
    // A value that is not finite (or a turn too large for a float) turns nothing, on that axis only.
    const float yaw = input.getAxis(lookAxisX) * lookSpeed + stick(stickAxisX) * stickSpeed * dt;
    const float up = input.getAxis(lookAxisY) * lookSpeed - stick(stickAxisY) * stickSpeed * dt;
    Transform& t = transform();
    if (std::isfinite(yaw) && yaw != 0.0f)
        t.setRotation(glm::angleAxis(glm::radians(yaw), axes::up) * t.rotation());
    if (GameObject* camera = lookCamera.get(); camera && std::isfinite(up) && up != 0.0f)
        pitch(camera->transform(), -up);
}

void CharacterController::pitch(Transform& camera, float degrees) {
    if (!checkField("maxPitch", maxPitch, std::isfinite(maxPitch) && maxPitch >= 0.0f && maxPitch <= 90.0f,
                    "between 0 and 90"))
        return;
    Vec3 euler = camera.localEulerAngles();
    const float current = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    euler.x = std::clamp(current + degrees, -maxPitch, maxPitch);
    camera.setLocalEulerAngles(euler);
}

void CharacterController::walkFromAxes(float dt) {
    if (!checkField("moveSpeed", moveSpeed, std::isfinite(moveSpeed) && moveSpeed >= 0.0f,
                    "zero or more and finite") ||
        !usable()) {
        fallVelocity_ = Vec3(0.0f);
        return;
    }
    Vec3 motion = inputMotion(dt);
    if (useGravity) {
        fallVelocity_ += service<PhysicsWorld>().settings().gravity * dt;
        motion += fallVelocity_ * dt;
    } else {
        fallVelocity_ = Vec3(0.0f);
    }
    const CollisionFlags touched = move(motion);
    if (grounded_)
        fallVelocity_ = Vec3(0.0f);
    else if (any(touched & CollisionFlags::Above) && fallVelocity_.y > 0.0f)
        fallVelocity_.y = 0.0f;
}

void CharacterController::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CharacterController::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

} // namespace lantern
