#include "engine/audio/AudioMixer.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {
// Keys of reported_ for a NaN start with a character no parameter name holds, so the two kinds of
// problem are reported once each per name.
constexpr char kNanKey = '\x01';
} // namespace

bool AudioMixer::setFloat(std::string_view name, float value) {
    if (std::find(exposedParameters.begin(), exposedParameters.end(), name) == exposedParameters.end()) {
        // Called every frame by a fader, so a typo is reported once per name.
        if (reported_.first(name))
            log().warning("AudioMixer on '{}': no exposed parameter '{}'.", gameObject().path(), name);
        return false;
    }
    if (std::isnan(value)) {
        const std::optional<float> kept = getFloat(name);
        if (reported_.first(kNanKey + std::string(name)))
            log().warning("AudioMixer on '{}': parameter '{}' refused NaN; it stays {}.", gameObject().path(),
                          name, formatFloat(kept.value_or(0.0f)));
        return false;
    }
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
    if (it == values_.end())
        values_.emplace_back(std::string(name), value);
    else
        it->second = value;
    service<Audio>().noteMixer(*this);
    return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view name) const {
    if (std::find(exposedParameters.begin(), exposedParameters.end(), name) == exposedParameters.end())
        return std::nullopt;
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
    return it == values_.end() ? 0.0f : it->second;
}

float AudioMixer::volumeGain() const {
    const std::optional<float> decibels = getFloat(kVolume);
    if (!decibels)
        return 1.0f;
    if (*decibels <= kSilentDecibels)
        return 0.0f;
    return std::pow(10.0f, std::min(*decibels, kLoudestDecibels) / 20.0f);
}

} // namespace lantern
