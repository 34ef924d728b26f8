#include "engine/files/FileLimits.h"
#include "engine/files/Project.h"

#include "engine/app/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;

constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;

// A JSON text of `bytes` bytes: `json` padded with spaces.
std::string padded(const std::string& json, std::uintmax_t bytes) {
    return json + std::string(bytes - json.size(), ' ');
}

// Every file is read within the cap, at open and at each load: the manifest, each scene, each
// text resource. The error names the file; a scene over it starts empty, the rest goes on.
TEST(FileLimits, AFileOverTheSizeCapIsRefusedWithAnErrorNamingIt) {
    const FileLimits limits{kMiB, kDefaultMaxListLength};
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["Big", "Small"]})");
    folder.write("scenes/Big.json", padded(R"({"objects": [{"name": "Big"}]})", kMiB + kMiB / 2));
    folder.write("scenes/Small.json", padded(R"({"objects": [{"name": "Small"}]})", kMiB));
    folder.write("resources/Languages/en.txt", std::string(kMiB + 1, 'x'));
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems, limits);
    ASSERT_TRUE(project);
    EXPECT_TRUE(problems.empty()) << texts(problems).front();

    const std::string bigError = "scenes/Big.json: the file is 1.5 MiB, over the cap of 1 MiB";
    EXPECT_EQ(texts(project->checkScenes()), std::vector<std::string>{bigError});
    test::TestEngine t;
    project->apply(t.engine);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_FALSE(t.engine.world().find("Big"));
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              (std::vector<std::string>{bigError, "Scene 'Big' could not be read; it starts empty."}));
    t.log.clear();
    ASSERT_TRUE(t.engine.scenes().loadNow(1));
    EXPECT_TRUE(t.engine.world().find("Small")) << "a file of exactly the cap is read";

    EXPECT_FALSE(t.engine.resources().load("Languages/en"));
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        std::vector<std::string>{"resources/Languages/en.txt: the file is 1.1 MiB, over the cap of 1 MiB"});

    folder.write("project.json", padded(R"({"name": "X", "scenes": ["Small"]})", 2 * kMiB));
    problems.clear();
    EXPECT_FALSE(Project::open(folder.path(), problems, limits));
    EXPECT_EQ(texts(problems),
              std::vector<std::string>{"project.json: the file is 2 MiB, over the cap of 1 MiB"});
}

// A list or object longer than the cap is refused where it opens, with the file, the line and
// column, and its path; a file holding one does not load (as a syntax error would not).
TEST(FileLimits, AListOverTheLengthCapIsRefusedWithTheFileAndField) {
    const FileLimits limits{kDefaultMaxFileBytes, 3};
    TempFolder folder;
    folder.write("project.json", R"({"name": "X", "scenes": ["Long", "Three"]})");
    folder.write("scenes/Long.json", "{\"objects\": [{\"name\": \"A\",\n  \"children\": [{\"name\": \"B\"}, "
                                     "{\"name\": \"C\"}, {\"name\": \"D\"}, {\"name\": \"E\"}]}]}");
    folder.write("scenes/Three.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems, limits);
    ASSERT_TRUE(project);
    EXPECT_TRUE(problems.empty()) << texts(problems).front();

    const std::string longError = "scenes/Long.json:2:15: objects[0].children: the list holds more than 3 "
                                  "elements, the cap for one list";
    EXPECT_EQ(texts(project->checkScenes()), std::vector<std::string>{longError});
    test::TestEngine t;
    project->apply(t.engine);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_FALSE(t.engine.world().find("A"));
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              (std::vector<std::string>{longError, "Scene 'Long' could not be read; it starts empty."}));
    ASSERT_TRUE(t.engine.scenes().loadNow(1));
    EXPECT_TRUE(t.engine.world().find("C")) << "a list of exactly the cap loads";

    folder.write("project.json", R"({"name": "X", "scenes": ["A", "B", "C", "D"]})");
    problems.clear();
    EXPECT_FALSE(Project::open(folder.path(), problems, limits));
    EXPECT_EQ(texts(problems),
              std::vector<std::string>{
                  "project.json:1:25: scenes: the list holds more than 3 elements, the cap for one list"});
}

} // namespace
} // namespace lantern
