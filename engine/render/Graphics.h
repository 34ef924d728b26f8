#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Problem.h"
#include "engine/core/ReportOnce.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHistory.h"
#include "engine/render/RenderTexture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Camera;
class Component;
class GameObject;
class Light;
class Log;
class Renderer;
class Value;
class World;
struct Scene;

// The scene's lighting: set from the scene file's "lighting" member when a scene loads (reset to
// these defaults first), and by game code (a day cycle).
struct RenderSettings {
    Color ambientColor{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    Ref<Light> sun; // the designated sun, if any
};

// The rendering state: cameras and renderers that are live, the scene's lighting, materials by
// name, render textures, and the render pass. Headless nothing is drawn; the pass still reaches
// every renderer a camera sees, so behaviours that prepare a render (reflections) run the same.
//
// The render pass runs each frame after the after-frame ticks and before the overlay: every live
// camera, by depth then the order they became live, renders; a render walks the live renderers
// whose object's layer is in the camera's culling mask and calls onWillRenderObject on the live
// components of the renderer's object that override it (in edit mode only on edit-mode types),
// with currentCamera() set to the camera. A camera rendered by code (Camera::render) does the
// same for itself, also while disabled, nested inside another render; currentCamera() is put
// back afterwards.
class Graphics {
public:
    static constexpr std::size_t historyLimit = 256;
    // Renders nested inside renders (a mirror's camera, seen by another mirror's): deeper ones
    // are refused with a warning, so that cameras rendering each other cannot recurse forever.
    static constexpr int kMaxRenderDepth = 8;
    // Render textures are refused above this width or height, pixels (a 16384 x 16384 colour
    // and depth target already takes 2 GB).
    static constexpr int kMaxRenderTextureSize = 16384;

    Graphics(World& world, Log& log);

    RenderSettings& renderSettings() { return settings_; }
    const RenderSettings& renderSettings() const { return settings_; }
    // Resets the render settings, then applies the scene's "lighting" member: "ambientColor",
    // "fog", "fogColor" and "sun" (the path of an object of that scene with a Light). Bad members
    // are reported to `sink` as warnings naming the scene file and the member, and keep their
    // defaults.
    void applySceneLighting(const Scene& scene, const ProblemSink& sink);

    // Materials named by the project (the manifest's "materials" member).
    void addMaterial(MaterialPtr material);
    MaterialPtr findMaterial(std::string_view name) const;
    void clearMaterials() { materials_.clear(); }

    // A render texture. A width or height below 1 is raised to 1, one above
    // kMaxRenderTextureSize lowered to it, and depth bits other than 0, 16, 24 or 32 become 24,
    // each with a warning naming the texture, so the caller always gets a usable texture.
    // The list of live ones (not released, still held somewhere) is for tests and dumps.
    RenderTexturePtr createRenderTexture(int width, int height, int depthBits, std::string name = {});
    std::vector<RenderTexturePtr> liveRenderTextures() const;

    // Mirrored renders draw triangles the other way round; the flag is saved in each record.
    bool invertCulling() const { return invertCulling_; }
    void setInvertCulling(bool invert) { invertCulling_ = invert; }

    // The camera rendering now; null outside renders, and once a callback has destroyed it.
    Camera* currentCamera() const;

    // Engine side: the frame's pass, and one camera's render.
    void renderFrame();
    void render(Camera& camera, bool manual);

    // The latest historyLimit renders, in the order they started (a nested render comes after
    // the one it was made in); renderCount() counts every render ever made.
    const RenderHistory& renders() const { return renders_; }
    std::size_t renderCount() const { return renderCount_; }
    void clearHistory() { renders_.clear(); }

    // Registration while live (Camera and Renderer do it themselves).
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addRenderer(Renderer& renderer);
    void removeRenderer(Renderer& renderer);
    void addLight(Light& light);
    void removeLight(Light& light);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; } // live lights
    // Live renderers; while a render walks the list, removed ones leave null holes until it ends.
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    void setFrame(std::int64_t frame) { frame_ = frame; }

private:
    void applySun(const Scene& scene, const Value& value, FileProblems& problems);
    int visitRenderers(Camera& camera);      // returns how many renderers the culling mask let through
    bool callWillRender(GameObject& object); // false when no component of the object listens
    RenderRecord* recordAt(std::size_t sequence);

    World* world_;
    Log* log_;
    RenderSettings settings_;
    std::vector<MaterialPtr> materials_;
    std::vector<std::weak_ptr<RenderTexture>> textures_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    // Kept between frames so that a steady pass allocates nothing: the pass's cameras, and the
    // listening components of the objects being drawn (a stack shared by nested renders).
    std::vector<Camera*> pass_;
    std::vector<Component*> receivers_;
    int walking_ = 0;    // renders walking renderers_ (nested ones included)
    bool holes_ = false; // renderers_ holds nulls left by removals during a walk
    // Plain pointers: they are set only during renders, and objects are freed only at the end of
    // the frame, so a camera destroyed meanwhile can still be asked whether it is.
    Camera* current_ = nullptr;
    bool invertCulling_ = false;
    int depth_ = 0;      // nesting of renders, to refuse runaway recursion
    ReportOnce refused_; // cameras refused for nesting, by instance id, reported once
    RenderHistory renders_{historyLimit};
    std::size_t renderCount_ = 0;
    std::int64_t frame_ = 0;
};

} // namespace lantern
