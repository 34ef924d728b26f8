#include "game/events/PlanarRealtimeReflection.h"

#include "engine/app/QualitySettings.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace lantern {

namespace {

constexpr const char* kReflectionTexProperty = "_ReflectionTex";
constexpr const char* kProjMatrixProperty = "_ProjMatrix";
constexpr int kDepthBits = 16;
constexpr float kShortest = 1e-5f; // shorter normals (and thinner scales) count as zero

bool isFinite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

} // namespace

void PlanarRealtimeReflection::onWillRenderObject() {
    if (!live())
        return;
    const Renderer* renderer = gameObject().getComponent<Renderer>();
    if (!renderer || !renderer->enabled() || !renderer->sharedMaterial())
        return;
    Camera* viewer = engine().graphics().currentCamera();
    if (!viewer)
        return;

    const MeshFilter* mesh = gameObject().getComponent<MeshFilter>();
    const bool normalFromMesh = takeMeshNormal(mesh);
    takeClipOffset(mesh);

    // Entered from inside another reflection's render (a mirror seen in a mirror): this surface
    // keeps the texture it rendered last, so reflections never nest.
    if (s_InsideRendering)
        return;
    s_InsideRendering = true;
    renderReflection(*viewer, normalFromMesh);
    s_InsideRendering = false;
}

void PlanarRealtimeReflection::renderReflection(Camera& viewer, bool normalFromMesh) {
    Camera* created = nullptr;
    CreateSurfaceObjects(viewer, created);
    const Ref<Camera> reflectionCamera(created);
    if (!reflectionCamera)
        return;

    const Vec3 pos = transform().position();
    const Vec3 normal = normalFromMesh ? m_calculatedNormal : transform().up();

    QualitySettings& quality = engine().quality();
    const int oldPixelLightCount = quality.pixelLightCount();
    if (m_DisablePixelLights)
        quality.setPixelLightCount(0);

    UpdateCameraModes(viewer, reflectionCamera.get());

    // The plane is pushed m_finalClipPlaneOffset off the surface along its normal.
    const float d = -glm::dot(normal, pos) - m_finalClipPlaneOffset;
    const Vec4 reflectionPlane(normal, d);
    Mat4 reflection(0.0f);
    CalculateReflectionMatrix(reflection, reflectionPlane);
    const Vec3 oldPos = viewer.transform().position();
    const Vec3 newPos = Vec3(reflection * Vec4(oldPos, 1.0f));
    reflectionCamera->setWorldToCameraMatrix(viewer.worldToCameraMatrix() * reflection);

    const Vec4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
    Mat4 projection = viewer.projectionMatrix();
    CalculateObliqueMatrix(projection, clipPlane);
    reflectionCamera->setProjectionMatrix(projection);

    reflectionCamera->cullingMask = m_ReflectLayers & ~kWaterLayerBit;
    reflectionCamera->targetTexture = m_ReflectionTexture;

    // The mirrored view turns every triangle's winding round, so back faces are the other side.
    Graphics& graphics = engine().graphics();
    const bool oldInvertCulling = graphics.invertCulling();
    graphics.setInvertCulling(true);
    Transform& cameraTransform = reflectionCamera->transform();
    cameraTransform.setPosition(newPos);
    const Vec3 euler = viewer.transform().eulerAngles();
    cameraTransform.setEulerAngles(Vec3(0.0f, euler.y, euler.z));
    reflectionCamera->render();
    // What ran inside the render may have disabled this surface and so removed its camera.
    if (reflectionCamera)
        reflectionCamera->transform().setPosition(oldPos);
    graphics.setInvertCulling(oldInvertCulling);

    handToMaterials(viewer);

    if (m_DisablePixelLights)
        quality.setPixelLightCount(oldPixelLightCount);
}

bool PlanarRealtimeReflection::takeMeshNormal(const MeshFilter* mesh) {
    if (!m_NormalsFromMesh || !mesh)
        return false;
    const std::vector<Vec3>& normals = mesh->meshNormals();
    const Vec3 turned = normals.empty() ? Vec3(0.0f) : transform().transformDirection(normals.front());
    const float length = glm::length(turned);
    // The mirror formulas need a unit normal; a zero or broken one has no plane at all.
    if (!std::isfinite(length) || length <= kShortest) {
        reportProblemOnce(
            *this, reported_, "m_NormalsFromMesh", Outcome::Fallback,
            "m_NormalsFromMesh is set but the mesh has no usable first normal; using the object's up "
            "direction");
        return false;
    }
    reported_.clear("m_NormalsFromMesh");
    m_calculatedNormal = turned / length;
    return true;
}

void PlanarRealtimeReflection::takeClipOffset(const MeshFilter* mesh) {
    const float offset = usedClipOffset();
    m_finalClipPlaneOffset = offset;
    if (!mesh || (!m_BaseClipOffsetFromMesh && !m_BaseClipOffsetFromMeshInverted))
        return;
    const std::vector<Vec3>& vertices = mesh->meshVertices();
    const float distance = vertices.empty() ? NAN
                                            : glm::distance(transform().position(),
                                                            transform().transformPoint(vertices.front()));
    if (!std::isfinite(distance)) {
        reportProblemOnce(*this, reported_, "m_BaseClipOffsetFromMesh", Outcome::Fallback,
                          "the clip offset is to come from the mesh but it has no usable first vertex; using "
                          "m_clipPlaneOffset alone");
        return;
    }
    reported_.clear("m_BaseClipOffsetFromMesh");
    m_finalClipPlaneOffset = m_BaseClipOffsetFromMesh ? distance + offset : offset - distance;
}

void PlanarRealtimeReflection::CreateSurfaceObjects(Camera& currentCamera, Camera*& reflectionCamera) {
    reflectionCamera = nullptr;
    const int resolution = usedResolution();
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != resolution) {
        if (m_ReflectionTexture)
            m_ReflectionTexture->release();
        m_ReflectionTexture = engine().graphics().createRenderTexture(
            resolution, resolution, kDepthBits, "__SurfaceReflection" + std::to_string(instanceId()));
        if (!m_ReflectionTexture)
            return;
        m_ReflectionTexture->isPowerOfTwo = true;
        m_ReflectionTexture->hideFlags = GameObject::kDontSave;
        m_OldReflectionTextureSize = resolution;
    }

    ReflectionCameraEntry* entry = nullptr;
    for (ReflectionCameraEntry& e : m_ReflectionCameras)
        if (e.viewer.get() == &currentCamera)
            entry = &e;
    if (entry && entry->reflection) {
        reflectionCamera = entry->reflection.get();
        return;
    }

    // Built whole before it comes up, so its camera is never live: it renders only when told.
    World& world = gameObject().world();
    GameObject* object = world.createObject("Surface Refl Camera id" + std::to_string(instanceId()) +
                                                " for " + std::to_string(currentCamera.instanceId()),
                                            nullptr, nullptr, false);
    auto* camera = object->addComponent<Camera>();
    object->addComponent<Skybox>();
    camera->setEnabled(false);
    object->transform().setPositionAndRotation(transform().position(), transform().rotation());
    object->addComponent<FlareLayer>();
    object->setHideFlags(GameObject::kHideInHierarchy | GameObject::kDontSave);
    world.bringUp(*object);

    if (entry)
        entry->reflection = Ref<Camera>(camera); // the old one was destroyed from outside
    else
        m_ReflectionCameras.push_back({Ref<Camera>(&currentCamera), Ref<Camera>(camera)});
    reflectionCamera = camera;
}

void PlanarRealtimeReflection::UpdateCameraModes(const Camera& src, Camera* dest) const {
    if (!dest)
        return;
    dest->clearFlags = src.clearFlags;
    dest->backgroundColor = src.backgroundColor;
    if (src.clearFlags == CameraClearFlags::Skybox) {
        const Skybox* sky = src.gameObject().getComponent<Skybox>();
        if (Skybox* mySky = dest->gameObject().getComponent<Skybox>()) {
            if (!sky || !sky->material) {
                mySky->setEnabled(false);
            } else {
                mySky->setEnabled(true);
                mySky->material = sky->material;
            }
        }
    }
    dest->farClipPlane = src.farClipPlane;
    dest->nearClipPlane = src.nearClipPlane;
    dest->orthographic = src.orthographic;
    dest->fieldOfView = src.fieldOfView;
    // A screen without a size has no aspect; the camera then keeps following the screen.
    const float aspect = src.aspect();
    if (std::isfinite(aspect) && aspect > 0.0f)
        dest->setAspect(aspect);
    else
        dest->resetAspect();
    dest->orthographicSize = src.orthographicSize;
}

void PlanarRealtimeReflection::CalculateReflectionMatrix(Mat4& reflectionMat, const Vec4& plane) {
    const float a = plane.x;
    const float b = plane.y;
    const float c = plane.z;
    const float d = plane.w;
    // GLM is column-major: reflectionMat[column][row].
    reflectionMat[0][0] = 1.0f - 2.0f * a * a;
    reflectionMat[1][0] = -2.0f * a * b;
    reflectionMat[2][0] = -2.0f * a * c;
    reflectionMat[3][0] = -2.0f * a * d;

    reflectionMat[0][1] = -2.0f * b * a;
    reflectionMat[1][1] = 1.0f - 2.0f * b * b;
    reflectionMat[2][1] = -2.0f * b * c;
    reflectionMat[3][1] = -2.0f * b * d;

    reflectionMat[0][2] = -2.0f * c * a;
    reflectionMat[1][2] = -2.0f * c * b;
    reflectionMat[2][2] = 1.0f - 2.0f * c * c;
    reflectionMat[3][2] = -2.0f * c * d;

    reflectionMat[0][3] = 0.0f;
    reflectionMat[1][3] = 0.0f;
    reflectionMat[2][3] = 0.0f;
    reflectionMat[3][3] = 1.0f;
}

// The plane as the camera sees it, facing the side that stays. The normal is carried by the
// matrix as is (no inverse transpose): a world-to-camera matrix, mirrored or not, is orthogonal.
// This holds in our left-handed camera space (+Z forward) as in a right-handed one: the
// handedness lives inside the matrix, so no sign here depends on it.
Vec4 PlanarRealtimeReflection::CameraSpacePlane(const Camera& cam, const Vec3& pos, const Vec3& normal,
                                                float sideSign) const {
    const Vec3 offsetPos = pos + normal * m_finalClipPlaneOffset;
    const Mat4 m = cam.worldToCameraMatrix();
    const Vec3 cpos = Vec3(m * Vec4(offsetPos, 1.0f));
    const Vec3 turned = Vec3(m * Vec4(normal, 0.0f));
    const float length = glm::length(turned);
    const Vec3 cnormal = length > kShortest ? turned / length * sideSign : Vec3(0.0f);
    return Vec4(cnormal, -glm::dot(cpos, cnormal));
}

// Replaces the near plane by clipPlane (camera space), keeping the far plane's corners, so that
// nothing behind the mirror is drawn into the reflection. The formula wants a projection whose
// near plane is clip z = -w with w taken from the fourth row, and positive x and y scales: our
// perspectiveLH_NO is such a projection (depth near..far to -1..1), only with w = +z instead of
// -z, which the inverse takes care of, so the text's signs stand unchanged.
void PlanarRealtimeReflection::CalculateObliqueMatrix(Mat4& projection, const Vec4& clipPlane) {
    const Vec4 q = glm::inverse(projection) * Vec4(sgn(clipPlane.x), sgn(clipPlane.y), 1.0f, 1.0f);
    const Vec4 c = clipPlane * (2.0f / glm::dot(clipPlane, q));
    // A degenerate plane (edge-on to the far corner) gives no near plane: keep the plain one.
    if (!isFinite(c))
        return;
    for (int column = 0; column < 4; ++column)
        projection[column][2] = c[column] - projection[column][3];
}

float PlanarRealtimeReflection::sgn(float a) {
    if (a > 0.0f)
        return 1.0f;
    if (a < 0.0f)
        return -1.0f;
    return 0.0f;
}

void PlanarRealtimeReflection::handToMaterials(const Camera& viewer) {
    const Renderer* renderer = gameObject().getComponent<Renderer>();
    if (!renderer)
        return;
    for (const MaterialPtr& material : renderer->sharedMaterials)
        if (material && material->hasProperty(kReflectionTexProperty))
            material->setTexture(kReflectionTexProperty, MaterialTexture{Texture{}, m_ReflectionTexture});

    // Clip space -1..1 to texture space 0..1.
    const Mat4 scaleOffset = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
    const Mat4 mtx =
        scaleOffset * viewer.projectionMatrix() * viewer.worldToCameraMatrix() * surfaceMatrixWithoutScale();
    for (const MaterialPtr& material : renderer->sharedMaterials)
        if (material)
            material->setMatrix(kProjMatrixProperty, mtx);
}

Mat4 PlanarRealtimeReflection::surfaceMatrixWithoutScale() {
    Vec3 scale = transform().lossyScale();
    bool flat = false;
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(scale[axis]) || std::abs(scale[axis]) <= kShortest) {
            scale[axis] = 1.0f; // dividing by it would fill the shader's matrix with infinities
            flat = true;
        }
    if (!flat)
        reported_.clear("scale");
    else
        reportProblemOnce(
            *this, reported_, "scale", Outcome::Fallback,
            "the world scale has a zero or non-finite axis; that axis is left unscaled in _ProjMatrix");
    return transform().localToWorld() * glm::scale(Mat4(1.0f), 1.0f / scale);
}

int PlanarRealtimeReflection::usedResolution() {
    if (m_TextureResolution >= 1 && m_TextureResolution <= Graphics::kMaxRenderTextureSize) {
        reported_.clear("m_TextureResolution");
        return m_TextureResolution;
    }
    reportProblemOnce(*this, reported_, "m_TextureResolution", Outcome::Fallback,
                      "m_TextureResolution {} is outside 1..{} pixels; using {}", m_TextureResolution,
                      Graphics::kMaxRenderTextureSize, kDefaultResolution);
    return kDefaultResolution;
}

float PlanarRealtimeReflection::usedClipOffset() {
    if (std::isfinite(m_clipPlaneOffset)) {
        reported_.clear("m_clipPlaneOffset");
        return m_clipPlaneOffset;
    }
    reportProblemOnce(*this, reported_, "m_clipPlaneOffset", Outcome::Fallback,
                      "m_clipPlaneOffset {} is not finite; using {}", formatFloat(m_clipPlaneOffset),
                      formatFloat(kDefaultClipOffset));
    return kDefaultClipOffset;
}

Camera* PlanarRealtimeReflection::reflectionCameraFor(const Camera& viewer) const {
    for (const ReflectionCameraEntry& e : m_ReflectionCameras)
        if (e.viewer.get() == &viewer)
            return e.reflection.get();
    return nullptr;
}

void PlanarRealtimeReflection::onDisabled() {
    if (m_ReflectionTexture) {
        m_ReflectionTexture->release();
        m_ReflectionTexture.reset();
    }
    World& world = gameObject().world();
    for (const ReflectionCameraEntry& e : m_ReflectionCameras)
        if (Camera* camera = e.reflection.get())
            world.destroyNow(camera->gameObject());
    m_ReflectionCameras.clear();
}

} // namespace lantern
