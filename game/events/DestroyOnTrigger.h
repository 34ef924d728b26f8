#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

class Prefab;

// Removes objToDestroy when any body enters this trigger volume; when the body is the "Player",
// a copy of effect is first placed where objToDestroy stood. Spent once objToDestroy is gone.
class DestroyOnTrigger : public Component {
public:
    Ref<GameObject> objToDestroy;
    const Prefab* effect = nullptr; // spawned at objToDestroy's world pose (a burst of particles)

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<DestroyOnTrigger>& t) {
        t.describe("Removes an object when a body enters this trigger; a \"Player\" entry first leaves an "
                   "effect in its place.");
        t.needsEnteringBody();
        t.field("objToDestroy", &DestroyOnTrigger::objToDestroy, "the object removed")
            .field("effect", &DestroyOnTrigger::effect, "template spawned where it stood");
    }

private:
    ReportOnce reported_;
};

} // namespace lantern
