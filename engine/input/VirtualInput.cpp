#include "engine/input/VirtualInput.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void VirtualInput::Axis::update(float value) {
    // A stick that divides by a zero radius sends NaN: read as centred rather than poisoning the
    // motion that is built from it.
    value_ = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

bool VirtualInput::axisExists(std::string_view name) const {
    return axes_.find(name) != axes_.end();
}

VirtualInput::Axis* VirtualInput::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : it->second.get();
}

VirtualInput::Axis& VirtualInput::registerAxis(std::string_view name) {
    if (auto it = axes_.find(name); it != axes_.end())
        return *it->second;
    auto axis = std::make_unique<Axis>(std::string(name));
    Axis& out = *axis;
    axes_.emplace(std::string(name), std::move(axis));
    return out;
}

void VirtualInput::pressButton(std::string_view name) {
    input_->pressButton(name);
}

void VirtualInput::releaseButton(std::string_view name) {
    input_->releaseButton(name);
}

} // namespace lantern
