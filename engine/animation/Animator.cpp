/*
 * Runs state machines on layers of timed states, driven by named triggers. setTrigger, play and
 * rebind only record what is wanted; the states change in update, which restarts the layers if
 * asked, applies the queued plays, then lets each layer take at most one transition before its
 * time moves on. current_ runs parallel to layers and holds indices into their states, so
 * resetLayers must size it before the other steps index it. Each entry into a state goes through
 * enter, which also keeps the entry counts.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// A length of 0 or less (or NaN) is a clip that is over as soon as it starts.
bool hasLength(const AnimatorState& state) {
    return state.length > 0.0f;
}

} // namespace

void Animator::onCreated() {
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        if (layer.states.empty())
            reportProblemOnce(*this, reported_, "layer:" + layer.name, Outcome::NotDone,
                              "layer '{}' has no states; it stays empty", layer.name);
        else if (!layer.defaultState.empty() && stateIndex(l, layer.defaultState) < 0)
            reportProblemOnce(*this, reported_, "default:" + layer.name, Outcome::Fallback,
                              "layer '{}' has no state '{}' to start in; it starts in '{}'", layer.name,
                              layer.defaultState, layer.states.front().name);
    }
    for (const AnimatorTransition& t : transitions)
        if (std::find(triggers.begin(), triggers.end(), t.trigger) == triggers.end())
            reportProblemOnce(
                *this, reported_, "transition:" + t.trigger, Outcome::NotDone,
                "a transition to '{}' waits for trigger '{}', which is not one of its triggers; it "
                "never fires",
                t.to, t.trigger);
    resetLayers();
}

void Animator::onEnabled() {
    service<Animation>().add(*this);
}

void Animator::onDisabled() {
    service<Animation>().remove(*this);
}

// ---- parameters ----

void Animator::setTrigger(std::string_view name) {
    if (std::find(triggers.begin(), triggers.end(), name) == triggers.end()) {
        if (reported_.first("trigger:" + std::string(name)))
            log().warning("Animator on '{}': no trigger '{}'; setting it does nothing.", gameObject().path(),
                          name);
        return;
    }
    fired_.emplace_back(name);
    if (!isTriggerSet(name))
        set_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    std::erase(set_, name);
}

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(set_.begin(), set_.end(), name) != set_.end();
}

// Takes the trigger away with the answer, so a later layer in the same update no longer sees it.
// One erase is enough because setTrigger keeps set_ free of duplicates.
bool Animator::consume(const std::string& trigger) {
    auto it = std::find(set_.begin(), set_.end(), trigger);
    if (it == set_.end())
        return false;
    set_.erase(it);
    return true;
}

// ---- control ----

void Animator::rebind() {
    rebindPending_ = true;
    // The clearing happens now but the reset waits for update, so a trigger set or a play queued
    // after this call survives and acts on the fresh default states.
    set_.clear();
    plays_.clear();
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (!std::isfinite(normalizedTime)) {
        log().warning("Animator on '{}': play('{}') at normalised time {} refused; playing from the start.",
                      gameObject().path(), state, normalizedTime);
        normalizedTime = 0.0f;
    }
    if (layer >= static_cast<int>(layers.size())) {
        if (reported_.first(fmt::format("layer:{}", layer)))
            log().warning("Animator on '{}': no layer {} to play '{}' on; nothing changes.",
                          gameObject().path(), layer, state);
        return;
    }
    // A negative layer means a search, and the lowest layer holding the state wins. The index
    // found is queued rather than the name, which is why update checks it against the layers
    // again.
    if (layer < 0) {
        for (std::size_t l = 0; l < layers.size(); ++l)
            if (int index = stateIndex(l, state); index >= 0) {
                plays_.push_back(PendingPlay{l, index, normalizedTime});
                return;
            }
        if (reported_.first("state:" + std::string(state)))
            log().warning("Animator on '{}': no layer has a state '{}'; playing it changes nothing.",
                          gameObject().path(), state);
        return;
    }
    const auto l = static_cast<std::size_t>(layer);
    const int index = stateIndex(l, state);
    if (index < 0) {
        if (reported_.first(fmt::format("state:{}:{}", layer, state)))
            log().warning("Animator on '{}': layer '{}' has no state '{}'; playing it changes nothing.",
                          gameObject().path(), layers[l].name, state);
        return;
    }
    plays_.push_back(PendingPlay{l, index, normalizedTime});
}

void Animator::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f; // the engine never passes one; a caller's bad value must not corrupt the times
    // Layers edited by code since the last update start again from their defaults.
    if (rebindPending_ || current_.size() != layers.size()) {
        rebindPending_ = false;
        resetLayers();
    }
    // Queued plays run in the order asked, so the last one for a layer decides its state, though
    // each one applied counts as an entry.
    std::vector<PendingPlay> plays;
    plays.swap(plays_);
    for (const PendingPlay& p : plays) {
        if (p.layer >= layers.size() || p.state < 0 ||
            static_cast<std::size_t>(p.state) >= layers[p.layer].states.size())
            continue; // the layers changed since the play was asked for
        const AnimatorState& s = layers[p.layer].states[static_cast<std::size_t>(p.state)];
        // Turns the fraction into seconds: 0.5 of a 2 second state enters at 1.0, and this
        // update's dt is still added on top. A state without length has no fraction to convert, so
        // it enters at 0.
        enter(p.layer, p.state, hasLength(s) ? p.normalizedTime * s.length : 0.0f);
    }
    // Layers go in index order, so a lower one gets first claim on a shared trigger. The
    // transition precedes the time step, so a state entered here already receives this dt, and one
    // about to end can still be left by its trigger.
    for (std::size_t l = 0; l < layers.size(); ++l) {
        applyTransition(l);
        advance(l, dt);
    }
}

// ---- reading ----

std::string Animator::currentState(std::size_t layer) const {
    if (layer >= current_.size() || layer >= layers.size() || current_[layer].state < 0)
        return "";
    const auto& states = layers[layer].states;
    const auto index = static_cast<std::size_t>(current_[layer].state);
    return index < states.size() ? states[index].name : "";
}

float Animator::normalizedTime(std::size_t layer) const {
    if (layer >= current_.size() || layer >= layers.size() || current_[layer].state < 0)
        return 0.0f;
    const auto& states = layers[layer].states;
    const auto index = static_cast<std::size_t>(current_[layer].state);
    if (index >= states.size())
        return 0.0f;
    // Time is not wrapped at the end of a state, so a looping 2 second state reads 2.5 after 5
    // seconds, and a finished one that stays goes beyond 1. Without length it reads 1, avoiding
    // the division.
    return hasLength(states[index]) ? current_[layer].time / states[index].length : 1.0f;
}

int Animator::timesEntered(std::string_view state) const {
    for (const auto& [name, count] : entered_)
        if (name == state)
            return count;
    return 0;
}

// ---- internals ----

void Animator::resetLayers() {
    current_.assign(layers.size(), LayerState{});
    for (std::size_t l = 0; l < layers.size(); ++l) {
        if (layers[l].states.empty())
            continue;
        const int index = stateIndex(l, layers[l].defaultState);
        enter(l, index >= 0 ? index : 0, 0.0f);
    }
}

void Animator::enter(std::size_t layer, int state, float seconds) {
    current_[layer] = LayerState{state, seconds};
    const std::string& name = layers[layer].states[static_cast<std::size_t>(state)].name;
    for (auto& [entered, count] : entered_)
        if (entered == name) {
            ++count;
            return;
        }
    entered_.emplace_back(name, 1);
}

bool Animator::transitionOnLayer(const AnimatorTransition& t, std::size_t layer) const {
    if (!t.layer.empty())
        return layers[layer].name == t.layer && stateIndex(layer, t.to) >= 0;
    // Without a layer name just the first layer holding `to` qualifies: if layers 1 and 2 both
    // have it, layer 2 gets false.
    for (std::size_t l = 0; l < layers.size(); ++l)
        if (stateIndex(l, t.to) >= 0)
            return l == layer;
    return false;
}

// One transition a layer and update: those from any state come first, then those from the current
// state, each in list order; the first whose trigger is set consumes it.
void Animator::applyTransition(std::size_t layer) {
    if (set_.empty() || current_[layer].state < 0)
        return;
    const std::string current = currentState(layer);
    for (const bool anyState : {true, false})
        for (const AnimatorTransition& t : transitions) {
            if (t.from.empty() != anyState || (!anyState && t.from != current))
                continue;
            // The layer test must come first: consume erases the trigger, which would otherwise be
            // lost on a transition meant for another layer.
            if (!transitionOnLayer(t, layer) || !consume(t.trigger))
                continue;
            // The target exists, since transitionOnLayer checked it. It may be the state the layer
            // is already in, which then restarts at 0 and counts as entered again.
            enter(layer, stateIndex(layer, t.to), 0.0f);
            return;
        }
}

void Animator::advance(std::size_t layer, float dt) {
    // A reference suffices because enter overwrites the element in place without resizing
    // current_, so the loop below sees each new state through it.
    LayerState& now = current_[layer];
    if (now.state < 0)
        return;
    now.time += dt;
    const auto& states = layers[layer].states;
    // A chain of states that end at once must not spin: each state is passed at most once.
    for (std::size_t hops = 0; hops < states.size(); ++hops) {
        const AnimatorState& s = states[static_cast<std::size_t>(now.state)];
        if (s.loop || (hasLength(s) && now.time < s.length) || s.next.empty())
            return;
        const int next = stateIndex(layer, s.next);
        if (next < 0) {
            reportProblemOnce(*this, reported_, "next:" + s.next, Outcome::NotDone,
                              "state '{}' goes on to '{}', which layer '{}' does not hold; it stays", s.name,
                              s.next, layers[layer].name);
            return;
        }
        // Time beyond the end carries over: 1.3 seconds into a 1.0 second state enters the next at
        // 0.3, and if that one lasts 0.2 and has a next, the loop moves on again with 0.1. A state
        // without length passes on all its time.
        const float left = hasLength(s) ? now.time - s.length : now.time;
        enter(layer, next, left);
    }
}

int Animator::stateIndex(std::size_t layer, std::string_view name) const {
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace lantern
