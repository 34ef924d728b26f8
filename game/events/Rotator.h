#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Spins a prop in place about the world vertical axis at a steady rate. The axis runs through
// the object's world position as it was when created.
class Rotator : public Component {
public:
    float speed = 20.0f; // degrees per second of game time; negative turns the other way

    void onCreated() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<Rotator>& t) {
        t.describe("Spins its object about the world vertical axis at a steady rate.");
        t.field("speed", &Rotator::speed, "degrees per second of game time; negative turns the other way");
        t.state("pivot", &Rotator::pivot, "the object's world position when the behaviour was created");
    }

private:
    Vec3 pivot{0.0f}; // world position when created
    ReportOnce reported_;
};

} // namespace lantern
