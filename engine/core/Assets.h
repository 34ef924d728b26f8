#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

enum class AssetKind { Texture, Sprite, Clip };

// What the game knows of an asset without loading it: its name and size. Textures and sprites
// have a size in pixels; clips a length in seconds.
struct AssetInfo {
    AssetKind kind = AssetKind::Texture;
    std::string name;
    int width = 0;
    int height = 0;
    float length = 0.0f;
};

// The project's assets by kind and name, as the manifest lists them.
class Assets {
public:
    void add(AssetInfo info);
    const AssetInfo* find(AssetKind kind, std::string_view name) const;
    const std::vector<AssetInfo>& all() const { return assets_; }
    void clear() { assets_.clear(); }

private:
    std::vector<AssetInfo> assets_;
};

} // namespace lantern
