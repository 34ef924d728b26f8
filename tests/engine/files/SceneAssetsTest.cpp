/*
 * Loads a small project from a temporary folder into a test engine and checks that sprite and clip
 * names in a scene resolve to the manifest's entries. One sprite name is misspelt, so the test
 * also pins down the error text, the empty field it leaves behind and the components that load
 * around it. The same problem must come back both from the engine log after loading and from the
 * project's own scene check.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

// Asset fields of engine components, set by name from a scene file of a real project.
TEST(SceneAssets, NamesResolveAgainstTheManifestAndUnknownOnesAreReportedWithFileAndField) {
    test::TempFolder folder;
    folder.write("project.json", R"({"name": "T", "scenes": ["S"],
        "assets": {"sprites": {"battery-full": {"width": 32, "height": 16}},
                   "clips": {"pickup": {"length": 0.8}}}})");
    folder.write("scenes/S.json", R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Battery", "components": [
                {"type": "Image", "fields": {"sprite": "battery-full", "fillAmount": 0.5}},
                {"type": "Text", "fields": {"text": "3 / 5", "color": [1, 0, 0, 1]}}]},
            {"name": "Empty", "components": [{"type": "Image", "fields": {"sprite": "battery-ful"}}]}]},
        {"name": "Speaker", "components": [
            {"type": "AudioSource", "fields": {"clip": "pickup", "volume": 0.5}},
            {"type": "AudioSource", "fields": {"clip": null}}]}]})");
    test::TestEngine t;
    auto project = test::loadFirstScene(folder.path(), t);
    ASSERT_TRUE(project);

    EXPECT_EQ(t.log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "scenes/S.json:6:85: Canvas/Empty: Image.sprite: unknown sprite 'battery-ful'"});
    World& world = t.world();
    auto* image = world.findByPath("Canvas/Battery")->getComponent<Image>();
    EXPECT_EQ(image->sprite.name(), "battery-full");
    // The height stands in the manifest and not in the scene, so 16 shows that the name was looked
    // up, not just copied.
    EXPECT_EQ(image->sprite.height(), 16);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_EQ(world.findByPath("Canvas/Battery")->getComponent<Text>()->color(), Color(1, 0, 0, 1));
    EXPECT_TRUE(world.findByPath("Canvas/Empty")->getComponent<Image>()->sprite.empty());
    auto sources = world.findByPath("Speaker")->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_FLOAT_EQ(sources[0]->clip.length(), 0.8f);
    EXPECT_TRUE(sources[1]->clip.empty());

    // `lantern check` reports the same line.
    const auto checked = test::texts(project->checkScenes());
    EXPECT_EQ(checked, std::vector<std::string>{
                           "scenes/S.json:6:85: Canvas/Empty: Image.sprite: unknown sprite 'battery-ful'"});
}
