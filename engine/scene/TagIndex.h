#pragma once

#include <cstddef>
#include <vector>

namespace lantern {

class GameObject;

// The world's objects by tag id, in creation order, so that finding by tag does not walk the
// scenes. Each object keeps its slot in its tag's list: removal leaves a hole (order is kept, as
// finding returns the first in creation order), and a list is compacted once half of it is holes.
class TagIndex {
public:
    // Indexes the object under its current tag id.
    void add(GameObject& object);
    // Takes the object out of its current tag id's list, if it is in it.
    void remove(GameObject& object);
    // While held (nested holds count), removals only leave holes; the release compacts each list
    // that is half holes by then, once (see TickLists::holdCompaction).
    void holdCompaction() { ++held_; }
    void releaseCompaction();
    // The first, or every, active object carrying the tag id that is not being destroyed.
    GameObject* firstActive(int tagId) const;
    std::vector<GameObject*> allActive(int tagId) const;

private:
    struct TagList {
        std::vector<GameObject*> objects; // creation order; removed ones are null until compacted
        std::size_t holes = 0;
    };

    const TagList* list(int tagId) const;
    static void compactIfHalfHoles(TagList& list);

    std::vector<TagList> tagged_; // by tag id
    int held_ = 0;
};

} // namespace lantern
