/*
 * Accepts a font once AssetFile has opened it within its folder and size checks and its first four
 * bytes match a known signature; no glyph is parsed.
 */
#include "engine/assets/FontFile.h"

#include "engine/assets/AssetFile.h"

#include <array>
#include <optional>
#include <string_view>

namespace lantern {

bool checkFontFile(const std::filesystem::path& root, const std::filesystem::path& file, std::string& error) {
    std::optional<AssetFile> opened = AssetFile::open(root, file, kMaxFontFileBytes, error);
    if (!opened)
        return false;
    char tag[4] = {};
    // The view is as long as the bytes actually read, so a 3-byte file matches no tag.
    const std::string_view read(tag, opened->read(tag, sizeof tag));
    // TrueType outlines (version 1.0, or Apple's 'true'), OpenType's CFF outlines, a collection.
    constexpr std::array<std::string_view, 4> kTags{std::string_view("\0\1\0\0", 4), "true", "OTTO", "ttcf"};
    for (std::string_view known : kTags)
        if (read == known)
            return true;
    error = "is not supported: fonts are TrueType or OpenType files (.ttf, .otf or .ttc)";
    return false;
}

} // namespace lantern
