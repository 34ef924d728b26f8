#include "engine/assets/ImageFile.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/Assets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lantern {

namespace {

bool huffmanTablesFit(std::string_view bytes);

int readCallback(void* user, char* data, int size) {
    return static_cast<int>(static_cast<AssetFile*>(user)->read(data, static_cast<std::size_t>(size)));
}

void skipCallback(void* user, int count) {
    static_cast<AssetFile*>(user)->skip(count);
}

int endCallback(void* user) {
    return static_cast<AssetFile*>(user)->atEnd() ? 1 : 0;
}

std::string notAnImage() {
    return fmt::format("is not a PNG or JPEG image that can be read ({})", stbi_failure_reason());
}

std::optional<ImageSize> checkedSize(int width, int height, std::string& error) {
    if (width > kMaxImageSide || height > kMaxImageSide) {
        error = fmt::format("is {} x {} pixels, over the limit of {} x {}", width, height, kMaxImageSide,
                            kMaxImageSide);
        return std::nullopt;
    }
    return ImageSize{width, height};
}

bool withinFileCap(std::string_view bytes, std::string& error) {
    if (bytes.size() <= kMaxImageFileBytes)
        return true;
    error = fmt::format("is {}, over the limit of {}", formatBytes(bytes.size()),
                        formatBytes(kMaxImageFileBytes));
    return false;
}

} // namespace

bool isImageFileName(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

std::optional<ImageSize> readImageSize(AssetFile& file, std::string& error) {
    // A JPEG can define its Huffman tables before its size, so its header is held to the format
    // in memory first (the file is within its cap); other images are read as far as their size.
    unsigned char start[2] = {0, 0};
    const bool jpeg = file.read(start, 2) == 2 && start[0] == 0xFF && start[1] == 0xD8;
    if (!file.seek(0)) {
        error = notAnImage();
        return std::nullopt;
    }
    if (jpeg) {
        std::optional<std::string> bytes = file.readAll(error);
        if (!bytes)
            return std::nullopt;
        return imageSize(*bytes, error);
    }
    const stbi_io_callbacks callbacks{&readCallback, &skipCallback, &endCallback};
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_callbacks(&callbacks, &file, &width, &height, &channels)) {
        error = notAnImage();
        return std::nullopt;
    }
    return checkedSize(width, height, error);
}

std::optional<ImageSize> imageSize(std::string_view bytes, std::string& error) {
    if (!withinFileCap(bytes, error))
        return std::nullopt;
    if (!huffmanTablesFit(bytes)) {
        error = "a JPEG Huffman table does not fit the format";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                               &width, &height, &channels)) {
        error = notAnImage();
        return std::nullopt;
    }
    return checkedSize(width, height, error);
}

namespace {

// The image decoder trusts a JPEG's Huffman tables: code counts that add up past 256 write past
// its table (found by fuzzing). Every table of every table segment is held to the format first; in
// the coded data a 0xFF is always followed by 0 or a restart, so the segments are found by a scan.
bool huffmanTablesFit(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n < 2 || b[0] != 0xFF || b[1] != 0xD8)
        return true; // not a JPEG
    for (std::size_t i = 2; i + 3 < n; ++i) {
        if (b[i] != 0xFF || b[i + 1] != 0xC4)
            continue;
        const std::size_t length = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
        const std::size_t end = i + 2 + length;
        if (length < 2 || end > n)
            return false;
        for (std::size_t at = i + 4; at < end;) {
            if (at + 17 > end)
                return false;
            std::size_t codes = 0;
            for (std::size_t k = 1; k <= 16; ++k)
                codes += b[at + k];
            if (codes > 256 || at + 17 + codes > end)
                return false;
            at += 17 + codes;
        }
        i = end - 1;
    }
    return true;
}

} // namespace

std::optional<ImageData> decodeImage(std::string_view bytes, std::string& error) {
    const std::optional<ImageSize> size = imageSize(bytes, error);
    if (!size)
        return std::nullopt;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        error = notAnImage();
        return std::nullopt;
    }
    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels,
                      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::optional<ImageData> readImage(const AssetInfo& asset, std::string& error) {
    const std::optional<std::string> bytes =
        AssetFile::readBytes(asset.root, asset.file, kMaxImageFileBytes, error);
    return bytes ? decodeImage(*bytes, error) : std::nullopt;
}

std::optional<ImageData> readImage(const std::filesystem::path& file, std::string& error) {
    // Any folder will do: the file is not one of a project's.
    const std::optional<std::string> bytes = AssetFile::readBytes("/", file, kMaxImageFileBytes, error);
    return bytes ? decodeImage(*bytes, error) : std::nullopt;
}

} // namespace lantern
