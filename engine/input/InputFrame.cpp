/*
 * Builds the snapshot for one frame out of what the devices sent since the last. beginFrame first
 * takes over new settings, then saves the old held states, then applies carried and queued events
 * in the order they came, and only then derives keys, touches, mouse, pad axes and slots; slots
 * come last because they read keys, mouse and pad axes. A key, button or touch event that this
 * frame cannot show yet goes into `carry_`, and so do later ones for the same key, button or
 * finger, which keeps their order. Smoothed axis values live on in `entryValues_` between frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The frame step of Input: the queued events become the snapshot that game code reads.

namespace lantern {

namespace {

bool finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

// Moves `value` toward `target` by at most `rate` x `dt`; a rate of 0 (or less) arrives at once.
float moveToward(float value, float target, float rate, float dt) {
    if (rate <= 0.0f)
        return target;
    float step = rate * dt;
    // Stopping at a target within one step prevents overshoot: from 0.9 toward 1 at rate 3 and dt
    // 0.1 the step is 0.3, so the result is 1, not 1.2.
    if (std::abs(target - value) <= step)
        return target;
    return value + (target > value ? step : -step);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

void Input::beginFrame(float realDeltaTime) {
    float dt = realDeltaTime;
    if (!std::isfinite(dt) || dt < 0.0f) {
        log_.warning("Input: frame time {} refused; axes do not move this frame.", realDeltaTime);
        dt = 0.0f;
    }
    if (pendingSettings_) {
        applySettings(std::move(*pendingSettings_));
        pendingSettings_.reset();
    }

    // Has to happen before updateKeys overwrites `held_`; the down and up getters compare the two.
    wasHeld_ = held_;
    keyChanged_.fill(false);
    keyDeferred_.fill(false);
    for (auto& slot : slots_) {
        slot.wasHeld = slot.held;
        slot.changed = false;
        slot.deferred = false;
    }

    // Touches that finished last frame leave; the rest are stationary until an event says more.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (finished(touches_[i].phase))
            continue;
        // `kept` never passes `i`, so packing in place loses no live touch and keeps their order.
        // `touchStart_` is packed alongside, because both lists share their indices.
        touches_[kept] = touches_[i];
        touches_[kept].phase = TouchPhase::Stationary;
        touches_[kept].deltaPosition = glm::vec2(0.0f);
        touchStart_[kept] = touches_[i].position;
        ++kept;
    }
    touches_.resize(kept);
    touchStart_.resize(kept);
    deferredFingers_.clear();

    // Deferred events are older than the queued ones, so they go first.
    batch_.clear();
    batch_.insert(batch_.end(), carry_.begin(), carry_.end());
    batch_.insert(batch_.end(), queue_.begin(), queue_.end());
    carry_.clear();
    queue_.clear();
    queueFull_.clear("queue");
    for (const Event& e : batch_)
        apply(e);
    pendingNames_.clear();

    updateKeys();
    updateTouches();

    mouseDelta_ = glm::vec2(0.0f);
    if (pendingMouse_) {
        if (mouseKnown_)
            mouseDelta_ = *pendingMouse_ - mousePosition_ - placedTravel_;
        mousePosition_ = *pendingMouse_;
        mouseKnown_ = true;
        pendingMouse_.reset();
    }
    placedTravel_ = glm::vec2(0.0f);
    mouseScroll_ = pendingScroll_;
    pendingScroll_ = 0.0f;
    axes_ = pendingAxes_;

    updateSlots(dt);
}

void Input::apply(const Event& e) {
    switch (e.type) {
    case EventType::KeyPress:
    case EventType::KeyRelease:
        applyKey(e);
        break;
    case EventType::ButtonPress:
    case EventType::ButtonRelease: {
        Slot& slot = slots_[static_cast<std::size_t>(e.id)];
        bool down = e.type == EventType::ButtonPress;
        slot.pushedButton = true;
        // Once one event of this button is deferred, its later ones follow. Press, release, press
        // queued before one frame show as down in the first, up in the second and down in the
        // third.
        if (slot.deferred || (slot.changed && slot.directHeld != down)) {
            carry_.push_back(e); // second change in one frame: show it in the next
            slot.deferred = true;
        } else if (slot.directHeld != down) {
            slot.directHeld = down;
            slot.changed = true;
        }
        break;
    }
    case EventType::AxisSet:
    case EventType::AxisClear: {
        Slot& slot = slots_[static_cast<std::size_t>(e.id)];
        slot.pushedAxis = true;
        if (e.type == EventType::AxisSet)
            slot.axisOverride = e.value;
        else
            slot.axisOverride.reset();
        break;
    }
    case EventType::TouchBegin:
    case EventType::TouchMove:
    case EventType::TouchEnd:
    case EventType::TouchCancel:
        applyTouch(e);
        break;
    case EventType::GamepadConnect: {
        auto slot = static_cast<std::size_t>(e.id);
        if (gamepadNames_.size() <= slot)
            gamepadNames_.resize(slot + 1);
        gamepadNames_[slot] = std::move(pendingNames_[e.text]);
        break;
    }
    case EventType::GamepadDisconnect: {
        auto slot = static_cast<std::size_t>(e.id);
        if (slot < gamepadNames_.size())
            gamepadNames_[slot].clear();
        // A pad pulled out with a button down must not leave that button held for ever.
        for (int b = 0; b < gamepadButtonCount; ++b) {
            // Slots count from 0 and gamepads from 1, so slot 0 releases the buttons of gamepad 1.
            Key key = gamepadButton(e.id + 1, b);
            if (physical_[keyIndex(key)])
                applyKey({EventType::KeyRelease, key});
        }
        break;
    }
    }
}

void Input::applyKey(const Event& e) {
    std::size_t index = keyIndex(e.key);
    bool down = e.type == EventType::KeyPress;
    // `physical_` already holds the new state when `keyChanged_` is set, so only an opposite event
    // is deferred; a repeated press falls through and is ignored below.
    if (keyDeferred_[index] || (keyChanged_[index] && physical_[index] != down)) {
        carry_.push_back(e); // second change in one frame: show it in the next
        keyDeferred_[index] = true;
        return;
    }
    if (physical_[index] == down)
        return; // key repeat, or a release of a key that is not down
    physical_[index] = down;
    keyChanged_[index] = true;
}

void Input::applyTouch(const Event& e) {
    auto defer = [&] {
        carry_.push_back(e);
        deferredFingers_.push_back(e.id);
    };
    if (std::find(deferredFingers_.begin(), deferredFingers_.end(), e.id) != deferredFingers_.end()) {
        carry_.push_back(e); // keep this finger's events in order
        return;
    }
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    Touch* touch = it == touches_.end() ? nullptr : &*it;

    switch (e.type) {
    case EventType::TouchBegin:
        if (!touch) {
            if (touches_.size() >= maxTouches) {
                log_.warning("Input: touch {} refused, {} touches are already down.", e.id, maxTouches);
                return;
            }
            touches_.push_back({e.id, TouchPhase::Began, e.position, glm::vec2(0.0f)});
            touchStart_.push_back(e.position);
        } else if (finished(touch->phase)) {
            defer(); // the same finger again after it lifted: a new touch, next frame
        } else {
            touch->position = e.position; // a repeated begin is a move
        }
        break;
    case EventType::TouchMove:
        if (touch && !finished(touch->phase))
            touch->position = e.position;
        break;
    case EventType::TouchEnd:
    case EventType::TouchCancel:
        if (!touch || finished(touch->phase))
            break;
        if (touch->phase == TouchPhase::Began)
            defer(); // began in this frame: it must be seen as Began once before it ends
        else
            touch->phase = e.type == EventType::TouchEnd ? TouchPhase::Ended : TouchPhase::Cancelled;
        break;
    default:
        break;
    }
}

void Input::updateKeys() {
    held_ = physical_;
    for (int b = 0; b < gamepadButtonCount; ++b) {
        // Gamepad number 0 stands for any pad. While pad 1 holds a button, pad 2 pressing the same
        // one is no new press of this alias, only of pad 2's own key.
        std::size_t any = keyIndex(gamepadButton(0, b));
        for (int g = 1; g <= gamepadCount && !held_[any]; ++g)
            held_[any] = physical_[keyIndex(gamepadButton(g, b))];
    }
    anyKeyDown_ = false;
    for (std::size_t i = 1; i < keyCount && !anyKeyDown_; ++i)
        anyKeyDown_ = held_[i] && !wasHeld_[i];
}

void Input::updateTouches() {
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        // A new touch keeps Began and a zero delta even if it moved within the frame; its next
        // delta counts from where this frame left it.
        if (t.phase == TouchPhase::Began)
            continue;
        // An ended touch also gets its last delta but keeps its phase; a resting one becomes Moved
        // only if its position differs.
        t.deltaPosition = t.position - touchStart_[i];
        if (t.phase == TouchPhase::Stationary && t.position != touchStart_[i])
            t.phase = TouchPhase::Moved;
    }
}

// Gamepad 0 picks the pad pushed furthest, sign kept: 0.3 and -0.7 give -0.7, and a tie goes to
// the earlier pad. Numbers out of range read 0.
float Input::gamepadValue(int gamepad, int axis) const {
    if (axis < 1 || axis > gamepadAxisCount || gamepad < 0 || gamepad > gamepadCount)
        return 0.0f;
    auto a = static_cast<std::size_t>(axis - 1);
    if (gamepad > 0)
        return axes_[static_cast<std::size_t>(gamepad - 1)][a];
    float best = 0.0f;
    for (const auto& pad : axes_)
        if (std::abs(pad[a]) > std::abs(best))
            best = pad[a];
    return best;
}

// Returns the entry's value for this frame and puts the unsmoothed one in `raw`. Key entries move
// `entryValues_[index]` along, so this must run once per entry and frame; a second call would
// advance the smoothing twice.
float Input::entryValue(std::size_t index, float dt, float& raw) {
    const InputEntry& e = settings_.entries[index];
    float sign = e.invert ? -1.0f : 1.0f;
    float device = 0.0f;
    switch (e.source) {
    case InputSource::Keys: {
        auto heldKey = [&](Key k) { return keyIndex(k) < keyCount && held_[keyIndex(k)]; };
        float target = 0.0f;
        if (heldKey(e.positive) || heldKey(e.altPositive))
            target += 1.0f;
        if (heldKey(e.negative) || heldKey(e.altNegative))
            target -= 1.0f;
        target *= sign;
        raw = target;
        float& value = entryValues_[index];
        if (target != 0.0f) {
            // With snap, turning round starts at the centre: at -0.5 with target 1, sensitivity 3
            // and dt 0.1 the value becomes 0.3; without it, -0.2.
            if (e.snap && value * target < 0.0f)
                value = 0.0f;
            value = moveToward(value, target, e.sensitivity, dt);
        } else {
            value = moveToward(value, 0.0f, e.gravity, dt);
        }
        // The dead zone hides small values but leaves the stored one alone, so it can grow past
        // the limit; `raw` ignores the zone for keys.
        return std::abs(value) <= e.dead ? 0.0f : value;
    }
    case InputSource::MouseX:
        device = mouseDelta_.x;
        break;
    case InputSource::MouseY:
        device = mouseDelta_.y;
        break;
    case InputSource::MouseScroll:
        device = mouseScroll_;
        break;
    case InputSource::GamepadAxis:
        device = gamepadValue(e.gamepad, e.axis);
        break;
    }
    // The dead zone is tested on the device's own number, before scaling: with dead 0.2, an
    // inverted 0.5 at sensitivity 2 gives -1, while 0.15 gives 0.
    raw = std::abs(device) <= e.dead ? 0.0f : device * e.sensitivity * sign;
    return raw;
}

void Input::updateSlots(float dt) {
    for (auto& slot : slots_) {
        slot.held = slot.directHeld;
        for (Key key : slot.buttonKeys)
            slot.held = slot.held || held_[keyIndex(key)];

        float value = 0.0f;
        float raw = 0.0f;
        for (std::uint32_t index : slot.entries) {
            float entryRaw = 0.0f;
            float entry = entryValue(index, dt, entryRaw);
            // Entries sharing a name do not add up; the one furthest from 0 wins, and the first
            // listed wins a tie.
            if (std::abs(entry) > std::abs(value))
                value = entry;
            if (std::abs(entryRaw) > std::abs(raw))
                raw = entryRaw;
        }
        // An override replaces both numbers, yet the entries were still advanced above, so
        // clearAxis returns to the current smoothed value.
        slot.value = slot.axisOverride.value_or(value);
        slot.raw = slot.axisOverride.value_or(raw);
    }
}

} // namespace lantern
