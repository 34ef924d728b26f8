#pragma once

#include "engine/render/Gradient.h"
#include "engine/scene/TypeRegistry.h"

#include <string_view>

namespace lantern {

// The colours of a day for LightingManager, a data asset (the manifest's "dataAssets" member).
// Each gradient runs over the fraction of the day, 0 at midnight, 0.5 at noon.
struct LightingPreset {
    static constexpr std::string_view kRecordName = "LightingPreset";

    Gradient AmbientColor;
    Gradient DirectionalColor; // the sun's colour
    Gradient FogColor;

    static void reflect(RecordBuilder<LightingPreset>& r) {
        r.field("AmbientColor", &LightingPreset::AmbientColor)
            .field("DirectionalColor", &LightingPreset::DirectionalColor)
            .field("FogColor", &LightingPreset::FogColor);
    }
};

} // namespace lantern
