#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <vector>

namespace lantern {

// The world's frame, after-frame, physics-step and overlay lists: a live component is on each
// list whose callback its type overrides. Edits while a list is walked are safe: entries added
// wait for the next walk, removed ones leave a hole that is skipped, and holes are compacted
// after the walk (or once half the list is holes, outside a walk). Each component keeps its slot
// in every list, so adding and removing cost O(1).
class TickLists {
public:
    // Puts a live component on the lists of the callbacks its type overrides.
    void add(Component& component);
    // Takes it off every list it is on.
    void remove(Component& component);
    // While held (nested holds count), removals only leave holes; the release compacts each list
    // that is half holes by then, once. A destroyed set then rewrites no slot of its own members
    // that are still to go, which a compaction each time half the list is holes did.
    void holdCompaction() { ++held_; }
    void releaseCompaction();
    // Calls `call` for each component on the list that has reached its first-frame point.
    template <class F> void walk(TickList list, F&& call);

private:
    struct Tick {
        std::vector<Component*> items;
        int walking = 0;
        bool holes = false;
        std::size_t holeCount = 0;
    };

    void compact(std::size_t list);
    void compactIfHalfHoles(std::size_t list);

    std::array<Tick, static_cast<std::size_t>(TickList::Count)> ticks_;
    int held_ = 0;
};

template <class F> void TickLists::walk(TickList list, F&& call) {
    const auto index = static_cast<std::size_t>(list);
    Tick& tick = ticks_[index];
    ++tick.walking;
    // Entries appended during the walk wait for the next one; removed ones are null; those that
    // have not reached their first-frame point yet wait for the next frame.
    const std::size_t count = tick.items.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = tick.items[i]; c && c->started_)
            call(*c);
    --tick.walking;
    if (tick.walking == 0)
        compact(index);
}

} // namespace lantern
