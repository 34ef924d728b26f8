/*
 * Projects the target to the screen each frame, moves the marker image there and then writes the
 * distance. The steps run from the most needed input to the least: a missing image, target,
 * RectTransform or main camera ends the frame early, while a missing meter costs only the text.
 * Each problem has its own key in reported_, cleared once that check passes.
 */
#include "game/events/MissionWaypoint.h"

#include "engine/app/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lantern {

void MissionWaypoint::onFrame(float /*dt*/) {
    Image* image = requireReference(*this, reported_, img, "img", Outcome::NotDone, "no marker is placed");
    // Both references are looked up before either is tested, so two empty fields are both reported
    // in the same frame.
    GameObject* goal =
        requireReference(*this, reported_, target, "target", Outcome::NotDone, "no marker is placed");
    if (!image || !goal)
        return;
    const RectTransform* rect = image->gameObject().getComponent<RectTransform>();
    if (!rect) {
        reportProblemOnce(*this, reported_, "rect", Outcome::NotDone,
                          "the image '{}' of field 'img' has no RectTransform; no marker is placed",
                          image->gameObject().path());
        return;
    }
    reported_.clear("rect");
    const Camera* camera = Camera::main(engine().world());
    if (!camera) {
        reportProblemOnce(*this, reported_, "camera", Outcome::NotDone,
                          "there is no main camera; no marker is placed");
        return;
    }
    reported_.clear("camera");

    // Half the image on each side, so the whole marker stays on screen (pixels).
    const UiRect r = rect->pixelAdjustedRect();
    const Screen& screen = engine().screen();
    // An image 100 wide on a 1920 screen gives minX 50 and maxX 1870.
    const float minX = r.width / 2.0f;
    const float maxX = static_cast<float>(screen.width()) - minX;
    const float minY = r.height / 2.0f;
    const float maxY = static_cast<float>(screen.height()) - minY;

    const Vec3 goalPosition = goal->transform().position();
    Vec3 p = camera->worldToScreenPoint(goalPosition + offset);
    const Transform& self = transform();
    // Behind is judged from this object's forward direction, not the camera's, and without offset.
    // On a 1920 screen a mirrored x of 600 is left of 960, so the marker goes to maxX.
    if (glm::dot(goalPosition - self.position(), self.forward()) < 0.0f) {
        // A point behind projects mirrored: the side it lands on is the side to turn away from.
        p.x = p.x < static_cast<float>(screen.width() / 2) ? maxX : minX;
    }
    // The argument order lets a NaN pass through both calls and reach the finite check below; an
    // infinite value ends at an edge.
    p.x = std::min(std::max(p.x, minX), maxX);
    p.y = std::min(std::max(p.y, minY), maxY);

    if (std::isfinite(p.x) && std::isfinite(p.y)) {
        reported_.clear("position");
        image->transform().setPosition({p.x, p.y, 0.0f});
    } else {
        reportProblemOnce(
            *this, reported_, "position", Outcome::NotDone,
            "the marker's screen position is not a finite number (field 'offset' or the target's "
            "position); the marker is left where it is");
    }

    Text* label =
        requireReference(*this, reported_, meter, "meter", Outcome::NotDone, "no distance is shown");
    if (!label)
        return;
    const float distance = glm::distance(goalPosition, self.position());
    // Truncating first matters because the format alone would round 37.9 to 38. A non-finite
    // distance leaves the previous text.
    if (std::isfinite(distance))
        label->text = fmt::format("{:.0f}m", std::trunc(distance)); // whole metres, fraction dropped
}

} // namespace lantern
