// The manifest's assets read from their files: sizes from image headers, sprite rectangles and
// borders, meshes, clip lengths, fonts; and every kind of bad file named with the asset.
#include "engine/assets/Assets.h"
#include "engine/assets/MeshData.h"
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include "tests/engine/assets/AssetFixtures.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

// A project folder with the fixtures in its assets/ folder, a font and a sound, and `assets` as
// the manifest's assets member.
struct AssetProject {
    // Members are initialised in the order they are declared, so the folder has to stay above the
    // root, whose initialiser calls folder.path().
    test::TempFolder folder;
    // The project sits one level below the temporary folder, which leaves room for a test to put
    // files outside the project that are still cleaned up with it.
    std::filesystem::path root = folder.path() / "P";

    // The text passed in becomes the end of the manifest's first line and all lines after it, so a
    // problem at 2:30 lies on the second line of a test's raw string. The indentation inside those
    // strings counts towards the columns the tests expect.
    explicit AssetProject(const std::string& assets) {
        folder.write("P/project.json", R"({"name": "P", "scenes": ["S"], "assets": )" + assets + "}");
        folder.write("P/scenes/S.json", R"({"objects": []})");
        test::copyFixtures(root, {"textures/corners.png", "textures/photo.jpg", "ui/atlas.png",
                                  "models/two-parts.gltf", "models/two-parts.bin", "models/two-parts.png",
                                  "models/crate.glb", "broken/huge.png", "broken/not-an-image.png",
                                  "broken/truncated.glb"});
        std::string font(64, '\0'); // a TrueType font's first four bytes, 0 1 0 0
        // The other 60 bytes stay zero, so these tests rely on opening a project accepting a font
        // by its first bytes, without reading its tables. The text file below has the same .ttf
        // extension and is still refused, so the extension alone is not enough.
        font[1] = '\1';
        folder.write("P/assets/fonts/ui.ttf", font);
        folder.write("P/assets/fonts/notes.ttf", "not a font");
        // copy_file does not create missing parent folders, so this has to come first. Both calls
        // throw on failure, which ends the test instead of letting it run without the sound.
        std::filesystem::create_directories(root / "assets/sounds");
        std::filesystem::copy_file(std::filesystem::path(LANTERN_SOURCE_DIR) /
                                       "tests/fixtures/sounds/tone.ogg",
                                   root / "assets/sounds/tone.ogg"); // 1.5 s
    }
};

TEST(ProjectAssets, SizesRectanglesMeshesAndLengthsComeFromTheFiles) {
    // Values written beside a file agree with it here: the photo is 16 wide, the tone lasts 1.5 s,
    // and the button's 32 is the width of its rectangle, not of the 64 pixel image. openCleanly
    // fails on any problem, so this also shows that matching values raise no warning.
    AssetProject p(R"({
        "textures": {"corners": "textures/corners.png", "photo": {"file": "textures/photo.jpg", "width": 16},
                     "stone": "models/two-parts.png",
                     "crosshair": {"width": 32, "height": 32}},
        "sprites": {"atlas": "ui/atlas.png", "button": {"file": "ui/atlas.png", "rect": [32, 0, 32, 32],
                    "border": [8, 8, 8, 8], "width": 32}, "battery": {"width": 64, "height": 32, "border": [4, 0, 4, 0]}},
        "meshes": {"house": "models/two-parts.gltf", "door": {"file": "models/two-parts.gltf", "node": "Door"},
                   "crate": {"file": "models/crate.glb"}},
        "clips": {"tone": "sounds/tone.ogg", "beep": {"file": "sounds/tone.ogg", "length": 1.5}, "old": {"length": 0.8}},
        "fonts": {"ui": "fonts/ui.ttf"}})");
    auto project = test::openCleanly(p.root);
    ASSERT_TRUE(project);
    test::TestEngine t;
    project->apply(t.engine);
    const Assets& assets = t.engine.assets();

    const AssetInfo* corners = assets.find(AssetKind::Texture, "corners");
    ASSERT_TRUE(corners);
    // The manifest gives no size for this texture, so the 4 can only come from the image itself.
    EXPECT_EQ(corners->width, 4);
    EXPECT_EQ(corners->file, (p.root / "assets/textures/corners.png").string());
    EXPECT_EQ(corners->root, p.root.string());
    EXPECT_EQ(assets.find(AssetKind::Texture, "photo")->height, 8);
    // A texture without a file is valid when both its width and height are written; its path then
    // stays empty.
    EXPECT_EQ(assets.find(AssetKind::Texture, "crosshair")->file, "");
    EXPECT_EQ(assets.find(AssetKind::Texture, "crosshair")->width, 32);

    const AssetInfo* atlas = assets.find(AssetKind::Sprite, "atlas");
    EXPECT_EQ(atlas->width, 64);
    // With no rect in the manifest, the sprite covers its whole image.
    EXPECT_EQ(atlas->rect.width, 64);
    EXPECT_TRUE(atlas->border.empty());
    const AssetInfo* button = assets.find(AssetKind::Sprite, "button");
    EXPECT_EQ(button->rect.x, 32);
    // A sprite's width is that of its rectangle: [32, 0, 32, 32] cuts the right half out of the 64
    // x 32 atlas, which gives 32.
    EXPECT_EQ(button->width, 32);
    EXPECT_EQ(button->border.left, 8);
    EXPECT_EQ(button->border.top, 8);
    const AssetInfo* battery = assets.find(AssetKind::Sprite, "battery");
    // This sprite has neither a file nor a rect, so its rectangle is made from the written 64 x
    // 32.
    EXPECT_EQ(battery->rect.width, 64);
    EXPECT_EQ(battery->border.right, 4);

    const AssetInfo* house = assets.find(AssetKind::Mesh, "house");
    ASSERT_TRUE(house->mesh);
    // No node is named, so the asset holds the whole model, with one sub-mesh for each of its two
    // parts.
    EXPECT_EQ(house->mesh->subMeshes.size(), 2u);
    // The model's texture, beside it, for the material of its first part.
    EXPECT_EQ(assets.find(AssetKind::Texture, "stone")->width, 4);
    ASSERT_TRUE(assets.find(AssetKind::Mesh, "door")->mesh);
    // The same file narrowed to one node gives just that node's four vertices.
    EXPECT_EQ(assets.find(AssetKind::Mesh, "door")->mesh->positions.size(), 4u);
    EXPECT_EQ(assets.find(AssetKind::Mesh, "crate")->mesh->bounds.max, Vec3(0.5f));

    // This length is measured from the sound file and so compared with a tolerance, while the 0.8
    // below is taken from the manifest, as that clip has no file.
    EXPECT_NEAR(assets.find(AssetKind::Clip, "tone")->length, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(assets.find(AssetKind::Clip, "old")->length, 0.8f);
    EXPECT_EQ(assets.find(AssetKind::Font, "ui")->file, (p.root / "assets/fonts/ui.ttf").string());
}

// Each line names the member (with its line and column), the file and the asset. File problems are warnings
// that say what stands in at run time; malformed members are errors.
TEST(ProjectAssets, BadFilesAndMembersAreReportedWithTheAssetAndTheFile) {
    // Each entry is wrong in one way, and several show which check comes first. a.bmp does not
    // exist, yet it is reported as unsupported, so the extension is checked before the file is
    // looked for. The path models/../broken/truncated.glb would stay inside assets/, yet its '..'
    // is refused. The photo's height of 8 matches the file, so only its width is reported.
    AssetProject p(R"({
        "textures": {"gone": "textures/gone.png", "bmp": "textures/a.bmp", "huge": "broken/huge.png",
                     "text": "broken/not-an-image.png", "photo": {"file": "textures/photo.jpg", "width": 10, "height": 8},
                     "up": "../outside.png", "link": "textures/link.png", "bare": {"width": 4}},
        "sprites": {"wide": {"file": "ui/atlas.png", "rect": [40, 0, 32, 32]},
                    "fat": {"file": "ui/atlas.png", "rect": [32, 0, 32, 32], "border": [20, 0, 20, 0]},
                    "odd": {"file": "ui/atlas.png", "rect": [0, 0, 0, 32]}},
        "meshes": {"Cube": "models/crate.glb", "broken": "models/../broken/truncated.glb", "none": {},
                   "crate": {"file": "models/crate.glb", "scale": 2}, "window": {"file": "models/two-parts.gltf", "node": "Window"}},
        "clips": {"quiet": "sounds/none.ogg", "long": {"file": "sounds/tone.ogg", "length": 3}},
        "fonts": {"notes": "fonts/notes.ttf"},
        "models": {}})");
    // The link lies inside assets/ but points beside the project folder. A symlink may be created
    // before its target exists, so the order of these two lines does not matter.
    std::filesystem::create_symlink(p.folder.path() / "elsewhere.png", p.root / "assets/textures/link.png");
    // The target is a readable PNG, so the link can only be refused for where it leads, not for a
    // missing or damaged image.
    p.folder.write("elsewhere.png", test::fixtureBytes("textures/corners.png"));
    std::vector<Problem> problems;
    // Even the entries reported as errors do not stop the project from opening; the test needs
    // only the list of problems.
    ASSERT_TRUE(Project::open(p.root, problems));

    using S = Problem::Severity;
    const std::string checker = "; it is drawn as a checker pattern";
    // The rectangle and border cases follow from sums: 40 + 32 = 72 reaches past the atlas's 64
    // pixels, and borders of 20 + 20 = 40 do not fit a sprite 32 wide. The texts leave out the
    // "project.json:" prefix, which the loop below adds.
    const std::vector<std::pair<S, std::string>> expected = {
        {S::Warning, "2:30: assets.textures.gone.file: 'assets/textures/gone.png' is not found" + checker},
        {S::Warning,
         "2:58: assets.textures.bmp.file: 'assets/textures/a.bmp' is not supported: textures and sprites are "
         "PNG or JPEG files (.png, .jpg or .jpeg)" +
             checker},
        {S::Warning,
         "2:84: assets.textures.huge.file: 'assets/broken/huge.png' is 10000 x 100 pixels, over the limit of "
         "8192 x 8192" +
             checker},
        {S::Warning,
         "3:30: assets.textures.text.file: 'assets/broken/not-an-image.png' is not a PNG or JPEG image that "
         "can be read (unknown image type)" +
             checker},
        {S::Warning, "3:106: assets.textures.photo.width: 10 is written, but 'assets/textures/photo.jpg' "
                     "gives 16; using the "
                     "file's"},
        {S::Error, "4:28: assets.textures.up.file: file 'assets/../outside.png' is refused: the path must "
                   "not hold a '..' "
                   "component"},
        {S::Error, "4:54: assets.textures.link.file: file 'assets/textures/link.png' is refused: it resolves "
                   "outside the "
                   "project folder"},
        {S::Error, "4:83: assets.textures.bare.height: missing"},
        {S::Error, "5:62: assets.sprites.wide.rect: [40, 0, 32, 32] reaches past the image "
                   "'assets/ui/atlas.png' (64 x 32); "
                   "the whole image is used"},
        {S::Error, "6:88: assets.sprites.fat.border: [20, 0, 20, 0] is wider than the sprite (32 x 32); the "
                   "sprite has no "
                   "border"},
        {S::Error,
         "7:61: assets.sprites.odd.rect: expected [x, y, width, height] in whole pixels, got [0, 0, 0, 32]"},
        {S::Error, "8:20: assets.meshes.Cube: the name is that of a mesh preset, which a mesh filter naming "
                   "'Cube' shows; "
                   "rename the asset to reach it"},
        {S::Error, "8:58: assets.meshes.broken.file: file 'assets/models/../broken/truncated.glb' is "
                   "refused: the path must "
                   "not hold a '..' component"},
        {S::Error, "8:100: assets.meshes.none.file: missing; a mesh is read from a glTF file, and without "
                   "one a cube is "
                   "drawn in its place"},
        {S::Error, "9:58: assets.meshes.crate.scale: unknown member (the members are file and node)"},
        {S::Warning,
         "9:90: assets.meshes.window.file: 'assets/models/two-parts.gltf' has no node 'Window'; a cube is "
         "drawn in its place"},
        {S::Warning,
         "10:28: assets.clips.quiet.file: 'assets/sounds/none.ogg' is not found; it stays silent"},
        {S::Warning, "10:93: assets.clips.long.length: 3 is written, but 'assets/sounds/tone.ogg' gives 1.5; "
                     "using the file's"},
        {S::Warning,
         "11:28: assets.fonts.notes.file: 'assets/fonts/notes.ttf' is not supported: fonts are TrueType or "
         "OpenType files (.ttf, .otf or .ttc); the default font is used in its place"},
        {S::Error,
         "12:9: assets.models: unknown member (the kinds are textures, sprites, meshes, clips and fonts)"},
    };
    // The sizes must match before the loop, which indexes both lists together and would read past
    // the end of a shorter problem list. The full list is printed because a single missing entry
    // shifts all those after it.
    ASSERT_EQ(problems.size(), expected.size()) << testing::PrintToString(test::texts(problems));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(problems[i].text, "project.json:" + expected[i].second);
        EXPECT_EQ(problems[i].severity, expected[i].first) << problems[i].text;
    }
}

// An asset whose file cannot be used is still listed, so that fields naming it resolve and the
// run time draws its stand-in; what the manifest wrote of its size is kept.
TEST(ProjectAssets, AssetsWithUnusableFilesStayListed) {
    AssetProject p(R"({"textures": {"gone": {"file": "textures/gone.png", "width": 8, "height": 4}},
                       "meshes": {"broken": "broken/truncated.glb"}})");
    std::vector<Problem> problems;
    auto project = Project::open(p.root, problems);
    ASSERT_TRUE(project);
    ASSERT_EQ(problems.size(), 2u);
    // Only the start is compared, because the text in the brackets is the model reader's own
    // reason and is not fixed by this test.
    EXPECT_TRUE(problems[1].text.starts_with(
        "project.json:2:45: assets.meshes.broken.file: 'assets/broken/truncated.glb' "
        "is not a glTF 2.0 model that can be read ("))
        << problems[1].text;
    test::TestEngine t;
    project->apply(t.engine);
    const AssetInfo* gone = t.engine.assets().find(AssetKind::Texture, "gone");
    ASSERT_TRUE(gone);
    // The image cannot be read, so this is the manifest's width, kept for whatever is drawn in its
    // place.
    EXPECT_EQ(gone->width, 8);
    EXPECT_NE(gone->file, "");
    // The asset keeps just the reason, without the position, member or path that the reported
    // problem puts in front of it.
    EXPECT_EQ(gone->fileProblem, "is not found") << "so its stand-in says no more";
    const AssetInfo* broken = t.engine.assets().find(AssetKind::Mesh, "broken");
    ASSERT_TRUE(broken);
    // A listed mesh asset can have a null mesh, so code that finds an asset must still check this
    // pointer before using it.
    EXPECT_EQ(broken->mesh, nullptr);
}

// A mesh filter names a preset first, then a mesh asset; what it draws and what game code reads
// are that asset's.
TEST(ProjectAssets, MeshFiltersNameAPresetOrAMeshAsset) {
    AssetProject p(R"({"meshes": {"door": {"file": "models/two-parts.gltf", "node": "Door"}}})");
    // This replaces the empty scene the constructor wrote, and has to happen before the scene is
    // loaded below.
    p.folder.write("P/scenes/S.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "MeshFilter", "fields": {"mesh": "door"}}, {"type": "Renderer"}]},
        {"name": "Ball", "components": [{"type": "MeshFilter", "fields": {"mesh": "Sphere"}}]},
        {"name": "Typo", "components": [{"type": "MeshFilter", "fields": {"mesh": "dor"}}]}]})");
    test::TestEngine t;
    // This overload hands each problem to a callback, which here fails the test at once. The
    // misspelt mesh in the scene must therefore not be reported at open; it appears in the log
    // once the scene loads.
    auto project = Project::open(p.root, [](const Problem& problem) { ADD_FAILURE() << problem.text; });
    ASSERT_TRUE(project);
    project->apply(t.engine);
    // An unknown mesh name is logged as an error, but the load still succeeds and the other
    // objects are created.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              std::vector<std::string>{"scenes/S.json:4:83: Typo: MeshFilter.mesh: unknown mesh 'dor'"});

    const auto* door = t.world().findByPath("Door")->getComponent<MeshFilter>();
    EXPECT_EQ(door->meshData()->positions.size(), 4u);
    EXPECT_EQ(door->meshNormals().front(), Vec3(0.0f, 0.0f, 1.0f));
    // An asset's name is written in quotes and a preset's without them, as the ball below shows,
    // so the saved text tells the two apart.
    EXPECT_EQ(FieldCodec<MeshSource>::format(door->mesh), "\"door\"");
    const auto* renderer = t.world().findByPath("Door")->getComponent<Renderer>();
    // The renderer has no mesh field of its own in the scene; its bounds come from the mesh filter
    // on the same object. The door is flat, hence the zero depth.
    EXPECT_EQ(renderer->localBounds().max, Vec3(0.5f, 0.5f, 0.0f));
    const auto* ball = t.world().findByPath("Ball")->getComponent<MeshFilter>();
    EXPECT_EQ(ball->meshData(), presetMesh(MeshPreset::Sphere));
    EXPECT_EQ(FieldCodec<MeshSource>::format(ball->mesh), "Sphere");
    // The object and its component exist despite the bad name, and meshData() can still be
    // dereferenced: it gives a mesh without indices, so there are no triangles to draw.
    EXPECT_TRUE(t.world().findByPath("Typo")->getComponent<MeshFilter>()->meshData()->indices.empty());
}

} // namespace
