#pragma once

#include <filesystem>
#include <string>

namespace lantern {

class Engine;

// Draws the engine's current state offscreen, at the screen's size (engine.screen()), with SDL's
// software renderer (no display or video driver needed) and writes it as a PNG. False with a
// message on failure.
bool takeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error,
                    const std::filesystem::path& fontFile = {});

} // namespace lantern
