#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReportOnce.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Key.h"
#include "engine/input/VirtualInput.h"

namespace lantern {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};      // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the previous frame
};

enum class CursorLock { None, Locked, Confined };

// The engine's input state. Devices (a script, a window, a test) push raw events at any time; they
// are queued, and beginFrame() turns them into the snapshot that game code reads for the whole
// frame. So "went down this frame" is true for exactly the one frame after a press, however the
// pushes and the frames interleave.
//
// Each key, virtual button and touch changes at most once per frame: a press and a release queued
// before the same frame show as a press in that frame and a release in the next, so a quick tap
// is never lost. Later events for the same key or finger wait for the frame after.
//
// The steady-state frame does not allocate: names are resolved to slots when the settings are
// applied or a name is first seen, and the queues keep their capacity.
class Input {
public:
    explicit Input(Log& log);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- Device side: queued until the next beginFrame. ---

    void pressKey(Key key);
    void releaseKey(Key key);
    // A virtual button pushed directly (a touch button, a script); held until released.
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);
    // Overrides the axis `name` (getAxis and getAxisRaw) until clearAxis; any name may be set.
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);
    // Pixels, origin bottom-left. The first position ever reported moves nothing.
    void setMousePosition(glm::vec2 position);
    // The same, but the travel to `position` moves no mouse axis: the pointer carried by the mouse
    // acting as a finger, whose travel is the finger's (counted once, as the touch).
    void placeMouse(glm::vec2 position);
    // Scroll wheel movement; everything added before a frame is that frame's scroll.
    void addMouseScroll(float amount);
    // Gamepad 1..8, axis 1..8 (the numbering of the input settings), value in -1..1 (clamped).
    void setGamepadAxis(int gamepad, int axis, float value);
    void beginTouch(int fingerId, glm::vec2 position);
    void moveTouch(int fingerId, glm::vec2 position);
    void endTouch(int fingerId);
    void cancelTouch(int fingerId);
    // Slot 0..7 holds gamepad 1..8. Disconnecting releases its buttons and centres its axes.
    void connectGamepad(int slot, std::string name);
    void disconnectGamepad(int slot);
    void setSettings(InputSettings settings);

    // --- Engine side. ---

    // Takes the snapshot for the frame about to run. `realDeltaTime` (seconds, unscaled by the game
    // time scale) drives axis smoothing, so menus still respond while the game is paused.
    void beginFrame(float realDeltaTime);

    // --- Game side: reads the snapshot. ---

    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool anyKeyDown() const { return anyKeyDown_; } // any key, mouse or gamepad button went down

    // Unknown names read false / 0 and log one warning per name for the life of this object. An
    // axis registered in virtualInput() is known; its value, when not zero, is the axis's value.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    bool hasButton(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; } // pixels moved since the previous frame
    float mouseScroll() const { return mouseScroll_; }

    // In the order the touches began; one that ended or was cancelled is listed for one frame more.
    std::span<const Touch> touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // One name per slot, "" for an empty slot; disconnecting keeps the list's length.
    const std::vector<std::string>& gamepadNames() const { return gamepadNames_; }

    // Cursor state wanted by the game; the window applies it.
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    CursorLock cursorLock() const { return cursorLock_; }
    void setCursorLock(CursorLock lock) { cursorLock_ = lock; }

    const InputSettings& settings() const { return settings_; }

    // The axes and buttons that on-screen controls publish, read by getAxis and getButton too.
    VirtualInput& virtualInput() { return virtual_; }
    const VirtualInput& virtualInput() const { return virtual_; }

private:
    enum class EventType : std::uint8_t {
        KeyPress,
        KeyRelease,
        ButtonPress,
        ButtonRelease,
        AxisSet,
        AxisClear,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        GamepadConnect,
        GamepadDisconnect,
    };
    struct Event {
        EventType type;
        Key key = Key::None;
        int id = 0;         // slot index, finger id or gamepad slot
        float value = 0.0f; // axis value
        glm::vec2 position{0.0f};
        std::uint32_t text = 0; // gamepad name: index into pendingNames_
    };

    // Everything known about one virtual name.
    struct Slot {
        std::string name;
        std::vector<std::uint32_t> entries; // indices into settings_.entries
        std::vector<Key> buttonKeys;        // positive keys of those entries, without None
        bool pushedButton = false;          // ever pressed or released directly
        bool pushedAxis = false;            // ever set or cleared directly
        bool directHeld = false;
        bool changed = false;  // the direct press changed in the frame being built
        bool deferred = false; // a direct press or release waits for the next frame
        bool held = false;
        bool wasHeld = false;
        std::optional<float> axisOverride;
        float value = 0.0f;
        float raw = 0.0f;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    static constexpr std::size_t maxTouches = 32; // fingers down at once
    static std::size_t keyIndex(Key key) { return static_cast<std::size_t>(key); }

    void queue(const Event& e);
    std::uint32_t slotFor(std::string_view name);
    const Slot* findSlot(std::string_view name) const;
    const Slot* buttonSlot(std::string_view name) const;
    const Slot* axisSlot(std::string_view name) const;
    float axisValue(std::string_view name, float Slot::*field) const; // getAxis, getAxisRaw
    bool validKey(Key key, std::string_view what);
    void queueTouch(EventType type, int fingerId, glm::vec2 position);
    glm::vec2 clampPosition(glm::vec2 p) const;

    void applySettings(InputSettings settings);
    void apply(const Event& e); // may defer the event to the next frame
    void applyKey(const Event& e);
    void applyTouch(const Event& e);
    void updateKeys();
    void updateTouches();
    void updateSlots(float dt);
    float entryValue(std::size_t index, float dt, float& raw);
    float gamepadValue(int gamepad, int axis) const;

    Log& log_;
    InputSettings settings_;
    std::optional<InputSettings> pendingSettings_;

    std::vector<Event> queue_; // pushed since the last frame
    std::vector<Event> carry_; // deferred to the next frame
    std::vector<Event> batch_; // being applied
    ReportOnce queueFull_;     // the full queue, said once per frame

    std::vector<Slot> slots_;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> slotIndex_;
    std::vector<float> entryValues_; // smoothed value per settings entry
    // Names read but not defined, each said once. Only those names are kept, a handful at most, so
    // the linear search of a frame that reads them again is short.
    mutable ReportOnce undefinedAxes_;
    mutable ReportOnce undefinedButtons_;

    std::array<bool, keyCount> physical_{};    // as the devices report them
    std::array<bool, keyCount> keyChanged_{};  // changed in the frame being built
    std::array<bool, keyCount> keyDeferred_{}; // has an event waiting for the next frame
    std::array<bool, keyCount> held_{};        // physical plus the any-gamepad aliases
    std::array<bool, keyCount> wasHeld_{};
    bool anyKeyDown_ = false;

    std::optional<glm::vec2> pendingMouse_;
    bool mouseKnown_ = false;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 placedTravel_{0.0f}; // pixels placed since the last frame, left out of the delta
    float pendingScroll_ = 0.0f;
    float mouseScroll_ = 0.0f;

    using AxisArray = std::array<std::array<float, gamepadAxisCount>, gamepadCount>;
    AxisArray pendingAxes_{};
    AxisArray axes_{};

    std::vector<Touch> touches_;
    std::vector<glm::vec2> touchStart_; // position of each touch at the start of the frame
    std::vector<int> deferredFingers_;  // fingers with an event deferred in the frame being built

    std::vector<std::string> gamepadNames_;
    std::vector<std::string> pendingNames_; // names of the queued connections

    VirtualInput virtual_{*this};
    bool cursorVisible_ = true;
    CursorLock cursorLock_ = CursorLock::None;
};

} // namespace lantern
