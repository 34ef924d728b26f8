/*
 * Checks how the render data of a project (materials, data assets, scene lighting) gets from JSON
 * files into an engine. The tests write a manifest and a scene into a temporary folder, open the
 * project, apply it to a test engine and load the scene, then compare the engine's objects and log
 * with the files. Faults of the manifest are reported on opening, those of a scene file by
 * checkScenes() and again in the log on loading. Scenes name materials, so the project has to be
 * applied before a scene loads.
 */
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/GameObject.h"

#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;

// A record type for data assets, as the game's presets are.
struct Preset {
    static constexpr std::string_view kRecordName = "Preset";
    // The default differs from the manifest's 0.25, so a read that leaves the record untouched
    // cannot pass for a good one.
    float strength = 1.0f;
    static void reflect(RecordBuilder<Preset>& r) { r.field("strength", &Preset::strength); }
};

// Water fills in all five members a material may have, while the empty Sky shows the defaults. The
// texture ripples has to stand under assets.textures as well, or naming it is reported as a
// problem.
const char* kManifest = R"({
  "name": "Render", "scenes": ["S"],
  "materials": {
    "Water": {"shader": "FX/Mirror", "color": [0.2, 0.4, 0.6], "properties": ["_ReflectionTex"],
              "textures": {"_MainTex": "ripples"},
              "matrices": {"_ProjMatrix": [1, 0, 0, 5,  0, 1, 0, 6,  0, 0, 1, 7,  0, 0, 0, 1]}},
    "Sky": {}
  },
  "dataAssets": {"Dusk": {"type": "Preset", "fields": {"strength": 0.25}}},
  "assets": {"textures": {"ripples": {"width": 256, "height": 256}}}
})";

TEST(ProjectRendering, MaterialsAndDataAssetsReachTheEngineAndScenesNameThem) {
    TempFolder folder;
    folder.write("project.json", kManifest);
    // The parts find each other by name: the sun is an object that must carry a Light, and the
    // materials are manifest entries. Pond's layer and Eye's mask belong together: 239 is 255 -
    // 16, so of the low eight bits only bit 4 is clear.
    folder.write("scenes/S.json", R"({
      "lighting": {"ambientColor": [0.1, 0.1, 0.2], "fog": true, "sun": "Sun"},
      "objects": [
        {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
        {"name": "Pond", "layer": 4, "components": [
          {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
          {"type": "Renderer", "fields": {"materials": ["Water", "Sky"]}}]},
        {"name": "Eye", "components": [
          {"type": "Camera", "fields": {"clearFlags": "SolidColor", "cullingMask": 239, "orthographic": true,
                                        "orthographicSize": 3, "depth": -1}},
          {"type": "Skybox", "fields": {"material": "Sky"}},
          {"type": "FlareLayer"}]}]})");
    test::TestEngine t;
    auto project = test::loadFirstScene(folder.path(), t);
    ASSERT_TRUE(project);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(t.log.texts(LogLevel::Error).empty()) << t.log.texts(LogLevel::Error).front();
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty()) << t.log.texts(LogLevel::Warning).front();

    MaterialPtr water = t.engine.graphics().findMaterial("Water");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->shader(), "FX/Mirror");
    EXPECT_EQ(water->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(water->mainTexture().name(), "ripples");
    EXPECT_TRUE(water->hasProperty("_ReflectionTex"));
    EXPECT_TRUE(water->hasProperty("_ProjMatrix")); // set in data, so the shader has it
    ASSERT_TRUE(water->matrix("_ProjMatrix"));
    // The index picks a column: the last numbers of the file's four rows are 5, 6, 7 and 1. Taking
    // the 16 numbers as columns instead would make [3] equal to 0, 0, 0, 1.
    EXPECT_EQ((*water->matrix("_ProjMatrix"))[3], Vec4(5, 6, 7, 1)); // rows in the file: translation
    EXPECT_EQ(t.engine.graphics().findMaterial("Sky")->shader(), "Standard");

    World& world = t.world();
    auto* pond = world.findByPath("Pond")->getComponent<Renderer>();
    ASSERT_EQ(pond->sharedMaterials.size(), 2u);
    EXPECT_EQ(pond->sharedMaterial(), water); // shared: the project's own object
    EXPECT_EQ(world.findByPath("Pond")->getComponent<MeshFilter>()->meshNormals().front(), Vec3(0, 1, 0));
    auto* eye = world.findByPath("Eye")->getComponent<Camera>();
    EXPECT_EQ(eye->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(eye->cullingMask, 239u);
    EXPECT_TRUE(eye->orthographic);
    EXPECT_FLOAT_EQ(eye->orthographicSize, 3.0f);
    EXPECT_EQ(world.findByPath("Eye")->getComponent<Skybox>()->material->name(), "Sky");
    EXPECT_TRUE(world.findByPath("Eye")->findComponent("FlareLayer"));

    const RenderSettings& lighting = t.engine.graphics().renderSettings();
    EXPECT_EQ(lighting.ambientColor, Color(0.1f, 0.1f, 0.2f, 1.0f));
    EXPECT_TRUE(lighting.fog);
    ASSERT_TRUE(lighting.sun);
    EXPECT_EQ(lighting.sun->gameObject().name(), "Sun");

    // The camera's mask leaves out layer 4, where the pond is.
    t.run(1);
    // A camera that draws nothing still leaves an entry, with a count of 0 renderers. The list
    // must hold one before back() may be called.
    ASSERT_FALSE(t.engine.graphics().renders().empty());
    EXPECT_EQ(t.engine.graphics().renders().back().renderers, 0);

    // A data asset field reads the record the manifest gave.
    test::FieldContextStub ctx(t.engine.types());
    // The codec finds the record by name through this table, which holds Dusk because the project
    // was applied to this engine.
    ctx.assetTable = &t.engine.assets();
    DataAsset<Preset> dusk;
    ASSERT_TRUE(FieldCodec<DataAsset<Preset>>::read(dusk, Value("Dusk"), ctx)) << ctx.errors.front();
    EXPECT_FLOAT_EQ(dusk->strength, 0.25f);

    // Materials belong to one engine: changing one leaves another engine's untouched.
    test::TestEngine other;
    // The second engine is filled before the colour changes, so a material object shared by both
    // would turn black there too.
    project->apply(other.engine);
    water->color = colors::black;
    EXPECT_EQ(other.engine.graphics().findMaterial("Water")->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_TRUE(project->checkScenes().empty());
}

// Twelve problems in one manifest, and the project still opens. A bad member costs a material only
// that member, whereas an entry that is no object, or a data asset without a usable type or
// fields, is left out whole.
TEST(ProjectRendering, BadMaterialAndDataAssetEntriesAreReported) {
    TempFolder folder;
    folder.write("project.json", R"({
      "name": "Render", "scenes": ["S"],
      "materials": {
        "Bad": {"shader": "", "color": [1, 2], "properties": ["_A", 3], "textures": {"_MainTex": "nope", "_B": 4},
                "matrices": {"_M": [1, 2, 3]}, "glow": 1},
        "NotAnObject": 5
      },
      "dataAssets": {"NoType": {"fields": {}}, "BadFields": {"type": "Preset", "fields": 3},
                     "Odd": {"type": "Preset", "colour": 1}, "Plain": 7}
    })");
    folder.write("scenes/S.json", "{}");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    // Data assets come before materials although the file lists them after. Lines and columns
    // count from 1: a bad value is marked at the value, an unknown member at its key, and a
    // missing member at the object that lacks it, so NoType's missing type points at the brace in
    // column 32.
    EXPECT_EQ(
        texts(problems),
        (std::vector<std::string>{
            "project.json:8:32: dataAssets.NoType.type: missing; the asset is left out",
            "project.json:8:90: dataAssets.BadFields.fields: expected an object of field: value, got "
            "integer; the "
            "asset is left out",
            "project.json:9:48: dataAssets.Odd.colour: unknown member (the members are type and fields)",
            "project.json:9:71: dataAssets.Plain: expected {\"type\": ..., \"fields\": ...}, got integer; "
            "the "
            "asset "
            "is left out",
            "project.json:4:27: materials.Bad.shader: expected a non-empty string, got an empty string",
            "project.json:4:40: materials.Bad.color: expected [r, g, b] or [r, g, b, a] of finite numbers, "
            "got a "
            "list of 2",
            "project.json:4:69: materials.Bad.properties[1]: expected a non-empty property name, got integer",
            "project.json:4:98: materials.Bad.textures._MainTex: unknown texture 'nope' (textures are listed "
            "under "
            "assets.textures)",
            "project.json:4:112: materials.Bad.textures._B: expected a texture name or null, got integer",
            "project.json:5:36: materials.Bad.matrices._M: expected a list of 16 finite numbers (row by "
            "row), got "
            "a "
            "list of 3",
            "project.json:5:48: materials.Bad.glow: unknown member (the members are shader, color, "
            "properties, "
            "textures and matrices)",
            "project.json:6:24: materials.NotAnObject: expected an object, got integer; the material is left "
            "out",
        }));
    test::TestEngine t;
    project->apply(t.engine);
    MaterialPtr bad = t.engine.graphics().findMaterial("Bad");
    ASSERT_TRUE(bad); // kept, with defaults where its members were bad
    EXPECT_EQ(bad->shader(), "Standard");
    EXPECT_EQ(bad->color, colors::white);
    EXPECT_TRUE(bad->mainTexture().empty());
    EXPECT_FALSE(t.engine.graphics().findMaterial("NotAnObject"));
    // An unknown member is reported, but the asset itself is kept.
    EXPECT_TRUE(t.engine.assets().findData("Odd"));
    EXPECT_FALSE(t.engine.assets().findData("NoType"));
    EXPECT_FALSE(t.engine.assets().findData("BadFields"));
}

// The manifest has no fault, so opening is quiet. All three problems sit in the scene file and
// come out when checkScenes() reads it, before the test makes an engine.
TEST(ProjectRendering, CheckReportsUnknownMaterialsAndBadLightingOfEachScene) {
    TempFolder folder;
    folder.write("project.json", R"({"name": "Render", "scenes": ["S"], "materials": {"Water": {}}})");
    folder.write("scenes/S.json", R"({
      "lighting": {"fog": "yes", "sun": "Lamp"},
      "objects": [
        {"name": "Lamp"},
        {"name": "Pond", "components": [{"type": "Renderer", "fields": {"materials": ["Water", "Watr"]}}]}]})");
    auto project = test::openCleanly(folder.path());
    ASSERT_TRUE(project);
    // The object's problem comes first and the lighting last, although lighting stands earlier in
    // the file. The log checks below rely on this order: entry 0 is the error, 1 and 2 are the
    // warnings.
    const std::vector<std::string> expected{
        "scenes/S.json:5:96: Pond: Renderer.materials[1]: unknown material 'Watr'",
        "scenes/S.json:2:27: lighting.fog: expected true or false, got string; fog stays off",
        "scenes/S.json:2:41: lighting.sun: 'Lamp' has no Light; the scene has no sun",
    };
    const std::vector<Problem> found = project->checkScenes();
    EXPECT_EQ(texts(found), expected);
    // The lighting keeps its defaults: its problems are warnings, the unknown material an error.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].severity, Problem::Severity::Error);
    EXPECT_EQ(found[1].severity, Problem::Severity::Warning);
    EXPECT_EQ(found[2].severity, Problem::Severity::Warning);

    // Loading the scene logs the same lines, and the material left out reads as empty.
    test::TestEngine t;
    project->apply(t.engine);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_EQ(t.log.texts(LogLevel::Error), std::vector<std::string>{expected[0]});
    EXPECT_EQ(t.log.texts(LogLevel::Warning), (std::vector<std::string>{expected[1], expected[2]}));
    auto* pond = t.world().findByPath("Pond")->getComponent<Renderer>();
    // The unknown name keeps its slot as a null pointer, so the list is still two long and Water
    // stays at index 0.
    ASSERT_EQ(pond->sharedMaterials.size(), 2u);
    EXPECT_TRUE(pond->sharedMaterials[0]);
    EXPECT_FALSE(pond->sharedMaterials[1]);
}

} // namespace
} // namespace lantern
