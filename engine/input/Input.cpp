/*
 * Turns device calls into input that holds still for a frame. Presses, touches and axis calls
 * queue events or fill pending values; beginFrame applies them and works out which keys, touches
 * and named slots are held or changed. The getters then answer from that result until the next
 * beginFrame, apart from on-screen axes, which are read from virtual_ at the time of the call. A
 * slot serves one name as both button and axis, fed by settings entries, pushed events or both. A
 * key or button change that would hide an earlier one in the same frame waits in carry_ for the
 * next.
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
// Touches that finished in the current frame count too, since they stay listed until the next
// beginFrame.
constexpr std::size_t maxTouches = 32;
constexpr float maxPosition = 1.0e6f; // pixels; positions beyond are clamped

// The result is not range-checked, so a key passed in by a caller has to be compared with keyCount
// before it indexes held_ or physical_.
std::size_t keyIndex(Key key) {
    return static_cast<std::size_t>(key);
}

bool finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A finished touch stays listed for the rest of its frame but takes no more moves or ends.
bool finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

// Moves `value` toward `target` by at most `rate` x `dt`; a rate of 0 (or less) arrives at once.
float moveToward(float value, float target, float rate, float dt) {
    if (rate <= 0.0f)
        return target;
    // With a rate of 3 and a dt of 0.1 the step is 0.3: from 0 the value goes to 0.3 on its way to
    // 1, and from 0.8 it lands on 1 without overshooting.
    float step = rate * dt;
    if (std::abs(target - value) <= step)
        return target;
    return value + (target > value ? step : -step);
}

// A setting that code built by hand may have left out of range; the manifest reader checks these.
float checkedRate(float value, float fallback, std::string_view entry, std::string_view field, Log& log) {
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    log.warning("Input settings: entry '{}' has {} {}; using {}.", entry, field, value, fallback);
    return fallback;
}

} // namespace

// The defaults are applied directly and not through pendingSettings_, so their entries are in
// place before the first beginFrame.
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
    // Carried events count toward the limit because they share the next batch with the queued
    // ones. The warning comes at most once per frame, as beginFrame clears the flag.
    if (queue_.size() + carry_.size() >= maxQueuedEvents) {
        if (!queueFullWarned_)
            log_.warning("Input: more than {} events wait for the next frame; further events are dropped.",
                         maxQueuedEvents);
        queueFullWarned_ = true;
        return;
    }
    queue_.push_back(e);
}

// None is refused in silence, an unknown value with a warning. applyKey relies on this check, as
// it indexes the key arrays without one of its own.
bool Input::validKey(Key key, std::string_view what) {
    if (key == Key::None)
        return false;
    if (keyIndex(key) < keyCount)
        return true;
    log_.warning("Input: {} of key value {} refused, there is no such key.", what, keyIndex(key));
    return false;
}

// Expects finite numbers: std::clamp hands NaN back unchanged, so callers test the position with
// finite first.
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

// The name becomes a slot index right away. The index stays right while the event waits, because
// slots are appended and not removed or reordered, even when the settings change.
void Input::pressButton(std::string_view name) {
    queue({EventType::ButtonPress, Key::None, static_cast<int>(slotFor(name))});
}

void Input::releaseButton(std::string_view name) {
    queue({EventType::ButtonRelease, Key::None, static_cast<int>(slotFor(name))});
}

// The value overrides the settings entries frame after frame until clearAxis. Setting 0 does not
// release the axis; it pins the entries' result at 0.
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
    // Of several positions given before a frame, the last one counts.
    pendingMouse_ = clampPosition(position);
}

void Input::addMouseScroll(float amount) {
    if (!std::isfinite(amount)) {
        log_.warning("Input: mouse scroll {} refused, it is not finite.", amount);
        return;
    }
    // Scroll adds up between frames: amounts of 1 and 2 are read as 3, and beginFrame then starts
    // the sum again from 0.
    pendingScroll_ = std::clamp(pendingScroll_ + amount, -maxPosition, maxPosition);
}

// Gamepads and axes count from 1 here, while connectGamepad and disconnectGamepad count slots from
// 0: gamepad 1 is slot 0.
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

// An end carries no position, so the touch finishes at the last place a begin or move gave it.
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
    // The event holds an index into pendingNames_. beginFrame empties that list after each batch,
    // which works because connect events are not among those carried to a later frame.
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
    // The name and the held buttons are cleared when this event is applied, so they keep their
    // order with presses queued earlier.
    queue({EventType::GamepadDisconnect, Key::None, slot});
}

// Waits for beginFrame so that bindings do not change in the middle of a frame; of several calls
// before it, the last wins.
void Input::setSettings(InputSettings settings) {
    pendingSettings_ = std::move(settings);
}

// ---------------------------------------------------------------------------------------------
// Names

std::uint32_t Input::slotFor(std::string_view name) {
    if (auto it = slotIndex_.find(name); it != slotIndex_.end())
        return it->second;
    auto index = static_cast<std::uint32_t>(slots_.size());
    // Pushing an event for a new name creates its slot, so finding a slot does not prove that a
    // button or axis is defined. hasButton and hasAxis look further.
    slots_.emplace_back().name = std::string(name);
    slotIndex_.emplace(std::string(name), index);
    return index;
}

const Input::Slot* Input::findSlot(std::string_view name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? nullptr : &slots_[it->second];
}

// A name without a settings entry becomes a button when its first pushed event is applied, not
// when it is queued.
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
    warnOnce(warnedButtons_, "button", name);
    return nullptr;
}

// A name known only to virtual_ passes hasAxis but may have no slot, so null can come back without
// a warning.
const Input::Slot* Input::axisSlot(std::string_view name) const {
    if (hasAxis(name))
        return findSlot(name);
    warnOnce(warnedAxes_, "axis", name);
    return nullptr;
}

// Remembers names separately for buttons and axes, so a getter polled every frame logs an unknown
// name once.
void Input::warnOnce(NameSet& warned, std::string_view kind, std::string_view name) const {
    if (warned.find(name) != warned.end())
        return;
    warned.emplace(name);
    log_.warning("Input {} '{}' is not defined.", kind, name);
}

void Input::applySettings(InputSettings settings) {
    settings_ = std::move(settings);
    for (auto& e : settings_.entries) {
        e.gravity = checkedRate(e.gravity, 0.0f, e.name, "gravity", log_);
        e.sensitivity = checkedRate(e.sensitivity, 0.0f, e.name, "sensitivity", log_);
        e.dead = checkedRate(e.dead, 0.0f, e.name, "dead zone", log_);
    }
    // Bindings are cleared but the slots stay, along with their pushed state and overrides, since
    // waiting events refer to them by index.
    for (auto& slot : slots_) {
        slot.entries.clear();
        slot.buttonKeys.clear();
    }
    // Entries with the same name share a slot, so keys and a gamepad axis can feed one axis. Only
    // the positive keys act as the button; the negative ones just move the axis.
    for (std::size_t i = 0; i < settings_.entries.size(); ++i) {
        const InputEntry& e = settings_.entries[i];
        Slot& slot = slots_[slotFor(e.name)];
        slot.entries.push_back(static_cast<std::uint32_t>(i));
        for (Key key : {e.positive, e.altPositive})
            if (key != Key::None && keyIndex(key) < keyCount)
                slot.buttonKeys.push_back(key);
    }
    // Ramps restart from 0: the values are stored by entry index, and an index may now mean
    // another entry.
    entryValues_.assign(settings_.entries.size(), 0.0f);
    // Held as of the last frame under the new bindings, so that a key already down does not read as
    // a new press of a button that it now belongs to.
    for (auto& slot : slots_) {
        slot.held = slot.directHeld;
        for (Key key : slot.buttonKeys)
            slot.held = slot.held || held_[keyIndex(key)];
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Input::beginFrame(float realDeltaTime) {
    float dt = realDeltaTime;
    // With dt at 0 a ramping key axis stays where it is, though one with a rate of 0 still arrives
    // at once. Events are applied as usual.
    if (!std::isfinite(dt) || dt < 0.0f) {
        log_.warning("Input: frame time {} refused; axes do not move this frame.", realDeltaTime);
        dt = 0.0f;
    }
    // Has to come before slot.held is copied to slot.wasHeld below: applySettings recomputes held
    // under the new bindings, and that result must become the previous state.
    if (pendingSettings_) {
        applySettings(std::move(*pendingSettings_));
        pendingSettings_.reset();
    }

    // Copied before updateKeys rewrites held_, as the down and up queries compare the two.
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
    // touches_ and touchStart_ are parallel, so both are compacted together. If the first of three
    // touches has ended, the other two move to places 0 and 1 in each.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (finished(touches_[i].phase))
            continue;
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
    // Working from a copy leaves carry_ empty to take the events that apply defers during the
    // loop; growing the list being walked could invalidate the iteration.
    batch_.insert(batch_.end(), carry_.begin(), carry_.end());
    batch_.insert(batch_.end(), queue_.begin(), queue_.end());
    carry_.clear();
    queue_.clear();
    queueFullWarned_ = false;
    for (const Event& e : batch_)
        apply(e);
    pendingNames_.clear();

    updateKeys();
    updateTouches();

    mouseDelta_ = glm::vec2(0.0f);
    if (pendingMouse_) {
        // The first position has nothing to be measured from, so it gives a delta of 0 and not a
        // jump.
        if (mouseKnown_)
            mouseDelta_ = *pendingMouse_ - mousePosition_;
        mousePosition_ = *pendingMouse_;
        mouseKnown_ = true;
        pendingMouse_.reset();
    }
    mouseScroll_ = pendingScroll_;
    pendingScroll_ = 0.0f;
    // Unlike scroll, the pending values are kept, so a stick held still needs no new calls.
    axes_ = pendingAxes_;

    // Comes last because it reads held_, the mouse values and axes_, all settled above.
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
        // Press, release, press in one batch takes three frames: the first press shows now and the
        // other two events are carried. The next frame applies the release and carries the press
        // again. Once deferred is set, later events wait as well, which keeps their order.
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
        // Axis events are not deferred: the last set or clear in the batch decides.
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
            // gamepadButton counts pads from 1, with 0 for the any-pad buttons, hence the + 1 on
            // the slot.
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
    // Follows the same rule as named buttons, so a quick tap is seen as down in one frame and up
    // in the next.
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
            // Every touch needs its start position at the same index, so the two lists grow
            // together.
            touchStart_.push_back(e.position);
        } else if (finished(touch->phase)) {
            defer(); // the same finger again after it lifted: a new touch, next frame
        } else {
            touch->position = e.position; // a repeated begin is a move
        }
        break;
    case EventType::TouchMove:
        // Just stores the position; updateTouches later sets the phase and delta once, however
        // many moves arrived.
        if (touch && !finished(touch->phase))
            touch->position = e.position;
        break;
    case EventType::TouchEnd:
    case EventType::TouchCancel:
        // Also drops the end of a finger that was refused at its begin.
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
    // An any-pad button is held while at least one pad holds it. Pressing it on pad 2 while pad 1
    // still has it down is therefore no new press.
    for (int b = 0; b < gamepadButtonCount; ++b) {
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
        // A new touch shows as Began with a delta of 0 for its whole first frame, even if it has
        // already moved.
        if (t.phase == TouchPhase::Began)
            continue;
        // Moves from (10, 10) to (12, 10) and on to (15, 10) in one frame give a delta of (5, 0).
        // Ended and Cancelled touches get their last delta too but keep their phase.
        t.deltaPosition = t.position - touchStart_[i];
        if (t.phase == TouchPhase::Stationary && t.position != touchStart_[i])
            t.phase = TouchPhase::Moved;
    }
}

float Input::gamepadValue(int gamepad, int axis) const {
    if (axis < 1 || axis > gamepadAxisCount || gamepad < 0 || gamepad > gamepadCount)
        return 0.0f;
    auto a = static_cast<std::size_t>(axis - 1);
    if (gamepad > 0)
        return axes_[static_cast<std::size_t>(gamepad - 1)][a];
    // Gamepad 0 takes the strongest deflection of all pads with its sign: of 0.5 and -0.8, the
    // result is -0.8.
    float best = 0.0f;
    for (const auto& pad : axes_)
        if (std::abs(pad[a]) > std::abs(best))
            best = pad[a];
    return best;
}

float Input::entryValue(std::size_t index, float dt, float& raw) {
    const InputEntry& e = settings_.entries[index];
    float sign = e.invert ? -1.0f : 1.0f;
    float device = 0.0f;
    switch (e.source) {
    case InputSource::Keys: {
        auto heldKey = [&](Key k) { return keyIndex(k) < keyCount && held_[keyIndex(k)]; };
        float target = 0.0f;
        // Opposite keys held together cancel to 0, and the axis then falls back at the gravity
        // rate.
        if (heldKey(e.positive) || heldKey(e.altPositive))
            target += 1.0f;
        if (heldKey(e.negative) || heldKey(e.altNegative))
            target -= 1.0f;
        target *= sign;
        raw = target;
        float& value = entryValues_[index];
        if (target != 0.0f) {
            // Snap drops the old side before moving. From 0.8 toward -1 with a step of 0.3, the
            // value becomes -0.3 with snap and 0.5 without.
            if (e.snap && value * target < 0.0f)
                value = 0.0f;
            value = moveToward(value, target, e.sensitivity, dt);
        } else {
            value = moveToward(value, 0.0f, e.gravity, dt);
        }
        // The dead zone hides the result but leaves the stored value alone. Were that zeroed too,
        // steps smaller than the dead zone could never ramp out of it.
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
    // The dead zone is tested before scaling, and what passes is not rescaled: with a dead zone of
    // 0.2 and a sensitivity of 2, 0.5 gives 1.0 and 0.2 gives 0.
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
            // The strongest entry wins and nothing is summed: 1 from keys and -0.4 from a stick
            // give 1. On a tie the earlier entry stays. The raw value is chosen separately, so it
            // may come from another entry.
            if (std::abs(entry) > std::abs(value))
                value = entry;
            if (std::abs(entryRaw) > std::abs(raw))
                raw = entryRaw;
        }
        slot.value = slot.axisOverride.value_or(value);
        slot.raw = slot.axisOverride.value_or(raw);
    }
}

// ---------------------------------------------------------------------------------------------
// Game side

bool Input::getKey(Key key) const {
    return keyIndex(key) < keyCount && held_[keyIndex(key)];
}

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

// Works on the slot as a whole: with two keys bound, pressing the second while the first is held
// is not a new press.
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
    // Checked before the slot, so a pushed stick also beats a value given through setAxis.
    if (onScreen && onScreen->value() != 0.0f)
        return onScreen->value();
    // A name that virtual_ knows skips the warning, and without a slot it reads as 0.
    const Slot* s = onScreen ? findSlot(name) : axisSlot(name);
    return s ? s->*field : 0.0f;
}

} // namespace lantern
