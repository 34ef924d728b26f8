#include "engine/files/Project.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/FieldCodec.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace lantern {
namespace {

struct Setting {
    static constexpr const char* kRecordName = "Setting";
    float strength = 1.0f;
    static void reflect(RecordBuilder<Setting>& r) { r.field("strength", &Setting::strength); }
};

// A behaviour with a few kinds of field to refuse values of.
class Gauge : public Component {
public:
    float level = 0.0f;
    int count = 0;
    std::vector<float> marks;
    DataAsset<Setting> setting;

    static void reflect(TypeBuilder<Gauge>& t) {
        t.field("level", &Gauge::level)
            .field("count", &Gauge::count)
            .field("marks", &Gauge::marks)
            .field("setting", &Gauge::setting);
    }
};

// "FILE:LINE:COLUMN" of the first `needle` in `text`, counted by hand (the texts are ASCII).
std::string whereIs(std::string_view file, std::string_view text, std::string_view needle) {
    const std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string_view::npos) << needle;
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column);
}

struct Case {
    std::string_view needle; // the text the problem points at
    std::string problem;     // what follows "FILE:LINE:COLUMN: "
};

std::vector<std::string> expectedLines(std::string_view file, std::string_view text,
                                       const std::vector<Case>& cases) {
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(whereIs(file, text, c.needle) + ": " + c.problem);
    return lines;
}

// Each bad value of a scene is refused at its own line and column (an unknown member at its
// key), in the order `lantern check` prints them: the objects' own members and components first,
// then the fields.
TEST(ValuePositions, SceneProblemsNameTheLineAndColumnOfTheirValue) {
    const std::string scene = R"({"objects": [
  {"name": "Box", "tag": "Enemy",
   "position": [0, 1e39, 0], "colour": 1,
   "components": [
     {"type": "Gauge", "fields": {
        "level": "high",
        "count": 3000000000,
        "marks": [1, true],
        "levl": 2,
        "setting": "Weak"}},
     {"type": "Gauje"}]}
]})";
    const std::vector<Case> cases = {
        {"\"Enemy\"", "Box: tag: tag 'Enemy' is not defined by the project (one of: Untagged, MainCamera, "
                      "Player); the object keeps 'Untagged'"},
        {"1e39", "Box: position: float out of range: 1e+39"},
        {"\"colour\"", "Box: colour: unknown member"},
        {"\"Gauje\"", "Box: components[1]: unknown component type 'Gauje'; did you mean 'Gauge'?"},
        {"\"high\"", "Box: Gauge.level: expected float, got string"},
        {"3000000000", "Box: Gauge.count: int out of range: 3000000000"},
        {"true", "Box: Gauge.marks[1]: expected float, got bool"},
        {"\"levl\"", "Box: Gauge.levl: unknown field 'levl'; did you mean 'level'?"},
        // The data asset's own bad value is in the manifest: the line points where the scene names it.
        {"\"Weak\"", "Box: Gauge.setting<Weak>.strength: expected float, got string"},
    };
    test::TempFolder folder;
    folder.write("project.json", R"({"name": "P", "scenes": ["S"],
        "dataAssets": {"Weak": {"type": "Setting", "fields": {"strength": "low"}}}})");
    folder.write("scenes/S.json", scene);
    auto project = test::openCleanly(folder.path());
    ASSERT_TRUE(project);
    const std::vector<Problem> problems =
        project->checkScenes([](TypeRegistry& types) { types.add<Gauge>("Gauge"); });
    std::vector<std::string> lines = test::texts(problems);
    // The unknown field's line goes on to list the fields; its start is what matters here.
    for (std::string& line : lines)
        if (const std::size_t list = line.find("? (one of"); list != std::string::npos)
            line.erase(list + 1);
    EXPECT_EQ(lines, expectedLines("scenes/S.json", scene, cases));
}

// The manifest's readers point at the value as well, or at the key of an unknown member.
TEST(ValuePositions, ManifestProblemsNameTheLineAndColumnOfTheirValue) {
    const std::string manifest = R"({"name": "M", "scenes": ["S", {"name": "T", "file": 7}],
  "fixedTimestep": 5,
  "tags": ["Enemy", 3],
  "navigation": {"agentRadius": -1, "agentHieght": 2},
  "physics": {"gravity": [0, "down", 0]},
  "input": {"buttons": {"Jump": "Spcae"}},
  "ads": {"rewardedAdUnitId": "unit", "fill": "often"}})";
    const std::vector<Case> cases = {
        {"7", "scenes[1].file: expected a path string, got integer"},
        {"5", "fixedTimestep: expected seconds in 0.001..1, got 5"},
        {"3]", "tags[1]: expected a non-empty string, got integer"},
        {"-1", "navigation.agentRadius: expected a positive number, got -1"},
        {"\"agentHieght\"", "navigation.agentHieght: unknown member"},
        {"\"down\"", "physics.gravity[1]: expected a finite number, got string"},
        {"\"Spcae\"", "input.buttons.Jump: unknown key 'Spcae'"},
        {"\"often\"", "ads.fill: expected true or false, got string"},
    };
    test::TempFolder folder;
    folder.write("project.json", manifest);
    folder.write("scenes/S.json", R"({"objects": []})");
    std::vector<Problem> problems;
    ASSERT_TRUE(Project::open(folder.path(), problems));
    std::vector<std::string> lines = test::texts(problems);
    // The unusable entry is also a scene file that is not found; that line is not about a value.
    std::erase_if(lines, [](const std::string& line) { return line.find("not found") != std::string::npos; });
    EXPECT_EQ(lines, expectedLines("project.json", manifest, cases));
}

} // namespace
} // namespace lantern
