/*
 * Opens project files read-only through a POSIX descriptor and reads them within a size limit.
 * open judges type and size from the descriptor it already holds, then hands out a move-only owner
 * that closes it once. position_ mirrors the descriptor's file offset, so skip can check its
 * target against size_, the size seen at opening.
 */
#include "engine/assets/AssetFile.h"

#include "engine/core/FilePaths.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lantern {

namespace fs = std::filesystem;

// The unit changes at 1024 and at 1024 squared: 1023 gives "1023 bytes", 1536 gives "1.5 KiB".
std::string formatBytes(std::uintmax_t bytes) {
    constexpr double kKiB = 1024.0;
    if (bytes < 1024)
        return fmt::format("{} bytes", bytes);
    if (bytes < 1024 * 1024)
        return fmt::format("{:.1f} KiB", static_cast<double>(bytes) / kKiB);
    return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / (kKiB * kKiB));
}

std::optional<AssetFile> AssetFile::open(const fs::path& root, const fs::path& path, std::uintmax_t maxBytes,
                                         std::string& error) {
    // Non-blocking, so that a named pipe put where a file should be cannot hang the open; a
    // regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR
                    ? "is not found"
                    : fmt::format("cannot be read ({})", std::strerror(errno));
        return std::nullopt;
    }
    // Owning the descriptor from here on makes each early return below close it.
    AssetFile file(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = fmt::format("cannot be read ({})", std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    if (!openedInsideProject(fd, path, root)) {
        error = "resolves outside the project folder";
        return std::nullopt;
    }
    file.size_ = static_cast<std::uintmax_t>(info.st_size);
    // Checked before any content is read, so readAll never asks for a buffer of more than
    // maxBytes. A file of exactly maxBytes passes.
    if (file.size_ > maxBytes) {
        error = fmt::format("is {}, over the limit of {}", formatBytes(file.size_), formatBytes(maxBytes));
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> AssetFile::readBytes(const fs::path& root, const fs::path& path,
                                                std::uintmax_t maxBytes, std::string& error) {
    std::optional<AssetFile> file = open(root, path, maxBytes, error);
    return file ? file->readAll(error) : std::nullopt;
}

// The source is left with -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
AssetFile::AssetFile(AssetFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), position_(other.position_) {}

AssetFile& AssetFile::operator=(AssetFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        position_ = other.position_;
    }
    return *this;
}

AssetFile::~AssetFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// A single ::read may deliver less than asked, so this loops until count is reached; a smaller
// result means end of file or an error.
std::size_t AssetFile::read(void* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, static_cast<char*>(into) + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    position_ += done;
    return done;
}

bool AssetFile::skip(long long count) {
    const bool back = count < 0;
    const auto distance = static_cast<std::uintmax_t>(back ? -count : count);
    // Comparing before subtracting keeps the unsigned position from wrapping. With size 20 and
    // position 10, skip(-10) and skip(10) pass this test, while skip(11) is refused and the
    // position stays.
    if (back ? distance > position_ : position_ + distance > size_)
        return false;
    return seek(back ? position_ - distance : position_ + distance);
}

bool AssetFile::seek(std::uintmax_t at) {
    // lseek itself would accept an offset beyond the end of a regular file, so the bound is
    // checked here.
    if (at > size_ || ::lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0)
        return false;
    position_ = at;
    return true;
}

std::optional<std::string> AssetFile::readAll(std::string& error) {
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error = fmt::format("cannot be read ({})", std::strerror(errno));
        return std::nullopt;
    }
    position_ = 0;
    // The length is the size seen at opening: bytes appended since then are left out, and a file
    // that has shrunk fails the check below.
    std::string bytes(static_cast<std::size_t>(size_), '\0');
    if (read(bytes.data(), bytes.size()) != bytes.size()) {
        error = "cannot be read (it ended early: was it changed while being read?)";
        return std::nullopt;
    }
    return bytes;
}

} // namespace lantern
