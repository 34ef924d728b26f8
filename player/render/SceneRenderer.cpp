/*
 * Draws the gathered items for one camera view through OpenGL ES. draw() clears the target, sorts
 * the visible items into an opaque and a transparent list, uploads their instance records in that
 * order, then draws the opaque runs, the sky and the transparent runs. An item's place in the
 * sorted lists is also its place in the instance buffer, so the lists must not change between the
 * upload and drawRuns(). Programs remember their uniforms, and drawStamp_ tells which were set for
 * the current view, so the helpers can skip repeated uploads.
 */
#include "player/render/SceneRenderer.h"

#include "player/render/SceneItems.h"
#include "player/render/SceneLights.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

namespace lantern {

namespace {

// A sky without a sky image: the background colour overhead, lighter toward the horizon.
constexpr float kHorizonLift = 0.3f;
constexpr std::uint64_t kDepthBits = 30;
constexpr std::uint64_t kDepthMask = (1ull << kDepthBits) - 1;

// Distance along the view as a sortable integer: a non-negative float's bits grow with it.
std::uint64_t depthKey(float z) {
    // A non-negative float has a 0 sign bit, and the shift drops the lowest of the other 31, which
    // leaves 30. 1.0 becomes 0x1fc00000 and 2.0 becomes 0x20000000, so the order holds. Centres
    // behind the eye count as 0.
    return (std::bit_cast<std::uint32_t>(std::max(z, 0.0f)) >> 1) & kDepthMask;
}

// Program (1 bit: mirrors last), material (9), mesh (16), sub-mesh start (8), depth (30).
std::uint64_t opaqueKey(const DrawItem& item, const MaterialState& material, float z) {
    const std::uint64_t program = material.mirror ? 1 : 0;
    // Numbers are cut to their fields, so materials 1 and 513 share the same bits. That may
    // interleave their items and shorten the runs, but cannot mix them up, as sameRun() compares
    // the full values.
    const auto materialBits = static_cast<std::uint64_t>(item.material) & 0x1ff;
    const std::uint64_t mesh = item.mesh->id() & 0xffff;
    const std::uint64_t sub = item.firstIndex & 0xff;
    // Depth sits lowest and orders the items that agree on everything above it, nearest first, so
    // that near surfaces can hide far ones before those are shaded.
    return program << 63 | materialBits << 54 | mesh << 38 | sub << 30 | depthKey(z);
}

// Colour and placement may differ within a run, as they travel in each item's instance record.
bool sameRun(const DrawItem& a, const DrawItem& b) {
    return a.material == b.material && a.mesh == b.mesh && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount;
}

// Moves the instance attributes to start at record `first`, since OpenGL ES 3.0 has no base
// instance for a draw. The instance buffer must be bound to GL_ARRAY_BUFFER and the mesh's vertex
// array must be current, as both are captured by these calls. A record is 29 floats, 116 bytes, so
// record 10 starts at byte 1160.
void pointInstances(std::size_t first) {
    const GLsizei stride = sizeof(InstanceData);
    const auto base = first * sizeof(InstanceData);
    // An attribute holds at most four floats, so a matrix takes one location per column.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            attributes::kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + sizeof(float) * 4 * column));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(attributes::kNormalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, normalMatrix) +
                                                            sizeof(float) * 3 * column));
    glVertexAttribPointer(attributes::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
}

} // namespace

// Returns null when the shaders cannot be made; `error` is handed on to SceneShaders::create().
std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error) {
    auto shaders = SceneShaders::create(error);
    if (!shaders)
        return nullptr;
    std::unique_ptr<SceneRenderer> out(new SceneRenderer());
    out->shaders_ = std::move(shaders);
    out->instances_ = GlBuffer::make();
    out->skyArray_ = GlVertexArray::make();
    return out;
}

void SceneRenderer::draw(const CameraView& view, const SceneItems& items, const SceneLights& lights) {
    drawCalls_ = 0;
    // Other code may have changed the program since the last view, so the first useProgram() has
    // to bind afresh.
    program_ = nullptr;
    // A new stamp makes the view and light uniforms of all variants stale at once, with nothing to
    // reset.
    ++drawStamp_;
    clear(view);
    sort(view, items);
    const bool sky = view.clearFlags == CameraClearFlags::Skybox;
    if (opaque_.empty() && transparent_.empty()) {
        if (sky)
            drawSky(view);
        return;
    }

    // Every instance record of this view, in drawing order, in one upload.
    instanceData_.clear();
    // Opaque records come first, so the transparent ones start at opaque_.size(), the offset their
    // drawRuns() call is given.
    for (const auto& entry : opaque_)
        instanceData_.push_back(items.items()[entry.second].instance);
    for (const auto& entry : transparent_)
        instanceData_.push_back(items.items()[entry.second].instance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    if (instanceData_.size() > instanceCapacity_) {
        // Growth at least doubles the buffer, so that a slowly filling scene seldom reallocates:
        // from 100 records, a need for 120 gives 200.
        instanceCapacity_ = std::max(instanceData_.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(InstanceData)),
                    instanceData_.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on screen in the engine's left-handed space; a mirror turns them.
    glFrontFace(view.invertCulling ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawRuns(opaque_, 0, true, view, items, lights);
    // The sky after the opaque objects, behind them: only the pixels they leave are shaded.
    if (sky)
        drawSky(view);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.6 drawn over 1 gives 0.6
    // + 0.4 = 1, where the colour factors would give 0.36 + 0.4 = 0.76.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but write none, so they do
    // not cut holes in one another.
    glDepthMask(GL_FALSE);
    drawRuns(transparent_, opaque_.size(), false, view, items, lights);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::clear(const CameraView& view) {
    // glClear obeys the depth mask: left off by earlier drawing, it would keep the old depths.
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
    case CameraClearFlags::SolidColor:
        glClearColor(view.background.x, view.background.y, view.background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    case CameraClearFlags::Skybox: // drawn by drawSky() where nothing opaque is
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    case CameraClearFlags::Nothing:
        return; // draws over what is there
    }
}

void SceneRenderer::drawSky(const CameraView& view) {
    // With fog on, the whole sky takes the fog's colour, the one distant objects fade into.
    const Vec3 top = view.fog ? Vec3(view.fogColor) : Vec3(view.background);
    const Vec3 horizon = view.fog ? top : glm::mix(top, Vec3(1.0f), kHorizonLift);
    const Mat4 inverse = glm::inverse(view.projection * view.worldToCamera);
    shaders_->sky().use();
    // Recorded so that the next useProgram() sees that the lit program is no longer bound.
    program_ = &shaders_->sky();
    glUniformMatrix4fv(shaders_->skyInverseViewProjection(), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(shaders_->skyTop(), 1, glm::value_ptr(top));
    glUniform3fv(shaders_->skyHorizon(), 1, glm::value_ptr(horizon));
    // At the far plane (depth 1), where the depth buffer was cleared to 1 and nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    // GL_LESS would reject the sky, whose depth of 1 equals the cleared value.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // Without culling the sky shows whichever winding draw() chose for the view.
    glDisable(GL_CULL_FACE);
    skyArray_.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Puts back what the transparent pass counts on; draw() turns blending on itself.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::sort(const CameraView& view, const SceneItems& items) {
    opaque_.clear();
    transparent_.clear();
    const std::vector<DrawItem>& all = items.items();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const DrawItem& item = all[i];
        // The range test comes first because shifting a 32-bit value by a negative amount or by 32
        // and more is undefined. Layers outside 0 to 31 are not drawn.
        if (item.layer < 0 || item.layer > 31 || !(view.cullingMask & (1u << item.layer)))
            continue;
        const float z = (view.worldToCamera * Vec4(item.center, 1.0f)).z;
        const auto index = static_cast<std::uint32_t>(i);
        // Subtracting from the mask turns the order round, so the farthest item gets the smallest
        // key and is blended first.
        if (item.transparent)
            transparent_.emplace_back(kDepthMask - depthKey(z), index);
        else
            opaque_.emplace_back(
                opaqueKey(item, items.materials()[static_cast<std::size_t>(item.material)], z), index);
    }
    // Equal keys fall back to the item's index, so ties keep the order in which items were
    // gathered.
    std::sort(opaque_.begin(), opaque_.end());
    std::sort(transparent_.begin(), transparent_.end());
}

void SceneRenderer::drawRuns(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& order,
                             std::size_t firstInstance, bool instanced, const CameraView& view,
                             const SceneItems& items, const SceneLights& lights) {
    const std::vector<DrawItem>& all = items.items();
    // Nothing is assumed bound at the start of a pass, as the sky drawn between the two changes
    // both program and vertex array.
    int boundMaterial = -1;
    const GpuMesh* boundMesh = nullptr;
    for (std::size_t at = 0; at < order.size();) {
        const DrawItem& item = all[order[at].second];
        const MaterialState& material = items.materials()[static_cast<std::size_t>(item.material)];
        // A mirror's reflection matrix wants each surface's own scale: mirrors are drawn one by one.
        std::size_t end = at + 1;
        std::uint32_t reaching = lights.reaching(item.center, item.radius);
        // A run shares one draw, so its lights are the union of what reaches its members: masks
        // 0b001 and 0b100 give 0b101. The transparent pass has `instanced` false and draws items
        // singly.
        if (instanced && !material.mirror)
            for (; end < order.size() && sameRun(all[order[end].second], item); ++end) {
                const DrawItem& next = all[order[end].second];
                reaching |= lights.reaching(next.center, next.radius);
            }
        const std::size_t variant = variantOf(material, lights.counts(reaching), lights.fog());
        // A variant that failed to build comes back as kVariants, which is no valid index; its run
        // is skipped and the rest still drawn.
        const LitProgram* program = variant < SceneShaders::kVariants ? programs_[variant] : nullptr;
        if (!program) {
            at = end;
            continue;
        }
        // Material uniforms belong to the program: set again whenever the program changes.
        if (useProgram(variant, view, lights) || item.material != boundMaterial || material.mirror) {
            // useProgram() stands first in the condition so that it is called for each run,
            // whatever the material.
            useMaterial(material, program->uniforms, view);
            boundMaterial = item.material;
            if (material.mirror)
                glUniform3fv(program->uniforms.objectScale, 1, glm::value_ptr(item.scale));
        }
        // Must follow useProgram(), since uniforms go to the program in use.
        useLights(variant, lights, reaching);
        if (item.mesh != boundMesh) {
            item.mesh->bind();
            boundMesh = item.mesh;
        }
        // Needed even when the mesh stays the same, because each run begins at another record.
        pointInstances(firstInstance + at);
        // The index offset is in bytes: a sub-mesh starting at index 36 begins at byte 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(sizeof(std::uint32_t) * item.firstIndex),
                                static_cast<GLsizei>(end - at));
        ++drawCalls_;
        at = end;
    }
}

// Gets the program for a surface kind, light counts and fog, and files it in programs_, where
// useProgram() and useLights() expect it. The first build error is kept and later ones do not
// replace it.
std::size_t SceneRenderer::variantOf(const MaterialState& material, const LightCounts& counts, bool fog) {
    const SurfaceKind kind =
        material.mirror ? SurfaceKind::Mirror : (material.plain ? SurfaceKind::Plain : SurfaceKind::Textured);
    const LitVariant variant{kind, counts.directional, counts.local, fog};
    std::string error;
    const LitProgram* program = shaders_->lit(variant, error);
    if (!program) {
        if (buildError_.empty())
            buildError_ = error;
        return SceneShaders::kVariants;
    }
    const std::size_t index = SceneShaders::indexOf(variant);
    programs_[index] = program;
    return index;
}

// Returns true when it switched programs, which tells drawRuns() to set the material again. View,
// fog and ambient uniforms are uploaded once per variant and view, as a program keeps them while
// others are in use.
bool SceneRenderer::useProgram(std::size_t variant, const CameraView& view, const SceneLights& lights) {
    const LitProgram& program = *programs_[variant];
    if (&program.program == program_)
        return false;
    program.program.use();
    program_ = &program.program;
    VariantState& state = variants_[variant];
    if (state.viewStamp != drawStamp_) {
        const Mat4 viewProjection = view.projection * view.worldToCamera;
        glUniformMatrix4fv(program.uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // The last column of the inverted view matrix is the eye's place in the world.
        lights.applyScene(program.uniforms, Vec3(glm::inverse(view.worldToCamera)[3]));
        state.viewStamp = drawStamp_;
    }
    return true;
}

void SceneRenderer::useLights(std::size_t variant, const SceneLights& lights, std::uint32_t mask) {
    // Both must match: the same mask in another view may still stand for older light values.
    VariantState& state = variants_[variant];
    if (state.lightStamp == drawStamp_ && state.lights == mask)
        return;
    lights.applyLights(programs_[variant]->uniforms, mask);
    state.lightStamp = drawStamp_;
    state.lights = mask;
}

void SceneRenderer::useMaterial(const MaterialState& material, const LitUniforms& u, const CameraView& view) {
    // A target never samples its own image (GL leaves that undefined): it reads as black.
    const bool own = material.renderTexture && material.renderTexture == view.target;
    glActiveTexture(GL_TEXTURE0 + SceneShaders::kMainTextureUnit);
    // With flipV set, the main texture is a render texture. A mirror with an ordinary main texture
    // keeps it here, and its reflection alone is replaced below.
    glBindTexture(GL_TEXTURE_2D, own && material.flipV ? 0 : material.texture);
    glUniform1f(u.flipV, material.flipV ? 1.0f : 0.0f);
    if (material.mirror) {
        glActiveTexture(GL_TEXTURE0 + SceneShaders::kReflectionUnit);
        glBindTexture(GL_TEXTURE_2D, own ? 0 : material.reflection);
        glUniformMatrix4fv(u.projMatrix, 1, GL_FALSE, glm::value_ptr(material.projMatrix));
        glUniform3fv(u.reflectionTint, 1, glm::value_ptr(material.reflectionTint));
        // Leaves unit 0 active for code that binds a texture without choosing a unit.
        glActiveTexture(GL_TEXTURE0);
    }
}

} // namespace lantern
