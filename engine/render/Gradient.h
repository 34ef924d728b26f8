#pragma once

#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>
#include <vector>

namespace lantern {

enum class GradientMode { Blend, Fixed };
template <> struct EnumNames<GradientMode> {
    static constexpr std::string_view typeName = "gradient mode";
    static constexpr std::array<std::string_view, 2> names{"Blend", "Fixed"};
};

struct GradientColorKey {
    static constexpr std::string_view kRecordName = "GradientColorKey";
    Color color = colors::white; // alpha ignored: alpha has its own keys
    float time = 0.0f;           // 0..1
    static void reflect(RecordBuilder<GradientColorKey>& r) {
        r.field("color", &GradientColorKey::color).field("time", &GradientColorKey::time);
    }
};

struct GradientAlphaKey {
    static constexpr std::string_view kRecordName = "GradientAlphaKey";
    float alpha = 1.0f;
    float time = 0.0f; // 0..1
    static void reflect(RecordBuilder<GradientAlphaKey>& r) {
        r.field("alpha", &GradientAlphaKey::alpha).field("time", &GradientAlphaKey::time);
    }
};

// A colour that varies over t in [0, 1]: colour keys and alpha keys, each sorted by time.
// Blend interpolates linearly between the keys around t; Fixed takes the first key at or after t.
// Before the first key and after the last the end keys hold. No keys: white, opaque.
struct Gradient {
    static constexpr std::string_view kRecordName = "Gradient";
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    // t is clamped to [0, 1]; NaN reads as 0. Keys with non-finite times are ignored.
    Color evaluate(float t) const;

    static void reflect(RecordBuilder<Gradient>& r) {
        r.field("colorKeys", &Gradient::colorKeys)
            .field("alphaKeys", &Gradient::alphaKeys)
            .field("mode", &Gradient::mode);
    }
};

} // namespace lantern
