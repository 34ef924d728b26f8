/*
 * Turns the world's renderers and colliders into coloured, sorted triangles and hands them to SDL
 * for each camera in turn. draw picks the cameras and calls gather once; the Solids it returns
 * hold world-space faces with an unlit colour, so all cameras share them. drawCamera then clears,
 * lights, projects and sorts for its own view. reported_ lives as long as the painter, so a
 * repeated problem is logged once and not once a frame.
 */
#include "player/view/ScenePainter.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/view/SceneLighting.h"
#include "player/view/SceneTriangles.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// Colliders that no renderer shows: a pale blue-grey, partly see-through.
constexpr Color kColliderColor{0.6f, 0.65f, 0.7f, 0.6f};
// A sky without a sky image: the background colour overhead, lighter toward the horizon.
constexpr float kHorizonLift = 0.3f;

bool finite(const Color& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w);
}

// Alpha is dropped and set to opaque, as only backgrounds pass through here. Channels are clamped,
// then rounded: 0.5 gives 127.5, which becomes 128.
SDL_Color toSdl(const Color& c) {
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.x), channel(c.y), channel(c.z), 255};
}

// Two triangles cover the view, and SDL interpolates the corner colours between top and bottom;
// equal colours give a flat fill. Blending is off so that the fill replaces what an earlier camera
// drew.
void fillGradient(SDL_Renderer* renderer, const Color& top, const Color& bottom, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const SDL_Color t = toSdl(top);
    const SDL_Color b = toSdl(bottom);
    const SDL_Vertex quad[6] = {{{0, 0}, t, {0, 0}}, {{w, 0}, t, {0, 0}}, {{w, h}, b, {0, 0}},
                                {{0, 0}, t, {0, 0}}, {{w, h}, b, {0, 0}}, {{0, h}, b, {0, 0}}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, nullptr, quad, 6, nullptr, 0);
}

shapes::Axis axisOf(CapsuleAxis axis) {
    return axis == CapsuleAxis::X   ? shapes::Axis::X
           : axis == CapsuleAxis::Z ? shapes::Axis::Z
                                    : shapes::Axis::Y;
}

// A NaN on either side compares false, so a collider with a broken size is not taken as covered.
bool near(float a, float b) {
    return std::abs(a - b) < 1e-4f;
}

bool near(const Vec3& a, const Vec3& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// Whether a live renderer of the object draws exactly the collider's volume (the unit shape).
bool coveredBy(const Collider& collider, const std::vector<MeshShape>& drawn) {
    auto has = [&](MeshShape shape) { return std::find(drawn.begin(), drawn.end(), shape) != drawn.end(); };
    // The mesh shapes are centred on the object's origin, so a shifted collider sticks out of
    // them.
    if (!near(collider.center, Vec3(0.0f)))
        return false;
    // The sizes below are those addRenderer builds its shapes with: a unit box, a sphere of radius
    // 0.5, and a capsule of radius 0.5 and height 2 along Y. Change them together, or colliders
    // would be drawn over their own mesh or be left out where no mesh shows them.
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return has(MeshShape::Box) && near(box->size, Vec3(1.0f));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return has(MeshShape::Sphere) && near(sphere->radius, 0.5f);
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
        return has(MeshShape::Capsule) && near(capsule->radius, 0.5f) && near(capsule->height, 2.0f) &&
               capsule->direction == CapsuleAxis::Y;
    if (auto* controller = dynamic_cast<const CharacterController*>(&collider))
        return has(MeshShape::Capsule) && near(controller->radius, 0.5f) && near(controller->height, 2.0f);
    // Other collider kinds count as uncovered; addColliders then pushes a Solid without faces,
    // which adds nothing to the picture.
    return false;
}

} // namespace

void ScenePainter::draw(Engine& engine, SDL_Renderer* renderer, int width, int height) {
    // The render pass's own list of live cameras, drawn in its order: by depth, then the order
    // they became live. Cameras drawing into a texture (a mirror's) do not reach the screen.
    std::vector<Camera*> cameras;
    for (Camera* camera : engine.graphics().cameras())
        if (camera && camera->live() && !camera->targetTexture)
            cameras.push_back(camera);
    // Without a camera the target isn't even cleared here and keeps its contents.
    if (cameras.empty())
        return;
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        return a->depth < b->depth; // NaN depths compare false and keep their place
    });
    const std::vector<Solid> solids = gather(engine);
    for (const Camera* camera : cameras)
        drawCamera(engine, *camera, solids, renderer, width, height);
}

std::vector<ScenePainter::Solid> ScenePainter::gather(Engine& engine) {
    std::vector<Solid> solids;
    engine.world().forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy())
            return;
        addRenderer(object, solids);
        addColliders(object, solids);
    });
    return solids;
}

void ScenePainter::addRenderer(GameObject& object, std::vector<Solid>& out) {
    for (Renderer* renderer : object.getComponents<Renderer>()) {
        if (!renderer->live())
            continue;
        Solid solid;
        solid.layer = object.layer();
        solid.color = renderer->color;
        if (!finite(solid.color)) {
            // One painter draws every object, so the key names the object too.
            reportProblemOnce(*renderer, reported_, object.path() + ".color", Outcome::Fallback,
                              "field 'color' is not a finite colour; drawn white");
            solid.color = colors::white;
        }
        // The shapes are built at a fixed local size, and this matrix places and scales them: a
        // box under scale (4, 1, 2) becomes 4 x 1 x 2.
        const Mat4 m = object.transform().localToWorld();
        switch (renderer->shape) {
        case MeshShape::Box:
            shapes::appendBox(m, Vec3(0.0f), Vec3(1.0f), solid.faces);
            break;
        case MeshShape::Sphere:
            shapes::appendSphere(m, Vec3(0.0f), 0.5f, solid.faces);
            break;
        case MeshShape::Capsule:
            shapes::appendCapsule(m, Vec3(0.0f), 0.5f, 2.0f, shapes::Axis::Y, solid.faces);
            break;
        }
        out.push_back(std::move(solid));
    }
}

void ScenePainter::addColliders(GameObject& object, std::vector<Solid>& out) {
    const Mat4 m = object.transform().localToWorld();
    std::vector<MeshShape> drawn;
    // Only live renderers count, so turning a renderer off makes its object's solid colliders
    // show.
    for (Renderer* renderer : object.getComponents<Renderer>())
        if (renderer->live())
            drawn.push_back(renderer->shape);
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        // Trigger volumes are invisible in play; only what blocks the player is shown, and only
        // where the object's renderer does not already show it.
        if (!collider || !collider->live() || collider->isTrigger || coveredBy(*collider, drawn))
            continue;
        Solid solid;
        solid.layer = object.layer();
        solid.color = kColliderColor;
        if (auto* box = dynamic_cast<BoxCollider*>(collider))
            shapes::appendBox(m, box->center, box->size, solid.faces);
        else if (auto* sphere = dynamic_cast<SphereCollider*>(collider))
            shapes::appendSphere(m, sphere->center, sphere->radius, solid.faces);
        else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider))
            shapes::appendCapsule(m, capsule->center, capsule->radius, capsule->height,
                                  axisOf(capsule->direction), solid.faces);
        else if (auto* controller = dynamic_cast<CharacterController*>(collider))
            shapes::appendCapsule(m, controller->center, controller->radius, controller->height,
                                  shapes::Axis::Y, solid.faces);
        out.push_back(std::move(solid));
    }
}

void ScenePainter::drawCamera(Engine& engine, const Camera& camera, const std::vector<Solid>& solids,
                              SDL_Renderer* renderer, int width, int height) {
    const RenderSettings& settings = engine.graphics().renderSettings();
    const Color background = finite(camera.backgroundColor) ? camera.backgroundColor : colors::black;
    switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
        fillGradient(renderer, background, background, width, height);
        break;
    // Without fog, each channel moves 30 percent of the way to white at the bottom: 0.2 becomes
    // 0.2 + 0.3 x 0.8 = 0.44. The gradient is fixed to the view and doesn't follow the camera's
    // pitch.
    case CameraClearFlags::Skybox:
        // Objects fade toward the fog colour with distance, so a sky of the same colour lets far
        // ones merge into it.
        if (settings.fog)
            fillGradient(renderer, settings.fogColor, settings.fogColor, width, height);
        else
            fillGradient(renderer, background, glm::mix(background, colors::white, kHorizonLift), width,
                         height);
        break;
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing:
        break; // draws over what is there
    }

    const Mat4 view = camera.worldToCameraMatrix();
    const Vec3 eye = camera.transform().position();
    SceneLighting lighting(settings, eye);
    lighting.setSources(SceneLighting::gather(engine));
    SceneTriangles triangles(view, camera.projectionMatrix(), width, height);
    for (const Solid& solid : solids) {
        // The range test comes first because shifting a 32-bit value by a negative amount, or by
        // 32 or more, is undefined. Layer 3 tests 1 << 3, the mask bit worth 8.
        if (solid.layer < 0 || solid.layer > 31 || !(camera.cullingMask & (1u << solid.layer)))
            continue;
        triangles.add(solid.faces,
                      [&](const Vec3& p, const Vec3& n) { return lighting.shade(solid.color, p, n); });
    }
    // The cap counts for each camera, since each gets a new triangle store, but the key is shared,
    // so one warning serves all cameras and frames. capped() is tested first, or a frame below the
    // cap would use up the key.
    if (triangles.capped() && reported_.first("triangle cap"))
        engine.log().warning("The view of camera '{}' holds more than {} triangles; the rest are not drawn.",
                             camera.gameObject().path(), SceneTriangles::kMaxTriangles);
    // Sorting waits until all solids are in, because see-through colliders have to blend over
    // whatever lies behind them, whichever object it belongs to.
    triangles.sortBackToFront();
    const std::vector<SDL_Vertex> vertices = triangles.vertices();
    // fillGradient leaves blending off, and without a texture SDL_RenderGeometry follows the
    // renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (!vertices.empty())
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

} // namespace lantern
