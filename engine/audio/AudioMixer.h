#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// An audio mixer with parameters exposed by name (a master "volume", say). Headless the values are
// state that tests and dumps read; the window's audio applies them.
class AudioMixer : public Component {
public:
    // The exposed parameter that scales every sound heard, in decibels: 0 leaves sounds as they
    // are, -6 halves them, kSilentDecibels and below is silence.
    static constexpr std::string_view kVolume = "volume";
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kLoudestDecibels = 20.0f; // a higher value counts as this

    std::vector<std::string> exposedParameters;

    // False (and a warning, once per name) for a name that is not exposed; NaN is refused.
    bool setFloat(std::string_view name, float value);
    // nullopt for a name that is not exposed; an exposed parameter never set reads 0.
    std::optional<float> getFloat(std::string_view name) const;
    // The gain that kVolume gives every sound, 10^(dB / 20); 1 when it is not exposed.
    float volumeGain() const;

    static void reflect(TypeBuilder<AudioMixer>& t) {
        t.describe("An audio mixer whose parameters are exposed by name (a master \"volume\" in decibels).");
        t.field("exposedParameters", &AudioMixer::exposedParameters,
                "the names of the parameters code may set and read");
    }

private:
    std::vector<std::pair<std::string, float>> values_;
    ReportOnce reported_;
};

} // namespace lantern
