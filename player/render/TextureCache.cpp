#include "player/render/TextureCache.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ImageFile.h"
#include "engine/core/Log.h"

#include <vector>

namespace lantern {

namespace {

constexpr int kCheckerSize = 64;  // texels
constexpr int kCheckerSquare = 8; // texels

GpuTexture makeChecker() {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kCheckerSize * kCheckerSize * 4);
    for (int y = 0; y < kCheckerSize; ++y)
        for (int x = 0; x < kCheckerSize; ++x) {
            const bool odd = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 1;
            if (odd)
                rgba.insert(rgba.end(), {255, 0, 255, 255});
            else
                rgba.insert(rgba.end(), {64, 64, 64, 255});
        }
    return GpuTexture::fromPixels(kCheckerSize, kCheckerSize, rgba.data(), false);
}

const char* kindName(const AssetInfo& asset) {
    return asset.kind == AssetKind::Sprite ? "Sprite" : "Texture";
}

} // namespace

TextureCache::TextureCache(Log& log, const Assets& assets)
    : log_(&log), assets_(&assets), checker_(makeChecker()) {}

const GpuTexture& TextureCache::texture(const AssetInfo& asset) {
    auto it = entries_.find(&asset);
    // An entry whose asset has gone while another took its address is made anew.
    if (it != entries_.end() && (!it->second.tracked || !it->second.asset.expired()))
        return *it->second.texture;
    Entry entry;
    if (std::shared_ptr<const AssetInfo> shared = assets_->findShared(asset.kind, asset.name);
        shared.get() == &asset) {
        entry.asset = shared;
        entry.tracked = true;
    }
    entry.texture = load(asset);
    return *entries_.insert_or_assign(&asset, entry).first->second.texture;
}

const GpuTexture* TextureCache::load(const AssetInfo& asset) {
    // A file the project could not use was named when it opened; the checker needs no second line.
    const bool named = !asset.fileProblem.empty();
    if (asset.file.empty()) {
        if (!named && reported_.first(asset.name))
            log_->warning("{} '{}' has no image file; it is drawn with a checker pattern.", kindName(asset),
                          asset.name);
        return &checker_;
    }
    if (auto it = files_.find(asset.file); it != files_.end())
        return it->second.get();
    std::string error;
    std::optional<ImageData> image = readImage(asset.file, error);
    if (!image) {
        if (!named && reported_.first(asset.name))
            log_->warning("{} '{}': cannot read '{}' ({}); it is drawn with a checker pattern.",
                          kindName(asset), asset.name, asset.file, error);
        return &checker_;
    }
    // A texture asset covers surfaces whose coordinates run past 0..1 and repeats there; a sprite
    // is a rectangle of its image and stays clamped, so its edges never bleed.
    const bool repeat = asset.kind == AssetKind::Texture;
    auto texture = std::make_unique<GpuTexture>(
        GpuTexture::fromPixels(image->width, image->height, image->rgba.data(), true, repeat));
    return files_.emplace(asset.file, std::move(texture)).first->second.get();
}

void TextureCache::releaseUnused() {
    std::erase_if(entries_,
                  [](const auto& entry) { return entry.second.tracked && entry.second.asset.expired(); });
    std::erase_if(files_, [&](const auto& file) {
        for (const auto& [asset, entry] : entries_)
            if (entry.texture == file.second.get())
                return false;
        return true;
    });
}

} // namespace lantern
