/*
 * Gathers textured quads as vertices in CPU memory and draws each run sharing a texture with one
 * indexed call, in the order submitted. begin() sets the GL state and empties the list, draw()
 * appends vertices and flushes when the texture changes or the batch is full, and end() flushes
 * the rest. While fingerprint_ is set, draw() feeds the quads to it instead and nothing is drawn.
 */
#include "player/render/SpriteBatch.h"
#include "player/render/ScreenShaders.h"

#include <array>
#include <cstdint>

namespace lantern {

namespace {

// Quads drawn in one call at most; a longer run is split.
constexpr int kMaxQuads = 2048;
constexpr int kFloatsPerVertex = 8; // x, y, u, v, r, g, b, a
constexpr int kFloatsPerQuad = 4 * kFloatsPerVertex;

} // namespace

std::unique_ptr<SpriteBatch> SpriteBatch::create(std::string& error) {
    std::optional<ShaderProgram> program =
        ShaderProgram::build("sprite", kScreenVertexShader, kScreenFragmentShader, error);
    if (!program)
        return nullptr;
    std::unique_ptr<SpriteBatch> batch(new SpriteBatch());
    batch->program_ = std::move(*program);
    batch->screenUniform_ = batch->program_.uniform("u_screen");
    batch->program_.use();
    // Sets the program in use, hence use() first; 0 is the texture unit flush() binds to.
    glUniform1i(batch->program_.uniform("u_texture"), 0);

    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    // Quads without a texture sample this texel, which leaves their vertex colour unchanged.
    batch->white_ = GpuTexture::fromPixels(1, 1, white.data(), false);

    batch->vertexArray_ = GlVertexArray::make();
    batch->vertexArray_.bind();
    batch->vertices_ = GlBuffer::make();
    // Only reserves storage, 32 * 2048 floats or 262144 bytes; flush() writes into its front, so
    // pending_ must not outgrow it.
    batch->vertices_.upload(GL_ARRAY_BUFFER, nullptr, sizeof(float) * kFloatsPerQuad * kMaxQuads,
                            GL_STREAM_DRAW);
    const GLsizei stride = sizeof(float) * kFloatsPerVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 4));
    // Two triangles per quad over its corners top left, top right, bottom left, bottom right.
    std::vector<std::uint16_t> indices;
    indices.reserve(6 * kMaxQuads);
    for (int q = 0; q < kMaxQuads; ++q) {
        // The largest index is 2047 * 4 + 3 = 8191; beyond 16384 quads, 16 bits would wrap.
        const auto first = static_cast<std::uint16_t>(q * 4);
        for (int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
    batch->indices_ = GlBuffer::make();
    // The vertex array records this binding, so it must still be bound here; flush() then binds no
    // index buffer itself.
    batch->indices_.upload(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint16_t),
                           GL_STATIC_DRAW);
    glBindVertexArray(0);
    batch->pending_.reserve(static_cast<std::size_t>(kFloatsPerQuad) * kMaxQuads);
    return batch;
}

void SpriteBatch::begin(int screenWidth, int screenHeight) {
    drawCalls_ = 0;
    pending_.clear();
    texture_ = nullptr;
    // flush() does not set this state again and end() does not restore it, so it must hold for the
    // whole batch.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha; the target's alpha gathers coverage the same way.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    // The vertex shader divides by u_screen, so a side of zero is raised to 1.
    glUniform2f(screenUniform_, static_cast<float>(std::max(screenWidth, 1)),
                static_cast<float>(std::max(screenHeight, 1)));
}

void SpriteBatch::draw(const SpriteQuad& quad) {
    const GpuTexture* texture = quad.texture ? quad.texture : &white_;
    if (fingerprint_) {
        // The texture by its name and size: a glyph atlas grown anew keeps its object.
        fingerprint_->add(
            std::array{quad.x, quad.y, quad.width, quad.height, quad.u0, quad.v0, quad.u1, quad.v1});
        fingerprint_->add(quad.color);
        fingerprint_->add(std::array{static_cast<int>(texture->id()), texture->width(), texture->height()});
        return;
    }
    // Flushing comes before the switch because flush() draws with texture_. Quads using textures
    // A, A, B, A take three calls: merging the last with the first two would change what overlaps
    // what.
    if (texture != texture_ || pending_.size() >= static_cast<std::size_t>(kFloatsPerQuad) * kMaxQuads) {
        flush();
        texture_ = texture;
    }
    const float left = quad.x;
    const float right = quad.x + quad.width;
    const float top = quad.y;
    const float bottom = quad.y + quad.height;
    const Color& c = quad.color;
    const float corners[4][4] = {{left, top, quad.u0, quad.v0},
                                 {right, top, quad.u1, quad.v0},
                                 {left, bottom, quad.u0, quad.v1},
                                 {right, bottom, quad.u1, quad.v1}};
    for (const auto& corner : corners)
        pending_.insert(pending_.end(), {corner[0], corner[1], corner[2], corner[3], c.x, c.y, c.z, c.w});
}

void SpriteBatch::end() {
    flush();
}

void SpriteBatch::flush() {
    if (fingerprint_ || pending_.empty() || !texture_)
        return;
    // Three quads are 96 floats, so 96 / 32 = 3 and 18 indices are drawn.
    const auto quads = static_cast<GLsizei>(pending_.size() / kFloatsPerQuad);
    program_.use();
    vertexArray_.bind();
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pending_.size() * sizeof(float)),
                    pending_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_->id());
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    pending_.clear();
}

} // namespace lantern
