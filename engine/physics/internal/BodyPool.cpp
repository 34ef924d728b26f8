/*
 * Builds rigid bodies in place inside fixed blocks and takes their slots back for reuse. A body
 * leaves as a BodyPtr whose deleter calls release on this pool, so the pool must outlive every
 * body it made.
 */
#include "engine/physics/internal/BodyPool.h"

#include <new>

namespace lantern::physics {

void ObjectRelease::operator()(btCollisionObject* object) const {
    if (pool)
        pool->release(static_cast<btRigidBody*>(object));
    else
        delete object;
}

BodyPtr BodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    Slot* slot = nullptr;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // The count starts at kBlock, so the first call comes through here and blocks_.back() is
        // never asked of an empty list.
        if (usedInLast_ == kBlock) {
            blocks_.push_back(std::make_unique<Slot[]>(kBlock));
            usedInLast_ = 0;
        }
        slot = &blocks_.back()[usedInLast_++];
    }
    return BodyPtr(new (slot->bytes) btRigidBody(info), ObjectRelease{this});
}

void BodyPool::release(btRigidBody* body) {
    body->~btRigidBody();
    // The bytes are the slot's only member and start at its address, so the body's pointer is also
    // the slot's.
    free_.push_back(reinterpret_cast<Slot*>(body));
}

} // namespace lantern::physics
