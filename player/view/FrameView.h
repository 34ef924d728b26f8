#pragma once

#include "engine/core/ReportOnce.h"
#include "player/view/ScenePainter.h"
#include "player/view/TextPainter.h"

#include <SDL.h>

#include <filesystem>
#include <string>

namespace lantern {

class Engine;

// Draws one frame of the engine's state with an SDL renderer: the scene seen from the main
// camera in 3D, then the UI, then the overlay draw list.
class FrameView {
public:
    FrameView(SDL_Renderer* renderer,
              const std::filesystem::path& fontFile); // fontFile empty: find DejaVu Sans
    void draw(Engine& engine, int width, int height); // pixels

private:
    SDL_Renderer* renderer_;
    TextPainter text_;
    ScenePainter scene_;
    ReportOnce reported_;
};

// Reads the renderer's pixels and writes a PNG; false with a message on failure.
bool writeScreenshot(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file,
                     std::string& error);

} // namespace lantern
