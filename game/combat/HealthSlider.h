#pragma once

#include "engine/core/ReportOnce.h"

namespace lantern {

class Component;
class Slider;

// Shows current / max health on a slider, for the player's and the enemies' health alike. A full
// health of zero or less (or not finite) has no fraction to show: the owner reports it once, and
// the slider keeps its value.
void showHealthFraction(Slider& slider, float current, float max, const Component& owner,
                        ReportOnce& reported);

} // namespace lantern
