/*
 * Serves a model importer's file requests from memory: the model's own path yields a stream over
 * bytes the caller holds, and another path is read whole through AssetFile into a stream that owns
 * its copy. The caller's bytes must outlive the streams that borrow them. Open hands out heap
 * streams that Close deletes, and a request it turns down leaves a reason in refusal_.
 */
#include "engine/assets/internal/AssetIoSystem.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/MeshFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace lantern {

namespace {

// A file's bytes, owned or borrowed, read from memory.
class BytesStream final : public Assimp::IOStream {
public:
    explicit BytesStream(std::string bytes) : owned_(std::move(bytes)), bytes_(owned_) {}
    explicit BytesStream(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Read(void* into, std::size_t size, std::size_t count) override {
        if (size == 0)
            return 0;
        // The division rounds down, so only whole items are copied: with 10 bytes left, 5 items of
        // 4 bytes give 2 items and move at_ by 8.
        const std::size_t items = std::min(count, (bytes_.size() - at_) / size);
        std::memcpy(into, bytes_.data() + at_, items * size);
        at_ += items * size;
        return items;
    }
    std::size_t Write(const void*, std::size_t, std::size_t) override { return 0; }
    aiReturn Seek(std::size_t offset, aiOrigin origin) override {
        const std::size_t from = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? at_ : bytes_.size();
        // Compared by subtraction so a huge offset cannot wrap round. From the end, the offset
        // counts backwards; landing exactly on the end is allowed.
        if (origin == aiOrigin_END ? offset > from : offset > bytes_.size() - from)
            return AI_FAILURE;
        at_ = origin == aiOrigin_END ? from - offset : from + offset;
        return AI_SUCCESS;
    }
    std::size_t Tell() const override { return at_; }
    std::size_t FileSize() const override { return bytes_.size(); }
    void Flush() override {}

private:
    // Must stay declared before bytes_, which is initialised as a view of it.
    std::string owned_;
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace

bool AssetIoSystem::Exists(const char* file) const {
    if (name_ == file)
        return true;
    // With the error code, a failed lookup answers false instead of throwing.
    std::error_code ec;
    return !root_.empty() && std::filesystem::is_regular_file(file, ec);
}

Assimp::IOStream* AssetIoSystem::Open(const char* file, const char* mode) {
    if (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) {
        refuse(file, "is to be written, and models are only read");
        return nullptr;
    }
    if (name_ == file)
        return new BytesStream(bytes_);
    if (root_.empty()) {
        refuse(file, "is another file, which a model read from memory cannot name");
        return nullptr;
    }
    std::string why;
    std::optional<std::string> bytes = AssetFile::readBytes(root_, file, kMaxMeshFileBytes, why);
    if (!bytes) {
        refuse(file, why);
        return nullptr;
    }
    return new BytesStream(std::move(*bytes));
}

void AssetIoSystem::Close(Assimp::IOStream* stream) {
    delete stream;
}

void AssetIoSystem::refuse(std::string_view file, std::string_view why) {
    // The first refusal is kept; later ones are dropped.
    if (!refusal_.empty())
        return;
    // Named from the project folder, as the manifest's lines name files.
    const std::filesystem::path path(file);
    const std::filesystem::path relative = path.lexically_relative(root_);
    // A relative path starting with ".." lies outside the root, so the path is shown as given.
    const bool inside = !root_.empty() && !relative.empty() && *relative.begin() != "..";
    refusal_ = fmt::format("'{}' {}", inside ? relative.string() : path.string(), why);
}

} // namespace lantern
