#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "player/render/GpuMesh.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lantern {

class Collider;
class Engine;
class GameObject;
class Material;
class MeshFilter;
class MeshCache;
class RenderTargets;
class Renderer;
class TextureCache;
class GpuTexture;
struct TypeInfo;

// What one draw needs of its material, worked out once per frame for each material in use.
struct MaterialState {
    const Material* key = nullptr;       // null: a renderer with no material, or the colliders' look
    bool mirror = false;                 // "FX/MirrorReflection": adds the planar reflection
    bool transparent = false;            // the shader blends ("Transparent/..."), whatever the alpha
    GLuint texture = 0;                  // the base colour texture (white when none)
    bool plain = false;                  // no texture of its own: the colour alone
    bool flipV = false;                  // the texture is a render texture: rows from the bottom
    const void* renderTexture = nullptr; // the render texture sampled (as _MainTex or the reflection)
    GLuint reflection = 0;
    const void* reflectionTexture = nullptr; // the render texture a mirror reflects (null: none yet)
    Mat4 projMatrix{1.0f};
    Vec3 reflectionTint{1.0f};
};

// The per-instance record the lit programs read (attributes 3..10).
struct InstanceData {
    float model[16];
    float normalMatrix[9];
    float color[4];
};

// One sub-mesh of one renderer (or one collider no renderer shows), as the frame draws it.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int material = 0; // index into SceneItems::materials()
    int layer = 0;
    bool transparent = false;
    Vec3 center{0.0f};     // world, for sorting by distance
    float radius = 0.0f;   // world units: a sphere about the center holding the whole mesh
    Vec3 scale{1.0f};      // the object's world scale (a mirror's reflection matrix wants it)
    InstanceData instance; // what the instance buffer gets
};

// The frame's drawables, gathered once after the frame and drawn by every camera: the live
// renderers (the mesh of their mesh filter, else their own shape; each sub-mesh with the material
// of its slot), and, fainter, the solid colliders that no renderer of their object draws, so that
// invisible walls and the player's own capsule show. Allocates nothing once its lists have grown.
class SceneItems {
public:
    SceneItems(MeshCache& meshes, TextureCache& textures, RenderTargets& targets, const GpuTexture& white,
               const GpuTexture& black);

    void gather(Engine& engine);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<MaterialState>& materials() const { return materials_; }
    // The part of a render texture the frame's surfaces can sample, in texture coordinates
    // (x0, y0, x1, y1), when only mirrors sample it as their reflection: the box their meshes
    // map to through their projection matrices. Nullopt when it may be sampled anywhere (as a
    // main texture, or a mesh reaching behind the reflection's eye) or nothing samples it.
    std::optional<Vec4> reflectionFootprint(const void* renderTexture) const;

private:
    void addRenderer(Renderer& renderer);
    void addCollider(const Collider& collider);
    // The object's first mesh filter, found by the component types met so far (the frame asks
    // for every renderer's, and a dynamic cast per component cost more than the drawing).
    const MeshFilter* meshFilterOf(const GameObject& object);
    void add(const GpuMesh* mesh, const Mat4& model, const Color& color, int material, int layer);
    int materialIndex(const Material* material);
    MaterialState stateOf(const Material& material);
    GLuint textureOf(const Material& material, const char* property, bool& flipV, const void*& renderTexture);

    MeshCache* meshes_;
    TextureCache* textures_;
    RenderTargets* targets_;
    const GpuTexture* white_;
    const GpuTexture* black_;
    std::vector<DrawItem> items_;
    std::vector<MaterialState> materials_;
    // Material -> index into materials_, open addressing over a power-of-two table that is only
    // ever grown (a map would allocate its nodes anew every frame).
    std::vector<std::pair<const Material*, int>> slots_;
    // The last mesh data looked up, and what the cache gave for it (runs of one mesh are common).
    const MeshData* lastData_ = nullptr;
    const GpuMesh* lastMesh_ = nullptr;
    std::vector<std::pair<const TypeInfo*, bool>> filterTypes_; // component type, whether a mesh filter
    ReportOnce reported_; // bad data met while drawing, by object path and field
};

} // namespace lantern
