#pragma once

#include "engine/scene/Component.h"

namespace lantern {

// Starts the advertising SDK on its first frame. Loads do not wait for it: the SDK queues them.
class AdManager : public Component {
public:
    void onFirstFrame() override;
};

} // namespace lantern
