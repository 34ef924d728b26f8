#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class AssetFile;
struct AssetInfo;

// Caps on the images a project may hold. 8192 pixels a side is the largest texture phones and
// tablets commonly take (OpenGL ES 3.0 itself promises only 2048), and decodes to 256 MiB at
// most; 32 MiB is far above any PNG or JPEG of that size worth shipping.
constexpr int kMaxImageSide = 8192;                      // pixels, width and height each
constexpr std::uintmax_t kMaxImageFileBytes = 32u << 20; // bytes

// Decoded pixels: 8-bit RGBA, rows from the top of the image down.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Whether a file name has an image extension the readers take: .png, .jpg or .jpeg (any case).
bool isImageFileName(const std::filesystem::path& file);

// An image's size from its header alone (PNG or JPEG), without decoding the pixels. Nullopt with
// `error` set (what is wrong, without the path) when it is no such image or is over the caps.
std::optional<ImageSize> readImageSize(AssetFile& file, std::string& error);
std::optional<ImageSize> imageSize(std::string_view bytes, std::string& error);

// Decodes a PNG or JPEG held in memory; the size caps are checked from the header first, so an
// image claiming to be huge allocates nothing.
std::optional<ImageData> decodeImage(std::string_view bytes, std::string& error);

// Reads and decodes an image asset's file, checked as every asset open is (AssetFile).
std::optional<ImageData> readImage(const AssetInfo& asset, std::string& error);

// Reads a PNG or JPEG file by path, with the caps but without the project folder check (for
// pictures that are not project assets: screenshots a test reads back). Nullopt with `error` set
// (what is wrong, without the path) when the file cannot be read or decoded.
std::optional<ImageData> readImage(const std::filesystem::path& file, std::string& error);

} // namespace lantern
