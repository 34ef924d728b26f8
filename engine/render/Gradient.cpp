#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// The keys with a finite time, sorted by time (stable: of two keys at one time the first listed
// comes first). A gradient has a handful of keys, so sorting per evaluation costs little.
template <class Key> std::vector<Key> usable(const std::vector<Key>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const Key& k : keys)
        if (std::isfinite(k.time))
            out.push_back(k);
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return out;
}

// Blend: linear between the keys around t; Fixed: the first key at or after t. The end keys hold
// beyond them.
template <class Key, class Get>
auto sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get)
    -> decltype(get(keys.front())) {
    if (t <= keys.front().time)
        return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& after = keys[i];
        if (t > after.time)
            continue;
        if (mode == GradientMode::Fixed)
            return get(after);
        const Key& before = keys[i - 1];
        const float span = after.time - before.time;
        const float f = span > 0.0f ? (t - before.time) / span : 1.0f;
        return get(before) + (get(after) - get(before)) * f;
    }
    return get(keys.back());
}

} // namespace

Color Gradient::evaluate(float t) const {
    const float at = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    Color out = colors::white;
    const auto colorKeys = usable(this->colorKeys);
    if (!colorKeys.empty()) {
        const Vec3 rgb = sample(colorKeys, at, mode, [](const GradientColorKey& k) { return Vec3(k.color); });
        out = Color(rgb, 1.0f);
    }
    const auto alphaKeys = usable(this->alphaKeys);
    if (!alphaKeys.empty())
        out.w = sample(alphaKeys, at, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return out;
}

} // namespace lantern
