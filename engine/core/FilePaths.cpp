#include "engine/core/FilePaths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// Length of the UTF-8 sequence starting at `i`, or 1 for a byte that does not start a valid one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead >= 0xF5 || i + length > text.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// Whether the resolved `path` is `root` or lies below it, component by component (so "/a/bc" is
// not taken to be inside "/a/b").
bool within(const fs::path& root, const fs::path& path, bool orAt) {
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && (orAt || pathAt != path.end());
}

// Where the descriptor really leads: the kernel's own record of the open file, which no link
// swapped after the open can change. Without /proc, the path resolved now, accepted only when it
// is the very file open (same device and inode), so a swap in between is caught as well.
fs::path openedRealPath(int fd, const fs::path& openedAs) {
    std::error_code ec;
    fs::path real = fs::read_symlink(fs::path("/proc/self/fd") / std::to_string(fd), ec);
    if (!ec && real.is_absolute())
        return real;
    real = fs::canonical(openedAs, ec);
    struct stat open {};
    struct stat named {};
    if (ec || ::fstat(fd, &open) != 0 || ::stat(real.c_str(), &named) != 0 || open.st_dev != named.st_dev ||
        open.st_ino != named.st_ino)
        return {};
    return real;
}

// "64 MiB", or with a tenth rounded up ("1.1 MiB" for a byte over 1 MiB), so a size over a cap
// never reads as the cap.
std::string mebibytes(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;
    if (bytes % kMiB == 0)
        return fmt::format("{} MiB", bytes / kMiB);
    const std::uintmax_t tenths = (bytes * 10 + kMiB - 1) / kMiB;
    return fmt::format("{}.{} MiB", tenths / 10, tenths % 10);
}

FileRead missing(std::string problem) {
    return FileRead{FileRead::Status::Missing, {}, std::move(problem)};
}

// Reads the open descriptor whole, up to one byte past the cap, so a file that grew since its
// size was taken is caught too.
FileRead readOpened(int fd, std::uintmax_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return missing(fmt::format("cannot be read ({})", std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return missing("is not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    FileRead read;
    if (size <= maxBytes)
        read.bytes.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    while (size <= maxBytes && read.bytes.size() <= maxBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return missing(fmt::format("cannot be read ({})", std::strerror(errno)));
        if (got == 0)
            break;
        read.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    const std::uintmax_t total = std::max<std::uintmax_t>(size, read.bytes.size());
    if (total > maxBytes)
        return FileRead{
            FileRead::Status::TooLarge,
            {},
            fmt::format("the file is {}, over the cap of {}", mebibytes(total), mebibytes(maxBytes))};
    read.status = FileRead::Status::Read;
    return read;
}

// Opens for reading without following into a device's or a pipe's wait: a named pipe put where a
// file should be cannot hang the open, and a regular file reads the same either way.
int openForReading(const fs::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

enum class Place { Inside, OutsideProject, OutsideArea };

Place placeOf(int fd, const fs::path& openedAs, const fs::path& project, const fs::path& area) {
    std::error_code ec;
    const fs::path root = fs::canonical(project, ec);
    if (ec)
        return Place::OutsideProject;
    fs::path inner = root;
    if (!area.empty()) {
        inner = fs::canonical(project / area, ec);
        if (ec || !within(root, inner, true))
            return Place::OutsideProject;
    }
    const fs::path real = openedRealPath(fd, openedAs);
    if (real.empty() || !within(root, real, false))
        return Place::OutsideProject;
    return within(inner, real, false) ? Place::Inside : Place::OutsideArea;
}

FileRead openFailed() {
    return missing(errno == ENOENT || errno == ENOTDIR
                       ? std::string("not found")
                       : fmt::format("cannot be read ({})", std::strerror(errno)));
}

} // namespace

std::string safePathComponent(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        char c = name[i];
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == ' ';
        if (kept) {
            out += c;
            ++i;
        } else {
            // One '_' per character, so "é" does not become "__".
            out += '_';
            i += utf8SequenceLength(name, i);
        }
    }
    constexpr std::size_t kMaxComponentBytes = 255; // NAME_MAX on common file systems
    if (out.size() > kMaxComponentBytes)
        out.resize(kMaxComponentBytes);
    if (out.empty())
        return "default";
    if (out == "." || out == "..")
        return std::string(out.size(), '_');
    return out;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : temp;
}

std::error_code syncPath(const std::string& path, bool directory) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno == ENOENT ? std::error_code{} : std::error_code(errno, std::generic_category());
    std::error_code result;
    if (::fsync(fd) != 0)
        result = std::error_code(errno, std::generic_category());
    ::close(fd);
    return result;
}

std::optional<std::string> relativePathProblem(std::string_view path) {
    if (path.empty())
        return "the path is empty";
    if (path.find('\0') != std::string_view::npos)
        return "the path holds a NUL byte";
    if (path.find('\\') != std::string_view::npos)
        return "the path holds a '\\'; use '/' between folders";
    if (path.front() == '/')
        return "the path must be relative to the project folder";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return "the path must not hold a '..' component";
        start = end + 1;
    }
    return std::nullopt;
}

bool resolvesInside(const fs::path& base, const fs::path& path) {
    std::error_code ec;
    const fs::path root = fs::canonical(base, ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return !ec && within(root, resolved, false);
}

std::optional<std::string> readFileBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool openedInsideProject(int fd, const fs::path& openedAs, const fs::path& project, const fs::path& area) {
    return placeOf(fd, openedAs, project, area) == Place::Inside;
}

FileRead readFileUpTo(const fs::path& path, std::uintmax_t maxBytes) {
    const int fd = openForReading(path);
    if (fd < 0)
        return openFailed();
    FileRead read = readOpened(fd, maxBytes);
    ::close(fd);
    return read;
}

FileRead readProjectFile(const fs::path& project, const fs::path& area, std::string_view relative,
                         std::uintmax_t maxBytes) {
    if (auto why = relativePathProblem(relative))
        return FileRead{FileRead::Status::Refused, {}, *why};
    const fs::path path = project / area / std::string(relative);
    const int fd = openForReading(path);
    if (fd < 0)
        return openFailed();
    FileRead read;
    switch (placeOf(fd, path, project, area)) {
    case Place::Inside:
        read = readOpened(fd, maxBytes);
        break;
    case Place::OutsideProject:
        read = {FileRead::Status::Refused, {}, "it resolves outside the project folder"};
        break;
    case Place::OutsideArea:
        read = {FileRead::Status::Refused,
                {},
                fmt::format("it resolves outside the folder '{}'", area.generic_string())};
        break;
    }
    ::close(fd);
    return read;
}

} // namespace lantern
