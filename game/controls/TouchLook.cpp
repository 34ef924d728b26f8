/*
 * Drag events overwrite the shared static value instead of adding to it, so the latest event wins.
 */
#include "game/controls/TouchLook.h"

#include "engine/ui/EventSystem.h"

namespace lantern {

void TouchLook::onPointerDown(PointerEventData& /*event*/) {}

void TouchLook::onPointerUp(PointerEventData& /*event*/) {
    TouchDist = Vec2(0.0f);
}

void TouchLook::onDrag(PointerEventData& event) {
    TouchDist = event.delta;
}

} // namespace lantern
