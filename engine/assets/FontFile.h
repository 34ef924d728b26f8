#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lantern {

// Fonts of 64 MiB hold whole CJK character sets many times over.
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20; // bytes

// Whether a font file can be used: inside the project folder `root`, within the cap, and a
// TrueType or OpenType font (or a collection of them) by its first four bytes, whatever its name.
// The glyphs are read where text is drawn. False with `error` set (without the path) otherwise.
bool checkFontFile(const std::filesystem::path& root, const std::filesystem::path& file, std::string& error);

} // namespace lantern
