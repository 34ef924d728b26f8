// The demo's scenes and its generated models agree: every renderer showing a model gives one
// material per material slot of the model (a slot without one draws plain white) and names only
// materials the manifest has, so a model regenerated with a part added or taken away shows here.

#include "engine/assets/MeshFile.h"

#include "tests/support/DemoFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using lantern::test::component;
using lantern::test::kDemo;
using lantern::test::readJson;
using nlohmann::json;

void checkObjects(const json& objects, const std::string& at, const json& manifest, int& models) {
    for (const json& object : objects) {
        const std::string path = at + "/" + object.value("name", "");
        checkObjects(object.value("children", json::array()), path, manifest, models);
        const json* filter = component(object, "MeshFilter");
        const json* renderer = component(object, "Renderer");
        if (!filter || !renderer)
            continue;
        const std::string mesh = filter->at("fields").value("mesh", "None");
        const json& meshes = manifest["assets"]["meshes"];
        if (!meshes.contains(mesh))
            continue; // a preset
        SCOPED_TRACE(path + " shows '" + mesh + "'");
        const json& entry = meshes[mesh];
        const std::string file = entry.is_string() ? entry.get<std::string>() : entry.value("file", "");
        std::string error;
        const auto data = lantern::readMesh(kDemo, kDemo / "assets" / file,
                                            entry.is_object() ? entry.value("node", "") : "", error);
        ASSERT_TRUE(data) << error;
        const json materials = renderer->at("fields").value("materials", json::array());
        EXPECT_EQ(materials.size(), data->subMeshes.size());
        for (const json& name : materials)
            EXPECT_TRUE(manifest["materials"].contains(name.get<std::string>())) << name;
        ++models;
    }
}

TEST(DemoSceneModels, EachRendererGivesEveryMaterialSlotOfItsModelAMaterial) {
    const json manifest = readJson(kDemo / "project.json");
    int models = 0;
    for (const json& scene : manifest["scenes"]) {
        SCOPED_TRACE(scene.get<std::string>());
        checkObjects(readJson(kDemo / "scenes" / (scene.get<std::string>() + ".json"))["objects"], "",
                     manifest, models);
    }
    EXPECT_GE(models, 30); // the props, buildings and creatures of the four scenes
}

} // namespace
