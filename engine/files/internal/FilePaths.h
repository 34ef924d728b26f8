#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// Checks a path given in project data before it touches the file system: it must be relative,
// use '/' only, and hold no ".." component and no NUL byte. Returns what is wrong, or nullopt.
std::optional<std::string> relativePathProblem(std::string_view path);

// Whether `path` (which need not exist) lies inside the folder `base` once both are resolved,
// symbolic links included. False when either cannot be resolved.
bool resolvesInside(const std::filesystem::path& base, const std::filesystem::path& path);

// The bytes of a regular file, as they are; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

} // namespace lantern
