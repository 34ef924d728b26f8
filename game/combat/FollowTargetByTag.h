#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Slides toward the object tagged targetTag across the ground plane, keeping its own height and
// orientation. The target is looked up once, on the first frame; with none there, a warning is
// logged and the behaviour stays idle.
class FollowTargetByTag : public Component {
public:
    std::string targetTag = "Player";
    float moveSpeed = 5.0f; // units per second

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<FollowTargetByTag>& t) {
        t.describe("Slides toward the object tagged targetTag across the ground, keeping its height.");
        t.field("targetTag", &FollowTargetByTag::targetTag,
                "tag of the object followed, looked up at the first frame", FieldNames::Tag)
            .field("moveSpeed", &FollowTargetByTag::moveSpeed, "world units per second")
            .state("target", &FollowTargetByTag::target, "the object found at the first frame, or null");
    }

private:
    Ref<GameObject> target;
};

} // namespace lantern
