#pragma once

#include "engine/scene/Component.h"

namespace lantern {

// A placeholder the scenes carry: no fields, no callbacks, no effect. Overriding nothing keeps
// it off every tick list.
class Skill3 : public Component {};

} // namespace lantern
