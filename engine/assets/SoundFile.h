#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// Caps on a sound file: playback decodes a whole clip into memory (10 minutes of 48 kHz stereo
// floats are 230 MB), so larger files and longer clips are refused rather than loaded.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 128u << 20; // bytes
inline constexpr float kMaxSoundSeconds = 600.0f;

// The length in seconds of a WAV file (PCM or IEEE float samples) or an Ogg Vorbis file, told
// apart by their first bytes, not their names. A WAV file is read by its chunk headers only; an
// Ogg file's length is the last page's sample position. The file is opened as every asset file is
// (AssetFile: a regular file inside `root`, within kMaxSoundFileBytes). Nullopt, with `error`
// saying what is wrong without naming the file (the caller names it and the asset: "is not
// found", "is a WAV file with no 'data' chunk"), when the file cannot be read, is of another kind,
// is damaged, or is over the caps.
std::optional<float> soundFileLength(const std::filesystem::path& root, const std::filesystem::path& file,
                                     std::string& error);
// The same for a file that is not one of a project's.
std::optional<float> soundFileLength(const std::filesystem::path& file, std::string& error);
// The same for a sound file's bytes already read.
std::optional<float> soundLength(std::string_view bytes, std::string& error);

} // namespace lantern
