/*
 * Keeps each component's place in the per-callback lists that walk() runs through. A slot of -1
 * means the component is not on that list; otherwise it is the index of its entry. Slots and
 * entries are changed together, in add, remove and compact.
 */
#include "engine/scene/TickLists.h"

#include "engine/scene/TypeRegistry.h"

#include <cstdint>
#include <iterator>

namespace lantern {

namespace {
// The callback each list calls, in TickList order.
constexpr std::uint32_t kTickBits[] = {kFrameCallback, kAfterFrameCallback, kPhysicsStepCallback,
                                       kOverlayCallback};
static_assert(std::size(kTickBits) == static_cast<std::size_t>(TickList::Count));
} // namespace

void TickLists::add(Component& c) {
    for (std::size_t l = 0; l < ticks_.size(); ++l) {
        // The slot test makes a second add() harmless: a component already listed is not listed
        // twice.
        if (!(c.type_->callbacks & kTickBits[l]) || c.tickSlots_[l] >= 0)
            continue;
        c.tickSlots_[l] = static_cast<std::int32_t>(ticks_[l].items.size());
        ticks_[l].items.push_back(&c);
    }
}

void TickLists::remove(Component& c) {
    for (std::size_t l = 0; l < ticks_.size(); ++l) {
        const std::int32_t slot = c.tickSlots_[l];
        if (slot < 0)
            continue;
        Tick& tick = ticks_[l];
        // Nulled rather than erased, since a walk may be going through this list by index.
        tick.items[static_cast<std::size_t>(slot)] = nullptr;
        tick.holes = true;
        ++tick.holeCount;
        c.tickSlots_[l] = -1;
        // Compacted after the next walk, or here once half the list is holes: O(1) a removal.
        if (held_ == 0)
            compactIfHalfHoles(l);
    }
}

void TickLists::releaseCompaction() {
    if (--held_ > 0)
        return;
    for (std::size_t l = 0; l < ticks_.size(); ++l)
        compactIfHalfHoles(l);
}

void TickLists::compactIfHalfHoles(std::size_t list) {
    const Tick& tick = ticks_[list];
    // Moving entries during a walk would make it skip some; walk() compacts when the outermost
    // walk ends.
    if (tick.walking == 0 && tick.holeCount * 2 > tick.items.size())
        compact(list);
}

void TickLists::compact(std::size_t list) {
    Tick& tick = ticks_[list];
    if (!tick.holes)
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < tick.items.size(); ++i) {
        Component* c = tick.items[i];
        if (!c)
            continue;
        c->tickSlots_[list] = static_cast<std::int32_t>(out);
        // Packs in place, keeping the order; out never passes i, so no unread entry is
        // overwritten.
        tick.items[out++] = c;
    }
    tick.items.resize(out);
    tick.holes = false;
    tick.holeCount = 0;
}

} // namespace lantern
