#pragma once

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace lantern {

// The importer's only way to files. The model itself is served from bytes already read (and
// checked); every other file it opens (the buffers a .gltf names) goes through AssetFile, so it
// must lie inside the project folder `root` and within the model cap. With no root, no other file
// opens at all (a model held in memory).
class AssetIoSystem final : public Assimp::IOSystem {
public:
    AssetIoSystem(std::filesystem::path root, std::string name, std::string_view bytes)
        : root_(std::move(root)), name_(std::move(name)), bytes_(bytes) {}

    bool Exists(const char* file) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override;
    void Close(Assimp::IOStream* stream) override;

    // Why the first file the importer asked for and could not have was refused ("'crate.bin' is
    // not found"); "" when none was.
    const std::string& refusal() const { return refusal_; }

private:
    void refuse(std::string_view file, std::string_view why);

    std::filesystem::path root_;
    std::string name_;       // the model's path, as the importer is given it
    std::string_view bytes_; // its bytes
    std::string refusal_;
};

} // namespace lantern
