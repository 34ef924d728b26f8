// `lantern check` holds tag-valued fields to the project's tags and a trigger's needs to the scene:
// a trigger for the player with no player body that could enter it is a warning.
#include "engine/files/Project.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/files/FilesFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace lantern;
using test::TempFolder;
using test::texts;

namespace {

struct PlayerZone : Component {
    std::string hunted = "Enemy";
    void onTriggerEnter(Collider&) override {}
    static void reflect(TypeBuilder<PlayerZone>& t) {
        t.describe("a zone for the player");
        t.needsTag("Player").needsEnteringBody();
        t.field("hunted", &PlayerZone::hunted, "a tag", FieldNames::Tag);
    }
};

} // namespace

TEST(SceneNeedsCheck, TagFieldsAndEnteringBodiesAreHeldToTheScene) {
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["Empty", "Walked"], "tags": ["Enemy"]})");
    const char* zone =
        R"({"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "PlayerZone", "fields": {"hunted": "Enemey"}}]})";
    folder.write(
        "scenes/Empty.json",
        fmt::format(
            R"({{"objects": [{}, {{"name": "Statue", "tag": "Player", "components": [{{"type": "BoxCollider"}}]}}]}})",
            zone));
    folder.write(
        "scenes/Walked.json",
        fmt::format(
            R"({{"objects": [{}, {{"name": "Hero", "tag": "Player", "components": [{{"type": "CharacterController"}}]}}]}})",
            zone));
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    const auto found =
        texts(project->checkScenes([](TypeRegistry& types) { types.add<PlayerZone>("PlayerZone"); }));
    // At the field's value, "Enemey", on the zone's second line.
    const std::string badTag =
        ":2:53: PlayerZone on 'Zone': field 'hunted' names the tag 'Enemey', which the "
        "project does not define; did "
        "you mean 'Enemy'? (one of: Untagged, MainCamera, Player, Enemy).";
    // A static collider tagged "Player" cannot enter a static trigger; a character controller can.
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "scenes/Empty.json" + badTag,
                  "scenes/Empty.json: PlayerZone on 'Zone': no \"Player\"-tagged body in the scene could "
                  "enter its trigger (a collider under a Rigidbody, or a CharacterController), so it never "
                  "reacts.",
                  "scenes/Walked.json" + badTag,
              }));
}
