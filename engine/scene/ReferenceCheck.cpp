/*
 * Splits a reference field's check into a non-template part: the requireReference template passes
 * in two flags, and this code logs a missing reference once per field.
 */
#include "engine/scene/ReferenceCheck.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

bool referencePresent(const Component& owner, ReportOnce& reported, bool found, bool assigned,
                      std::string_view field, std::string_view consequence) {
    if (found) {
        // Forgetting the field here lets a reference that is lost again later produce a new
        // warning.
        reported.clear(field);
        return true;
    }
    if (reported.first(field))
        owner.log().warning("{} on '{}': field '{}' is {}; {}.", owner.type().name, owner.gameObject().path(),
                            field, assigned ? "destroyed" : "not set", consequence);
    return false;
}

} // namespace lantern
