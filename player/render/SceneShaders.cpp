#include "player/render/SceneShaders.h"

#include <fmt/format.h>

namespace lantern {

namespace {

// MIRROR is defined for the mirror's program, PLAIN for surfaces without a texture (a sample per
// pixel of a white texel is most of a CPU rasteriser's cost for them).
constexpr const char* kLitVertex = R"(
uniform mat4 u_viewProjection;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_model;
layout(location = 7) in mat3 i_normalMatrix;
layout(location = 10) in vec4 i_color;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
flat out vec4 v_color; // one per instance: nothing to interpolate
// The ambient and directional light, per vertex: the game's meshes are low-poly with a normal
// per face, where this is what a sum per pixel gives, for a share of the pixels' work.
uniform vec3 u_ambient;
uniform vec4 u_lightDirection[8]; // kMaxLights, as in the fragment shader
uniform vec3 u_lightColor[8];
out vec3 v_sun;
#ifdef MIRROR
// Maps the surface's points (local, with the object's scale but not its rotation) to the
// reflection texture, projectively.
uniform mat4 u_projMatrix;
uniform vec3 u_objectScale;
out vec4 v_reflection;
#endif
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = i_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = i_color;
    vec3 normal = normalize(v_normal);
    v_sun = u_ambient;
    for (int i = 0; i < DIRECTIONAL_COUNT; ++i)
        v_sun += u_lightColor[i] * max(0.0, -dot(normal, u_lightDirection[i].xyz));
#ifdef MIRROR
    v_reflection = u_projMatrix * vec4(a_position * u_objectScale, 1.0);
#endif
    gl_Position = u_viewProjection * world;
}
)";

// The lights, directional ones first (DIRECTIONAL_COUNT of them, summed per vertex into v_sun,
// then LOCAL_COUNT point and spot lights, per pixel since they fall off across a face): position.xyz, and for
// point and spot lights 1 / range^2 in position.w (world units); direction.xyz where it shines (unit); colour
// times intensity; the cosines of the cone's half angle and of the full-strength part inside it (a point
// light's let everything through). Each program is built for its counts and for fog or none: a CPU rasteriser
// runs every instruction for every pixel, and loops of fixed length unroll, so their lights are read as
// constants, where a loop bounded by a uniform reads them lane by lane.
constexpr const char* kLitFragment = R"(
precision highp float;
const int kMaxLights = 8;
uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform vec4 u_fog; // colour, and -density / ln 2 per world unit: exp2 of it times the distance
uniform vec4 u_lightPosition[kMaxLights];
uniform vec4 u_lightDirection[kMaxLights];
uniform vec3 u_lightColor[kMaxLights];
uniform vec2 u_lightCone[kMaxLights];
uniform float u_flipV; // 1 for a render texture, whose rows run from the bottom
uniform sampler2D u_mainTexture;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_color;
out vec4 fragColor;
in vec3 v_sun;
#ifdef MIRROR
uniform sampler2D u_reflection;
uniform vec3 u_reflectionTint;
in vec4 v_reflection;
#endif

void main() {
#ifdef PLAIN
    vec4 base = v_color;
#else
    vec2 uv = vec2(v_uv.x, mix(v_uv.y, 1.0 - v_uv.y, u_flipV));
    vec4 base = texture(u_mainTexture, uv) * v_color;
#endif
    vec3 light = v_sun;
    vec3 normal = normalize(v_normal); // dropped by the compiler where no light reads it
    for (int i = DIRECTIONAL_COUNT; i < DIRECTIONAL_COUNT + LOCAL_COUNT; ++i) {
        vec3 toPoint = v_world - u_lightPosition[i].xyz;
        float distance2 = max(dot(toPoint, toPoint), 1e-12);
        vec3 ray = toPoint * inversesqrt(distance2);
        // Fades smoothly to nothing at the range.
        float fade = max(0.0, 1.0 - distance2 * u_lightPosition[i].w);
        float cone = smoothstep(u_lightCone[i].x, u_lightCone[i].y, dot(ray, u_lightDirection[i].xyz));
        light += u_lightColor[i] * (max(0.0, -dot(normal, ray)) * fade * fade * cone);
    }
    vec3 rgb = clamp(base.rgb * light, 0.0, 1.0);
#ifdef MIRROR
    rgb = clamp(rgb + texture(u_reflection, v_reflection.xy / v_reflection.w).rgb * u_reflectionTint, 0.0, 1.0);
#endif
#ifdef FOG
    rgb = mix(u_fog.rgb, rgb, exp2(u_fog.w * length(v_world - u_eye)));
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// One triangle over the whole target. The near and far points of each pixel's ray are linear in
// its screen position before the divide, so they are interpolated as such and divided per pixel.
constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec4 v_near;
out vec4 v_far;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_near = u_inverseViewProjection * vec4(corner, -1.0, 1.0);
    v_far = u_inverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The background colour overhead, lighter toward the horizon and below it.
constexpr const char* kSkyFragment = R"(
precision highp float;
uniform vec3 u_top;
uniform vec3 u_horizon;
in vec4 v_near;
in vec4 v_far;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(v_far.xyz / v_far.w - v_near.xyz / v_near.w);
    // Full background colour from 30 degrees up.
    float height = clamp(direction.y / 0.5, 0.0, 1.0);
    fragColor = vec4(mix(u_horizon, u_top, height), 1.0);
}
)";

std::string source(const char* body, const char* defines = "") {
    return fmt::format("#version 300 es\n{}{}", defines, body);
}

LitUniforms uniformsOf(const ShaderProgram& p) {
    LitUniforms u;
    u.viewProjection = p.uniform("u_viewProjection");
    u.eye = p.uniform("u_eye");
    u.ambient = p.uniform("u_ambient");
    u.fog = p.uniform("u_fog");
    u.lightPosition = p.uniform("u_lightPosition");
    u.lightDirection = p.uniform("u_lightDirection");
    u.lightColor = p.uniform("u_lightColor");
    u.lightCone = p.uniform("u_lightCone");
    u.flipV = p.uniform("u_flipV");
    u.projMatrix = p.uniform("u_projMatrix");
    u.objectScale = p.uniform("u_objectScale");
    u.reflectionTint = p.uniform("u_reflectionTint");
    p.use();
    if (const GLint main = p.uniform("u_mainTexture"); main >= 0)
        glUniform1i(main, SceneShaders::kMainTextureUnit);
    if (const GLint reflection = p.uniform("u_reflection"); reflection >= 0)
        glUniform1i(reflection, SceneShaders::kReflectionUnit);
    return u;
}

const char* kindDefine(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Textured:
        return "";
    case SurfaceKind::Plain:
        return "#define PLAIN\n";
    case SurfaceKind::Mirror:
        return "#define MIRROR\n";
    }
    return "";
}

} // namespace

std::unique_ptr<SceneShaders> SceneShaders::create(std::string& error) {
    std::unique_ptr<SceneShaders> out(new SceneShaders());
    auto sky = ShaderProgram::build("sky", source(kSkyVertex).c_str(), source(kSkyFragment).c_str(), error);
    // The commonest surface (textured, in the sun) is built now, so that a shader that does not
    // build is found before the first frame.
    if (!sky || !out->lit({SurfaceKind::Textured, 1, 0, false}, error))
        return nullptr;
    out->sky_ = std::move(*sky);
    out->skyInverseViewProjection_ = out->sky_.uniform("u_inverseViewProjection");
    out->skyTop_ = out->sky_.uniform("u_top");
    out->skyHorizon_ = out->sky_.uniform("u_horizon");
    return out;
}

std::size_t SceneShaders::indexOf(const LitVariant& v) {
    const auto counts = static_cast<std::size_t>(kMaxLights + 1);
    return ((static_cast<std::size_t>(v.kind) * counts + static_cast<std::size_t>(v.directional)) * counts +
            static_cast<std::size_t>(v.local)) *
               2 +
           (v.fog ? 1 : 0);
}

const LitProgram* SceneShaders::lit(const LitVariant& v, std::string& error) {
    if (v.directional < 0 || v.local < 0 || v.directional + v.local > kMaxLights) {
        error = fmt::format("no lit program for {} directional and {} other lights (at most {} in all)",
                            v.directional, v.local, kMaxLights);
        return nullptr;
    }
    std::unique_ptr<LitProgram>& slot = lit_[indexOf(v)];
    if (slot)
        return slot.get();
    const std::string defines =
        fmt::format("#define DIRECTIONAL_COUNT {}\n#define LOCAL_COUNT {}\n{}{}", v.directional, v.local,
                    v.fog ? "#define FOG\n" : "", kindDefine(v.kind));
    const std::string name = fmt::format("lit {}/{}/{}/{}", static_cast<int>(v.kind), v.directional, v.local,
                                         v.fog ? "fog" : "clear");
    const std::string vertexDefines =
        fmt::format("#define DIRECTIONAL_COUNT {}\n{}", v.directional, kindDefine(v.kind));
    auto program = ShaderProgram::build(name, source(kLitVertex, vertexDefines.c_str()).c_str(),
                                        source(kLitFragment, defines.c_str()).c_str(), error);
    if (!program)
        return nullptr;
    slot = std::make_unique<LitProgram>();
    slot->program = std::move(*program);
    slot->uniforms = uniformsOf(slot->program);
    return slot.get();
}

} // namespace lantern
