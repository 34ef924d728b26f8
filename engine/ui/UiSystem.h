#pragma once

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace lantern {

class GameObject;

// The UI's shared state: which element is selected (for key and gamepad navigation).
class UiSystem {
public:
    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* object) { selected_ = Ref<GameObject>(object); }

private:
    Ref<GameObject> selected_;
};

} // namespace lantern
