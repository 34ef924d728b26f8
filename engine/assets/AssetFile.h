#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lantern {

// An asset's file, opened for reading only once it is known to be a regular file inside the
// project: the real path of the opened file (symbolic links resolved, after the open, so a link
// swapped since the project was read is caught too) must lie inside `root`, and its size must not
// pass the cap of its kind. Every reader of an asset's bytes opens it through here.
class AssetFile {
public:
    // Nullopt with `error` set (what is wrong, without the path: "is not found", "resolves outside
    // the project folder", "is 40.0 MiB, over the limit of 32 MiB") when the file cannot be used.
    static std::optional<AssetFile> open(const std::filesystem::path& root, const std::filesystem::path& path,
                                         std::uintmax_t maxBytes, std::string& error);
    // The whole file, opened as above.
    static std::optional<std::string> readBytes(const std::filesystem::path& root,
                                                const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                std::string& error);

    AssetFile(AssetFile&& other) noexcept;
    AssetFile& operator=(AssetFile&& other) noexcept;
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;
    ~AssetFile();

    // Bytes, as the file was when opened.
    std::uintmax_t size() const { return size_; }
    // Reads up to `count` bytes from the current position; fewer at the end or on a read error.
    std::size_t read(void* into, std::size_t count);
    // Moves the position by `count` bytes (negative: back); false when that leaves the file.
    bool skip(long long count);
    // Moves the position to byte `at`; false past the end.
    bool seek(std::uintmax_t at);
    bool atEnd() const { return position_ >= size_; }
    // The whole file, from its start; nullopt with `error` set when a read fails.
    std::optional<std::string> readAll(std::string& error);

private:
    AssetFile(int fd, std::uintmax_t size) : fd_(fd), size_(size) {}

    int fd_ = -1;
    std::uintmax_t size_ = 0;
    std::uintmax_t position_ = 0;
};

// A byte count as people read it: "512 bytes", "3.5 KiB", "40.0 MiB".
std::string formatBytes(std::uintmax_t bytes);

} // namespace lantern
