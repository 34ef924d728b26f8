#pragma once

#include "engine/core/ReportOnce.h"
#include "player/render/gl/GpuTexture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace lantern {

class Assets;
class Log;
struct AssetInfo;

// The images of texture and sprite assets on the GPU. An image is decoded (engine/assets
// ImageFile) and uploaded on first use; assets naming one file share its texture (the sprites of
// an atlas). An asset whose file cannot be read, or that has no file, gets the checker texture,
// with one warning naming the asset. Textures of assets no longer held anywhere are released
// by releaseUnused().
class TextureCache {
public:
    TextureCache(Log& log, const Assets& assets);

    // The whole image of the asset's file (a sprite's rect picks its part of it).
    const GpuTexture& texture(const AssetInfo& asset);
    // Magenta and grey squares of 8 texels, drawn with the nearest texel.
    const GpuTexture& checker() const { return checker_; }

    void releaseUnused();
    // Image files on the GPU now.
    std::size_t fileCount() const { return files_.size(); }

private:
    struct Entry {
        std::weak_ptr<const AssetInfo> asset; // empty for an asset the table does not hold
        bool tracked = false;
        const GpuTexture* texture = nullptr;
    };
    const GpuTexture* load(const AssetInfo& asset);

    Log* log_;
    const Assets* assets_;
    GpuTexture checker_;
    std::unordered_map<const AssetInfo*, Entry> entries_;
    std::unordered_map<std::string, std::unique_ptr<GpuTexture>> files_; // by file path
    ReportOnce reported_; // assets drawn with the checker, by name
};

} // namespace lantern
