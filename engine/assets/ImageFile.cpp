#include "engine/assets/ImageFile.h"

#include "engine/core/FilePaths.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <cstring>

namespace lantern {

std::optional<ImageData> readImage(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> bytes = readFileBytes(file);
    if (!bytes) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (bytes->size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "is too large";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("is not a PNG or JPEG image that can be decoded (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

} // namespace lantern
