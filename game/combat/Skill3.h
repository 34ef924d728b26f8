#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A placeholder the scenes carry: no fields, no callbacks, no effect. Overriding nothing keeps
// it off every tick list.
class Skill3 : public Component {
public:
    static void reflect(TypeBuilder<Skill3>& t) {
        t.describe("A placeholder the scenes carry; it does nothing.");
    }
};

} // namespace lantern
