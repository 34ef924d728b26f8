#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "game/events/CameraShake.h"

namespace lantern {

// Tries a shake from the keyboard: the frame Space goes down, the first CameraShake of the
// loaded scenes starts testProperties.
class ShakeTest : public Component {
public:
    CameraShake::Properties testProperties;

    void onFrame(float dt) override;

    static void reflect(TypeBuilder<ShakeTest>& t) {
        t.describe("Tries a shake from the keyboard: Space starts the first CameraShake.");
        t.field("testProperties", &ShakeTest::testProperties, "the shake started");
    }

private:
    ReportOnce reported_;
};

} // namespace lantern
