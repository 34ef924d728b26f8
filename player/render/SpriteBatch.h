#pragma once

#include "engine/core/Math.h"
#include "player/render/FrameFingerprint.h"
#include "player/render/gl/GlBuffer.h"
#include "player/render/gl/GlVertexArray.h"
#include "player/render/gl/GpuTexture.h"
#include "player/render/gl/ShaderProgram.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {

// One rectangle of the screen, filled with a part of a texture (or a plain colour) times a colour.
struct SpriteQuad {
    float x, y, width, height; // pixels, origin top left
    float u0, v0, u1, v1;      // texture coordinates at the top left and the bottom right corner
    Color color;
    const GpuTexture* texture; // null: plain colour
};

// Draws screen-space quads (UI, overlay, text) over whatever the frame holds: in submission order,
// with alpha blending and no depth test, one draw call per run of quads sharing a texture.
class SpriteBatch {
public:
    // Null with `error` naming the shader when it does not build.
    static std::unique_ptr<SpriteBatch> create(std::string& error);

    // Sets the drawing state for a target of this size in pixels (the caller binds the target
    // and its viewport).
    void begin(int screenWidth, int screenHeight);
    void draw(const SpriteQuad& quad);
    // Draws what is left; the state begin() set stays.
    void end();

    // While set, quads are added to the fingerprint and nothing is drawn (null: drawn again).
    void setFingerprint(FrameFingerprint* fingerprint) { fingerprint_ = fingerprint; }

    // Draw calls made since the last begin() (for tests and measurements).
    int drawCalls() const { return drawCalls_; }

private:
    SpriteBatch() = default;
    void flush();

    ShaderProgram program_;
    GLint screenUniform_ = -1;
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    GpuTexture white_;           // what a plain colour samples
    std::vector<float> pending_; // the quads not drawn yet, 4 vertices each
    const GpuTexture* texture_ = nullptr;
    int drawCalls_ = 0;
    FrameFingerprint* fingerprint_ = nullptr;
};

} // namespace lantern
