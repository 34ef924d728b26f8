/*
 * Builds a small scene in code and checks the exact text that the render-related dump subjects
 * print for it: an object's material, its light, the scene lighting and the list of camera
 * renders. The renders are dumped both before and after the one frame that is run, because that
 * list is filled by running a frame. The other subjects read the objects as they stand when asked.
 */
#include "player/Dump.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "tests/player/DumpLines.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::dump;
using testing::ElementsAre;

TEST(RenderDump, MaterialLightSceneLightingAndTheFramesRenders) {
    test::TestEngine t;
    World& world = t.world();
    auto* pond = world.createObject("Pond")->addComponent<Renderer>();
    pond->sharedMaterials = {std::make_shared<Material>("Water", "FX/Mirror", std::vector<std::string>{})};
    world.createObject("Rock")->addComponent<Renderer>();
    GameObject* sun = world.createObject("Sun");
    auto* light = sun->addComponent<Light>();
    light->lightType = LightType::Directional;
    light->intensity = 0.5f;
    t.engine.graphics().renderSettings().sun = light;
    world.createObject("Main Camera")->addComponent<Camera>();

    // No frame has run yet, so there is no camera render to list, although the camera already
    // exists.
    EXPECT_THAT(dump(t, {"renders"}), ElementsAre("dump renders = none"));
    t.run(1);
    // Reading material() gives Pond a copy of its own, hence "Water (Instance)" in the dump; the
    // texture is set on that copy.
    pond->material()->setTexture(
        "_ReflectionTex",
        MaterialTexture{{}, t.engine.graphics().createRenderTexture(8, 8, 16, "__SurfaceReflection1")});
    EXPECT_THAT(
        dump(t, {"Pond", "material"}),
        ElementsAre("dump Pond material = \"Water (Instance)\" shader=FX/Mirror color=(1.0, 1.0, 1.0, 1.0) "
                    "_ReflectionTex=__SurfaceReflection1"));
    // Rock has a Renderer without a material and reads null; Sun has no Renderer at all and reads
    // none.
    EXPECT_THAT(dump(t, {"Rock", "material"}), ElementsAre("dump Rock material = null"));
    EXPECT_THAT(dump(t, {"Sun", "material"}), ElementsAre("dump Sun material = none"));
    EXPECT_THAT(
        dump(t, {"Sun", "light"}),
        ElementsAre(
            "dump Sun light = type=Directional intensity=0.5 color=(1.0, 1.0, 1.0, 1.0) enabled=true"));
    EXPECT_THAT(dump(t, {"Pond", "light"}), ElementsAre("dump Pond light = none"));
    EXPECT_THAT(dump(t, {"lighting"}), ElementsAre("dump lighting = ambient=(0.2, 0.2, 0.2, 1.0) fog=false "
                                                   "fogColor=(0.5, 0.5, 0.5, 1.0) sun=Sun"));
    EXPECT_THAT(dump(t, {"renders"}),
                ElementsAre("dump renders = \"Main Camera\" target=screen renderers=2 manual=false"));
}

} // namespace
} // namespace lantern
