#include "engine/assets/internal/GltfJson.h"

#include <fmt/format.h>

#include <cstdint>

namespace lantern {

namespace {

std::uint32_t word(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A .glb is a 12-byte header, then chunks of (length, type, bytes); the JSON chunk comes first.
std::string_view jsonChunk(std::string_view glb) {
    constexpr std::size_t kHeader = 12, kChunkHeader = 8;
    if (glb.size() < kHeader + kChunkHeader)
        return {};
    const std::size_t length = word(glb, kHeader);
    return glb.substr(kHeader + kChunkHeader, length);
}

// Whether every chunk lies inside the file: the importer allocates what a chunk's length says
// before it reads, so a length past the end (4 GB, found by fuzzing) must never reach it.
bool chunksFit(std::string_view glb) {
    constexpr std::size_t kHeader = 12, kChunkHeader = 8;
    if (glb.size() < kHeader)
        return false;
    const std::size_t end = word(glb, 8); // the file's length as its header gives it
    if (end > glb.size())
        return false;
    for (std::size_t at = kHeader; at < end;) {
        if (end - at < kChunkHeader)
            return false;
        const std::size_t length = word(glb, at);
        if (length > end - at - kChunkHeader)
            return false;
        at += kChunkHeader + length;
    }
    return true;
}

} // namespace

std::optional<std::string> gltfJsonProblem(std::string_view bytes, bool binary) {
    if (binary && !chunksFit(bytes))
        return std::string(
            "is not a glTF 2.0 model that can be read (a chunk runs past the end of the file)");
    const std::string_view json = binary ? jsonChunk(bytes) : bytes;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxGltfJsonDepth)
                return fmt::format(
                    "is not a glTF 2.0 model that can be read (its JSON nests deeper than {} levels)",
                    kMaxGltfJsonDepth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace lantern
