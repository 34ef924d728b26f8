/*
 * Renders a frame in memory and saves it as a PNG. takeScreenshot makes a surface the size of the
 * engine's screen and a software renderer that draws into it, has a FrameView paint the state,
 * then passes the renderer to writeScreenshot, which reads the pixels back and encodes them. The
 * error text is set only on failure.
 */
#include "player/view/Screenshot.h"

#include "engine/app/Screen.h"
#include "engine/runtime/Engine.h"
#include "player/view/FrameView.h"

#include <memory>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace lantern {

namespace {

// 16384 x 16384 x 4 bytes is 1 GiB: larger screens are refused rather than tried.
constexpr int kLargestSide = 16384; // pixels

} // namespace

bool writeScreenshot(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file,
                     std::string& error) {
    if (!renderer || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        error = "cannot take a screenshot of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels";
        return false;
    }
    const int pitch = width * 4;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    // On little-endian machines ABGR8888 lies in memory as R, G, B, A bytes, the order the PNG
    // writer takes for 4 channels.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), pitch) != 0) {
        error = std::string("cannot read the frame's pixels: ") + SDL_GetError();
        return false;
    }
    // The picture is opaque whatever the target's alpha holds.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), pitch)) {
        error = "cannot write the screenshot '" + file.string() + "'";
        return false;
    }
    return true;
}

bool takeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error,
                    const std::filesystem::path& fontFile) {
    const int width = engine.screen().width();
    const int height = engine.screen().height();
    // Checked here as well, before the surface is allocated; writeScreenshot would refuse the size
    // only after a full draw.
    if (width > kLargestSide || height > kLargestSide) {
        error = "cannot take a screenshot of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels";
        return false;
    }
    // Declared before the renderer so that it is destroyed after it: the renderer draws into this
    // surface and doesn't own it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot make an image to draw into: ") + SDL_GetError();
        return false;
    }
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                    SDL_DestroyRenderer);
    if (!renderer) {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
        return false;
    }
    {
        // The view keeps a raw pointer to the renderer, so it ends in this inner scope while the
        // renderer still lives.
        FrameView view(renderer.get(), fontFile);
        view.draw(engine, width, height);
    }
    return writeScreenshot(renderer.get(), width, height, file, error);
}

} // namespace lantern
