#pragma once

#include "player/render/gl/GlBuffer.h"
#include "player/render/gl/GlVertexArray.h"
#include "player/render/gl/GpuTexture.h"
#include "player/render/gl/ShaderProgram.h"

#include <memory>
#include <string>

struct ImDrawData;

namespace lantern {

// Draws Dear ImGui's frames with OpenGL ES 3.0 through the renderer's own GL objects (the
// library's prebuilt OpenGL backend targets desktop GL): one program, one vertex array, the font
// atlas as a texture, a scissor per command, alpha blending, no depth test.
class ImguiRenderer {
public:
    // Uploads the current ImGui context's font atlas. Null with `error` naming the shader when it
    // does not build.
    static std::unique_ptr<ImguiRenderer> create(std::string& error);

    // Into the bound framebuffer of `width` x `height` pixels; restores no state but what the
    // scene renderer sets again each frame anyway (program, blending, scissor off).
    void draw(const ImDrawData& data, int width, int height);

private:
    ImguiRenderer() = default;

    ShaderProgram program_;
    GLint screenUniform_ = -1;
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    GpuTexture font_;
};

} // namespace lantern
