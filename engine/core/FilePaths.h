#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace lantern {

// Helpers for the files the engine keeps on the user's machine (the settings store); the checks
// of paths given in project data are the project reader's own.

// A name made into one safe path component: letters, digits, '-', '_', '.' and space are kept,
// anything else becomes one '_' per character; at most 255 bytes; "" gives "default", and "."
// or ".." become underscores.
std::string safePathComponent(std::string_view name);

// The user's home folder: $HOME, else the account's entry, else the temporary folder.
std::filesystem::path homeFolder();

// fsync of a file or folder by path; a missing file is fine (nothing to make durable).
std::error_code syncPath(const std::string& path, bool directory);

} // namespace lantern
