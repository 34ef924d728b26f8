#pragma once

#include "engine/assets/AssetFile.h"
#include "engine/assets/ImageFile.h"
#include "engine/assets/MeshFile.h"
#include "engine/assets/SoundFile.h"
#include "fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lantern::fuzz {

// One input: the bytes as an image file (its header read through a file, as at project open, then
// decoded from memory, as at first draw) and as a model, both a .glb and a .gltf, whole and by a
// node's name, and as a sound whose length is read. Each reader must refuse what it cannot read
// with an error and never crash.
inline int runAssetInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzScratchFolder folder("asset");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    folder.write("image.png", bytes);
    if (std::optional<AssetFile> file =
            AssetFile::open(folder.path(), folder.path() / "image.png", kMaxImageFileBytes, error))
        (void)readImageSize(*file, error);
    (void)decodeImage(bytes, error);
    (void)decodeMesh(bytes, true, "", error);
    (void)decodeMesh(bytes, false, "", error);
    (void)decodeMesh(bytes, false, "Door", error);
    (void)soundLength(bytes, error);
    return 0;
}

} // namespace lantern::fuzz
