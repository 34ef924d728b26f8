#pragma once

// A registry axis that a behaviour writes to, as run-time state: dumps show its name and value,
// or null before the behaviour has taken one.

#include "engine/input/VirtualInput.h"
#include "engine/scene/FieldCodec.h"

#include <fmt/format.h>

namespace lantern {

template <> struct FieldCodec<VirtualInput::Axis*> {
    static std::string_view name() { return "registry axis"; }
    static std::string format(const VirtualInput::Axis* axis) {
        if (!axis)
            return "null";
        return fmt::format("{{name: {}, value: {}}}", Value(axis->name()).toText(),
                           formatFloat(axis->value()));
    }
};

} // namespace lantern
