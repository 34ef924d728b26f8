/*
 * Renders the engine's frame into an offscreen framebuffer, reads the pixels back and encodes them
 * as a PNG. takeScreenshot() makes the context first, then the target, then the renderer, and
 * stops with a message at the first that fails. writePng() works on plain memory, so it runs after
 * the target and renderer are gone.
 */
#include "player/render/Screenshot.h"

#include "engine/app/Screen.h"
#include "engine/runtime/Engine.h"
#include "player/render/FrameRenderer.h"
#include "player/render/gl/EglContext.h"
#include "player/render/gl/GlFramebuffer.h"
#include "player/render/gl/ReadPixels.h"

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace lantern {

namespace {

// 16384 x 16384 x 4 bytes is 1 GiB: larger screens are refused rather than tried.
constexpr int kLargestSide = 16384; // pixels

} // namespace

bool writePng(const std::filesystem::path& file, int width, int height, std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // The picture is opaque whatever the target's alpha holds.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // The last argument is the row stride: rows are tightly packed, so rgba must hold width *
    // height * 4 bytes.
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write the screenshot '" + file.string() + "'";
        return false;
    }
    return true;
}

bool takeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error) {
    const int width = engine.screen().width();
    const int height = engine.screen().height();
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        error = fmt::format("cannot take a screenshot of {} x {} pixels", width, height);
        return false;
    }
    std::string why;
    auto context = EglContext::create(why);
    if (!context) {
        error = "cannot draw offscreen: no OpenGL ES 3 context (" + why + ")";
        return false;
    }
    std::vector<std::uint8_t> pixels;
    {
        // GL objects go before their context.
        std::optional<GlFramebuffer> target = GlFramebuffer::make(width, height, 24, why);
        // A failed target skips the renderer, so the one check below covers both.
        auto renderer = target ? FrameRenderer::create(engine, why) : nullptr;
        if (!renderer) {
            error = "cannot draw offscreen: " + why;
            return false;
        }
        renderer->draw(target->id(), width, height);
        // readPixels() is given only a size, so the target is bound here whatever draw() left
        // bound.
        target->bind();
        pixels = readPixels(width, height);
    }
    return writePng(file, width, height, pixels, error);
}

} // namespace lantern
