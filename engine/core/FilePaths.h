#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace lantern {

// Paths of files: those the engine keeps on the user's machine (the settings store), and those
// that project data names, which must stay inside the project.

// A name made into one safe path component: letters, digits, '-', '_', '.' and space are kept,
// anything else becomes one '_' per character; at most 255 bytes; "" gives "default", and "."
// or ".." become underscores.
std::string safePathComponent(std::string_view name);

// The user's home folder: $HOME, else the account's entry, else the temporary folder.
std::filesystem::path homeFolder();

// fsync of a file or folder by path; a missing file is fine (nothing to make durable).
std::error_code syncPath(const std::string& path, bool directory);

// Checks a path given in project data before it touches the file system: it must be relative,
// use '/' only, and hold no ".." component and no NUL byte. Returns what is wrong, or nullopt.
std::optional<std::string> relativePathProblem(std::string_view path);

// Whether `path` (which need not exist) lies inside the folder `base` once both are resolved,
// symbolic links included. False when either cannot be resolved.
bool resolvesInside(const std::filesystem::path& base, const std::filesystem::path& path);

// The bytes of a regular file, as they are; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

} // namespace lantern
