#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// The project's tags and its 32 named layers. "Untagged", "MainCamera" and "Player" always
// exist; layers "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5)
// are built in.
class TagsAndLayers {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;

    TagsAndLayers();

    // Returns the tag's id; adding an existing tag returns its id.
    int addTag(std::string_view name);
    std::optional<int> tagId(std::string_view name) const;
    const std::string& tagName(int id) const;
    const std::vector<std::string>& tagNames() const { return tags_; }

    // False when the index is outside 0..31.
    bool setLayerName(int index, std::string name);
    // -1 for an unnamed layer.
    int layer(std::string_view name) const;
    const std::string& layerName(int index) const;
    // The named layers, lowest index first.
    std::vector<std::string> layerNames() const;
    // Every layer but "Ignore Raycast".
    std::uint32_t defaultRaycastMask() const { return ~(1u << kIgnoreRaycastLayer); }

private:
    std::vector<std::string> tags_;
    std::array<std::string, kLayerCount> layers_;
};

} // namespace lantern
