#pragma once

#include <cstddef>
#include <vector>

namespace lantern {

class GameObject;
class Transform;

// The transforms that changed since a mirror of the scene (the physics world) last looked, among
// those it watches: so that it visits what moved instead of every object it mirrors. A watch on a
// transform counts on it and on each of its ancestors, since moving any of them moves it; a
// watched transform that changes (its pose, its parent, its object's layer) is listed once until
// the list is taken. The world owns one list; objects reach it through their world.
class TransformChanges {
public:
    TransformChanges() = default;
    TransformChanges(const TransformChanges&) = delete;
    TransformChanges& operator=(const TransformChanges&) = delete;

    // One more (or one fewer) watch on t and its ancestors.
    void watch(Transform& t);
    void unwatch(Transform& t);

    // Calls visit(Transform&) for each transform listed since the last take, then empties the
    // list. What visit changes is listed for the next take; visit destroys nothing.
    template <class Visit> void take(Visit&& visit);
    std::size_t size() const { return listed_.size(); }

    // While quiet, changes are not listed: for the mirror writing back what it knows already.
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    friend class Transform;
    friend class World;
    void changed(Transform& t);
    void forget(Transform& t);
    // Moves the watches of object's subtree from the ancestors it had to those it now has.
    void reparented(GameObject& object, GameObject* oldParent);

    std::vector<Transform*> listed_; // null where a listed transform went away
    std::vector<Transform*> taking_;
    bool quiet_ = false;
};

} // namespace lantern

#include "engine/scene/Transform.h"

namespace lantern {

template <class Visit> void TransformChanges::take(Visit&& visit) {
    taking_.swap(listed_);
    listed_.clear();
    for (Transform* t : taking_)
        if (t)
            t->changeSlot_ = -1;
    for (Transform* t : taking_)
        if (t)
            visit(*t);
    taking_.clear();
}

} // namespace lantern
