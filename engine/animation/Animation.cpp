#include "engine/animation/Animation.h"

namespace lantern {

void Animation::update(float /*dt*/) {}

} // namespace lantern
