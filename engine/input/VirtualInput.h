#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lantern {

class Input;

// The registry of virtual axes and buttons that on-screen controls publish into (a touch
// joystick, a camera pad, latching buttons) and that the input layer reads together with the
// project's input settings: Input::getAxis gives a registered axis's value when it is not zero,
// else the settings' value; Input::getButton is held while either holds it. Registered axes live
// for the rest of the run, so sticks in reloaded scenes share them by name.
class VirtualInput {
public:
    explicit VirtualInput(Input& input) : input_(&input) {}

    class Axis {
    public:
        explicit Axis(std::string name) : name_(std::move(name)) {}
        const std::string& name() const { return name_; }
        float value() const { return value_; }
        // NaN is stored as 0; other values are clamped to -1..1.
        void update(float value);

    private:
        std::string name_;
        float value_ = 0.0f;
    };

    bool axisExists(std::string_view name) const;
    // The registered axis, or null.
    Axis* axis(std::string_view name) const;
    // Creates and registers an axis; an existing one of that name is returned instead.
    Axis& registerAxis(std::string_view name);

    // A named button held by on-screen controls (Input::pressButton): it reads as gone down in
    // the next frame's snapshot, like a key.
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    Input* input_;
    std::unordered_map<std::string, std::unique_ptr<Axis>, Hash, std::equal_to<>> axes_;
};

} // namespace lantern
