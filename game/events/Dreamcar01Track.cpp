/*
 * Moves a marker to the checkpoint chosen by an index, and advances that index when the car enters
 * the trigger. The contact handler only changes MarkTracker; onFrame reads it and places the
 * marker. Each contact starts a routine that shuts the box, counts, waits and opens it again, and
 * reopenPending_ carries an unfinished wait across a disable and enable of the component.
 */
#include "game/events/Dreamcar01Track.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldProblem.h"

#include <array>
#include <climits>
#include <string_view>

namespace lantern {

namespace {

using Mark = Ref<GameObject> Dreamcar01Track::*;
struct Checkpoint {
    std::string_view field;
    Mark mark;
};
using D = Dreamcar01Track;
// The position in this table is the MarkTracker value, so the order matters: index 6 selects
// Mark07. The names are used in reports about unset fields.
constexpr std::array<Checkpoint, D::kCheckpoints> kMarks{{{"Mark01", &D::Mark01},
                                                          {"Mark02", &D::Mark02},
                                                          {"Mark03", &D::Mark03},
                                                          {"Mark04", &D::Mark04},
                                                          {"Mark05", &D::Mark05},
                                                          {"Mark06", &D::Mark06},
                                                          {"Mark07", &D::Mark07},
                                                          {"Mark08", &D::Mark08},
                                                          {"Mark09", &D::Mark09},
                                                          {"Mark10", &D::Mark10},
                                                          {"Mark11", &D::Mark11}}};

} // namespace

void Dreamcar01Track::onFrame(float /*dt*/) {
    // Outside 0..10 there is no checkpoint: the marker is left where it is.
    if (MarkTracker < 0 || MarkTracker >= kCheckpoints)
        return;
    const Checkpoint& checkpoint = kMarks[static_cast<std::size_t>(MarkTracker)];
    GameObject* marker = requireReference(*this, reported_, TheMarker, "TheMarker", Outcome::NotDone,
                                          "no checkpoint is marked");
    // Looked up even when the marker is missing, so both problems can be reported in the same
    // frame.
    GameObject* place = requireReference(*this, reported_, this->*checkpoint.mark, checkpoint.field,
                                         Outcome::NotDone, "the marker is not moved there");
    if (marker && place)
        marker->transform().setPosition(place->transform().position());
}

void Dreamcar01Track::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Dreamcar01"))
        return;
    pause_ = startRoutine(passCheckpoint());
}

Routine Dreamcar01Track::passCheckpoint() {
    setVolumeEnabled(false);
    // Set before the wait, so that onDisabled can tell a pause is under way.
    reopenPending_ = true;
    // Stops at the largest int, since going past it would be signed overflow, which is undefined.
    if (MarkTracker < INT_MAX)
        ++MarkTracker;
    // Tests for equality, so only a step from 5 to 6 wraps to 0. A start at 6 goes to 7 and on up
    // to 11, where onFrame no longer moves the marker.
    if (MarkTracker == kRingLength)
        MarkTracker = 0;
    co_await waitSeconds(kReopenDelay); // game time
    reopenPending_ = false;
    setVolumeEnabled(true);
}

void Dreamcar01Track::onDisabled() {
    // Deactivating the object ends the pause's routine; the box is switched on again when the
    // track comes back (not here: a going object's colliders must stay as the teardown left them).
    if (reopenPending_)
        stopRoutine(pause_);
}

// Finishes a pause that onDisabled cut short: the flag is still set then, and the box opens at
// once without waiting out the rest of the second.
void Dreamcar01Track::onEnabled() {
    if (!reopenPending_)
        return;
    reopenPending_ = false;
    setVolumeEnabled(true);
}

void Dreamcar01Track::setVolumeEnabled(bool enabled) {
    if (auto* box = gameObject().getComponent<BoxCollider>()) {
        box->setEnabled(enabled);
        return;
    }
    reportProblemOnce(*this, reported_, "box", Outcome::NotDone,
                      "the object has no BoxCollider; contacts are not paused");
}

} // namespace lantern
