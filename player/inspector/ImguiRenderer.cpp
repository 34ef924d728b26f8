/*
 * Turns ImGui's finished draw lists into OpenGL ES calls. create() builds the program, uploads the
 * font atlas and records the vertex layout in a vertex array, so draw() only has to refill the two
 * buffers and issue one scissored draw per command. Texture names travel through ImGui as opaque
 * ids: create() hands over the font's, and draw() casts each command's id back before binding it.
 */
#include "player/inspector/ImguiRenderer.h"
#include "player/render/ScreenShaders.h"

#include <imgui.h>

#include <cstddef>

namespace lantern {

std::unique_ptr<ImguiRenderer> ImguiRenderer::create(std::string& error) {
    std::optional<ShaderProgram> program =
        ShaderProgram::build("inspector", kScreenVertexShader, kScreenFragmentShader, error);
    if (!program)
        return nullptr;
    std::unique_ptr<ImguiRenderer> r(new ImguiRenderer());
    r->program_ = std::move(*program);
    r->screenUniform_ = r->program_.uniform("u_screen");
    r->program_.use();
    // The sampler reads texture unit 0 for good, the unit draw() makes active before binding
    // textures.
    glUniform1i(r->program_.uniform("u_texture"), 0);

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    r->font_ = GpuTexture::fromPixels(width, height, pixels, true);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(r->font_.id())));

    r->vertexArray_ = GlVertexArray::make();
    r->vertexArray_.bind();
    r->vertices_ = GlBuffer::make();
    glBindBuffer(GL_ARRAY_BUFFER, r->vertices_.id());
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four bytes, normalized so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    r->indices_ = GlBuffer::make();
    // The index buffer binding is part of the vertex array's state, so it is made while the array
    // is still bound; unbinding the array afterwards keeps later binds out of it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->indices_.id());
    glBindVertexArray(0);
    return r;
}

void ImguiRenderer::draw(const ImDrawData& data, int width, int height) {
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0)
        return;
    // ImGui works in points; the framebuffer may have more pixels per point.
    const float scaleX = data.FramebufferScale.x;
    const float scaleY = data.FramebufferScale.y;
    const float l = data.DisplayPos.x;
    const float t = data.DisplayPos.y;

    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1.0
    // gives 0.5 + 1.0 * 0.5 = 1.0.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    program_.use();
    // Positions are points from the display's top left: ImGui's one viewport starts at DisplayPos.
    glUniform2f(screenUniform_, data.DisplaySize.x, data.DisplaySize.y);
    glActiveTexture(GL_TEXTURE0);
    vertexArray_.bind();

    const auto indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list's indices count from its own first vertex, so both buffers are replaced
        // together for every list.
        glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback)
                continue; // the inspector adds none
            // Clip rectangles are in points, in the same space as DisplayPos; subtracting it and
            // scaling gives framebuffer pixels from the top left.
            const float x0 = (cmd.ClipRect.x - l) * scaleX;
            const float y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX;
            const float y1 = (cmd.ClipRect.w - t) * scaleY;
            // An empty clip shows nothing, and glScissor rejects a negative width or height.
            if (x1 <= x0 || y1 <= y0)
                continue;
            // GL's scissor counts rows from the bottom.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices while GL wants bytes: with 2-byte indices, offset 300
            // becomes byte 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace lantern
