#include "engine/physics/internal/TriggerPairs.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace lantern::physics {

void TriggerPairs::beginStep() {
    ++step_;
    seen_.clear();
}

void TriggerPairs::observe(ColliderRec& trigger, ColliderRec& other) {
    if (trigger.removing || other.removing)
        return;
    const Key key{trigger.id, other.id};
    auto [it, added] = pairs_.try_emplace(key);
    Pair& pair = it->second;
    if (added) {
        pair.trigger = &trigger;
        pair.other = &other;
        pair.triggerRef = Ref<Collider>(trigger.collider);
        pair.otherRef = Ref<Collider>(other.collider);
        pair.serial = ++serial_;
        ++trigger.pairCount;
        ++other.pairCount;
    } else if (pair.lastSeen == step_) {
        return; // several contact points of one pair
    }
    pair.lastSeen = step_;
    seen_.push_back(key);
}

void TriggerPairs::dispatch() {
    ending_.clear();
    for (const auto& [key, pair] : pairs_)
        if (pair.lastSeen != step_)
            ending_.push_back(key);
    exitAll(ending_);

    // seen_ is not touched by callbacks: only a step fills it.
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        auto it = pairs_.find(seen_[i]);
        if (it == pairs_.end())
            continue; // ended by an earlier callback
        Pair& pair = it->second;
        const Phase phase = pair.entered ? Phase::Stay : Phase::Enter;
        pair.entered = true;
        deliver(phase, seen_[i], pair.triggerRef, pair.otherRef);
    }
}

void TriggerPairs::endPairsOf(const ColliderRec& rec) {
    if (rec.pairCount == 0)
        return;
    // A local list: exits run callbacks, which may end more pairs (and nest here).
    std::vector<Key> keys;
    for (const auto& [key, pair] : pairs_)
        if (key.trigger == rec.id || key.other == rec.id)
            keys.push_back(key);
    exitAll(keys);
}

void TriggerPairs::exitAll(std::vector<Key>& keys) {
    std::sort(keys.begin(), keys.end(),
              [this](const Key& a, const Key& b) { return pairs_.at(a).serial < pairs_.at(b).serial; });
    // Nested calls (callbacks that end more pairs) bring lists of their own.
    for (const Key& key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end())
            continue;
        Ref<Collider> trigger = it->second.triggerRef;
        Ref<Collider> other = it->second.otherRef;
        const bool entered = it->second.entered;
        erase(it);
        if (entered)
            deliver(Phase::Exit, key, std::move(trigger), std::move(other));
    }
}

void TriggerPairs::erase(std::unordered_map<Key, Pair, KeyHash>::iterator it) {
    --it->second.trigger->pairCount;
    --it->second.other->pairCount;
    pairs_.erase(it);
}

void TriggerPairs::clear() {
    while (!pairs_.empty())
        erase(pairs_.begin());
    seen_.clear();
}

void TriggerPairs::deliver(Phase phase, const Key& key, Ref<Collider> trigger, Ref<Collider> other) {
    Collider* t = trigger.get();
    if (!t || !other)
        return;
    const std::size_t start = receivers_.size();
    // In edit mode only the types that run there are called.
    const World& world = t->gameObject().world();
    for (const auto& c : t->gameObject().components())
        if (!c->destroyed() && (c->type().callbacks & kTriggerCallback) && world.calls(*c))
            receivers_.emplace_back(c.get());
    for (std::size_t i = start; i < receivers_.size(); ++i) {
        // An enter or a stay stops once the pair has ended; an exit goes to every receiver.
        if (phase != Phase::Exit && !pairs_.contains(key))
            break;
        Component* receiver = receivers_[i].get();
        Collider* o = other.get();
        if (!o || !trigger)
            break;
        if (!receiver)
            continue;
        switch (phase) {
        case Phase::Enter:
            receiver->onTriggerEnter(*o);
            break;
        case Phase::Stay:
            receiver->onTriggerStay(*o);
            break;
        case Phase::Exit:
            receiver->onTriggerExit(*o);
            break;
        }
    }
    receivers_.erase(receivers_.begin() + static_cast<std::ptrdiff_t>(start), receivers_.end());
}

} // namespace lantern::physics
