#include "game/events/DestroyOnTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"

namespace lantern {

void DestroyOnTrigger::onTriggerEnter(Collider& other) {
    GameObject* target = objToDestroy.get();
    if (!target) {
        // Gone after the first entry is the normal, spent state; only a field never set is a
        // problem worth naming.
        if (!objToDestroy.assigned())
            requireReference(*this, reported_, objToDestroy, "objToDestroy", Outcome::NotDone,
                             "nothing is removed");
        return;
    }
    World& world = engine().world();
    if (other.gameObject().compareTag("Player") &&
        referencePresent(*this, reported_, effect != nullptr, false, "effect", Outcome::NotDone,
                         "no effect is spawned"))
        world.instantiate(*effect, target->transform().position(), target->transform().rotation());
    world.destroy(*target);
}

} // namespace lantern
