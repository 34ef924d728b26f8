#pragma once

// The trigger pairs of the physics world. Included only by engine/physics/*.cpp.

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lantern {

class Collider;
class Component;

namespace physics {

struct ColliderRec;

// Pairs of (trigger collider, other collider) that overlap, each step's overlaps compared with
// the last step's: enter for a new pair, stay for one that persists, exit for one that ended.
// Each is delivered to the behaviours on the trigger's object whose type takes trigger callbacks.
// Callbacks may change anything: every call re-checks that the pair and both colliders are still
// there, and nothing is held across a call but ids and safe references.
class TriggerPairs {
public:
    // One physics step: observe() each overlap found, then dispatch().
    void beginStep();
    void observe(ColliderRec& trigger, ColliderRec& other);
    void dispatch();

    // Ends every pair of rec at once, with its exit: the collider stops being live.
    void endPairsOf(const ColliderRec& rec);
    // Forgets every pair without callbacks (teardown).
    void clear();
    std::size_t size() const { return pairs_.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        std::uint64_t trigger = 0;
        std::uint64_t other = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(k.trigger * 0x9e3779b97f4a7c15ull ^ k.other);
        }
    };
    struct Pair {
        ColliderRec* trigger = nullptr; // valid while the pair exists
        ColliderRec* other = nullptr;
        Ref<Collider> triggerRef;
        Ref<Collider> otherRef;
        std::uint64_t serial = 0; // begin order, for a fixed exit order
        std::uint64_t lastSeen = 0;
        bool entered = false;
    };

    void erase(std::unordered_map<Key, Pair, KeyHash>::iterator it);
    void exitAll(std::vector<Key>& keys);
    void deliver(Phase phase, const Key& key, Ref<Collider> trigger, Ref<Collider> other);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Key> seen_;                 // this step's overlaps, in the order found
    std::vector<Key> ending_;               // scratch for the exits of a step
    std::vector<Ref<Component>> receivers_; // a stack: deliveries nest when callbacks end pairs
    std::uint64_t step_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace physics
} // namespace lantern
