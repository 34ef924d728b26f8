/*
 * Turns the live scene into a flat list of draw items and a list of material states for the
 * cameras to read. gather() starts both lists afresh, walks the renderers, then adds the colliders
 * that no renderer covers. addRenderer() and addCollider() each choose a mesh and a placement and
 * hand them to add(), which drops what cannot be drawn and fills in the instance record. Items
 * refer to materials by index, handed out by materialIndex() through a hash table kept in step
 * with materials_. reflectionFootprint() reads the finished lists, so it has to come after
 * gather().
 */
#include "player/render/SceneItems.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "player/render/MeshCache.h"
#include "player/render/RenderTargets.h"
#include "player/render/TextureCache.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace lantern {

namespace {

// Colliders that no renderer shows: a pale blue-grey, partly see-through.
constexpr Color kColliderColor{0.6f, 0.65f, 0.7f, 0.6f};
constexpr std::string_view kMirrorShader = "FX/MirrorReflection";
constexpr const char* kReflectionTexture = "_ReflectionTex";
constexpr const char* kProjMatrix = "_ProjMatrix";
constexpr int kColliderMaterial = 0; // materials_[0] is the colliders' look

// The alpha counts too: add() asks whether it is below 0.999, and a NaN would fail that test and
// pass for opaque.
bool finite(const Color& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w);
}

// Whether a live renderer of the object, or of an object below it, draws it: a character's
// capsule around its model, a crate's box round its mesh. Only colliders nothing draws show.
bool drawnByRenderer(const GameObject& object) {
    for (const auto& component : object.components())
        if (const auto* renderer = dynamic_cast<const Renderer*>(component.get());
            renderer && renderer->live())
            return true;
    // Depth first through the children, leaving out inactive branches. Parents are not looked at,
    // so a collider on a child still shows when the renderer sits above it.
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (const GameObject& child = t.child(i)->gameObject();
            child.activeInHierarchy() && drawnByRenderer(child))
            return true;
    return false;
}

MeshPtr shapeMesh(MeshShape shape) {
    // Box leaves the switch for the cube, so a value outside the enum gets a mesh as well.
    switch (shape) {
    case MeshShape::Sphere:
        return presetMesh(MeshPreset::Sphere);
    case MeshShape::Capsule:
        return presetMesh(MeshPreset::Capsule);
    case MeshShape::Box:
        break;
    }
    return presetMesh(MeshPreset::Cube);
}

// Turns the Y axis of a shape onto X or Z (a cyclic swap of axes, so nothing is mirrored).
Mat4 axisTurn(CapsuleAxis axis) {
    switch (axis) {
    case CapsuleAxis::X:
        // The columns say where each axis goes: X to Z, Y to X and Z to Y. The capsule's tip at
        // (0, 1, 0) lands on (1, 0, 0).
        return Mat4(Vec4(0, 0, 1, 0), Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 0, 1));
    case CapsuleAxis::Z:
        // The opposite cycle: the tip at (0, 1, 0) lands on (0, 0, 1).
        return Mat4(Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0), Vec4(1, 0, 0, 0), Vec4(0, 0, 0, 1));
    case CapsuleAxis::Y:
        break;
    }
    return Mat4(1.0f);
}

// The preset capsule (radius 0.5, height 2 on Y) stretched to a capsule's size; below twice the
// radius it is the sphere.
MeshPtr capsuleShape(float radius, float height, Mat4& placement) {
    if (height <= 2.0f * radius) {
        placement = glm::scale(placement, Vec3(2.0f * radius));
        return presetMesh(MeshPreset::Sphere);
    }
    // Radius 0.25 and height 3 scale the preset by (0.5, 1.5, 0.5).
    placement = glm::scale(placement, Vec3(2.0f * radius, height * 0.5f, 2.0f * radius));
    return presetMesh(MeshPreset::Capsule);
}

} // namespace

// Bare pointers are kept to all five, so they must outlive this object.
SceneItems::SceneItems(MeshCache& meshes, TextureCache& textures, RenderTargets& targets,
                       const GpuTexture& white, const GpuTexture& black)
    : meshes_(&meshes), textures_(&textures), targets_(&targets), white_(&white), black_(&black) {}

void SceneItems::gather(Engine& engine) {
    items_.clear();
    materials_.clear();
    // The table keeps its size but must lose its entries: their indices point into the list just
    // cleared.
    std::fill(slots_.begin(), slots_.end(), std::pair<const Material*, int>{nullptr, -1});
    // These pointers keep nothing alive, so an address left from the last frame might by now
    // belong to other mesh data.
    lastData_ = nullptr;
    lastMesh_ = nullptr;
    // Has to go in before any renderer's material, as kColliderMaterial expects it at index 0.
    MaterialState collider;
    collider.texture = white_->id();
    collider.transparent = true;
    materials_.push_back(collider);
    for (Renderer* renderer : engine.graphics().renderers())
        if (renderer && renderer->live())
            addRenderer(*renderer);
    engine.physics().forEachCollider([this](const Collider& c) {
        if (c.live() && !c.isTrigger() && !drawnByRenderer(c.gameObject()))
            addCollider(c);
    });
}

void SceneItems::addRenderer(Renderer& renderer) {
    GameObject& object = renderer.gameObject();
    Color color = renderer.color;
    if (!finite(color)) {
        // One list holds every object, so the key names the object too.
        reportProblemOnce(renderer, reported_, object.path() + ".color", Outcome::Fallback,
                          "field 'color' is not a finite colour; drawn white");
        color = colors::white;
    }
    MeshPtr data;
    if (const MeshFilter* filter = meshFilterOf(object); filter && filter->live())
        data = filter->meshData();
    // A filter that is missing, not live or holding a mesh without indices falls back to the
    // renderer's own shape.
    if (!data || data->indices.empty())
        data = shapeMesh(renderer.shape);
    // A null result is remembered too, so a run of renderers sharing a mesh the cache has nothing
    // for asks once.
    if (data.get() != lastData_) {
        lastData_ = data.get();
        lastMesh_ = meshes_->mesh(data);
    }
    const GpuMesh* mesh = lastMesh_;
    if (!mesh)
        return;
    const Mat4 model = object.transform().localToWorld();
    const std::size_t before = items_.size();
    for (const MeshData::SubMesh& sub : mesh->subMeshes()) {
        // A negative slot counts as 0. A slot past the end of the list gives a null material,
        // drawn in the renderer's colour alone.
        const auto slot = static_cast<std::size_t>(std::max(sub.materialSlot, 0));
        const Material* material =
            slot < renderer.sharedMaterials.size() ? renderer.sharedMaterials[slot].get() : nullptr;
        const int index = materialIndex(material);
        // Read through the index once materialIndex() has returned, since that call may grow
        // materials_ and move its elements.
        const bool mirror = materials_[static_cast<std::size_t>(index)].mirror;
        // A mirror's material colour is left out here because stateOf() passes it on as the
        // reflection tint.
        const Color tinted = material && !mirror ? color * material->color : color;
        add(mesh, model, tinted, index, object.layer());
        if (items_.size() > before) {
            items_.back().firstIndex = sub.firstIndex;
            items_.back().indexCount = sub.indexCount;
        }
    }
}

const MeshFilter* SceneItems::meshFilterOf(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->destroyed())
            continue;
        // Relies on components with the same TypeInfo being of the same class: one dynamic_cast
        // then answers for all of them and permits the static_cast below. The list is kept from
        // frame to frame.
        const TypeInfo* type = &c->type();
        auto known = std::find_if(filterTypes_.begin(), filterTypes_.end(),
                                  [type](const auto& entry) { return entry.first == type; });
        // A type met for the first time is tried once by its class.
        if (known == filterTypes_.end())
            known = filterTypes_.insert(filterTypes_.end(),
                                        {type, dynamic_cast<const MeshFilter*>(c.get()) != nullptr});
        // The first filter not yet destroyed wins even if it is not live; addRenderer() checks
        // that.
        if (known->second)
            return static_cast<const MeshFilter*>(c.get());
    }
    return nullptr;
}

void SceneItems::addCollider(const Collider& collider) {
    // The centre is an offset in the object's own space, so it goes to the right of the world
    // matrix and is scaled and turned with the object. At a scale of 2, a centre of (0, 1, 0) lies
    // 2 units from the object's origin.
    Mat4 placement = glm::translate(collider.gameObject().transform().localToWorld(), collider.center());
    MeshPtr data;
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        placement = glm::scale(placement, box->size());
        data = presetMesh(MeshPreset::Cube);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        placement = glm::scale(placement, Vec3(2.0f * sphere->radius()));
        data = presetMesh(MeshPreset::Sphere);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // The turn has to be in place before capsuleShape() adds its scale on the right: the
        // stretch then follows the preset's own Y, which the turn lays along the chosen axis.
        placement = placement * axisTurn(capsule->direction());
        data = capsuleShape(capsule->radius(), capsule->height(), placement);
    } else if (auto* controller = dynamic_cast<const CharacterController*>(&collider)) {
        data = capsuleShape(controller->radius(), controller->height(), placement);
    }
    const GpuMesh* mesh = meshes_->mesh(data);
    if (!mesh)
        return;
    for (const MeshData::SubMesh& sub : mesh->subMeshes()) {
        add(mesh, placement, kColliderColor, kColliderMaterial, collider.gameObject().layer());
        if (!items_.empty() && items_.back().mesh == mesh) {
            items_.back().firstIndex = sub.firstIndex;
            items_.back().indexCount = sub.indexCount;
        }
    }
}

// Appends at most one item and leaves its index range at zero, for the caller to fill in from the
// sub-mesh.
void SceneItems::add(const GpuMesh* mesh, const Mat4& model, const Color& color, int material, int layer) {
    const glm::mat3 linear(model);
    // A flattened or broken placement shows nothing worth drawing, and its normals have no inverse.
    const float determinant = glm::determinant(linear);
    // The absolute value lets mirrored placements through, whose determinant is negative. A scale
    // of (1, 1, 0) gives 0 and is dropped, and so is a uniform 0.00005, which gives about
    // 1.25e-13.
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f || !finite(color))
        return;
    DrawItem item;
    item.mesh = mesh;
    item.material = material;
    item.layer = layer;
    item.transparent = color.w < 0.999f || materials_[static_cast<std::size_t>(material)].transparent;
    item.center = Vec3(model * Vec4(mesh->bounds().center(), 1.0f));
    item.scale = Vec3(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
    // Half the box's diagonal times the largest axis scale, which allows for any rotation. A unit
    // cube at scale (1, 1, 2) gets 0.5 x 1.73 x 2 = 1.73, where its true half diagonal is 1.22.
    item.radius =
        0.5f * glm::length(mesh->bounds().size()) * std::max({item.scale.x, item.scale.y, item.scale.z});
    // Under an uneven scale the plain matrix would tilt normals off their surface; the inverse
    // transpose keeps them perpendicular.
    const glm::mat3 normals = glm::inverseTranspose(linear);
    std::memcpy(item.instance.model, &model[0][0], sizeof(item.instance.model));
    std::memcpy(item.instance.normalMatrix, &normals[0][0], sizeof(item.instance.normalMatrix));
    std::memcpy(item.instance.color, &color[0], sizeof(item.instance.color));
    items_.push_back(item);
}

// Finds the material's index for this frame, or makes its state on first use. The index holds
// until the next gather(). Null is a legal key: a slot counts as taken when its index is 0 or
// more, whatever its pointer.
int SceneItems::materialIndex(const Material* material) {
    // Checked before probing, so that free slots remain and every probe ends. With just the
    // colliders' state present, 0 slots is below 4 and the table starts at bit_ceil(8) = 8; at
    // four states 8 is below 10 and it becomes bit_ceil(20) = 32.
    if (slots_.size() < 2 * materials_.size() + 2) {
        // Grown to twice what the frame holds, and filled again from the states made so far.
        slots_.assign(std::bit_ceil(4 * materials_.size() + 4), {nullptr, -1});
        // Starts at 1: state 0 has a null key too, and filing it would give renderers without a
        // material the colliders' look.
        for (std::size_t i = 1; i < materials_.size(); ++i) {
            std::size_t at = std::hash<const Material*>{}(materials_[i].key) & (slots_.size() - 1);
            while (slots_[at].second >= 0)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = {materials_[i].key, static_cast<int>(i)};
        }
    }
    std::size_t at = std::hash<const Material*>{}(material) & (slots_.size() - 1);
    while (slots_[at].second >= 0) {
        if (slots_[at].first == material)
            return slots_[at].second;
        // The mask wraps the last slot round to the first, which works because the size is a power
        // of two: among 8 slots, 7 is followed by 0.
        at = (at + 1) & (slots_.size() - 1);
    }
    materials_.push_back(material ? stateOf(*material) : MaterialState{nullptr, false, false, white_->id()});
    // Judged by the texture that came out, so a material whose texture fell back to white counts
    // as plain too.
    materials_.back().plain = materials_.back().texture == white_->id();
    const int index = static_cast<int>(materials_.size() - 1);
    // The search ended on this free slot, so a later search for the same material arrives here as
    // well.
    slots_[at] = {material, index};
    return index;
}

std::optional<Vec4> SceneItems::reflectionFootprint(const void* renderTexture) const {
    // The box starts inside out, low at 1 and high at 0, and stays so unless a point is added; the
    // test at the end relies on it.
    Vec2 low(1.0f);
    Vec2 high(0.0f);
    for (const DrawItem& item : items_) {
        const MaterialState& m = materials_[static_cast<std::size_t>(item.material)];
        if (m.renderTexture != renderTexture)
            continue;
        // A main texture (a mirror's too, whichever texture it is) is sampled anywhere.
        if (!m.mirror || m.reflectionTexture != renderTexture || m.flipV)
            return std::nullopt;
        const Bounds& b = item.mesh->bounds();
        std::array<Vec4, 8> clip;
        // Bits 0, 1 and 2 of the corner number pick max over min on x, y and z, so corner 5 is
        // (max, min, max). Corners one bit apart share an edge.
        for (std::size_t corner = 0; corner < clip.size(); ++corner) {
            const Vec3 local((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                             (corner & 4) ? b.max.z : b.min.z);
            // As the mirror's vertex shader maps its points (local, with the object's scale).
            clip[corner] = m.projMatrix * Vec4(local * item.scale, 1.0f);
            if (!isFinite(Vec3(clip[corner])) || !std::isfinite(clip[corner].w))
                return std::nullopt;
        }
        // The box cut where it passes behind the eye (a floor reaching past the viewer): its
        // corners in front, and where its edges cross a plane just in front of the eye.
        auto add = [&](const Vec4& c) {
            // The quotients serve as texture coordinates as they stand, so any shift from -1..1 to
            // 0..1 must already be in the matrix.
            low = glm::min(low, Vec2(c) / c.w);
            high = glm::max(high, Vec2(c) / c.w);
        };
        constexpr float kNear = 1e-4f; // clip w
        for (std::size_t i = 0; i < clip.size(); ++i) {
            if (clip[i].w > kNear)
                add(clip[i]);
            for (std::size_t bit : {1u, 2u, 4u}) {
                // A bit that is already set gives i again and is skipped, so each of the 12 edges
                // comes up once, from its lower-numbered end.
                const std::size_t j = i | bit;
                if (j == i || (clip[i].w > kNear) == (clip[j].w > kNear))
                    continue;
                // The ends lie on different sides of kNear, so the divisor cannot be 0. With w of
                // 3 and -1, t is (0.0001 - 3) / -4, just under 0.75.
                const float t = (kNear - clip[i].w) / (clip[j].w - clip[i].w);
                add(glm::mix(clip[i], clip[j], t));
            }
        }
    }
    if (low.x > high.x || low.y > high.y)
        return std::nullopt; // nothing samples it
    // Parts off the texture are cut away: -0.5 to 0.4 becomes 0 to 0.4.
    return Vec4(glm::clamp(low, 0.0f, 1.0f), glm::clamp(high, 0.0f, 1.0f));
}

MaterialState SceneItems::stateOf(const Material& material) {
    MaterialState state;
    state.key = &material;
    state.mirror = material.shader() == kMirrorShader;
    state.transparent = material.shader().starts_with("Transparent/");
    state.texture = textureOf(material, Material::kMainTexture, state.flipV, state.renderTexture);
    if (state.mirror) {
        // Separate variables for the reflection, so that flipV goes on describing the main texture
        // alone.
        bool flip = false;
        const void* target = nullptr;
        state.reflection = textureOf(material, kReflectionTexture, flip, target);
        if (target)
            state.renderTexture = state.reflectionTexture = target;
        else
            state.reflection = black_->id(); // nothing rendered yet: no reflection
        state.projMatrix = material.matrix(kProjMatrix).value_or(Mat4(1.0f));
        state.reflectionTint = Vec3(material.color);
    }
    return state;
}

// Writes flipV and renderTexture when a framebuffer is found and otherwise leaves them as they
// were, so callers set both beforehand. A render texture goes before the asset, and one without a
// framebuffer gives white instead of falling through to the asset.
GLuint SceneItems::textureOf(const Material& material, const char* property, bool& flipV,
                             const void*& renderTexture) {
    const MaterialTexture texture = material.texture(property);
    if (texture.renderTexture) {
        if (const GlFramebuffer* target = targets_->target(*texture.renderTexture)) {
            flipV = true;
            renderTexture = texture.renderTexture.get();
            return target->color().id();
        }
        return white_->id();
    }
    if (const AssetInfo* asset = texture.asset.info())
        return textures_->texture(*asset).id();
    return white_->id();
}

} // namespace lantern
