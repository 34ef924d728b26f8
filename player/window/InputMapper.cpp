/*
 * Takes SDL events one at a time through handle(), sorts them by type and turns them into key,
 * mouse, touch and gamepad calls on the engine's Input. Mouse and finger positions pass through
 * pixelX and pixelY, which rely on the scales and offsets setWindowSize computes, so the size has
 * to be set before positions arrive and again when it changes. Real fingers and the mouse acting
 * as one draw their ids from a single pool. Controllers are opened into slots_ when added, and
 * later button and axis events find their slot through slotOf or are dropped.
 */
#include "player/window/InputMapper.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <set>
#include <string>

namespace lantern {

namespace {

// Dividing by the positive end makes full right exactly 1; the negative end comes out slightly
// below -1, which handleControllerAxis clamps.
constexpr float kAxisRange = 32767.0f; // SDL's axis values are -32768..32767

// SDL's controller buttons, in their enumeration order, to the default settings' numbers.
constexpr std::array<int, SDL_CONTROLLER_BUTTON_MAX> kButtonNumbers = {
    0,  // A
    1,  // B
    2,  // X
    3,  // Y
    6,  // back
    10, // guide
    7,  // start
    8,  // left stick
    9,  // right stick
    4,  // left shoulder
    5,  // right shoulder
    11, // d-pad up
    12, // d-pad down
    13, // d-pad left
    14, // d-pad right
    15, // misc
    16, // paddle 1
    17, // paddle 2
    18, // paddle 3
    19, // paddle 4
    -1, // touchpad: not a button of the settings
};

// SDL's controller axes to the settings' axis numbers (1-based).
constexpr std::array<int, SDL_CONTROLLER_AXIS_MAX> kAxisNumbers = {1, 2, 4, 5, 3, 6};
// SDL reports the d-pad as buttons only, so these two axes have no entry in kAxisNumbers;
// handleControllerButton works them out from the button states.
constexpr int kDpadXAxis = 7;
constexpr int kDpadYAxis = 8;

// A switch rather than arithmetic, because the orders differ: SDL counts left, middle, right,
// while here right is Mouse1 and middle Mouse2. Other buttons give None, which the caller skips.
Key mouseKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return Key::Mouse0;
    case SDL_BUTTON_RIGHT:
        return Key::Mouse1;
    case SDL_BUTTON_MIDDLE:
        return Key::Mouse2;
    case SDL_BUTTON_X1:
        return Key::Mouse3;
    case SDL_BUTTON_X2:
        return Key::Mouse4;
    default:
        return Key::None;
    }
}

// Lowest finger id not in `used`, as phones number their touches.
int freeFingerId(const std::set<int>& used) {
    // Counts up from 0 to the first gap: with 0 and 2 in use the result is 1, and with none in use
    // it is 0.
    int id = 0;
    while (used.count(id))
        ++id;
    return id;
}

} // namespace

// Until setWindowSize is called, the scales are 1 and the render height is 1, so a y of 10 would
// map to -10.
InputMapper::InputMapper(Engine& engine, bool mouseAsTouch) : engine_(engine), mouseAsTouch_(mouseAsTouch) {}

// Empty slots hold a null handle and are skipped. SDL's controller subsystem must still be running
// here, since shutting it down would leave these handles dangling.
InputMapper::~InputMapper() {
    for (auto& c : slots_)
        if (c.handle)
            SDL_GameControllerClose(c.handle);
}

void InputMapper::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    // The whole window is both the part shown and the render size, so the offsets become 0 and the
    // scales reduce to the pixel density.
    setWindowSize(width, height, pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight, pixelWidth,
                  pixelHeight);
}

// Folds two steps into one scale per axis: points to window pixels, then window pixels to render
// pixels. For a 1000x500 window at density 1 showing a 400x400 render in a 500x500 square at x
// 250, scaleX_ is 0.8 and offsetX_ is 250, so x 250 maps to 0 and x 750 to 400.
void InputMapper::setWindowSize(int width, int height, int pixelWidth, int pixelHeight, int shownX,
                                int shownY, int shownWidth, int shownHeight, int renderWidth,
                                int renderHeight) {
    // Sizes used as divisors are raised to at least 1, so a window reported as 0 wide or high does
    // not divide by zero.
    pointWidth_ = std::max(width, 1);
    pointHeight_ = std::max(height, 1);
    // Window pixels per point (above 1 on a high-density display).
    const float densityX = static_cast<float>(std::max(pixelWidth, 1)) / static_cast<float>(pointWidth_);
    const float densityY = static_cast<float>(std::max(pixelHeight, 1)) / static_cast<float>(pointHeight_);
    pixelHeight_ = std::max(renderHeight, 1);
    scaleX_ =
        densityX * static_cast<float>(std::max(renderWidth, 1)) / static_cast<float>(std::max(shownWidth, 1));
    scaleY_ = densityY * static_cast<float>(pixelHeight_) / static_cast<float>(std::max(shownHeight, 1));
    offsetX_ = static_cast<float>(shownX) / densityX;
    // shownY counts from the bottom but SDL's y from the top, so the gap above the frame is what
    // remains after the frame and the gap below it.
    offsetY_ = static_cast<float>(pixelHeight - shownY - shownHeight) / densityY;
}

// The result is not clamped: a point over the bars beside the frame gives a value below 0 or
// beyond the render width.
float InputMapper::pixelX(float x) const {
    return (x - offsetX_) * scaleX_;
}

// The -1 makes this a pixel row: at scale 1 and height 600 with no offset, y 0 gives 599 and y 599
// gives 0.
float InputMapper::pixelY(float y) const {
    return static_cast<float>(pixelHeight_ - 1) - (y - offsetY_) * scaleY_;
}

void InputMapper::handle(const SDL_Event& event) {
    Input& input = engine_.input();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(event.button);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        // Scrolling that SDL derives from touches is left out, as with the mouse buttons and
        // motion. A flipped wheel reports its values with the sign reversed, so multiplying by -1
        // restores it.
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            input.addMouseScroll(event.wheel.preciseY *
                                 (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, good only for opening; in the removed, button and axis
        // events it is the joystick's instance id, which slotOf looks up.
        addController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handleControllerButton(event.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        handleControllerAxis(event.caxis);
        break;
    default:
        break;
    }
}

void InputMapper::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat)
        return; // held keys stay held; the engine needs no repeats
    const Key k = keyFor(key.keysym.scancode);
    if (k == Key::None)
        return;
    key.state == SDL_PRESSED ? engine_.input().pressKey(k) : engine_.input().releaseKey(k);
}

void InputMapper::handleMouseButton(const SDL_MouseButtonEvent& button) {
    if (button.which == SDL_TOUCH_MOUSEID)
        return; // SDL's copy of a finger, which arrives as a touch already
    Input& input = engine_.input();
    // In relative mode the event's own coordinates are not used: the click lands at the position
    // built up from motion.
    const Vec2 position =
        relativeMouse_ ? mouse_
                       : Vec2(pixelX(static_cast<float>(button.x)), pixelY(static_cast<float>(button.y)));
    mouse_ = position;
    input.setMousePosition(position);
    const bool down = button.state == SDL_PRESSED;
    // Acts on changes only: a second press does not begin another touch, and a release without a
    // press ends none. The return below keeps Mouse0 from being pressed as well.
    if (mouseAsTouch_ && button.button == SDL_BUTTON_LEFT) {
        if (down && !mouseFingerDown_) {
            // mouseFingerDown_ is still false here, so the pool holds just the real fingers. With
            // finger 0 on the screen, the mouse becomes finger 1.
            mouseFingerId_ = freeFingerId(usedFingerIds());
            input.beginTouch(mouseFingerId_, position);
        } else if (!down && mouseFingerDown_) {
            input.endTouch(mouseFingerId_);
        }
        mouseFingerDown_ = down;
        return;
    }
    const Key k = mouseKey(button.button);
    if (k != Key::None)
        down ? input.pressKey(k) : input.releaseKey(k);
}

void InputMapper::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID)
        return;
    // Relative travel is scaled but not offset, since it is a distance, and y is negated because
    // SDL's y grows downwards: a yrel of 5 at scale 2 moves the position by -10.
    const Vec2 position =
        relativeMouse_ ? mouse_ + Vec2(static_cast<float>(motion.xrel) * scaleX_,
                                       -static_cast<float>(motion.yrel) * scaleY_)
                       : Vec2(pixelX(static_cast<float>(motion.x)), pixelY(static_cast<float>(motion.y)));
    mouse_ = position;
    // The mouse acting as a finger drags as the finger alone: the cursor goes with it, but the
    // mouse axes do not move, or a drag would turn what both read twice (the orbit camera).
    if (mouseFingerDown_) {
        engine_.input().placeMouse(position);
        engine_.input().moveTouch(mouseFingerId_, position);
        return;
    }
    engine_.input().setMousePosition(position);
}

void InputMapper::handleFinger(const SDL_TouchFingerEvent& finger) {
    Input& input = engine_.input();
    // SDL gives 0..1 across the window from its top left.
    const Vec2 position(pixelX(finger.x * static_cast<float>(pointWidth_)),
                        pixelY(finger.y * static_cast<float>(pointHeight_)) + 1.0f);
    auto known = fingers_.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        if (known != fingers_.end())
            return; // a second down for a finger that is down: the first one stands
        const int id = freeFingerId(usedFingerIds());
        fingers_.emplace(finger.fingerId, id);
        input.beginTouch(id, position);
        return;
    }
    if (known == fingers_.end())
        return; // went down before the window saw it
    if (finger.type == SDL_FINGERMOTION) {
        input.moveTouch(known->second, position);
        return;
    }
    // Only the id is passed on, so the position in the up event is not used. Erasing the entry
    // then frees the id for the next finger.
    input.endTouch(known->second);
    fingers_.erase(known);
}

// Includes the mouse's finger while it is held, so that a touch starting during a mouse drag gets
// a different id.
std::set<int> InputMapper::usedFingerIds() const {
    std::set<int> used;
    for (const auto& [sdlId, id] : fingers_)
        used.insert(id);
    if (mouseFingerDown_)
        used.insert(mouseFingerId_);
    return used;
}

void InputMapper::addController(int deviceIndex) {
    // The controller has to be opened before the duplicate check, because the instance id is read
    // from the open handle. Each path that does not keep the handle closes it.
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        engine_.log().warning("Window: the game controller {} could not be opened: {}", deviceIndex,
                              SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (slotOf(id) >= 0) {
        SDL_GameControllerClose(handle); // already in a slot: drop the second reference
        return;
    }
    // Takes the lowest empty slot, so a controller plugged in after another was removed can
    // inherit its slot number.
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Controller& c) { return !c.handle; });
    const char* name = SDL_GameControllerName(handle);
    if (free == slots_.end()) {
        // Logged before the close, as the name belongs to the open controller.
        engine_.log().warning("Window: every gamepad slot is taken; '{}' is ignored.",
                              name ? name : "Gamepad");
        SDL_GameControllerClose(handle);
        return;
    }
    *free = Controller{id, handle};
    // Connecting and disconnecting count slots from 0, while the button and axis calls take slot +
    // 1.
    engine_.input().connectGamepad(static_cast<int>(free - slots_.begin()), name ? name : "Gamepad");
}

void InputMapper::removeController(SDL_JoystickID id) {
    const int slot = slotOf(id);
    if (slot < 0)
        return;
    Controller& c = slots_[static_cast<std::size_t>(slot)];
    SDL_GameControllerClose(c.handle);
    // Marks the slot empty by nulling the handle, so that the slot can be reused and the
    // destructor does not close the controller again.
    c = Controller{};
    engine_.input().disconnectGamepad(slot); // releases its buttons and centres its axes
}

int InputMapper::slotOf(SDL_JoystickID id) const {
    // The handle is tested as well as the id, so an empty slot, whose id is -1, never matches even
    // a lookup of -1.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle && slots_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void InputMapper::handleControllerButton(const SDL_ControllerButtonEvent& button) {
    const int slot = slotOf(button.which);
    // The size check comes before the table lookup, so a button number beyond the table is ignored
    // instead of read out of bounds.
    if (slot < 0 || button.button >= kButtonNumbers.size())
        return;
    const int number = kButtonNumbers[button.button];
    if (number < 0)
        return;
    Input& input = engine_.input();
    const bool down = button.state == SDL_PRESSED;
    const Key key = gamepadButton(slot + 1, number);
    down ? input.pressKey(key) : input.releaseKey(key);

    // The d-pad also drives two axes, as sticks do.
    Controller& c = slots_[static_cast<std::size_t>(slot)];
    // Asks SDL for the current state instead of using the event, since one axis depends on two
    // buttons: with both held they cancel to 0, and letting go of right while left is held gives
    // -1.
    const auto held = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(c.handle, b) ? 1.0f : 0.0f;
    };
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        input.setGamepadAxis(slot + 1, kDpadXAxis,
                             held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        input.setGamepadAxis(slot + 1, kDpadYAxis,
                             held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        break;
    default:
        break;
    }
}

void InputMapper::handleControllerAxis(const SDL_ControllerAxisEvent& axis) {
    const int slot = slotOf(axis.which);
    if (slot < 0 || axis.axis >= kAxisNumbers.size())
        return;
    // No dead zone is applied here, and the sign stays as SDL gives it. For example, 16384 becomes
    // about 0.5.
    const float value = std::clamp(static_cast<float>(axis.value) / kAxisRange, -1.0f, 1.0f);
    engine_.input().setGamepadAxis(slot + 1, kAxisNumbers[axis.axis], value);
}

// The range cases need Key's letters, digits 1 to 9, keypad digits 1 to 9 and F1 to F12 to be
// consecutive, as SDL's are: scancode C is two past A, so it gives Key::A + 2. Reordering those
// enumerators would break the mapping without a compile error.
Key InputMapper::keyFor(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
    // The keypad follows the same order, 1 to 9 and then 0, so both zeros are handled in the
    // switch below.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_KP_0:
        return Key::Keypad0;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    // handleKey drops None, so a key without a mapping has no effect on the input.
    default:
        return Key::None;
    }
}

} // namespace lantern
