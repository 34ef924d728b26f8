#pragma once

#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

namespace lantern {

class Component;
class GameObject;

// What a behaviour does about bad data, which sets the level of the line that reports it:
// - Fallback: it goes on with a substitute that the line states ("using 0", "1 is used
//   instead", "they are swapped"): a warning.
// - NotDone: it cannot do its job, or the part of it the data serves, and the line says what is
//   not done ("the object does not turn", "the cooldown is not shown"): an error.
// Texts and levels that the game's design gives word for word are written as given.
enum class Outcome { Fallback, NotDone };

// "<Type> on '<object path>': <text>." at the outcome's level; text has no final full stop.
void reportProblem(const Component& owner, Outcome outcome, std::string_view text);

// The same with the text formatted from arguments.
template <class... Args>
requires(sizeof...(Args) > 0) void reportProblem(const Component& owner, Outcome outcome,
                                                 fmt::format_string<Args...> text, Args&&... args) {
    reportProblem(owner, outcome, fmt::format(text, std::forward<Args>(args)...));
}

// "<Type> on '<object path>': field '<field>' <problem>.", where the problem ends with what
// happens instead: reportField(*this, Outcome::Fallback, "coolTime", "is not a number; using 0").
template <class... Args>
void reportField(const Component& owner, Outcome outcome, std::string_view field,
                 fmt::format_string<Args...> problem, Args&&... args) {
    reportProblem(owner, outcome,
                  fmt::format("field '{}' {}", field, fmt::format(problem, std::forward<Args>(args)...)));
}

// reportField once per field until reports.clear(field); a check made every frame formats nothing
// while the line is held back. True when the line was written.
template <class... Args>
bool reportFieldOnce(const Component& owner, ReportOnce& reports, Outcome outcome, std::string_view field,
                     fmt::format_string<Args...> problem, Args&&... args) {
    if (!reports.first(field))
        return false;
    reportField(owner, outcome, field, problem, std::forward<Args>(args)...);
    return true;
}

// reportProblem once per key until reports.clear(key), for a problem that is not one field's
// ("the object has no Button; ..."). True when the line was written.
template <class... Args>
bool reportProblemOnce(const Component& owner, ReportOnce& reports, std::string_view key, Outcome outcome,
                       fmt::format_string<Args...> text, Args&&... args) {
    if (!reports.first(key))
        return false;
    reportProblem(owner, outcome, fmt::format(text, std::forward<Args>(args)...));
    return true;
}

// The problem of a field meant to hold an object that carries `component`: "is not set", or
// "('<object path>') has no <component>" when its object lacks one.
std::string lacksComponent(const GameObject* holder, std::string_view component);

// Whether a reference field holds its object. When it does not, the owner reports it once (until
// the field holds one again) at the outcome's level:
// "<Type> on '<object path>': field '<field>' is not set|destroyed; <consequence>."
bool referencePresent(const Component& owner, ReportOnce& reports, bool found, bool assigned,
                      std::string_view field, Outcome outcome, std::string_view consequence);

// The field's object, or null after referencePresent has reported it.
template <class T>
T* requireReference(const Component& owner, ReportOnce& reports, const Ref<T>& ref, std::string_view field,
                    Outcome outcome, std::string_view consequence) {
    T* target = ref.get();
    return referencePresent(owner, reports, target != nullptr, ref.assigned(), field, outcome, consequence)
               ? target
               : nullptr;
}

} // namespace lantern
