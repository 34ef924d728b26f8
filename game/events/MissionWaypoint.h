#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lantern {

// An on-screen marker over a mission target. Each frame img (on a screen-space canvas, so its
// world position is in pixels) is put where the main camera sees target + offset, kept whole on
// screen; a target behind this object is thrown to the edge on the side the player has to turn
// to. meter shows the distance from this object to the target in whole metres ("37m").
class MissionWaypoint : public Component {
public:
    Ref<Image> img;
    Ref<GameObject> target;
    Ref<Text> meter;
    Vec3 offset{0.0f}; // world units added to the target's position before projecting

    void onFrame(float dt) override;

    static void reflect(TypeBuilder<MissionWaypoint>& t) {
        t.describe("An on-screen marker over a mission target, kept on screen, with the distance in metres.");
        using W = MissionWaypoint;
        t.field("img", &W::img, "the marker image")
            .field("target", &W::target, "the target")
            .field("meter", &W::meter, "text showing the distance")
            .field("offset", &W::offset, "added to the target's position, world units");
    }

private:
    ReportOnce reported_;
};

} // namespace lantern
