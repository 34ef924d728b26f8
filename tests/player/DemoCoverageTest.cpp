#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace lantern;

namespace {

const std::filesystem::path kScenes = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo/scenes";

// Adds the component type names of the objects (and their children) to `used`.
void collectTypes(const nlohmann::json& objects, std::set<std::string>& used) {
    if (!objects.is_array())
        return;
    for (const auto& object : objects) {
        for (const auto& component : object.value("components", nlohmann::json::array()))
            used.insert(component.value("type", ""));
        collectTypes(object.value("children", nlohmann::json::array()), used);
    }
}

std::set<std::string> typesUsedByTheDemo() {
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::directory_iterator(kScenes)) {
        std::ifstream file(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(file);
        collectTypes(scene.value("objects", nlohmann::json::array()), used);
        collectTypes(scene.value("templates", nlohmann::json::array()), used);
    }
    return used;
}

} // namespace

// The demo is the game's showcase and its end-to-end check: a behaviour that no scene uses is
// neither shown nor exercised by the walkthroughs.
TEST(DemoCoverage, EveryBehaviourOfTheGameIsUsedByADemoScene) {
    TypeRegistry types;
    registerGameTypes(types);
    const std::set<std::string> used = typesUsedByTheDemo();
    ASSERT_GT(types.all().size(), 50u);
    std::string unused;
    for (const auto& info : types.all())
        if (info->create && !used.contains(info->name))
            unused += " " + info->name;
    EXPECT_TRUE(unused.empty()) << "used by no demo scene:" << unused;
}
