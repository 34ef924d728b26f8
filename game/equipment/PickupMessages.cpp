/*
 * Helpers with no state of their own that let a pickup show a message, vanish and play a sound.
 * The caller owns the label reference that findMessageLabel fills, and hands the returned Text to
 * showMessage.
 */
#include "game/equipment/PickupMessages.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace lantern::pickups {

Text* findMessageLabel(const Component& pickup, Ref<GameObject>& label) {
    // The reference is overwritten before the Text is checked, so label is replaced even when null
    // is returned.
    label = Ref<GameObject>(pickup.engine().world().find(messageLabelName));
    Text* text = label ? label->getComponent<Text>() : nullptr;
    if (!text)
        reportProblem(pickup, Outcome::NotDone, "no active object '{}' with a Text; the message is not shown",
                      messageLabelName);
    return text;
}

void showMessage(Text& text, const std::string& message, const Color& color) {
    text.setEnabled(true);
    text.setColor(color);
    text.text = message;
}

void hide(GameObject& pickup) {
    // Either component may be missing; the other is still switched off.
    if (auto* renderer = pickup.getComponent<Renderer>())
        renderer->setEnabled(false);
    if (auto* collider = pickup.getComponent<Collider>())
        collider->setEnabled(false);
}

void playSound(const Component& pickup, const AudioClip& clip) {
    if (clip)
        pickup.engine().audio().playClipAtPoint(clip, pickup.transform().position(), soundVolume);
}

} // namespace lantern::pickups
