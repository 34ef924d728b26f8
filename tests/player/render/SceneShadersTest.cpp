/*
 * Builds the lit shader programs and checks that they are kept, told apart and limited in their
 * lights. A 1 x 1 offscreen target comes first, then one SceneShaders object is asked for twelve
 * variants, twice each, and last for three it must refuse. All the calls share one error string,
 * so it is cleared before each refusal is read.
 */
#include "player/render/SceneShaders.h"

#include "tests/player/render/OffscreenTarget.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lantern {
namespace {

TEST(SceneShaders, EveryKindOfSurfaceBuildsAtTheEndsOfTheLightCounts) {
    test::OffscreenTarget target(1, 1);
    ASSERT_TRUE(target.ready());
    std::string error;
    auto shaders = SceneShaders::create(error);
    ASSERT_TRUE(shaders) << error;
    // No light at all, every light of one sort, and a mix: each with and without fog somewhere.
    const std::vector<std::pair<int, int>> counts{
        {0, 0}, {SceneShaders::kMaxLights, 0}, {0, SceneShaders::kMaxLights}, {3, 5}};
    std::set<std::size_t> slots;
    for (SurfaceKind kind : {SurfaceKind::Textured, SurfaceKind::Plain, SurfaceKind::Mirror})
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // Fog goes with the even entries: no light and all local lights have it, all
            // directional lights and the 3 + 5 mix do not.
            const LitVariant v{kind, counts[i].first, counts[i].second, i % 2 == 0};
            const std::string what = "kind " + std::to_string(static_cast<int>(kind)) + ", lights " +
                                     std::to_string(v.directional) + "+" + std::to_string(v.local);
            const LitProgram* program = shaders->lit(v, error);
            ASSERT_TRUE(program) << what << ": " << error;
            EXPECT_GE(program->uniforms.viewProjection, 0) << what;
            EXPECT_EQ(shaders->lit(v, error), program) << what << ": built once";
            EXPECT_LT(SceneShaders::indexOf(v), SceneShaders::kVariants) << what;
            slots.insert(SceneShaders::indexOf(v));
        }
    // Three kinds times four light counts make 12; the set drops duplicates, so two variants
    // sharing a slot would leave fewer.
    EXPECT_EQ(slots.size(), 12u) << "each variant has a slot of its own";

    // A negative count, a sum over the limit though each count is within it (5 + 4 = 9), and one
    // count over it alone.
    for (const auto& [directional, local] : std::vector<std::pair<int, int>>{{-1, 0}, {5, 4}, {0, 9}}) {
        error.clear();
        EXPECT_FALSE(shaders->lit({SurfaceKind::Plain, directional, local, false}, error));
        EXPECT_NE(error.find("at most 8"), std::string::npos) << error;
    }
}

} // namespace
} // namespace lantern
