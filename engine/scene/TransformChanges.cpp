/*
 * Counts watches along parent chains and records watched transforms that changed. A transform's
 * changeSlot_ is its index in the list, or -1.
 */
#include "engine/scene/TransformChanges.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace lantern {

void TransformChanges::watch(Transform& t) {
    for (Transform* at = &t; at; at = at->parent())
        ++at->watchers_;
}

void TransformChanges::unwatch(Transform& t) {
    for (Transform* at = &t; at; at = at->parent())
        if (at->watchers_ > 0)
            --at->watchers_;
}

void TransformChanges::changed(Transform& t) {
    if (quiet_)
        return;
    // Callers check that the transform is not yet listed.
    t.changeSlot_ = static_cast<std::int32_t>(listed_.size());
    listed_.push_back(&t);
}

void TransformChanges::forget(Transform& t) {
    listed_[static_cast<std::size_t>(t.changeSlot_)] = nullptr;
    t.changeSlot_ = -1;
}

void TransformChanges::reparented(GameObject& object, GameObject* oldParent) {
    // This count covers the whole subtree: with 2 watches, each old ancestor loses 2 and each new
    // one gains 2. The object must already have its new parent here.
    const std::uint32_t watches = object.transform().watchers_;
    if (watches == 0)
        return;
    for (GameObject* o = oldParent; o; o = o->parent())
        o->transform().watchers_ -= std::min(watches, o->transform().watchers_);
    for (GameObject* o = object.parent(); o; o = o->parent())
        o->transform().watchers_ += watches;
    object.transform().noteChanged();
}

} // namespace lantern
