#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lantern {

class Engine;

// Draws the engine's last frame offscreen (an OpenGL ES 3 context with no display), at the
// screen's size (engine.screen()), and writes it as a PNG. False with a message on failure (no
// context on this machine, a size beyond the GPU's, a file that cannot be written).
bool takeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

// Writes 8-bit RGBA pixels (rows from the top) as an opaque PNG; false with a message on failure.
bool writePng(const std::filesystem::path& file, int width, int height, std::vector<std::uint8_t>& rgba,
              std::string& error);

} // namespace lantern
