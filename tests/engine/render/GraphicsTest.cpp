/*
 * Runs cameras over small worlds and compares what they drew with two records. Probes on the drawn
 * objects append to a trace from their render callback, which shows the order in which cameras
 * reach objects, while the graphics object's history holds a record per render, with its camera,
 * target, mask and renderer count. Callbacks may also act in the middle of a pass, by rendering
 * another camera or destroying things, and the current camera must come out right afterwards. The
 * remaining tests cover allocation in a steady pass, edit mode, and the size checks and lifetime
 * of render textures.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lantern;

namespace {

// Records "label@camera" each time a camera is about to draw its object, and can act then.
class RenderProbe : public Component {
public:
    std::string label;
    // Points at a vector the test owns. It must be set before the object is first drawn, since the
    // callback writes through it without a check.
    std::vector<std::string>* trace = nullptr;
    // Empty by default. When set, it runs after the trace entry is added, so a callback that
    // destroys something has still left its own entry.
    std::function<void(RenderProbe&)> action;

    void onWillRenderObject() override {
        // Looked up on each call, because one frame can bring the same object here under several
        // cameras, nested ones included.
        Camera* current = engine().graphics().currentCamera();
        trace->push_back(label + "@" + (current ? current->gameObject().name() : std::string("none")));
        if (action)
            action(*this);
    }
};

// Redeclares nothing but the constant, so the two probe types differ solely in whether they hear
// callbacks while the engine is not playing.
class EditModeRenderProbe : public RenderProbe {
public:
    static constexpr bool runsInEditMode = true;
};

// Gives each test its own engine and trace. Tests add cameras and drawn objects, call frame(),
// then compare the trace and cameraOrder() with the expected lists.
class GraphicsTest : public testing::Test {
protected:
    // The default mask has all 32 layer bits set, so a camera reaches every layer unless a test
    // narrows it.
    Camera* addCamera(const std::string& name, float depth, std::uint32_t mask = 0xffffffffu) {
        GameObject* object = t.world().createObject(name);
        auto* camera = object->addComponent<Camera>();
        camera->depth = depth;
        camera->cullingMask = mask;
        return camera;
    }
    // Adds the renderer as well as the probe, since it is the renderer that makes a camera draw
    // the object and so call the probe. The label equals the object's name, which lets trace
    // entries be read as "object@camera".
    template <class P = RenderProbe> P* addDrawn(const std::string& name, int layer = 0) {
        GameObject* object = t.world().createObject(name);
        object->setLayer(layer);
        object->addComponent<Renderer>();
        auto* probe = object->addComponent<P>();
        probe->label = name;
        probe->trace = &trace;
        return probe;
    }
    // Flattens the history to camera names in the order the renders began, marking those that came
    // from a render() call rather than from the frame's own pass.
    std::vector<std::string> cameraOrder() {
        std::vector<std::string> out;
        for (const RenderRecord& r : t.engine.graphics().renders())
            out.push_back(r.camera + (r.manual ? " (manual)" : ""));
        return out;
    }
    // Empties both records before running, so the expectations that follow see one frame and
    // nothing left from an earlier one.
    void frame() {
        trace.clear();
        t.engine.graphics().clearHistory();
        t.run(1);
    }

    test::TestEngine t;
    std::vector<std::string> trace;
};

TEST_F(GraphicsTest, CamerasRenderByDepthAndReachTheRenderersTheirMaskHolds) {
    addCamera("Late", 2.0f);
    // 1u << 8 sets bit 8 alone, so this camera skips Ground on layer 0 and draws just Special.
    addCamera("First", -1.0f, 1u << 8); // only layer 8
    addCamera("SameDepthA", 0.0f);
    addCamera("SameDepthB", 0.0f);
    addDrawn("Ground", 0);
    addDrawn("Special", 8);
    RenderProbe* hidden = addDrawn("Hidden", 0);
    hidden->gameObject().getComponent<Renderer>()->setEnabled(false);
    RenderProbe* inactive = addDrawn("Inactive", 0);
    inactive->gameObject().setActive(false);
    // A camera that is off renders only when code asks it to.
    addCamera("Off", -5.0f)->setEnabled(false);

    frame();
    // Depths -1, 0, 0, 2 in rising order. The two cameras at depth 0 keep the order in which they
    // were created.
    EXPECT_EQ(cameraOrder(), (std::vector<std::string>{"First", "SameDepthA", "SameDepthB", "Late"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"Special@First", "Ground@SameDepthA", "Special@SameDepthA",
                                               "Ground@SameDepthB", "Special@SameDepthB", "Ground@Late",
                                               "Special@Late"}));
    const auto& renders = t.engine.graphics().renders();
    EXPECT_EQ(renders[0].renderers, 1);
    EXPECT_EQ(renders[1].renderers, 2);
    EXPECT_EQ(renders[0].cullingMask, 1u << 8);
    EXPECT_FALSE(renders[0].manual);
    EXPECT_EQ(renders[0].target, "");
    EXPECT_EQ(t.engine.graphics().currentCamera(), nullptr);

    // Depth is read at every pass.
    t.world().findByPath("Late")->getComponent<Camera>()->depth = -9.0f;
    frame();
    EXPECT_EQ(cameraOrder().front(), "Late");
}

TEST_F(GraphicsTest, AManualRenderInsideACallbackNestsAndPutsTheCurrentCameraBack) {
    addCamera("Main", 0.0f);
    // The mask leaves out layer 0, where the mirror is, so the nested render cannot call the
    // mirror's action again and recurse.
    Camera* hidden = addCamera("Hidden", 0.0f, 1u << 3);
    hidden->setEnabled(false);
    hidden->targetTexture = t.engine.graphics().createRenderTexture(256, 256, 16, "__SurfaceReflection7");
    RenderProbe* mirror = addDrawn("Mirror", 0);
    addDrawn("Seen", 3);
    mirror->action = [&](RenderProbe& self) {
        // Runs the whole nested pass before returning, so the next line sees whichever camera is
        // current once that pass has ended.
        hidden->render();
        self.trace->push_back("after@" + self.engine().graphics().currentCamera()->gameObject().name());
    };

    frame();
    // Main is halfway through its objects when Hidden renders. Its pass then goes on to Seen,
    // which therefore appears twice, once for each camera.
    EXPECT_EQ(trace, (std::vector<std::string>{"Mirror@Main", "Seen@Hidden", "after@Main", "Seen@Main"}));
    // A record is added when its render starts, so Main comes before Hidden although Hidden
    // finishes first.
    EXPECT_EQ(cameraOrder(), (std::vector<std::string>{"Main", "Hidden (manual)"}));
    const auto& renders = t.engine.graphics().renders();
    EXPECT_EQ(renders[0].renderers, 2);
    EXPECT_EQ(renders[1].renderers, 1);
    EXPECT_EQ(renders[1].target, "__SurfaceReflection7");
    EXPECT_EQ(t.engine.graphics().currentCamera(), nullptr);

    // Outside any pass a manual render sets and clears the current camera the same way.
    trace.clear();
    hidden->render();
    EXPECT_EQ(trace, std::vector<std::string>{"Seen@Hidden"});
    EXPECT_EQ(t.engine.graphics().currentCamera(), nullptr);
}

TEST_F(GraphicsTest, CamerasRenderingEachOtherStopAtTheNestingLimitWithOneWarning) {
    Camera* main = addCamera("Main", 0.0f);
    RenderProbe* loop = addDrawn("Loop", 0);
    // The camera sees the object whose callback renders it, so each level starts one more until
    // the limit refuses.
    loop->action = [main](RenderProbe&) { main->render(); };

    frame();
    // With a single object in view each render starts at most one more. The frame's own render and
    // seven nested ones make 8 records, and the ninth attempt is refused with a warning and leaves
    // no record.
    EXPECT_EQ(t.engine.graphics().renders().size(), static_cast<std::size_t>(Graphics::kMaxRenderDepth));
    EXPECT_EQ(
        t.log.texts(LogLevel::Warning),
        std::vector<std::string>{"Camera on 'Main': render refused, 8 renders are already nested (a camera "
                                 "rendering itself, or cameras rendering each other?)."});
    EXPECT_EQ(t.engine.graphics().currentCamera(), nullptr);

    // The depth count unwinds: the next frame nests as deep again, no deeper, and the loop is not
    // reported again.
    t.log.clear();
    frame();
    EXPECT_EQ(t.engine.graphics().renders().size(), static_cast<std::size_t>(Graphics::kMaxRenderDepth));
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty());
}

TEST_F(GraphicsTest, DestroyedCamerasAndRenderersLeaveThePassAtOnce) {
    addCamera("A", 0.0f);
    Camera* b = addCamera("B", 1.0f);
    RenderProbe* first = addDrawn("First", 0);
    RenderProbe* second = addDrawn("Second", 0);
    // Inside A's render: the second renderer and camera B go at once.
    first->action = [&](RenderProbe& self) {
        // The guard matters if B does render: without it, a second call would use objects that are
        // already destroyed.
        if (self.engine().graphics().currentCamera()->gameObject().name() != "A")
            return;
        // Second comes after First in A's pass and B comes after A in the frame, so both are
        // destroyed while still waiting for their turn.
        t.world().destroyNow(second->gameObject());
        t.world().destroyNow(b->gameObject());
    };
    frame();
    EXPECT_EQ(trace, std::vector<std::string>{"First@A"});
    EXPECT_EQ(cameraOrder(), std::vector<std::string>{"A"});

    // A camera whose callback destroys it ends its render there; the current camera reads empty
    // rather than pointing at what was destroyed.
    first->action = [](RenderProbe& self) {
        // Passes the camera component, not its object, while that camera's own pass is still on
        // the stack.
        self.gameObject().world().destroyNow(*self.engine().graphics().currentCamera());
    };
    addDrawn("Third", 0);
    frame();
    // First's entry was written before its action ran. Third is missing because the pass stopped
    // once its camera was gone.
    EXPECT_EQ(trace, std::vector<std::string>{"First@A"});
    EXPECT_TRUE(t.engine.graphics().cameras().empty());
    EXPECT_EQ(t.engine.graphics().currentCamera(), nullptr);
    // First and Third remain, since losing the last camera does not unregister renderers.
    EXPECT_EQ(t.engine.graphics().renderers().size(), 2u);
}

TEST_F(GraphicsTest, TheHistoryKeepsTheLatestRendersInOrderAndEachReusedRecordIsWrittenAnew) {
    Graphics& graphics = t.engine.graphics();
    GameObject* rig = t.world().createObject("Rig");
    Camera* eye = addCamera("Eye", 0.0f);
    eye->transform().setParent(&rig->transform());
    eye->targetTexture = graphics.createRenderTexture(64, 64, 16, "view");
    RenderProbe* mirror = addDrawn("Mirror", 0);
    // Its mask excludes the mirror's layer 0, so the nested render draws nothing and each frame
    // adds exactly two records.
    Camera* hidden = addCamera("Hidden", 0.0f, 1u << 3);
    hidden->setEnabled(false);
    mirror->action = [hidden](RenderProbe&) { hidden->render(); };
    // Two renders a frame (the camera's and the nested one) wrap the ring more than once.
    const int frames = static_cast<int>(Graphics::historyLimit) + 7;
    t.run(frames);
    eye->targetTexture = nullptr; // the next records reuse ones that named a target
    t.run(3);
    const RenderHistory& renders = graphics.renders();
    ASSERT_EQ(renders.size(), Graphics::historyLimit);
    EXPECT_EQ(graphics.renderCount(), 2u * static_cast<std::size_t>(frames + 3));
    const std::int64_t last = t.engine.time().frameCount();
    for (std::size_t i = 0; i < renders.size(); ++i) {
        const RenderRecord& r = renders[i];
        // Eye's render starts before the nested one, so even indices are Eye's. This relies on the
        // history holding an even number of records.
        const bool outer = i % 2 == 0;
        SCOPED_TRACE(i);
        // Counts back from the newest record, two to a frame: for the last two indices the
        // division gives 1/2 and 0/2, both 0, so they belong to the latest frame, and the pair
        // before gives 1.
        EXPECT_EQ(r.frame, last - static_cast<std::int64_t>((renders.size() - 1 - i) / 2));
        // The record holds the path from the root, "Rig/Eye", where the probes' trace uses the
        // bare object name.
        EXPECT_EQ(r.camera, outer ? "Rig/Eye" : "Hidden");
        EXPECT_EQ(r.manual, !outer);
        EXPECT_EQ(r.renderers, outer ? 1 : 0) << "filled in after the nested render pushed its own";
        // The last three frames, last - 2 to last, ran without a target. A name there would have
        // been left over from the record's earlier use.
        EXPECT_EQ(r.target, outer && r.frame <= last - 3 ? "view" : "");
    }
    // Compares addresses, so back() and the iterator must agree on the same stored record even
    // when the ring has wrapped.
    EXPECT_EQ(&renders.back(), &*std::next(renders.begin(), static_cast<std::ptrdiff_t>(renders.size() - 1)));

    graphics.clearHistory();
    EXPECT_TRUE(renders.empty());
    t.run(1);
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders.front().camera, "Rig/Eye");
    EXPECT_EQ(renders.back().camera, "Hidden");
}

// Notes each render of its object, allocating nothing.
class RenderCount : public Component {
public:
    int seen = 0;
    Camera* hidden = nullptr; // rendered from the callback when set
    void onWillRenderObject() override {
        ++seen;
        if (hidden)
            hidden->render();
    }
};

TEST(GraphicsSteadyPass, ARenderPassAllocatesNothingOnceItsListsHaveGrown) {
    test::TestEngine t;
    Graphics& graphics = t.engine.graphics();
    // These names are longer than the buffer common std::string implementations keep inside the
    // object, so building a camera's path afresh in each pass would show up as an allocation.
    GameObject* rig = t.world().createObject("A Camera Rig With A Long Name");
    GameObject* eye = t.world().createObject("The Main Camera Of The Scene");
    eye->transform().setParent(&rig->transform());
    eye->addComponent<Camera>();
    GameObject* second = t.world().createObject("Second Camera");
    second->addComponent<Camera>()->depth = 1.0f;
    Camera* hidden = t.world().createObject("Hidden Reflection Camera")->addComponent<Camera>();
    hidden->setEnabled(false);
    hidden->cullingMask = ~(1u << 4); // not the mirror itself
    hidden->targetTexture = graphics.createRenderTexture(64, 64, 16, "__SurfaceReflection1");
    RenderCount* mirror = nullptr;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = t.world().createObject("Crate " + std::to_string(i));
        o->addComponent<Renderer>();
        // Picks crates 0, 10, 20, 30 and 40, so the pass also makes callbacks that do nothing but
        // count. Crate 5 becomes the mirror and sits alone on layer 4.
        if (i % 10 == 0)
            o->addComponent<RenderCount>();
        if (i == 5) {
            o->setLayer(4);
            mirror = o->addComponent<RenderCount>();
        }
    }
    mirror->hidden = hidden;
    // Past the history's capacity, so that its records are reused from here on.
    for (std::size_t i = 0; i < Graphics::historyLimit; ++i)
        graphics.renderFrame();
    // Created after the warm-up, so that growth is not counted. No expectation may come between
    // here and the check, as it could allocate.
    test::AllocationCounter counter;
    for (int i = 0; i < 20; ++i)
        graphics.renderFrame();
    EXPECT_EQ(counter.count(), 0u);
    // Two calls a pass and not four, because the hidden camera's mask leaves out layer 4.
    EXPECT_EQ(mirror->seen, 2 * static_cast<int>(Graphics::historyLimit + 20)) << "by both cameras";
    EXPECT_EQ(graphics.renderCount(), 4 * (Graphics::historyLimit + 20)) << "each with the nested render";
}

TEST(GraphicsEditMode, OnlyEditModeTypesHearTheRenderCallbacks) {
    test::TestEngine t;
    t.engine.setPlaying(false);
    std::vector<std::string> trace;
    t.world().createObject("Camera")->addComponent<Camera>();
    GameObject* surface = t.world().createObject("Surface");
    surface->addComponent<Renderer>();
    auto* game = surface->addComponent<RenderProbe>();
    auto* tool = surface->addComponent<EditModeRenderProbe>();
    game->label = "game";
    tool->label = "tool";
    // The game probe gets a trace too, so a wrong call would show up as an extra entry instead of
    // writing through a null pointer.
    game->trace = tool->trace = &trace;

    t.run(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"tool@Camera", "tool@Camera"}));
    // Both frames rendered, so the game probe was silent because of its type and not for want of a
    // pass.
    EXPECT_EQ(t.engine.graphics().renders().size(), 2u);
}

TEST(RenderTextures, SizesAndDepthAreCheckedAndReleasedTexturesLeaveTheLiveList) {
    test::TestEngine t;
    Graphics& graphics = t.engine.graphics();
    // The size and depth asked for, what the texture must end up with, and the exact warnings in
    // order. An empty list means the request is accepted silently.
    struct Case {
        int width, height, depth;
        int wantWidth, wantHeight, wantDepth;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {512, 256, 16, 512, 256, 16, {}},
        {0,
         -4,
         0,
         1,
         1,
         0,
         {"Render texture 'rt': width 0 is out of range 1..16384 pixels; using 1.",
          "Render texture 'rt': height -4 is out of range 1..16384 pixels; using 1."}},
        {100000,
         64,
         24,
         16384,
         64,
         24,
         {"Render texture 'rt': width 100000 is out of range 1..16384 pixels; using 16384."}},
        {64,
         64,
         15,
         64,
         64,
         24,
         {"Render texture 'rt': depth buffer of 15 bits is not 0, 16, 24 or 32; using 24."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " depth " << c.depth);
        t.log.clear();
        // Held by this local alone, so each case's texture is gone before the live list is counted
        // further down.
        RenderTexturePtr texture = graphics.createRenderTexture(c.width, c.height, c.depth, "rt");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), c.wantWidth);
        EXPECT_EQ(texture->height(), c.wantHeight);
        EXPECT_EQ(texture->depthBits(), c.wantDepth);
        EXPECT_EQ(t.log.texts(LogLevel::Warning), c.warnings);
    }

    RenderTexturePtr kept = graphics.createRenderTexture(1024, 1024, 16, "__SurfaceReflection3");
    kept->isPowerOfTwo = true;
    EXPECT_TRUE(kept->sizeIsPowerOfTwo());
    // The temporary dies at the end of this statement and so does not count as live.
    EXPECT_FALSE(graphics.createRenderTexture(100, 64, 16)->sizeIsPowerOfTwo());
    RenderTexturePtr released = graphics.createRenderTexture(64, 64, 16, "gone");
    const Ref<RenderTexture> ref = released.get();
    ASSERT_EQ(graphics.liveRenderTextures().size(), 2u); // the ones nobody holds are gone already
    released->release();
    EXPECT_TRUE(released->released());
    // The shared pointer still keeps the object in memory, so the reference turns empty through
    // release() itself and not through deletion.
    EXPECT_FALSE(ref);
    ASSERT_EQ(graphics.liveRenderTextures().size(), 1u);
    EXPECT_EQ(graphics.liveRenderTextures().front(), kept);

    // A camera whose target was released renders to the screen.
    GameObject* object = t.world().createObject("Cam");
    auto* camera = object->addComponent<Camera>();
    camera->targetTexture = released;
    t.run(1);
    EXPECT_EQ(graphics.renders().back().target, "");
}

} // namespace
