/*
 * Guards and performs file access for paths that come from project data. The first function judges
 * only the text of a path, the second asks the file system where a path really leads, and the
 * third loads the bytes. None of them calls another, so a caller has to combine the checks before
 * reading.
 */
#include "engine/files/internal/FilePaths.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;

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
    // The "<=" lets a trailing slash yield one last empty component, which is harmless: "a/" gives
    // "a" and "". Whole components are compared, so "a/../b" is refused while "..a" passes.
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
    // The base folder must exist, because canonical fails otherwise. The path below goes through
    // weakly_canonical, which resolves the part that exists and normalises the rest.
    const fs::path root = fs::canonical(base, ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Component by component, so "/a/bc" is not taken to be inside "/a/b".
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    // Every component of the root must have matched and at least one must remain in the path, so
    // the base folder itself does not count as inside.
    return rootEnd == root.end() && pathAt != resolved.end();
}

std::optional<std::string> readFileBytes(const fs::path& path) {
    std::error_code ec;
    // The error_code overload reports failure without throwing, so a missing file or a directory
    // simply gives nullopt. An empty regular file gives an empty string instead.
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
