#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

// Decoded pixels: 8-bit RGBA, rows from the top of the image down.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

// Reads a PNG or JPEG file. Nullopt with `error` set (what is wrong, without the path) when the
// file cannot be read or decoded.
std::optional<ImageData> readImage(const std::filesystem::path& file, std::string& error);

} // namespace lantern
