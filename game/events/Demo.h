#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "game/events/Timer.h"

namespace lantern {

// Starts timer1 on a 15-minute countdown on its first frame (the play time of a demo build).
class Demo : public Component {
public:
    void onFirstFrame() override;

    static void reflect(TypeBuilder<Demo>& t) {
        t.describe("Starts a 15-minute countdown on a Timer at its first frame.");
        t.field("timer1", &Demo::timer1, "the countdown");
    }

private:
    Ref<Timer> timer1;
    ReportOnce reported_;
};

} // namespace lantern
