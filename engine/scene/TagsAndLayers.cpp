/*
 * Stores tag and layer names and translates between names and numbers. A tag's id is its position
 * in a list that only grows, so an id stays valid once given out. Layers are a fixed table in
 * which an empty name marks an unnamed layer.
 */
#include "engine/scene/TagsAndLayers.h"

namespace lantern {

TagsAndLayers::TagsAndLayers() : tags_{"Untagged", "MainCamera", "Player"} {
    // Index 3 is left unnamed, as are 6 and up, until setLayerName names them.
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
}

int TagsAndLayers::addTag(std::string_view name) {
    if (auto id = tagId(name))
        return *id;
    tags_.emplace_back(name);
    return static_cast<int>(tags_.size()) - 1;
}

std::optional<int> TagsAndLayers::tagId(std::string_view name) const {
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

const std::string& TagsAndLayers::tagName(int id) const {
    // Static, so that the reference returned for a bad id outlives the call.
    static const std::string none;
    return id >= 0 && static_cast<std::size_t>(id) < tags_.size() ? tags_[static_cast<std::size_t>(id)]
                                                                  : none;
}

bool TagsAndLayers::setLayerName(int index, std::string name) {
    if (index < 0 || index >= kLayerCount)
        return false;
    layers_[static_cast<std::size_t>(index)] = std::move(name);
    return true;
}

int TagsAndLayers::layer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty())
        return -1;
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& TagsAndLayers::layerName(int index) const {
    static const std::string none;
    return index >= 0 && index < kLayerCount ? layers_[static_cast<std::size_t>(index)] : none;
}

std::vector<std::string> TagsAndLayers::layerNames() const {
    std::vector<std::string> names;
    for (const std::string& name : layers_)
        if (!name.empty())
            names.push_back(name);
    return names;
}

} // namespace lantern
