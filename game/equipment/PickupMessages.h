#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace lantern {

class Component;
class GameObject;
class Text;

// What the flashlight and battery pickups share: the message label found by name, showing a
// message on it, and hiding a used pickup.
namespace pickups {

inline constexpr const char* messageLabelName = "UI_MessageLabel";
inline constexpr float soundVolume = 0.75f;

// Finds "UI_MessageLabel", stores it in `label` and returns its text element; null (logged) when
// the scene has none.
Text* findMessageLabel(const Component& pickup, Ref<GameObject>& label);
// Enables the text element and writes the message in its colour.
void showMessage(Text& text, const std::string& message, const Color& color);
// Renderer off, then collider off; the object stays active, so its routines run on.
void hide(GameObject& pickup);
void playSound(const Component& pickup, const AudioClip& clip);

} // namespace pickups
} // namespace lantern
