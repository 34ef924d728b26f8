#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/ImageFile.h"
#include "engine/core/Problem.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lantern {

// An asset entry of the manifest as written, on its way to an AssetInfo: what the reader of the
// form found, which the reader of the file then completes and checks.
struct AssetEntry {
    AssetInfo info;
    std::string at;   // where it is written: "assets.sprites.button"
    std::string file; // the path as written, under assets/; "" for none or a refused one
    std::optional<int> width, height;
    std::optional<float> length;
    std::optional<PixelRect> rect;
    std::optional<SpriteBorder> border;
    std::string node;                   // meshes: the part of the model to take; "" for all of it
    std::optional<ImageSize> image;     // textures and sprites: the size the file's header gives
    const Value* description = nullptr; // as written (a path or an object), while it is read

    // Where `member` is written, for messages: its value, or the entry's own when it has none
    // (a path written alone is the entry's file).
    TextPosition positionOf(std::string_view member) const;
};

// Completes an entry from its file (info.file set, inside `folder`/assets): image sizes, sprite
// rectangles, meshes, clip lengths, font checks. File problems are warnings naming the file and the
// asset and saying what stands in for it at run time; written sizes that differ from the file's are
// warnings too, and the file's win.
void readAssetFile(AssetEntry& entry, const std::filesystem::path& folder, FileProblems& problems);

// Checks a sprite's rectangle and border against its image (or against its written size when it
// has no file) and sets its size to the rectangle's; errors for a rectangle past the image or a
// border wider than the rectangle, which are then left out.
void placeSprite(AssetEntry& entry, FileProblems& problems);

} // namespace lantern
