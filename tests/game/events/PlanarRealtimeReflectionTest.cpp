/*
 * Checks planar reflections by drawing whole frames in a small scene and reading back what the
 * engine recorded. MirrorScene builds a viewer and a floor, frame() clears the render history and
 * runs one frame, and reflectionRenders() picks out the renders that went into one surface's
 * texture. The tests compare those records, the surface's materials and the hidden reflection
 * cameras with values worked out by hand. Fields on the surface are changed before a frame,
 * because their effect is read from the next render. The expected positions all come from
 * mirroring the viewer at height 5 in the reflecting plane.
 */
#include "game/events/PlanarRealtimeReflection.h"

#include "engine/app/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lantern {
namespace {

constexpr float kTolerance = 1e-3f;

void expectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// How the floor is built: its mesh filter (if any) is set up before the floor comes up, as a
// scene file would give it.
struct FloorSetup {
    bool playing = true;
    bool meshFilter = true;
    MeshPreset mesh = MeshPreset::Plane;
    std::vector<Vec3> normals; // replacing the preset's
};

// Only the play mode differs from the defaults, so the scene's geometry and expected numbers stay
// the same as in play mode.
FloorSetup inEditMode() {
    FloorSetup setup;
    setup.playing = false;
    return setup;
}
FloorSetup withoutMeshFilter() {
    FloorSetup setup;
    setup.meshFilter = false;
    return setup;
}
// Normals are taken by value and moved in. Leaving them out passes an empty list on to the mesh
// filter.
FloorSetup withMesh(MeshPreset mesh, std::vector<Vec3> normals = {}) {
    FloorSetup setup;
    setup.mesh = mesh;
    setup.normals = std::move(normals);
    return setup;
}

// A camera at (0, 5, 0) looking along +Z and a horizontal floor at height 2, 10 units ahead,
// carrying a mirror material (with "_ReflectionTex") and a plain one. The floor's layer is 0;
// the camera draws every layer.
struct MirrorScene : test::TestEngine {
    explicit MirrorScene(const FloorSetup& setup = {}) {
        // The mode is set before any object exists, because surface() brings its object up as its
        // last step and the components should start in the chosen mode.
        engine.setPlaying(setup.playing);
        registerGameTypes(engine.types());
        GameObject* cameraObject = world().createObject("Main Camera");
        cameraObject->transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
        camera = cameraObject->addComponent<Camera>();
        floor = surface("Floor", Vec3(0.0f, 2.0f, 10.0f), setup);
        // Relies on the order in which surface() fills the list: the mirror material at index 0,
        // the plain one at index 1.
        mirror = floor->gameObject().getComponent<Renderer>()->sharedMaterials[0];
        plain = floor->gameObject().getComponent<Renderer>()->sharedMaterials[1];
    }

    PlanarRealtimeReflection* surface(const std::string& name, Vec3 position, const FloorSetup& setup = {}) {
        // The object is created without being brought up, so that its position, renderer,
        // materials and mesh are in place first. bringUp() below must stay the last step before
        // returning.
        GameObject* o = world().createObject(name, nullptr, nullptr, false);
        o->transform().setPosition(position);
        auto* renderer = o->addComponent<Renderer>();
        renderer->sharedMaterials = {
            std::make_shared<Material>(name + " Mirror", "Mirror",
                                       std::vector<std::string>{"_ReflectionTex", "_ProjMatrix"}),
            std::make_shared<Material>(name + " Plain", "Diffuse", std::vector<std::string>{})};
        if (setup.meshFilter) {
            auto* mesh = o->addComponent<MeshFilter>();
            mesh->mesh = setup.mesh;
            mesh->normals = setup.normals;
        }
        auto* reflection = o->addComponent<PlanarRealtimeReflection>();
        world().bringUp(*o);
        return reflection;
    }

    // The renders of the last frame into the surface's texture.
    std::vector<RenderRecord> reflectionRenders(const PlanarRealtimeReflection& s) {
        // Renders are matched by the name of their target, so this needs texture names that differ
        // between surfaces. While the surface has no texture the result is empty.
        std::vector<RenderRecord> out;
        for (const RenderRecord& r : engine.graphics().renders())
            if (s.reflectionTexture() && r.target == s.reflectionTexture()->name)
                out.push_back(r);
        return out;
    }
    void frame() {
        // Clearing first means the history holds one frame, however many ran before. Tests that
        // run several frames and then expect one render depend on this.
        engine.graphics().clearHistory();
        run(1);
    }
    // The hidden objects made for reflections.
    std::vector<GameObject*> hiddenObjects() {
        // Hidden objects are recognised by having any hide flag set; the objects that the scene
        // itself creates are given none.
        std::vector<GameObject*> out;
        engine.world().forEachObject([&](GameObject& o) {
            if (o.hideFlags() != 0)
                out.push_back(&o);
        });
        return out;
    }

    Camera* camera = nullptr;
    PlanarRealtimeReflection* floor = nullptr;
    // Shared pointers, so both materials stay readable even after a test clears the renderer's
    // list.
    MaterialPtr mirror;
    MaterialPtr plain;
};

// Projects a world point with the matrices recorded for a render. After the division by w, depths
// from -1 to 1 lie between the near and far planes, and anything below -1 is cut off by the near
// plane.
Vec3 ndc(const RenderRecord& r, const Vec3& world) {
    const Vec4 clip = r.projection * r.worldToCamera * Vec4(world, 1.0f);
    return Vec3(clip) / clip.w;
}

TEST(PlanarRealtimeReflectionTest, TheCameraIsMirroredInThePlaneLiftedByTheOffset) {
    MirrorScene scene;
    scene.frame();

    const std::vector<RenderRecord> renders = scene.reflectionRenders(*scene.floor);
    ASSERT_EQ(renders.size(), 1u);
    // The record holds the state at the time of the render. That matters because the hidden camera
    // is moved again afterwards, so its transform no longer shows the mirrored position.
    const RenderRecord& r = renders[0];
    // Plane (0, 1, 0, -2.07): height 5 mirrored about 2.07 is -0.86.
    expectNear(r.position, Vec3(0.0f, -0.86f, 0.0f), "reflection camera during its render");
    expectNear(r.eulerAngles(), Vec3(0.0f), "no pitch, the viewer's yaw and roll");
    EXPECT_TRUE(r.manual);
    // A reflection reverses the winding of triangles as seen on screen. Without inverted culling
    // the front faces would be dropped and the back faces drawn.
    EXPECT_TRUE(r.invertCulling);
    EXPECT_EQ(r.pixelLightCount, 0);
    // The mask has every bit set except bit 4, though the viewer itself draws every layer.
    EXPECT_EQ(r.cullingMask, 0xffffffefu) << "layer 4 never drawn";

    // The mirrored view sees a point above the plane where the viewer sees its mirror image.
    const Vec3 above(1.0f, 3.0f, 10.0f);
    // Gives height 4.14 - 3 = 1.14: the point is 0.93 above the plane at 2.07, its image 0.93
    // below.
    const Vec3 mirrored(1.0f, 2.0f * 2.07f - 3.0f, 10.0f);
    expectNear(Vec3(r.worldToCamera * Vec4(above, 1.0f)),
               Vec3(scene.camera->worldToCameraMatrix() * Vec4(mirrored, 1.0f)), "mirrored view");

    // The oblique near plane keeps what is above the plane and clips what is below it, without
    // moving anything across the image.
    const Vec3 kept = ndc(r, above);
    EXPECT_GE(kept.z, -1.0f);
    EXPECT_LE(kept.z, 1.0f);
    EXPECT_LT(ndc(r, Vec3(1.0f, 1.9f, 10.0f)).z, -1.0f) << "below the floor: clipped";
    // Same view matrix, but with the viewer's ordinary projection. An oblique near plane changes
    // only the depth row, so x and y must agree between the two.
    const Vec4 plainClip = scene.camera->projectionMatrix() * r.worldToCamera * Vec4(above, 1.0f);
    EXPECT_NEAR(kept.x, plainClip.x / plainClip.w, kTolerance);
    EXPECT_NEAR(kept.y, plainClip.y / plainClip.w, kTolerance);

    // Everything is put back once the reflection is drawn.
    EXPECT_FALSE(scene.engine.graphics().invertCulling());
    // The record above shows 0 pixel lights during the reflection; the count of 4 here shows that
    // the lower value does not leak into the viewer's own render.
    EXPECT_EQ(scene.engine.quality().pixelLightCount(), 4);
    Camera* hidden = scene.floor->reflectionCameraFor(*scene.camera);
    ASSERT_NE(hidden, nullptr);
    expectNear(hidden->transform().position(), Vec3(0.0f, 5.0f, 0.0f), "moved to the viewer's place after");
    EXPECT_TRUE(scene.log.lines().empty());
}

TEST(PlanarRealtimeReflectionTest, TheMaterialsGetTheTextureWhereDeclaredAndTheProjectionEverywhere) {
    MirrorScene scene;
    scene.frame();

    const RenderTexturePtr& texture = scene.floor->reflectionTexture();
    ASSERT_NE(texture, nullptr);
    // The instance id keeps the names of two surfaces apart, which reflectionRenders() needs in
    // order to tell their renders from each other.
    EXPECT_EQ(texture->name, "__SurfaceReflection" + std::to_string(scene.floor->instanceId()));
    EXPECT_EQ(texture->width(), 1024);
    EXPECT_EQ(texture->height(), 1024);
    EXPECT_EQ(texture->depthBits(), 16);
    EXPECT_TRUE(texture->isPowerOfTwo);
    EXPECT_EQ(scene.mirror->texture("_ReflectionTex").renderTexture, texture);
    EXPECT_TRUE(scene.plain->texture("_ReflectionTex").empty()) << "not declared by its shader";

    // The projection takes the surface to where the viewer sees it, in texture space 0..1.
    for (const MaterialPtr& material : {scene.mirror, scene.plain}) {
        // Neither the presence nor the value of the matrix depends on the shader: the plain
        // material declares no properties and still receives it.
        const std::optional<Mat4> projection = material->matrix("_ProjMatrix");
        ASSERT_TRUE(projection) << material->name();
        // The floor stands unrotated at (0, 2, 10), so local (3, 0, 1) is world (3, 2, 11), the
        // point given to the viewer's camera below. The result is homogeneous and has to be
        // divided by w before it is a texture coordinate.
        const Vec4 uv = *projection * Vec4(3.0f, 0.0f, 1.0f, 1.0f); // a point of the floor, local
        const Vec3 seen = scene.camera->worldToViewportPoint(Vec3(3.0f, 2.0f, 11.0f));
        EXPECT_NEAR(uv.x / uv.w, seen.x, kTolerance);
        EXPECT_NEAR(uv.y / uv.w, seen.y, kTolerance);
    }
}

TEST(PlanarRealtimeReflectionTest, TheHiddenCameraIsMadeOnceAndNeverSaved) {
    MirrorScene scene;
    scene.frame();
    // The second frame is what exposes a camera made anew each time: there would then be two
    // hidden objects instead of one.
    scene.frame();

    const std::vector<GameObject*> hidden = scene.hiddenObjects();
    ASSERT_EQ(hidden.size(), 1u) << "reused from frame to frame";
    GameObject& o = *hidden[0];
    EXPECT_EQ(o.name(), "Surface Refl Camera id" + std::to_string(scene.floor->instanceId()) + " for " +
                            std::to_string(scene.camera->instanceId()));
    EXPECT_EQ(o.hideFlags(), GameObject::kHideInHierarchy | GameObject::kDontSave);
    ASSERT_NE(o.getComponent<Camera>(), nullptr);
    // An enabled camera would also be rendered by the engine on its own, in addition to the render
    // that the surface asks for.
    EXPECT_FALSE(o.getComponent<Camera>()->enabled()) << "renders only when told";
    EXPECT_NE(o.getComponent<Skybox>(), nullptr);
    EXPECT_NE(o.getComponent<FlareLayer>(), nullptr);
    EXPECT_EQ(scene.reflectionRenders(*scene.floor).size(), 1u) << "one reflection per viewer and frame";
}

TEST(PlanarRealtimeReflectionTest, ANewResolutionRebuildsTheTextureAtTheNextRender) {
    MirrorScene scene;
    scene.frame();
    // A copy of the shared pointer, not a reference: the surface replaces its texture, and the old
    // one must outlive that so its release can be checked.
    const RenderTexturePtr first = scene.floor->reflectionTexture();

    scene.floor->m_TextureResolution = 512;
    scene.frame();

    const RenderTexturePtr& second = scene.floor->reflectionTexture();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->width(), 512);
    EXPECT_EQ(second->height(), 512);
    EXPECT_TRUE(first->released());
    // The test still holds the old texture, so the count of one depends on an explicit release and
    // not on the last pointer going away.
    EXPECT_EQ(scene.engine.graphics().liveRenderTextures().size(), 1u);
    EXPECT_EQ(scene.mirror->texture("_ReflectionTex").renderTexture, second);
}

TEST(PlanarRealtimeReflectionTest, MirrorsFacingEachOtherNeverNest) {
    MirrorScene scene;
    PlanarRealtimeReflection* other = scene.surface("Ceiling", Vec3(0.0f, 8.0f, 10.0f));
    // Half a turn about X points the ceiling's up direction at the floor. With the surfaces at
    // heights 2 and 8 and the viewer at 5, the viewer is on the reflecting side of both.
    other->gameObject().transform().setEulerAngles(Vec3(180.0f, 0.0f, 0.0f)); // facing down
    scene.frame();
    // The first frame creates the textures and cameras; the second shows that the existing ones do
    // not set off further reflections.
    scene.frame();

    EXPECT_EQ(scene.reflectionRenders(*scene.floor).size(), 1u);
    EXPECT_EQ(scene.reflectionRenders(*other).size(), 1u);
    EXPECT_EQ(scene.hiddenObjects().size(), 2u) << "no reflection camera for a reflection camera";
    EXPECT_EQ(scene.engine.graphics().renders().size(), 3u) << "the viewer and one reflection each";
    MaterialPtr ceilingMirror = other->gameObject().getComponent<Renderer>()->sharedMaterials[0];
    EXPECT_EQ(ceilingMirror->texture("_ReflectionTex").renderTexture, other->reflectionTexture())
        << "seen in the floor, the ceiling shows the texture it rendered itself";
}

TEST(PlanarRealtimeReflectionTest, DisablingRemovesCamerasAndTextureAndEnablingBringsThemBack) {
    MirrorScene scene;
    scene.frame();
    const RenderTexturePtr texture = scene.floor->reflectionTexture();
    // A Ref turns false once its object is destroyed, so it can be tested after the surface is
    // disabled, when a plain pointer would dangle.
    const Ref<Camera> hidden(scene.floor->reflectionCameraFor(*scene.camera));
    ASSERT_TRUE(hidden);

    scene.floor->setEnabled(false);
    EXPECT_FALSE(hidden) << "destroyed at once";
    EXPECT_TRUE(texture->released());
    EXPECT_EQ(scene.floor->reflectionTexture(), nullptr);
    EXPECT_TRUE(scene.engine.graphics().liveRenderTextures().empty());
    // A whole frame while disabled must not bring the hidden camera back.
    scene.frame();
    EXPECT_TRUE(scene.hiddenObjects().empty());

    scene.floor->setEnabled(true);
    scene.frame();
    ASSERT_NE(scene.floor->reflectionTexture(), nullptr);
    // The comparison is meaningful because the test keeps the old texture alive, so a new one
    // cannot have been given the same address.
    EXPECT_NE(scene.floor->reflectionTexture(), texture);
    EXPECT_EQ(scene.hiddenObjects().size(), 1u);
    EXPECT_EQ(scene.reflectionRenders(*scene.floor).size(), 1u);
}

TEST(PlanarRealtimeReflectionTest, NothingRendersWithoutAnEnabledRendererAMaterialOrACamera) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and reach the
        // scene through their parameter.
        void (*spoil)(MirrorScene&);
    };
    const Case cases[] = {
        {"renderer disabled",
         [](MirrorScene& s) { s.floor->gameObject().getComponent<Renderer>()->setEnabled(false); }},
        {"no material",
         [](MirrorScene& s) { s.floor->gameObject().getComponent<Renderer>()->sharedMaterials.clear(); }},
        {"no current camera",
         [](MirrorScene& s) {
             // With its only camera off, the frame that follows draws nothing, so the callback is
             // also called by hand to reach the path where no camera is current.
             s.camera->setEnabled(false);
             s.floor->onWillRenderObject(); // called outside any render
         }},
    };
    for (const Case& c : cases) {
        MirrorScene scene;
        // Applied before the first frame, so a texture or hidden camera found afterwards can only
        // have been made in spite of the missing part.
        c.spoil(scene);
        scene.frame();
        EXPECT_EQ(scene.floor->reflectionTexture(), nullptr) << c.what;
        EXPECT_TRUE(scene.hiddenObjects().empty()) << c.what;
    }
}

TEST(PlanarRealtimeReflectionTest, ThePlaneCanComeFromTheMesh) {
    struct Case {
        const char* what;
        bool normalsFromMesh;
        bool offsetFromMesh;
        bool offsetInverted;
        std::vector<Vec3> normals; // replacing the plane preset's
        Vec3 mirroredCamera;
    };
    // The plane preset's first vertex is (5, 0, 5): 7.071 from the floor's origin.
    const float corner = std::sqrt(50.0f);
    // Mirroring in a horizontal plane at height h takes the viewer from 5 to 2h - 5. Adding the
    // corner distance gives h = 2 + 7.071 + 0.07 = 9.141 and a camera at 13.282; subtracting it
    // gives h = -5.001 and a camera at -15.002. In the last case the plane is vertical, so z
    // changes instead: 0 becomes 19.86. Its normal has length 2 to show that it is normalised,
    // since otherwise the offset or the mirroring would be scaled.
    const Case cases[] = {
        {"offset from the mesh",
         false,
         true,
         false,
         {},
         Vec3(0.0f, 2.0f * (2.0f + corner + 0.07f) - 5.0f, 0.0f)},
        {"offset from the mesh, inverted",
         false,
         false,
         true,
         {},
         Vec3(0.0f, 2.0f * (2.0f + 0.07f - corner) - 5.0f, 0.0f)},
        // A normal of length 2 facing the camera: the plane z = 10 - 0.07.
        {"normal from the mesh",
         true,
         false,
         false,
         {Vec3(0.0f, 0.0f, -2.0f)},
         Vec3(0.0f, 5.0f, 2.0f * 9.93f)},
    };
    for (const Case& c : cases) {
        MirrorScene scene(withMesh(MeshPreset::Plane, c.normals));
        scene.floor->m_NormalsFromMesh = c.normalsFromMesh;
        scene.floor->m_BaseClipOffsetFromMesh = c.offsetFromMesh;
        scene.floor->m_BaseClipOffsetFromMeshInverted = c.offsetInverted;
        scene.frame();
        const std::vector<RenderRecord> renders = scene.reflectionRenders(*scene.floor);
        ASSERT_EQ(renders.size(), 1u) << c.what;
        expectNear(renders[0].position, c.mirroredCamera, c.what);
        EXPECT_TRUE(scene.log.lines().empty()) << c.what;
    }
}

TEST(PlanarRealtimeReflectionTest, MeshOptionsWithoutAUsableMeshFallBackToUpAndThePlainOffset) {
    struct Case {
        const char* what;
        FloorSetup setup;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"no mesh filter: silently", withoutMeshFilter(), 0},
        {"an empty mesh: reported once per option", withMesh(MeshPreset::None), 2},
    };
    for (const Case& c : cases) {
        MirrorScene scene(c.setup);
        // Both options are on, so the normal and the offset each need the mesh. The fallback must
        // give the same -0.86 as a floor with neither option set.
        scene.floor->m_NormalsFromMesh = true;
        scene.floor->m_BaseClipOffsetFromMesh = true;
        scene.frame();
        // Two frames with both options give four chances to warn, yet the empty mesh may log only
        // two lines.
        scene.frame();
        const std::vector<RenderRecord> renders = scene.reflectionRenders(*scene.floor);
        ASSERT_EQ(renders.size(), 1u) << c.what;
        expectNear(renders[0].position, Vec3(0.0f, -0.86f, 0.0f), c.what);
        ASSERT_EQ(scene.log.lines().size(), c.warnings) << c.what;
        for (const LogLine& line : scene.log.lines())
            EXPECT_NE(line.text.find("PlanarRealtimeReflection on 'Floor'"), std::string::npos) << line.text;
    }
}

TEST(PlanarRealtimeReflectionTest, RunsInTheEditorToo) {
    MirrorScene scene(inEditMode());
    // The surface is driven by the render alone here, with the engine not playing, and must still
    // fill its texture and hand it to the material.
    scene.frame();
    EXPECT_EQ(scene.reflectionRenders(*scene.floor).size(), 1u);
    EXPECT_EQ(scene.mirror->texture("_ReflectionTex").renderTexture, scene.floor->reflectionTexture());
}

TEST(PlanarRealtimeReflectionTest, BadFieldsAreReportedOnceAndSaneValuesStandIn) {
    MirrorScene scene;
    scene.floor->m_TextureResolution = 0;
    // Only the non-finite offset falls back to 0.07. Had NaN reached the plane, every coordinate
    // of the mirrored camera would be spoiled.
    scene.floor->m_clipPlaneOffset = NAN;
    scene.frame();
    scene.frame();

    ASSERT_NE(scene.floor->reflectionTexture(), nullptr);
    EXPECT_EQ(scene.floor->reflectionTexture()->width(), 1024);
    expectNear(scene.reflectionRenders(*scene.floor).at(0).position, Vec3(0.0f, -0.86f, 0.0f),
               "default offset");
    // Two bad fields over two frames give two lines. The checks below also fix their order: the
    // offset is reported before the resolution.
    ASSERT_EQ(scene.log.lines().size(), 2u);
    EXPECT_EQ(scene.log.lines()[0].text,
              "PlanarRealtimeReflection on 'Floor': m_clipPlaneOffset NaN is not finite; using 0.07.");
    EXPECT_EQ(
        scene.log.lines()[1].text,
        "PlanarRealtimeReflection on 'Floor': m_TextureResolution 0 is outside 1..16384 pixels; using 1024.");
}

} // namespace
} // namespace lantern
