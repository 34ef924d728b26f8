/*
 * Keys the asset table by kind and name together, so a texture and a sprite may share a name, and
 * adding a pair again replaces its entry.
 */
#include "engine/core/Assets.h"

namespace lantern {

void Assets::add(AssetInfo info) {
    for (auto& existing : assets_)
        if (existing.kind == info.kind && existing.name == info.name) {
            existing = std::move(info);
            return;
        }
    assets_.push_back(std::move(info));
}

const AssetInfo* Assets::find(AssetKind kind, std::string_view name) const {
    for (const auto& a : assets_)
        if (a.kind == kind && a.name == name)
            return &a;
    return nullptr;
}

} // namespace lantern
