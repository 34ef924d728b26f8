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

} // namespace lantern
