/*
 * Reads the "navigation" member by matching each key against a table that says where its number is
 * stored and which values are acceptable. Unknown keys and refused values are reported and
 * skipped, so the setting concerned keeps its default. Only a value that is not an object makes
 * the whole read fail.
 */
#include "engine/files/internal/NavigationSettingsReader.h"

#include "engine/core/MessageText.h"
#include "engine/files/internal/ReaderText.h"

#include <fmt/format.h>

#include <cmath>

namespace lantern {

namespace {

// The field is a pointer to member, so one loop can fill any setting. The wanted text completes
// the message "expected ..., got ..." and has to agree with what accepts allows.
struct Member {
    const char* name;
    float NavigationSettings::*field;
    const char* wanted;
    bool (*accepts)(double);
};

// A new float setting needs only a row here. The limits are inclusive where zero is allowed: a
// maxSlope of 0 or 90 passes, while an agentRadius of 0 does not.
const Member kMembers[] = {
    {"agentRadius", &NavigationSettings::agentRadius, "a positive number", [](double v) { return v > 0.0; }},
    {"agentHeight", &NavigationSettings::agentHeight, "a positive number", [](double v) { return v > 0.0; }},
    {"maxClimb", &NavigationSettings::maxClimb, "a number 0 or more", [](double v) { return v >= 0.0; }},
    {"maxSlope", &NavigationSettings::maxSlope, "a number of degrees from 0 to 90",
     [](double v) { return v >= 0.0 && v <= 90.0; }},
};

} // namespace

std::optional<NavigationSettings> readNavigationSettings(const Value& value, FileProblems& problems) {
    if (!value.isObject()) {
        problems.error(value.position(),
                       fmt::format("navigation: expected an object, got {}", value.kindName()));
        return std::nullopt;
    }
    NavigationSettings read;
    for (const auto& [key, member] : value.asObject()) {
        const Member* known = nullptr;
        for (const Member& m : kMembers)
            if (key == m.name)
                known = &m;
        if (!known) {
            problems.error(member.keyPosition(),
                           fmt::format("navigation.{}: unknown member", printable(key)));
            continue;
        }
        // Checked as a float, the type it is kept in: 1e300 is not a usable radius.
        const bool number = member.isNumber();
        // The 0 for a non-number is never judged, because the test below stops at !number.
        // Narrowing first also catches tiny values: 1e-60 becomes 0 as a float, so it is refused
        // as a radius.
        const float v = number ? static_cast<float>(member.asNumber()) : 0.0f;
        if (!number || !std::isfinite(v) || !known->accepts(v)) {
            problems.error(member.position(), fmt::format("navigation.{}: expected {}, got {}", known->name,
                                                          known->wanted, numberOrKind(member)));
            continue;
        }
        read.*(known->field) = v;
    }
    return read;
}

} // namespace lantern
