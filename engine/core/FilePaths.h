#pragma once

#include <cstdint>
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

// The largest file read for a project unless the command line says otherwise: 64 MiB. No
// hand-made manifest, scene or text comes near it, and a parsed scene takes some 27 times its
// size in memory.
inline constexpr std::uintmax_t kDefaultMaxFileBytes = std::uintmax_t{64} << 20;

// The containment rule for a file that project data names, applied to the file as opened (the
// descriptor `fd`, opened through `openedAs`), so that a link swapped between a check and the open
// cannot win: once every link is resolved, the file lies inside the project folder `project`, and
// inside `area` too when one is given (a folder of the project relative to it, such as
// "resources", which must itself resolve inside the project).
bool openedInsideProject(int fd, const std::filesystem::path& openedAs, const std::filesystem::path& project,
                         const std::filesystem::path& area = {});

// A file read whole, or why not.
struct FileRead {
    enum class Status { Read, Missing, Refused, TooLarge };
    Status status = Status::Missing;
    std::string bytes; // when Read
    // Otherwise: "not found", "is not a regular file", "cannot be read (...)", "it resolves outside
    // the project folder", "the file is 70.2 MiB, over the cap of 64 MiB".
    std::string problem;
};

// Reads the regular file `path` whole: TooLarge over `maxBytes`; Missing when it is not there, not
// a regular file or cannot be read.
FileRead readFileUpTo(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The same for `relative` (a '/'-separated path from project data, checked by relativePathProblem)
// in `area` of the project folder `project` (an empty area is the project folder itself); Refused
// when the path is unusable or the file opened breaks openedInsideProject.
FileRead readProjectFile(const std::filesystem::path& project, const std::filesystem::path& area,
                         std::string_view relative, std::uintmax_t maxBytes);

} // namespace lantern
