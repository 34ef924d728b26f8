#pragma once

#include "player/render/gl/ShaderProgram.h"

#include <array>
#include <cstddef>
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

// What a lit surface samples: a base colour texture times the colour, the colour alone (no texture
// of its own), or the textured surface with a planar reflection added (mirrors).
enum class SurfaceKind { Textured = 0, Plain = 1, Mirror = 2 };

// One lit program: the surface, how many directional and how many point or spot lights it adds up
// (at most kMaxLights together), and whether fog covers it.
struct LitVariant {
    SurfaceKind kind = SurfaceKind::Textured;
    int directional = 0;
    int local = 0;
    bool fog = false;
};

struct LitProgram {
    ShaderProgram program;
    LitUniforms uniforms;
};

// The programs that draw the scene: lit surfaces (the ambient and directional light per vertex,
// point and spot lights and fog per pixel, as many lights as their variant has), each variant
// built the first time a draw needs it, and the sky behind everything.
class SceneShaders {
public:
    static constexpr int kMaxLights = 8;
    // Lit programs there can be, one slot each (indexOf).
    static constexpr std::size_t kVariants = 3 * (kMaxLights + 1) * (kMaxLights + 1) * 2;
    // Texture units.
    static constexpr int kMainTextureUnit = 0;
    static constexpr int kReflectionUnit = 1;

    // Null with `error` naming the shader that does not build.
    static std::unique_ptr<SceneShaders> create(std::string& error);

    // The variant's program, built on first use; null with `error` set when it does not build or
    // its light counts are out of range.
    const LitProgram* lit(const LitVariant& variant, std::string& error);
    // Its slot, below kVariants.
    static std::size_t indexOf(const LitVariant& variant);

    const ShaderProgram& sky() const { return sky_; }
    GLint skyInverseViewProjection() const { return skyInverseViewProjection_; }
    GLint skyTop() const { return skyTop_; }
    GLint skyHorizon() const { return skyHorizon_; }

private:
    SceneShaders() = default;

    std::array<std::unique_ptr<LitProgram>, kVariants> lit_{};
    ShaderProgram sky_;
    GLint skyInverseViewProjection_ = -1;
    GLint skyTop_ = -1;
    GLint skyHorizon_ = -1;
};

} // namespace lantern
