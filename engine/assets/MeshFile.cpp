#include "engine/assets/MeshFile.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/internal/AssetIoSystem.h"
#include "engine/assets/internal/FlattenScene.h"
#include "engine/assets/internal/GltfJson.h"

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>
#include <assimp/scene.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace lantern {

namespace {

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The glTF 2.0 reader of the importer, called directly: the importer's own ReadFile would hand a
// file its glTF reader refuses to every other format's reader in turn, looking for one that takes
// it, and those readers were never meant to see a project's files.
Assimp::BaseImporter* gltf2Reader(const Assimp::Importer& importer) {
    for (std::size_t i = 0; i < importer.GetImporterCount(); ++i)
        if (std::strcmp(importer.GetImporterInfo(i)->mName, "glTF2 Importer") == 0)
            return importer.GetImporter(i);
    return nullptr;
}

// Reads the model `bytes` of `name`; other files it names come from under `root` (none for none).
std::optional<MeshData> import(const std::filesystem::path& root, const std::string& name,
                               std::string_view bytes, std::string_view node, std::string& error) {
    const bool binary = lowerExtension(name) == ".glb"; // as the importer tells them apart
    if (std::optional<std::string> problem = gltfJsonProblem(bytes, binary)) {
        error = *problem;
        return std::nullopt;
    }
    Assimp::Importer importer;
    Assimp::BaseImporter* reader = gltf2Reader(importer);
    if (!reader) {
        error = "cannot be read: this build's model importer has no glTF 2.0 reader";
        return std::nullopt;
    }
    AssetIoSystem files(root, name, bytes);
    const std::unique_ptr<aiScene> scene(reader->ReadFile(&importer, name, &files));
    if (!scene) {
        error = !files.refusal().empty()
                    ? fmt::format("names a file that cannot be used: {}", files.refusal())
                    : fmt::format("is not a glTF 2.0 model that can be read ({})", reader->GetErrorText());
        return std::nullopt;
    }
    return flattenScene(*scene, node, error);
}

} // namespace

bool isMeshFileName(const std::filesystem::path& file) {
    const std::string extension = lowerExtension(file);
    return extension == ".gltf" || extension == ".glb";
}

std::optional<MeshData> readMesh(const std::filesystem::path& root, const std::filesystem::path& file,
                                 std::string_view node, std::string& error) {
    if (!isMeshFileName(file)) {
        error = "is not supported: meshes are glTF 2.0 files (.gltf or .glb)";
        return std::nullopt;
    }
    const std::optional<std::string> bytes = AssetFile::readBytes(root, file, kMaxMeshFileBytes, error);
    return bytes ? import(root, file.string(), *bytes, node, error) : std::nullopt;
}

std::optional<MeshData> decodeMesh(std::string_view bytes, bool binary, std::string_view node,
                                   std::string& error) {
    if (bytes.size() > kMaxMeshFileBytes) {
        error = fmt::format("is {}, over the limit of {}", formatBytes(bytes.size()),
                            formatBytes(kMaxMeshFileBytes));
        return std::nullopt;
    }
    return import({}, binary ? "model.glb" : "model.gltf", bytes, node, error);
}

} // namespace lantern
