/*
 * Checks how glTF models become MeshData: axes, winding, sub-meshes, normals and bounds, and which
 * models are refused and why. Models come from fixture files through readMesh, or from bytes in
 * memory through decodeMesh, and a few are written or altered by the test itself. The two expect
 * helpers hold the checks shared by the tests of good models. Sub-meshes follow the materials in
 * use, and a node name picks one part of a model, with an empty name for all of it.
 */
#include "engine/assets/MeshFile.h"

#include "tests/engine/assets/AssetFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/assets/GltfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lantern;

namespace {

// The fixture folder serves as the project root, so buffers that a model names next to itself are
// inside the project.
std::optional<MeshData> readFixture(const std::string& file, std::string_view node, std::string& error) {
    return readMesh(test::assetFixture(""), test::assetFixture(file), node, error);
}

// Every triangle faces the way its vertices' normals do, indices stay in range, and each sub-mesh
// covers its own run of indices, in order.
void expectWellFormed(const MeshData& mesh) {
    // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
    // loops below from indexing arrays of unequal size.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    // Where the next sub-mesh has to start. With runs of 6 and 12 indices the starts are 0 and 6,
    // and the sum must end at 18, so a gap, an overlap or a left-over index fails.
    std::uint32_t next = 0;
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        EXPECT_EQ(mesh.subMeshes[s].firstIndex, next);
        EXPECT_EQ(mesh.subMeshes[s].materialSlot, static_cast<int>(s));
        EXPECT_EQ(mesh.subMeshes[s].indexCount % 3, 0u);
        next += mesh.subMeshes[s].indexCount;
    }
    EXPECT_EQ(next, mesh.indices.size());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Must come before the positions are indexed below, as an index out of range would read
        // past the array.
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        // The cross product points to the side from which the corners run counter-clockwise. A
        // positive dot product puts each normal on that side; a triangle without area gives 0 and
        // fails too.
        const Vec3 facing =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        for (std::uint32_t v : {a, b, c})
            EXPECT_GT(glm::dot(facing, mesh.normals[v]), 0.0f) << "triangle " << i / 3;
    }
}

void expectBounds(const MeshData& mesh, Vec3 min, Vec3 max) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(mesh.bounds.min[k], min[k], 1e-5f) << k;
        EXPECT_NEAR(mesh.bounds.max[k], max[k], 1e-5f) << k;
    }
}

// The two-part model: a plate (material Stone, with a texture) and a door quad at (2, 1, 0) with
// its mirrored copy behind it (material Wood). glTF's +X is the engine's -X; Y and Z stay.
TEST(MeshFile, GltfWithTwoMaterialsGivesTwoSubMeshesFlattenedInTheEngineSpace) {
    std::string error;
    const auto mesh = readFixture("models/two-parts.gltf", "", error);
    ASSERT_TRUE(mesh) << error;
    // Negating X reverses the winding of a triangle, and the mirrored copy reverses it once more.
    // This check fails if the index order is not turned to match in both cases.
    expectWellFormed(*mesh);
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    EXPECT_EQ(mesh->subMeshes[0].indexCount, 6u);  // the plate
    EXPECT_EQ(mesh->subMeshes[1].indexCount, 12u); // the door, twice
    // The door is one unit wide and centred on glTF x = 2, so it spans 1.5 to 2.5, which becomes
    // -2.5 to -1.5. The plate gives the other end of X and the depth.
    expectBounds(*mesh, {-2.5f, 0.0f, -1.0f}, {1.0f, 1.5f, 1.0f});

    // Four corners each for the plate, the door and its copy, in that order, so vertex 4 is the
    // door's first and vertex 8 the copy's.
    ASSERT_EQ(mesh->positions.size(), 12u);
    // The plate's first corner, glTF (-1, 0, 1) with uv (0, 0): the image's top left stays so.
    EXPECT_EQ(mesh->positions[0], Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(mesh->uvs[0], Vec2(0.0f, 0.0f));
    EXPECT_EQ(mesh->normals[0], Vec3(0.0f, 1.0f, 0.0f));
    // The door faces glTF's front, +Z, which is the engine's forward; its mirrored copy faces back.
    EXPECT_EQ(mesh->normals[4], Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(mesh->positions[4], Vec3(-1.5f, 0.5f, 0.0f));
    EXPECT_EQ(mesh->uvs[4], Vec2(0.0f, 1.0f));
    EXPECT_EQ(mesh->normals[8], Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(mesh->positions[8].z, -1.0f);
}

TEST(MeshFile, ANamedNodeIsTakenInItsOwnSpace) {
    std::string error;
    const auto door = readFixture("models/two-parts.gltf", "Door", error);
    ASSERT_TRUE(door) << error;
    expectWellFormed(*door);
    ASSERT_EQ(door->subMeshes.size(), 1u); // only the Wood material, now in slot 0
    EXPECT_EQ(door->positions.size(), 4u);
    // Centred on the origin and not on (-2, 1, 0): the node's own placement is left out when it is
    // asked for by name.
    expectBounds(*door, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f});

    const auto model = readFixture("models/two-parts.gltf", "Model", error);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->indices.size(), 18u); // the root holds every part

    EXPECT_FALSE(readFixture("models/two-parts.gltf", "Window", error));
    EXPECT_EQ(error, "has no node 'Window'");
}

TEST(MeshFile, GlbWithoutNormalsGetsOnePerTriangle) {
    std::string error;
    const auto crate = readFixture("models/crate.glb", "", error);
    ASSERT_TRUE(crate) << error;
    expectWellFormed(*crate);
    EXPECT_EQ(crate->subMeshes.size(), 1u);
    // Corners cannot be shared between triangles when each has its own normal, so the vertex count
    // equals the index count, 12 * 3.
    EXPECT_EQ(crate->positions.size(), 36u); // 12 triangles, 3 vertices each
    expectBounds(*crate, Vec3(-0.5f), Vec3(0.5f));
    // Every face of this unit cube lies 0.5 from its centre, so a unit normal that points outwards
    // gives 0.5, and one pointing inwards would give -0.5.
    for (std::size_t v = 0; v < crate->positions.size(); ++v)
        EXPECT_FLOAT_EQ(glm::dot(crate->positions[v], crate->normals[v]), 0.5f) << v; // on its face

    // The same from memory, as the fuzz target reads it.
    const auto fromBytes = decodeMesh(test::fixtureBytes("models/crate.glb"), true, "", error);
    ASSERT_TRUE(fromBytes) << error;
    EXPECT_EQ(fromBytes->positions, crate->positions);
}

TEST(MeshFile, BrokenModelsAreRefusedWithTheReason) {
    struct Case {
        const char* file;
        std::string error; // how it starts
    };
    // Texts ending in "(" stop where the detailed reason begins. The PNG is a sound file of the
    // wrong kind, so it is refused as unsupported and not as a broken model.
    const Case cases[] = {
        {"broken/truncated.glb", "is not a glTF 2.0 model that can be read ("},
        {"broken/not-a-model.glb", "is not a glTF 2.0 model that can be read ("},
        {"broken/version-1.gltf", "is not a glTF 2.0 model that can be read ("},
        {"broken/missing-buffer.gltf", "names a file that cannot be used: 'broken/nowhere.bin' is not found"},
        {"broken/overrun.glb", "is not a glTF 2.0 model that can be read ("},
        {"textures/corners.png", "is not supported: meshes are glTF 2.0 files (.gltf or .glb)"},
        {"models/nothing-here.glb", "is not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(readFixture(c.file, "", error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(MeshFile, BuffersOutsideTheProjectAndInMemoryModelsNamingFilesAreRefused) {
    test::TempFolder folder;
    const auto project = folder.path() / "project";
    // A copy of the real buffer, so the model would load if its path were followed. The refusal
    // can then only come from where the file lies.
    folder.write("secret.bin", test::fixtureBytes("models/two-parts.bin"));
    std::string text = test::fixtureBytes("models/two-parts.gltf");
    const std::string uri = "\"uri\":\"two-parts.bin\"";
    // Without a match, find would return npos and replace would throw; this stops first if the
    // fixture's wording changes.
    ASSERT_NE(text.find(uri), std::string::npos);
    // The model is in project/assets/models, so three steps up leave the project and reach
    // secret.bin beside it.
    text.replace(text.find(uri), uri.size(), "\"uri\":\"../../../secret.bin\"");
    folder.write("project/assets/models/escape.gltf", text);
    std::string error;
    EXPECT_FALSE(readMesh(project, project / "assets" / "models" / "escape.gltf", "", error));
    EXPECT_TRUE(error.starts_with("names a file that cannot be used: ")) << error;
    EXPECT_TRUE(error.ends_with("resolves outside the project folder")) << error;

    // The same unaltered model loads from disk in the tests above. From memory there is no folder
    // to look in, so naming a buffer file is refused.
    EXPECT_FALSE(decodeMesh(test::fixtureBytes("models/two-parts.gltf"), false, "", error));
    EXPECT_EQ(error,
              "names a file that cannot be used: 'two-parts.bin' is another file, which a model read from "
              "memory cannot name");
}

// The importer parses JSON recursively: nesting past the cap is refused before it sees the file.
TEST(MeshFile, DeeplyNestedJsonIsRefusedBeforeTheImporterParsesIt) {
    const std::string deep = "{\"asset\": {\"version\": \"2.0\"}, \"extras\": " + std::string(100000, '[');
    const std::string glb =
        std::string("glTF\x02\0\0\0\0\0\0\0", 12) + "\xa0\x86\x01\0JSON" + std::string(100000, '{');
    std::string error;
    EXPECT_FALSE(decodeMesh(deep, false, "", error));
    EXPECT_EQ(error, "is not a glTF 2.0 model that can be read (its JSON nests deeper than 128 levels)");
    error.clear();
    EXPECT_FALSE(decodeMesh(glb, true, "", error));
    EXPECT_EQ(error, "is not a glTF 2.0 model that can be read (its JSON nests deeper than 128 levels)");
    // Brackets inside strings are text, not nesting.
    const std::string quoted =
        "{\"asset\": {\"version\": \"2.0\", \"copyright\": \"" + std::string(1000, '[') + "\"}}";
    // The 1000 brackets are far over the cap of 128. The document is still refused, so the test
    // asks only that nesting is not the reason given.
    EXPECT_FALSE(decodeMesh(quoted, false, "", error));
    EXPECT_EQ(error.find("nests"), std::string::npos) << error;
}

TEST(MeshFile, ModelsOverTheTriangleCapAreRefused) {
    tools::GltfPrimitive many;
    many.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    many.normals.assign(3, {0, 0, 1});
    // Running up to and including the cap makes 1000001 triangles, one too many. They all share
    // the same three vertices, so the vertex limit stays out of play.
    for (std::size_t t = 0; t <= kMaxMeshTriangles; ++t)
        many.indices.insert(many.indices.end(), {0, 1, 2});
    tools::GltfWriter writer;
    tools::GltfNode node;
    // The mesh goes in first, as the node refers to it by what addMesh returns, and the roots
    // refer to the node in the same way.
    node.mesh = writer.addMesh("Many", {many});
    writer.setRoots({writer.addNode(node)});
    std::string error;
    EXPECT_FALSE(decodeMesh(writer.glb(), true, "", error));
    EXPECT_EQ(error, "holds more than 1000000 vertices or 1000000 triangles");
}

} // namespace
