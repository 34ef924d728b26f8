#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace lantern {

class Engine;

// Turns SDL's events into the engine's input: keys by scancode (the physical position, so WASD
// stays where it is on any layout), the mouse in the engine's pixels (origin bottom-left), the
// wheel, fingers as touches, and game controllers in gamepad slots with the button and axis
// numbering of the default input settings:
//
//   buttons: 0 south (A), 1 east (B), 2 west (X), 3 north (Y), 4 left shoulder, 5 right shoulder,
//            6 back, 7 start, 8 left stick, 9 right stick, 10 guide, 11..14 d-pad up, down, left,
//            right, 15 misc, 16..19 paddles;
//   axes:    1 left stick x, 2 left stick y (down is positive), 3 left trigger (0..1),
//            4 right stick x, 5 right stick y (down is positive), 6 right trigger (0..1),
//            7 d-pad x (right is positive), 8 d-pad y (up is positive).
//
// With `mouseAsTouch`, the left mouse button is finger 0 (as on a phone) and no longer presses
// Mouse0; the other buttons stay mouse buttons. While it is held, the mouse's travel is the
// finger's: the mouse position follows, the mouse axes stay still.
class InputMapper {
public:
    InputMapper(Engine& engine, bool mouseAsTouch = false);
    ~InputMapper(); // closes the controllers it opened
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // The window's size in SDL's coordinates (points) and in pixels; positions are scaled from
    // the one to the other.
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight);
    // The same when the frame is drawn at renderWidth x renderHeight and shown in a part of the
    // window (`shownX`, `shownY` from its bottom left, in its pixels): positions are the render's
    // pixels, so the game sees the size it asked for.
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight, int shownX, int shownY,
                       int shownWidth, int shownHeight, int renderWidth, int renderHeight);

    // Locked cursor: SDL reports movement only, so the position moves by it, unbounded, and
    // the game's mouse axes keep turning at the window's edge.
    void setRelativeMouse(bool on) { relativeMouse_ = on; }

    // Feeds one event to the engine's input; events that are not input are ignored.
    void handle(const SDL_Event& event);

    // The SDL scancode's key; None for keys the engine does not name.
    static Key keyFor(SDL_Scancode scancode);

private:
    void handleKey(const SDL_KeyboardEvent& key);
    void handleMouseButton(const SDL_MouseButtonEvent& button);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);
    void handleControllerButton(const SDL_ControllerButtonEvent& button);
    void handleControllerAxis(const SDL_ControllerAxisEvent& axis);
    int slotOf(SDL_JoystickID id) const; // -1 for a controller without a slot
    std::set<int> usedFingerIds() const;

    float pixelX(float x) const;
    float pixelY(float y) const; // flipped: bottom-left origin

    Engine& engine_;
    bool mouseAsTouch_;
    float scaleX_ = 1.0f; // render pixels per point
    float scaleY_ = 1.0f;
    float offsetX_ = 0.0f; // points from the window's left to the frame shown
    float offsetY_ = 0.0f; // points from the window's top to the frame shown
    int pointWidth_ = 1;   // the window in points
    int pointHeight_ = 1;
    int pixelHeight_ = 1; // the render's height
    bool relativeMouse_ = false;
    Vec2 mouse_{0.0f}; // the last position given to the engine, pixels
    bool mouseFingerDown_ = false;
    int mouseFingerId_ = 0;

    std::map<SDL_FingerID, int> fingers_; // SDL's finger to the engine's finger id (lowest free)
    struct Controller {
        SDL_JoystickID id = -1;
        SDL_GameController* handle = nullptr;
    };
    std::array<Controller, gamepadCount> slots_{};
};

} // namespace lantern
