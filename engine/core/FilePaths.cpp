#include "engine/core/FilePaths.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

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
    if (ec)
        return false;
    // Component by component, so "/a/bc" is not taken to be inside "/a/b".
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return rootEnd == root.end() && pathAt != resolved.end();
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

} // namespace lantern
