/*
 * Checks how the "ads" member of project.json reaches the simulated ad provider. Each test writes
 * a small project to a temporary folder, opens it, compares the reported problems and, in most
 * cases, applies the project to an engine to read the resulting settings. Bad ad values never stop
 * a project from opening here; they are reported with line, column and member.
 */
#include "engine/files/Project.h"

#include "engine/ads/SimulatedAdSdk.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::TempFolder;
using test::texts;

struct Opened {
    std::unique_ptr<Project> project;
    std::vector<std::string> problems;
};

Opened open(TempFolder& folder, const std::string& ads) {
    folder.write("project.json", R"({"name": "X", "scenes": ["A"], "ads": )" + ads + "}");
    folder.write("scenes/A.json", R"({"objects": []})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    return {std::move(project), texts(problems)};
}

TEST(AdSettings, TheManifestConfiguresTheSimulatedProvider) {
    TempFolder folder;
    Opened opened =
        open(folder, R"({"fill": false, "loadDelayFrames": 4, "canShow": false, "rewardType": "gems",
        "rewardAmount": 2.5, "rewardBeforeClose": false, "rewardedAdUnitId": "ca-app-pub-3940256099942544/5224354917"})");
    ASSERT_TRUE(opened.project);
    EXPECT_TRUE(opened.problems.empty());
    test::TestEngine t;
    opened.project->apply(t.engine);
    const SimulatedAdSettings& s = t.engine.simulatedAds().settings();
    EXPECT_FALSE(s.fill);
    EXPECT_EQ(s.loadDelayFrames, 4);
    EXPECT_FALSE(s.canShow);
    EXPECT_EQ(s.rewardType, "gems");
    EXPECT_EQ(s.rewardAmount, 2.5);
    EXPECT_FALSE(s.rewardBeforeClose);
    // The ad unit id is read from the provider itself, not from its settings.
    EXPECT_EQ(t.engine.simulatedAds().rewardedAdUnitId(), "ca-app-pub-3940256099942544/5224354917");
}

// The outcomes of the first loads, in order; a bad entry is named by its place and left out.
TEST(AdSettings, LoadOutcomesInOrder) {
    TempFolder folder;
    // The unit id is given because its absence would add a problem of its own to the list below.
    Opened opened = open(folder, R"({"rewardedAdUnitId": "u", "loads": ["fill", "noFill",
        {"error": "Network error."}, "noAd", "maybe", {"error": 3}, 7]})");
    ASSERT_TRUE(opened.project);
    // Places count from zero over the whole array, good entries included, so the first bad one is
    // loads[4].
    EXPECT_EQ(opened.problems,
              (std::vector<std::string>{
                  "project.json:2:46: ads.loads[4]: expected \"fill\", \"noFill\", \"noAd\" or {\"error\": "
                  "DESCRIPTION}, got 'maybe'",
                  "project.json:2:55: ads.loads[5]: expected \"fill\", \"noFill\", \"noAd\" or {\"error\": "
                  "DESCRIPTION}, got object",
                  "project.json:2:69: ads.loads[6]: expected \"fill\", \"noFill\", \"noAd\" or {\"error\": "
                  "DESCRIPTION}, got 7",
              }));
    test::TestEngine t;
    opened.project->apply(t.engine);
    using Kind = AdLoadOutcome::Kind;
    // The four good entries keep their order. "noFill" is turned into an error with a fixed text,
    // while "noAd" is a kind of its own.
    EXPECT_EQ(
        t.engine.simulatedAds().settings().loads,
        (std::vector<AdLoadOutcome>{
            {Kind::Fill, ""}, {Kind::Error, "No fill."}, {Kind::Error, "Network error."}, {Kind::NoAd, ""}}));
}

TEST(AdSettings, ProblemsNameTheMemberAndBadMembersKeepTheirDefaults) {
    TempFolder folder;
    // The line break and the indent inside the raw string are part of the JSON, so indenting its
    // second line differently would change the expected columns.
    Opened opened = open(folder, R"({"fill": "yes", "loadDelayFrames": -1, "canShow": 1, "rewardType": "",
        "rewardAmount": -5, "rewardBeforeClose": null, "rewardedAdUnitId": 7, "colour": "red"})");
    ASSERT_TRUE(opened.project);
    // Problems come in the order of the members. A bad value is located at the value, as column 48
    // for "yes", but an unknown member at its name.
    EXPECT_EQ(opened.problems,
              (std::vector<std::string>{
                  "project.json:1:48: ads.fill: expected true or false, got string",
                  "project.json:1:74: ads.loadDelayFrames: expected a whole number of frames "
                  "0..100000, got -1",
                  "project.json:1:89: ads.canShow: expected true or false, got 1",
                  "project.json:1:106: ads.rewardType: expected a non-empty string, got an empty string",
                  "project.json:2:25: ads.rewardAmount: expected a number 0 or more, got -5",
                  "project.json:2:50: ads.rewardBeforeClose: expected true or false, got null",
                  "project.json:2:76: ads.rewardedAdUnitId: expected a non-empty string, got 7",
                  "project.json:2:79: ads.colour: unknown member",
              }));
    test::TestEngine t;
    opened.project->apply(t.engine);
    // Comparing with a fresh object keeps this test valid if the default values change.
    const SimulatedAdSettings defaults;
    const SimulatedAdSettings& s = t.engine.simulatedAds().settings();
    EXPECT_EQ(s.fill, defaults.fill);
    EXPECT_EQ(s.loadDelayFrames, defaults.loadDelayFrames);
    EXPECT_EQ(s.rewardType, defaults.rewardType);
    EXPECT_EQ(s.rewardAmount, defaults.rewardAmount);

    const std::pair<std::string, std::string> more[] = {
        {R"([])", "project.json:1:39: ads: expected an object, got array"},
        {R"({"loadDelayFrames": 1.5, "rewardAmount": "ten"})",
         "project.json:1:59: ads.loadDelayFrames: expected a whole number of frames 0..100000, got 1.5"},
        {R"({})",
         "project.json:1:39: ads.rewardedAdUnitId: missing; the game's loads go out with no ad unit id"},
    };
    for (const auto& [ads, first] : more) {
        SCOPED_TRACE(ads);
        TempFolder other;
        Opened o = open(other, ads);
        ASSERT_TRUE(o.project);
        ASSERT_FALSE(o.problems.empty());
        // Only the first problem is compared, as more may follow: the second entry also has a bad
        // rewardAmount.
        EXPECT_EQ(o.problems.front(), first);
    }
}

} // namespace
} // namespace lantern
