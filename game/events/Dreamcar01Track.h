#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A checkpoint marker for a driving section. Each frame TheMarker sits on the checkpoint that
// MarkTracker names (0 is Mark01, 10 is Mark11). The car (a body tagged "Dreamcar01") entering
// this object's box trigger moves it on: MarkTracker counts up and wraps from 6 to 0, so the ring
// is Mark01..Mark06; values set above 5 in the scene count on without wrapping. The box is off for
// 1 second of game time after each contact, so one pass counts once.
class Dreamcar01Track : public Component {
public:
    static constexpr int kCheckpoints = 11;

    Ref<GameObject> TheMarker;
    Ref<GameObject> Mark01, Mark02, Mark03, Mark04, Mark05, Mark06, Mark07, Mark08, Mark09, Mark10, Mark11;
    int MarkTracker = 0; // index of the current checkpoint

    void onFrame(float dt) override;
    void onTriggerEnter(Collider& other) override;
    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<Dreamcar01Track>& t) {
        t.describe("A checkpoint ring for driving: the marker sits on the current checkpoint; the car "
                   "entering moves it on.");
        using D = Dreamcar01Track;
        t.field("TheMarker", &D::TheMarker, "the marker placed on the checkpoint")
            .field("Mark01", &D::Mark01, "checkpoint 0")
            .field("Mark02", &D::Mark02, "checkpoint 1")
            .field("Mark03", &D::Mark03, "checkpoint 2")
            .field("Mark04", &D::Mark04, "checkpoint 3")
            .field("Mark05", &D::Mark05, "checkpoint 4")
            .field("Mark06", &D::Mark06, "checkpoint 5")
            .field("Mark07", &D::Mark07, "checkpoint 6")
            .field("Mark08", &D::Mark08, "checkpoint 7")
            .field("Mark09", &D::Mark09, "checkpoint 8")
            .field("Mark10", &D::Mark10, "checkpoint 9")
            .field("Mark11", &D::Mark11, "checkpoint 10")
            .field("MarkTracker", &D::MarkTracker, "index of the current checkpoint");
    }

private:
    static constexpr int kRingLength = 6;       // Mark01..Mark06 cycle
    static constexpr float kReopenDelay = 1.0f; // seconds of game time the box stays off

    Routine passCheckpoint();
    void setVolumeEnabled(bool enabled);

    bool reopenPending_ = false; // the box is off and waiting for its second to pass
    RoutineHandle pause_;
    ReportOnce reported_;
};

} // namespace lantern
