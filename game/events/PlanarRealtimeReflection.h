#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTextureField.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace lantern {

class MeshFilter;

// A real-time mirror on a flat surface (a floor, a puddle, water). Whenever a camera is about to
// draw the surface, a hidden camera renders the scene mirrored in the surface's plane into a
// square render texture, with an oblique near plane so that nothing below the surface shows; the
// texture and the projection that maps the surface onto it go to the surface's materials as
// "_ReflectionTex" and "_ProjMatrix". One hidden camera per viewing camera (the game's, an
// editor view...); they and the texture live until the behaviour is disabled. Reflections never
// nest: a mirror seen by another mirror's hidden camera shows the texture it rendered last.
//
// Cost: one extra render of the scene per viewing camera per frame, into m_TextureResolution^2
// pixels; layer 4 (water) is never drawn into it.
class PlanarRealtimeReflection : public Component {
public:
    static constexpr bool runsInEditMode = true;
    static constexpr std::uint32_t kWaterLayerBit = 1u << 4;
    // The defaults of the two fields, which also stand in for a value that cannot be used.
    static constexpr int kDefaultResolution = 1024;    // pixels
    static constexpr float kDefaultClipOffset = 0.07f; // world units

    bool m_DisablePixelLights = true;              // render the reflection without per-pixel lights
    int m_TextureResolution = kDefaultResolution;  // width and height of the texture
    float m_clipPlaneOffset = kDefaultClipOffset;  // how far the clipping plane is pushed off the surface
    bool m_NormalsFromMesh = false;                // the plane's normal is the mesh's first normal
    bool m_BaseClipOffsetFromMesh = false;         // add the origin-to-first-vertex distance to the offset
    bool m_BaseClipOffsetFromMeshInverted = false; // subtract it instead
    std::uint32_t m_ReflectLayers = 0xffffffffu;   // layers drawn into the reflection

    void onWillRenderObject() override;
    void onDisabled() override;

    // The reflection image, null before the first render and after disabling (for tests, dumps).
    const RenderTexturePtr& reflectionTexture() const { return m_ReflectionTexture; }
    // The hidden camera for a viewing camera, or null.
    Camera* reflectionCameraFor(const Camera& viewer) const;

    static void reflect(TypeBuilder<PlanarRealtimeReflection>& t) {
        t.describe("A real-time mirror on a flat surface: a hidden camera renders the mirrored scene into a "
                   "square texture for the surface's material.");
        using P = PlanarRealtimeReflection;
        t.field("m_DisablePixelLights", &P::m_DisablePixelLights,
                "renders the reflection without per-pixel lights")
            .field("m_TextureResolution", &P::m_TextureResolution, "the texture's width and height, pixels")
            .field("m_clipPlaneOffset", &P::m_clipPlaneOffset,
                   "the clipping plane's distance off the surface, world units")
            .field("m_NormalsFromMesh", &P::m_NormalsFromMesh,
                   "the plane's normal is the mesh's first normal")
            .field("m_BaseClipOffsetFromMesh", &P::m_BaseClipOffsetFromMesh,
                   "adds the origin-to-first-vertex distance to the offset")
            .field("m_BaseClipOffsetFromMeshInverted", &P::m_BaseClipOffsetFromMeshInverted,
                   "subtracts it instead")
            .field("m_ReflectLayers", &P::m_ReflectLayers,
                   "layers drawn into the reflection: bit n is layer n")
            .state("m_finalClipPlaneOffset", &P::m_finalClipPlaneOffset,
                   "the clip offset used by the last reflection render, world units")
            .state("m_calculatedNormal", &P::m_calculatedNormal,
                   "the plane normal taken from the mesh; zero until then")
            .state("m_ReflectionCameras", &P::m_ReflectionCameras,
                   "the hidden reflection camera of each viewing camera")
            .state("m_ReflectionTexture", &P::m_ReflectionTexture,
                   "the reflection image; null before the first render")
            .state("m_OldReflectionTextureSize", &P::m_OldReflectionTextureSize,
                   "width and height of the reflection texture made last, pixels; 0: none yet")
            .state("s_InsideRendering", &P::s_InsideRendering,
                   "class-wide: a reflection is being rendered (none nests inside another)");
    }

private:
    struct ReflectionCameraEntry {
        static constexpr const char* kRecordName = "PlanarRealtimeReflection.ReflectionCameraEntry";
        Ref<Camera> viewer;
        Ref<Camera> reflection;
        static void reflect(RecordBuilder<ReflectionCameraEntry>& r) {
            r.field("viewer", &ReflectionCameraEntry::viewer, "the viewing camera")
                .field("reflection", &ReflectionCameraEntry::reflection, "its hidden reflection camera");
        }
    };

    void CreateSurfaceObjects(Camera& currentCamera, Camera*& reflectionCamera);
    void UpdateCameraModes(const Camera& src, Camera* dest) const;
    static void CalculateReflectionMatrix(Mat4& reflectionMat, const Vec4& plane);
    Vec4 CameraSpacePlane(const Camera& cam, const Vec3& pos, const Vec3& normal, float sideSign) const;
    static void CalculateObliqueMatrix(Mat4& projection, const Vec4& clipPlane);
    static float sgn(float a);

    // The render step's parts.
    void renderReflection(Camera& viewer, bool normalFromMesh);
    // Whether the mesh gave a usable normal (then in m_calculatedNormal, unit length).
    bool takeMeshNormal(const MeshFilter* mesh);
    void takeClipOffset(const MeshFilter* mesh);
    void handToMaterials(const Camera& viewer);
    // The surface's local-to-world matrix with its world scale divided out.
    Mat4 surfaceMatrixWithoutScale();
    // The fields as used: a bad value is reported once and a sane one stands in.
    int usedResolution();
    float usedClipOffset();

    float m_finalClipPlaneOffset = 0.0f;
    Vec3 m_calculatedNormal{0.0f};
    std::vector<ReflectionCameraEntry> m_ReflectionCameras; // a handful: one per viewing camera
    RenderTexturePtr m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    // Shared by every reflective surface: set while any reflection renders, so none nests.
    static inline bool s_InsideRendering = false;

    ReportOnce reported_;
};

} // namespace lantern
