#pragma once

// Where the physics world's rigid bodies live. Included only by engine/physics/*.cpp.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace lantern::physics {

class BodyPool;

// Frees a collision object made by the world: back to its pool, or with delete when it has none.
struct ObjectRelease {
    BodyPool* pool = nullptr;
    void operator()(btCollisionObject* object) const;
};
using ObjectPtr = std::unique_ptr<btCollisionObject, ObjectRelease>;
using BodyPtr = std::unique_ptr<btRigidBody, ObjectRelease>;

// Rigid bodies side by side in blocks. Bullet walks every body several times a step, resting or
// not, and bodies scattered among the scene's objects and records make each walk miss the cache
// far more (a hand-written program's bodies, made one after the other, lie side by side).
class BodyPool {
public:
    BodyPool() = default;
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;

    BodyPtr make(const btRigidBody::btRigidBodyConstructionInfo& info);
    void release(btRigidBody* body);

private:
    static constexpr std::size_t kBlock = 256; // bodies
    struct Slot {
        alignas(btRigidBody) std::byte bytes[sizeof(btRigidBody)];
    };
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<Slot*> free_; // released slots, reused first
    std::size_t usedInLast_ = kBlock;
};

} // namespace lantern::physics
