#pragma once

#include "player/render/gl/ShaderProgram.h"

#include <memory>
#include <string>

namespace lantern {

// Where the scene's programs take their vertex data: the mesh's own stream, then one record per
// instance (its model matrix, the inverse transpose for normals and its colour).
namespace attributes {
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kUv = 2;
constexpr GLuint kModel = 3;        // 4 columns: 3..6
constexpr GLuint kNormalMatrix = 7; // 3 columns: 7..9
constexpr GLuint kColor = 10;
} // namespace attributes

// The uniforms of a lit program, looked up once.
struct LitUniforms {
    GLint viewProjection = -1;
    GLint eye = -1;
    GLint ambient = -1;
    GLint fog = -1;
    GLint directionalCount = -1;
    GLint lightCount = -1;
    GLint lightPosition = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint lightCone = -1;
    GLint flipV = -1;
    // The mirror's only.
    GLint projMatrix = -1;
    GLint objectScale = -1;
    GLint reflectionTint = -1;
};

// The programs that draw the scene: surfaces lit per pixel (a base colour texture times the
// colour, the ambient light, up to kMaxLights lights, fog), the same for surfaces with no texture
// (the colour alone), the same with a planar reflection
// added (mirrors), and the sky behind everything.
class SceneShaders {
public:
    static constexpr int kMaxLights = 8;
    // Texture units.
    static constexpr int kMainTextureUnit = 0;
    static constexpr int kReflectionUnit = 1;

    // Null with `error` naming the shader that does not build.
    static std::unique_ptr<SceneShaders> create(std::string& error);

    const ShaderProgram& lit() const { return lit_; }
    const LitUniforms& litUniforms() const { return litUniforms_; }
    const ShaderProgram& plain() const { return plain_; }
    const LitUniforms& plainUniforms() const { return plainUniforms_; }
    const ShaderProgram& mirror() const { return mirror_; }
    const LitUniforms& mirrorUniforms() const { return mirrorUniforms_; }
    const ShaderProgram& sky() const { return sky_; }
    GLint skyInverseViewProjection() const { return skyInverseViewProjection_; }
    GLint skyTop() const { return skyTop_; }
    GLint skyHorizon() const { return skyHorizon_; }

private:
    SceneShaders() = default;

    ShaderProgram lit_;
    LitUniforms litUniforms_;
    ShaderProgram plain_;
    LitUniforms plainUniforms_;
    ShaderProgram mirror_;
    LitUniforms mirrorUniforms_;
    ShaderProgram sky_;
    GLint skyInverseViewProjection_ = -1;
    GLint skyTop_ = -1;
    GLint skyHorizon_ = -1;
};

} // namespace lantern
