/*
 * Keeps one list of object pointers per tag id, indexed by the id itself, and answers tag searches
 * from it. An object's tagSlot_ names its place in its list and is -1 when it is on none. Removing
 * leaves a null entry, so searches test for null as well as for inactive or dying objects.
 */
#include "engine/scene/TagIndex.h"

#include "engine/scene/GameObject.h"

namespace lantern {

namespace {
bool findable(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->destroying();
}
} // namespace

void TagIndex::add(GameObject& object) {
    // Uses the tag id the object has now, so an object changing its tag must be removed before the
    // id changes and added after.
    const auto id = static_cast<std::size_t>(object.tagId_);
    if (tagged_.size() <= id)
        tagged_.resize(id + 1);
    object.tagSlot_ = static_cast<std::int32_t>(tagged_[id].objects.size());
    tagged_[id].objects.push_back(&object);
}

void TagIndex::remove(GameObject& object) {
    const auto id = static_cast<std::size_t>(object.tagId_);
    if (id >= tagged_.size() || object.tagSlot_ < 0)
        return;
    TagList& list = tagged_[id];
    list.objects[static_cast<std::size_t>(object.tagSlot_)] = nullptr;
    object.tagSlot_ = -1;
    ++list.holes;
    if (held_ == 0)
        compactIfHalfHoles(list);
}

void TagIndex::releaseCompaction() {
    // Only the outermost release compacts.
    if (--held_ > 0)
        return;
    for (TagList& list : tagged_)
        compactIfHalfHoles(list);
}

void TagIndex::compactIfHalfHoles(TagList& list) {
    // Exactly half is still tolerated: 2 holes in 4 slots stay, 3 in 4 compact.
    if (list.holes * 2 <= list.objects.size())
        return;
    std::size_t out = 0;
    for (GameObject* o : list.objects)
        if (o) {
            // The slot has to follow the object, or a later remove() would clear another object's
            // entry.
            o->tagSlot_ = static_cast<std::int32_t>(out);
            list.objects[out++] = o;
        }
    list.objects.resize(out);
    list.holes = 0;
}

const TagIndex::TagList* TagIndex::list(int tagId) const {
    const auto id = static_cast<std::size_t>(tagId);
    return id < tagged_.size() ? &tagged_[id] : nullptr;
}

GameObject* TagIndex::firstActive(int tagId) const {
    if (const TagList* l = list(tagId))
        for (GameObject* o : l->objects)
            if (findable(o))
                return o;
    return nullptr;
}

std::vector<GameObject*> TagIndex::allActive(int tagId) const {
    std::vector<GameObject*> out;
    if (const TagList* l = list(tagId))
        for (GameObject* o : l->objects)
            if (findable(o))
                out.push_back(o);
    return out;
}

} // namespace lantern
