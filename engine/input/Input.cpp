/*
 * Collects raw device input between frames and answers the game's questions about the current one.
 * Device calls are checked, then keys, buttons, named axes, touches and pad connections go into
 * `queue_` as events, while mouse position, scroll, pad axes and settings are kept as pending
 * values of their own. beginFrame takes up both, so the key and button getters show the previous
 * frame until it has run. Names map to slots that are added but never removed, which lets events
 * and the name index refer to a slot by number.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lantern {

namespace {

// Events allowed to wait for one frame (queued plus deferred); a runaway script cannot grow the
// queue without bound.
constexpr std::size_t maxQueuedEvents = 4096;
constexpr float maxPosition = 1.0e6f; // pixels; positions beyond are clamped

bool finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A setting that code built by hand may have left out of range; the manifest reader checks these.
float checkedRate(float value, float fallback, std::string_view entry, std::string_view field, Log& log) {
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    // With the 0 that applySettings passes as fallback, a key axis jumps straight to its target,
    // while a mouse or pad axis with that sensitivity reads 0.
    log.warning("Input settings: entry '{}' has {} {}; using {}.", entry, field, value, fallback);
    return fallback;
}

} // namespace

Input::Input(Log& log) : log_(log) {
    queue_.reserve(256);
    carry_.reserve(64);
    batch_.reserve(256);
    touches_.reserve(maxTouches);
    touchStart_.reserve(maxTouches);
    deferredFingers_.reserve(maxTouches);
    applySettings(InputSettings::defaults());
}

// ---------------------------------------------------------------------------------------------
// Device side

void Input::queue(const Event& e) {
    // Events carried over by the last frame use up room too. The warning is given once until
    // beginFrame clears `queueFull_`.
    if (queue_.size() + carry_.size() >= maxQueuedEvents) {
        if (queueFull_.first("queue"))
            log_.warning("Input: more than {} events wait for the next frame; further events are dropped.",
                         maxQueuedEvents);
        return;
    }
    queue_.push_back(e);
}

bool Input::validKey(Key key, std::string_view what) {
    if (key == Key::None)
        return false;
    if (keyIndex(key) < keyCount)
        return true;
    log_.warning("Input: {} of key value {} refused, there is no such key.", what, keyIndex(key));
    return false;
}

// Expects finite numbers: std::clamp only compares, and a NaN would come out unchanged, so callers
// test with finite() first.
glm::vec2 Input::clampPosition(glm::vec2 p) const {
    return {std::clamp(p.x, -maxPosition, maxPosition), std::clamp(p.y, -maxPosition, maxPosition)};
}

void Input::pressKey(Key key) {
    if (validKey(key, "press"))
        queue({EventType::KeyPress, key});
}

void Input::releaseKey(Key key) {
    if (validKey(key, "release"))
        queue({EventType::KeyRelease, key});
}

// The name gets its slot at once, but for a name without settings entries hasButton stays false
// until beginFrame applies the event and sets `pushedButton`.
void Input::pressButton(std::string_view name) {
    queue({EventType::ButtonPress, Key::None, static_cast<int>(slotFor(name))});
}

void Input::releaseButton(std::string_view name) {
    queue({EventType::ButtonRelease, Key::None, static_cast<int>(slotFor(name))});
}

void Input::setAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        log_.warning("Input: value {} for axis '{}' refused, it is not finite.", value, name);
        return;
    }
    queue({EventType::AxisSet, Key::None, static_cast<int>(slotFor(name)), value});
}

void Input::clearAxis(std::string_view name) {
    queue({EventType::AxisClear, Key::None, static_cast<int>(slotFor(name))});
}

void Input::setMousePosition(glm::vec2 position) {
    if (!finite(position)) {
        log_.warning("Input: mouse position ({}, {}) refused, it is not finite.", position.x, position.y);
        return;
    }
    pendingMouse_ = clampPosition(position);
}

void Input::placeMouse(glm::vec2 position) {
    if (!finite(position)) {
        log_.warning("Input: mouse position ({}, {}) refused, it is not finite.", position.x, position.y);
        return;
    }
    const glm::vec2 to = clampPosition(position);
    // Adds up the carried travel from the newest known position. From 100, placing at 130 records
    // 30; a later setMousePosition to 135 in the same frame then gives a delta of 135 - 100 - 30 =
    // 5.
    placedTravel_ += to - pendingMouse_.value_or(mousePosition_);
    pendingMouse_ = to;
}

void Input::addMouseScroll(float amount) {
    if (!std::isfinite(amount)) {
        log_.warning("Input: mouse scroll {} refused, it is not finite.", amount);
        return;
    }
    pendingScroll_ = std::clamp(pendingScroll_ + amount, -maxPosition, maxPosition);
}

void Input::setGamepadAxis(int gamepad, int axis, float value) {
    if (gamepad < 1 || gamepad > gamepadCount || axis < 1 || axis > gamepadAxisCount) {
        log_.warning("Input: gamepad {} axis {} refused, gamepads are 1..{} and axes 1..{}.", gamepad, axis,
                     gamepadCount, gamepadAxisCount);
        return;
    }
    if (!std::isfinite(value)) {
        log_.warning("Input: value {} for gamepad {} axis {} refused, it is not finite.", value, gamepad,
                     axis);
        return;
    }
    // Stays in force until the device sends another value or the pad disconnects, since beginFrame
    // copies this array without clearing it.
    pendingAxes_[static_cast<std::size_t>(gamepad - 1)][static_cast<std::size_t>(axis - 1)] =
        std::clamp(value, -1.0f, 1.0f);
}

void Input::queueTouch(EventType type, int fingerId, glm::vec2 position) {
    if (!finite(position)) {
        log_.warning("Input: touch {} position ({}, {}) refused, it is not finite.", fingerId, position.x,
                     position.y);
        return;
    }
    queue({type, Key::None, fingerId, 0.0f, clampPosition(position)});
}

void Input::beginTouch(int fingerId, glm::vec2 position) {
    queueTouch(EventType::TouchBegin, fingerId, position);
}

void Input::moveTouch(int fingerId, glm::vec2 position) {
    queueTouch(EventType::TouchMove, fingerId, position);
}

void Input::endTouch(int fingerId) {
    queue({EventType::TouchEnd, Key::None, fingerId});
}

void Input::cancelTouch(int fingerId) {
    queue({EventType::TouchCancel, Key::None, fingerId});
}

void Input::connectGamepad(int slot, std::string name) {
    if (slot < 0 || slot >= gamepadCount) {
        log_.warning("Input: gamepad slot {} refused, slots are 0..{}.", slot, gamepadCount - 1);
        return;
    }
    Event e{EventType::GamepadConnect, Key::None, slot};
    // The event holds only the name's index. beginFrame can clear `pendingNames_` after applying a
    // batch because connect events are not carried over.
    e.text = static_cast<std::uint32_t>(pendingNames_.size());
    pendingNames_.push_back(std::move(name));
    queue(e);
}

void Input::disconnectGamepad(int slot) {
    if (slot < 0 || slot >= gamepadCount) {
        log_.warning("Input: gamepad slot {} refused, slots are 0..{}.", slot, gamepadCount - 1);
        return;
    }
    // Centred now, so that values the device sends after a reconnect still count.
    pendingAxes_[static_cast<std::size_t>(slot)].fill(0.0f);
    queue({EventType::GamepadDisconnect, Key::None, slot});
}

// Replaces settings that are still waiting; they take effect at the start of the next beginFrame,
// before its events.
void Input::setSettings(InputSettings settings) {
    pendingSettings_ = std::move(settings);
}

// ---------------------------------------------------------------------------------------------
// Names

std::uint32_t Input::slotFor(std::string_view name) {
    if (auto it = slotIndex_.find(name); it != slotIndex_.end())
        return it->second;
    // A new slot's number is the list's size before it is added. Growing `slots_` can move the
    // slots, so a Slot pointer or reference must not be held across this call.
    auto index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back().name = std::string(name);
    slotIndex_.emplace(std::string(name), index);
    return index;
}

const Input::Slot* Input::findSlot(std::string_view name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? nullptr : &slots_[it->second];
}

// An entry in the settings makes its name both a button and an axis; without one, the name must
// have been pushed as a button.
bool Input::hasButton(std::string_view name) const {
    const Slot* s = findSlot(name);
    return s && (!s->entries.empty() || s->pushedButton);
}

bool Input::hasAxis(std::string_view name) const {
    const Slot* s = findSlot(name);
    return (s && (!s->entries.empty() || s->pushedAxis)) || virtual_.axisExists(name);
}

const Input::Slot* Input::buttonSlot(std::string_view name) const {
    if (hasButton(name))
        return findSlot(name);
    if (undefinedButtons_.first(name))
        log_.warning("Input button '{}' is not defined.", name);
    return nullptr;
}

// An axis registered only on screen can pass hasAxis without having a slot, so the result can be
// null without a warning.
const Input::Slot* Input::axisSlot(std::string_view name) const {
    if (hasAxis(name))
        return findSlot(name);
    if (undefinedAxes_.first(name))
        log_.warning("Input axis '{}' is not defined.", name);
    return nullptr;
}

// Rebinds the slots. They stay, with their direct presses and overrides, even when the new
// settings drop their name, because queued events store slot numbers.
void Input::applySettings(InputSettings settings) {
    settings_ = std::move(settings);
    for (auto& e : settings_.entries) {
        e.gravity = checkedRate(e.gravity, 0.0f, e.name, "gravity", log_);
        e.sensitivity = checkedRate(e.sensitivity, 0.0f, e.name, "sensitivity", log_);
        e.dead = checkedRate(e.dead, 0.0f, e.name, "dead zone", log_);
    }
    for (auto& slot : slots_) {
        slot.entries.clear();
        slot.buttonKeys.clear();
    }
    for (std::size_t i = 0; i < settings_.entries.size(); ++i) {
        const InputEntry& e = settings_.entries[i];
        Slot& slot = slots_[slotFor(e.name)];
        slot.entries.push_back(static_cast<std::uint32_t>(i));
        // Only the positive keys press the button; the negative ones just move the axis.
        for (Key key : {e.positive, e.altPositive})
            if (key != Key::None && keyIndex(key) < keyCount)
                slot.buttonKeys.push_back(key);
    }
    // Smoothed values belong to entry indices, which the new settings may give to other axes, so
    // smoothing starts again from 0.
    entryValues_.assign(settings_.entries.size(), 0.0f);
    // Held as of the last frame under the new bindings, so that a key already down does not read as
    // a new press of a button that it now belongs to.
    for (auto& slot : slots_) {
        // beginFrame copies this into `wasHeld` right after, so settings must be applied before
        // that copy.
        slot.held = slot.directHeld;
        for (Key key : slot.buttonKeys)
            slot.held = slot.held || held_[keyIndex(key)];
    }
}

// ---------------------------------------------------------------------------------------------
// Game side

bool Input::getKey(Key key) const {
    return keyIndex(key) < keyCount && held_[keyIndex(key)];
}

// True only in the frame where the snapshot changed: held now, not held in the one before. The
// range test keeps the array index inside the key table.
bool Input::getKeyDown(Key key) const {
    return keyIndex(key) < keyCount && held_[keyIndex(key)] && !wasHeld_[keyIndex(key)];
}

bool Input::getKeyUp(Key key) const {
    return keyIndex(key) < keyCount && !held_[keyIndex(key)] && wasHeld_[keyIndex(key)];
}

bool Input::getButton(std::string_view name) const {
    const Slot* s = buttonSlot(name);
    return s && s->held;
}

bool Input::getButtonDown(std::string_view name) const {
    const Slot* s = buttonSlot(name);
    return s && s->held && !s->wasHeld;
}

bool Input::getButtonUp(std::string_view name) const {
    const Slot* s = buttonSlot(name);
    return s && !s->held && s->wasHeld;
}

float Input::getAxis(std::string_view name) const {
    return axisValue(name, &Slot::value);
}

float Input::getAxisRaw(std::string_view name) const {
    return axisValue(name, &Slot::raw);
}

float Input::axisValue(std::string_view name, float Slot::*field) const {
    // An on-screen stick that is pushed wins; at rest the keys and pads have their say. A name
    // only registered there is still a known axis.
    const VirtualInput::Axis* onScreen = virtual_.axis(name);
    if (onScreen && onScreen->value() != 0.0f)
        return onScreen->value();
    // A centred on-screen axis is a known name, so it skips axisSlot and its warning; if it has no
    // slot, the value is 0.
    const Slot* s = onScreen ? findSlot(name) : axisSlot(name);
    return s ? s->*field : 0.0f;
}

} // namespace lantern
