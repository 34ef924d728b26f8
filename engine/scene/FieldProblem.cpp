/*
 * Builds the lines that report bad field data and sends them to the owner's log. The outcome picks
 * the level, and reference checks pass through a ReportOnce so that a lasting fault is written
 * once.
 */
#include "engine/scene/FieldProblem.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

void reportProblem(const Component& owner, Outcome outcome, std::string_view text) {
    const std::string& type = owner.type().name;
    const std::string path = owner.gameObject().path();
    if (outcome == Outcome::Fallback)
        owner.log().warning("{} on '{}': {}.", type, path, text);
    else
        owner.log().error("{} on '{}': {}.", type, path, text);
}

// Both results read on after "field 'x' ", which is why neither repeats the field's name.
std::string lacksComponent(const GameObject* holder, std::string_view component) {
    return holder ? fmt::format("('{}') has no {}", holder->path(), component) : std::string("is not set");
}

bool referencePresent(const Component& owner, ReportOnce& reports, bool found, bool assigned,
                      std::string_view field, Outcome outcome, std::string_view consequence) {
    if (found) {
        // Forgetting the report here lets a reference that is lost again later be reported again.
        reports.clear(field);
        return true;
    }
    reportFieldOnce(owner, reports, outcome, field, "is {}; {}", assigned ? "destroyed" : "not set",
                    consequence);
    return false;
}

} // namespace lantern
