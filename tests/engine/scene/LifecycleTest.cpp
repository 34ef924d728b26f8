/*
 * Checks which callbacks a component gets, how often and in what order, from construction through
 * activation and frames to destruction. Probes write entries such as "A.created" into a shared
 * trace; a test acts on the world, runs frames where it needs them and compares the trace with an
 * exact list. Objects made by building or by a scene builder stay silent until they are brought
 * up, while a component added to a live object starts at once. Actions attached to probes edit the
 * world from inside a callback, to check that the walk in progress copes. The last test looks at
 * the registered callback flags instead of a trace.
 */
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/support/CodePrefab.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::addProbe;
using test::only;
using test::Probe;
using test::TickProbe;
using testing::ElementsAre;
using testing::IsEmpty;

class LifecycleTest : public testing::Test {
protected:
    World& world() { return t.world(); }
    // An object under construction, as a loader makes it: no callbacks until bringUp.
    GameObject* building(std::string name, GameObject* parent = nullptr) {
        return world().createObject(std::move(name), nullptr, parent, false);
    }
    // Loads a one-scene list through the scene manager, as the player starts a game.
    void loadScene(SceneBuilder build) {
        t.engine.scenes().setSceneList({SceneEntry{"Level", std::move(build)}});
        // A failed ASSERT returns from this helper only, not from the calling test, which then
        // goes on to its own checks.
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
    }
    // Hands over the entries and leaves the trace empty, so the next expectation starts from this
    // point.
    std::vector<std::string> take() { return std::exchange(trace, {}); }
    // Unloads everything and forgets its trace, between the cases of a table that each load.
    void clearWorld() {
        for (Scene* scene : world().scenes())
            world().unloadScene(*scene);
        // The trace is cleared after this frame, not before, so that whatever the unload and the
        // frame record is dropped too.
        t.run(1);
        trace.clear();
    }

    std::vector<std::string> trace; // outlives the engine, whose teardown is traced too
    test::TestEngine t;
};

TEST_F(LifecycleTest, CreatedOnceBeforeTheFirstEnableAlsoWhenTheComponentIsDisabled) {
    GameObject* o = building("O");
    addProbe(*o, "A", trace);
    Probe* b = addProbe(*o, "B", trace);
    // Disabled before bringUp: B still gets its created callback along with A, but its enabled
    // callback waits for setEnabled(true).
    b->setEnabled(false);
    EXPECT_THAT(trace, IsEmpty()); // under construction
    world().bringUp(*o);
    EXPECT_THAT(take(), ElementsAre("A.created", "A.enabled", "B.created"));
    EXPECT_FALSE(b->live());

    b->setEnabled(true);
    // Toggling the object reaches both probes in the order they were added, and created is not
    // repeated.
    o->setActive(false);
    o->setActive(true);
    EXPECT_THAT(take(), ElementsAre("B.enabled", "A.disabled", "B.disabled", "A.enabled", "B.enabled"));

    // Added to a live object: created and enabled at once.
    addProbe(*o, "C", trace);
    EXPECT_THAT(take(), ElementsAre("C.created", "C.enabled"));
}

TEST_F(LifecycleTest, ObjectThatStartsInactiveIsCreatedAtItsFirstActivation) {
    GameObject* parent = building("Parent");
    GameObject* child = building("Child", parent);
    GameObject* self = building("Self");
    // Set before bringUp, so bringing the objects up finds nothing active and no callback runs,
    // not even after two frames. Child keeps its own active flag and is held back by its parent
    // alone.
    parent->setActive(false);
    self->setActive(false);
    addProbe(*parent, "P", trace);
    addProbe(*child, "C", trace);
    addProbe(*self, "S", trace);
    world().bringUp(*parent);
    world().bringUp(*self);
    t.run(2);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    // Self is activated before Parent, although it was made later. Both the created callbacks and
    // the first frames follow this order of activation.
    self->setActive(true);
    parent->setActive(true);
    EXPECT_THAT(take(),
                ElementsAre("S.created", "S.enabled", "P.created", "P.enabled", "C.created", "C.enabled"));
    t.run(1);
    EXPECT_THAT(take(), ElementsAre("S.firstFrame", "P.firstFrame", "C.firstFrame"));
}

TEST_F(LifecycleTest, EnabledAndDisabledFollowTheComponentItsObjectAndItsParent) {
    GameObject* parent = world().createObject("P");
    GameObject* child = world().createObject("C", nullptr, parent);
    Probe* p = addProbe(*parent, "P", trace);
    Probe* c = addProbe(*child, "C", trace);
    // Drops the created and enabled entries from the setup; the table starts with both probes
    // live.
    take();

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The steps build on each other: each starts in the state the one before left. For example,
    // the first "deactivate P" reports P alone because C is already disabled, and enabling C under
    // the inactive parent reports nothing until P is active again. A callback marks a change of
    // the combined state of component, object and parents, not of a single flag.
    const std::vector<Step> steps = {
        {"disable C", [&] { c->setEnabled(false); }, {"C.disabled"}},
        {"disable C again", [&] { c->setEnabled(false); }, {}},
        {"deactivate P", [&] { parent->setActive(false); }, {"P.disabled"}},
        {"enable C under an inactive parent", [&] { c->setEnabled(true); }, {}},
        {"activate P", [&] { parent->setActive(true); }, {"P.enabled", "C.enabled"}},
        {"deactivate C's object", [&] { child->setActive(false); }, {"C.disabled"}},
        {"deactivate P", [&] { parent->setActive(false); }, {"P.disabled"}},
        {"activate C's object under an inactive parent", [&] { child->setActive(true); }, {}},
        {"activate P", [&] { parent->setActive(true); }, {"P.enabled", "C.enabled"}},
        {"disable P's component only", [&] { p->setEnabled(false); }, {"P.disabled"}},
        {"enable P's component", [&] { p->setEnabled(true); }, {"P.enabled"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(take(), step.expected) << step.what;
    }
}

TEST_F(LifecycleTest, FirstFrameRunsOnceAtTheStartOfTheNextFrameBeforeAnyTick) {
    const double dt = 0.02; // one physics step per frame
    bool spawned = false;
    TickProbe* s =
        addProbe<TickProbe>(*world().createObject("Spawner"), "S", trace,
                            {{"frame", [&](Probe&) {
                                  // Without this guard S would spawn another object in each frame
                                  // and the later traces would not match.
                                  if (!spawned) {
                                      spawned = true;
                                      addProbe<TickProbe>(*world().createObject("New"), "N", trace);
                                  }
                              }}});
    EXPECT_THAT(take(), ElementsAre("S.created", "S.enabled"));

    t.run(1, dt);
    // The component made during the frame ticks in no phase of that frame.
    EXPECT_THAT(take(), ElementsAre("S.firstFrame", "S.physicsStep", "S.frame", "N.created", "N.enabled",
                                    "S.afterFrame", "S.overlay"));
    // N's first frame comes before S's physics step, so pending first frames are handled ahead of
    // all phases. Within a phase S stays ahead of N, which joined later.
    t.run(1, dt);
    EXPECT_THAT(take(), ElementsAre("N.firstFrame", "S.physicsStep", "N.physicsStep", "S.frame", "N.frame",
                                    "S.afterFrame", "N.afterFrame", "S.overlay", "N.overlay"));

    // Once only: re-enabling does not repeat it.
    s->setEnabled(false);
    s->setEnabled(true);
    t.run(1, dt);
    // N ticks in this frame as well; the filter keeps the entries labelled S.
    EXPECT_THAT(only(take(), {"S"}), ElementsAre("S.disabled", "S.enabled", "S.physicsStep", "S.frame",
                                                 "S.afterFrame", "S.overlay"));
}

TEST_F(LifecycleTest, FirstFrameIsSkippedWhileNotLiveAndComesAtTheNextLiveFrame) {
    Probe* p = addProbe(*world().createObject("O"), "A", trace);
    p->setEnabled(false); // disabled before its first frame
    // Two frames pass while the probe is disabled. Its first frame is neither run nor lost: it
    // stays due, comes in the first frame after enabling, and the second of those frames does not
    // repeat it.
    t.run(2);
    p->setEnabled(true);
    t.run(2);
    EXPECT_THAT(take(), ElementsAre("A.created", "A.enabled", "A.disabled", "A.enabled", "A.firstFrame"));
}

TEST_F(LifecycleTest, EveryObjectOfALoadedSceneIsCreatedAndEnabledBeforeAnyFirstFrame) {
    bool laterRootExisted = false;
    t.engine.scenes().sceneLoaded().addListener(
        [&](Scene& scene) { trace.push_back("loaded " + scene.name); });
    // Each object is made with the last argument false, so nothing comes up while the builder
    // runs. The manager brings the roots up after it returns, going through Root1 and everything
    // below it before Root2.
    loadScene([&](World& w, Scene& scene) {
        GameObject* root1 = w.createObject("Root1", &scene, nullptr, false);
        GameObject* c1 = w.createObject("C1", &scene, root1, false);
        GameObject* c2 = w.createObject("C2", &scene, root1, false);
        GameObject* g = w.createObject("G", &scene, c2, false);
        GameObject* root2 = w.createObject("Root2", &scene, nullptr, false);
        // Objects later in file order exist already (fields set), though not yet created.
        addProbe(*root1, "R1", trace, {{"created", [&](Probe& p) {
                                            // Runs while Root1 is being brought up, before Root2
                                            // has had its turn. The lookup must still find Root2
                                            // with its probe attached, so that a created callback
                                            // can refer to objects further on.
                                            GameObject* later = p.engine().world().find("Root2");
                                            laterRootExisted =
                                                later && later->getComponent<Probe>() != nullptr;
                                        }}});
        addProbe(*c1, "C1", trace);
        addProbe(*c2, "C2", trace);
        addProbe(*g, "G", trace);
        addProbe(*root2, "R2", trace);
        return true;
    });
    EXPECT_TRUE(laterRootExisted);
    // The listener's entry comes after the last enabled callback, and the first frames wait for
    // the next run.
    EXPECT_THAT(take(), ElementsAre("R1.created", "R1.enabled", "C1.created", "C1.enabled", "C2.created",
                                    "C2.enabled", "G.created", "G.enabled", "R2.created", "R2.enabled",
                                    "loaded Level"));
    t.run(1);
    EXPECT_THAT(take(), ElementsAre("R1.firstFrame", "C1.firstFrame", "C2.firstFrame", "G.firstFrame",
                                    "R2.firstFrame"));
}

TEST_F(LifecycleTest, CallbackDeactivatingAnObjectDuringActivation) {
    // Scene: A (probes A1, A2), then B (probe B). One callback deactivates one object.
    struct Case {
        const char* name;
        const char* probe;    // whose callback acts
        const char* callback; // "created" or "enabled"
        const char* target;   // the object it deactivates
        // The two lists complement each other: what the deactivation cut off at load comes at
        // reactivation, and created is never repeated. In the first case A1 switches off A in its
        // created callback, so A1.enabled is held back and A2 is not even created; reactivation
        // then gives A1.enabled, A2.created and A2.enabled.
        std::vector<std::string> atLoad;
        std::vector<std::string> atReactivation;
    };
    const std::vector<Case> cases = {
        {"own object while created",
         "A1",
         "created",
         "A",
         {"A1.created", "B.created", "B.enabled"},
         {"A1.enabled", "A2.created", "A2.enabled"}},
        {"own object while enabled",
         "A1",
         "enabled",
         "A",
         {"A1.created", "A1.enabled", "A1.disabled", "B.created", "B.enabled"},
         {"A1.enabled", "A2.created", "A2.enabled"}},
        {"a later object",
         "A1",
         "enabled",
         "B",
         {"A1.created", "A1.enabled", "A2.created", "A2.enabled"},
         {"B.created", "B.enabled"}},
        {"an earlier object",
         "B",
         "enabled",
         "A",
         {"A1.created", "A1.enabled", "A2.created", "A2.enabled", "B.created", "B.enabled", "A1.disabled",
          "A2.disabled"},
         {"A1.enabled", "A2.enabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWorld();
        loadScene([&](World& w, Scene& scene) {
            GameObject* a = w.createObject("A", &scene, nullptr, false);
            GameObject* b = w.createObject("B", &scene, nullptr, false);
            auto actions = [&](const std::string& label) {
                std::map<std::string, Probe::Action> out;
                // Only the probe named in the case gets an action; the others get an empty map.
                // The target is looked up when the callback runs, and its name is copied into the
                // action, which outlives this helper call.
                if (label == c.probe)
                    out[c.callback] = [&w, target = std::string(c.target)](Probe&) {
                        w.findByPath(target)->setActive(false);
                    };
                return out;
            };
            addProbe(*a, "A1", trace, actions("A1"));
            addProbe(*a, "A2", trace, actions("A2"));
            addProbe(*b, "B", trace, actions("B"));
            return true;
        });
        EXPECT_EQ(take(), c.atLoad);
        // The target is inactive by now; findByPath still returns it, whereas find would give
        // null.
        GameObject* target = world().findByPath(c.target);
        // In the first two cases the acting probe sits on the target itself. With its action left
        // in place, the reactivation below could switch the object off again.
        for (Probe* p : target->getComponents<Probe>())
            p->actions.clear();
        target->setActive(true);
        EXPECT_EQ(take(), c.atReactivation);
    }
}

TEST_F(LifecycleTest, ObjectLeavingItsListDuringBringUpSkipsNoSibling) {
    // The first object's onCreated takes it out of its list (its scene's roots or its parent's
    // children); the objects after it must still come up.
    struct Case {
        const char* name;
        bool asChildren; // the three objects are children of one parent, not roots
        // Runs inside the created callback of self; last is the third object, which serves as the
        // new parent in one of the cases.
        std::function<void(World&, GameObject& self, GameObject& last)> act;
    };
    const std::vector<Case> cases = {
        {"root kept across loads", false,
         [](World& w, GameObject& self, GameObject&) { w.keepAcrossLoads(self); }},
        {"root destroyed at once", false,
         [](World& w, GameObject& self, GameObject&) { w.destroyNow(self); }},
        {"root moved under a later root", false,
         [](World&, GameObject& self, GameObject& last) { self.transform().setParent(&last.transform()); }},
        {"child destroyed at once", true,
         [](World& w, GameObject& self, GameObject&) { w.destroyNow(self); }},
        {"child made a root", true,
         [](World&, GameObject& self, GameObject&) { self.transform().setParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWorld();
        loadScene([&](World& w, Scene& scene) {
            // With a null parent the three objects become roots of the scene, so one builder
            // covers both kinds of list.
            GameObject* parent = c.asChildren ? w.createObject("Parent", &scene, nullptr, false) : nullptr;
            GameObject* a = w.createObject("A", &scene, parent, false);
            GameObject* b = w.createObject("B", &scene, parent, false);
            GameObject* last = w.createObject("C", &scene, parent, false);
            // The pointers a and last are captured by value because they are locals of the
            // builder, which has returned by the time the callback runs. The case c outlives the
            // load and can be held by reference.
            addProbe(*a, "A", trace, {{"created", [&w, &c, a, last](Probe&) { c.act(w, *a, *last); }}});
            addProbe(*b, "B", trace);
            addProbe(*last, "C", trace);
            return true;
        });
        // A is filtered out, since its own callbacks depend on what the case did to it. A walk by
        // plain index would jump over B once A has left the list.
        EXPECT_THAT(only(trace, {"B", "C"}), ElementsAre("B.created", "B.enabled", "C.created", "C.enabled"));
        // The trace is not emptied first, so the list after this frame repeats the four earlier
        // entries and adds the first frames.
        t.run(1);
        EXPECT_THAT(only(trace, {"B", "C"}), ElementsAre("B.created", "B.enabled", "C.created", "C.enabled",
                                                         "B.firstFrame", "C.firstFrame"));
    }
}

TEST_F(LifecycleTest, InstantiatedPrefabIsPlacedBeforeItComesUp) {
    // Starts at a value that differs from the expected position, so the check fails if the
    // callback never runs.
    Vec3 seen{-1.0f};
    test::CodePrefab prefab("Crate", [&](World& w, Scene& scene, GameObject* parent) {
        GameObject* root = w.createObject("Crate", &scene, parent, false);
        // Reads the position from inside the created callback. The prefab itself never sets one,
        // so (1, 2, 3) can only be seen here if instantiate places the root before bringing it up.
        addProbe(*root, "R", trace, {{"created", [&seen](Probe& p) { seen = p.transform().position(); }}});
        addProbe(*w.createObject("Lid", &scene, root, false), "L", trace);
        return root;
    });
    GameObject* first = world().instantiate(prefab, Vec3(1, 2, 3), identityRotation());
    EXPECT_EQ(seen, Vec3(1, 2, 3));
    EXPECT_THAT(take(), ElementsAre("R.created", "R.enabled", "L.created", "L.enabled"));

    // Under an inactive parent: built now, brought to life with the parent.
    GameObject* shelf = world().createObject("Shelf");
    shelf->setActive(false);
    GameObject* second = world().instantiate(prefab, Vec3(0), identityRotation(), shelf);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->parent(), shelf);
    EXPECT_THAT(trace, IsEmpty());
    shelf->setActive(true);
    EXPECT_THAT(take(), ElementsAre("R.created", "R.enabled", "L.created", "L.enabled"));
}

TEST_F(LifecycleTest, EditsInsideTheFrameWalkTakeEffectSafely) {
    // In frame 2, A's onFrame removes B, disables D, queues C's destruction and adds two new
    // components (on a new object and on A's own).
    GameObject* a = world().createObject("A");
    // Declared ahead of A's probe because its action refers to them; they are filled in below,
    // before frame 2 runs. A's probe is added first so that its callback runs ahead of the ones it
    // edits.
    TickProbe* b = nullptr;
    TickProbe* d = nullptr;
    GameObject* c = nullptr;
    addProbe<TickProbe>(*a, "A", trace, {{"frame", [&](Probe& self) {
                                              // Frame 1 passes without edits, which lets all
                                              // probes have their first frame; frame 3 must not
                                              // repeat the edits on objects already destroyed.
                                              if (self.engine().time().frameCount() != 2)
                                                  return;
                                              world().destroyNow(*b);
                                              d->setEnabled(false);
                                              world().destroy(*c);
                                              addProbe<TickProbe>(*world().createObject("N"), "N", trace);
                                              addProbe<TickProbe>(*a, "M", trace);
                                          }}});
    b = addProbe<TickProbe>(*world().createObject("B"), "B", trace);
    c = world().createObject("C");
    addProbe<TickProbe>(*c, "C", trace);
    d = addProbe<TickProbe>(*world().createObject("D"), "D", trace);
    t.run(1);
    trace.clear();
    // Picks the entries that end in the given phase. The leading dot matters: ".frame" does not
    // match "A.afterFrame".
    auto ticks = [&](const std::string& phase) {
        std::vector<std::string> out;
        for (const auto& e : trace)
            if (e.size() > phase.size() && e.compare(e.size() - phase.size(), phase.size(), phase) == 0)
                out.push_back(e);
        return out;
    };
    t.run(1);
    // B and D come later in the list than A, so they drop out of the very phase in which they were
    // removed. N and M are live by now but wait for the next frame.
    EXPECT_THAT(ticks(".frame"), ElementsAre("A.frame", "C.frame"));
    EXPECT_THAT(ticks(".afterFrame"), ElementsAre("A.afterFrame", "C.afterFrame"));
    // destroy only queues: C goes through the remaining phases of this frame and is disabled and
    // destroyed after the overlay. destroyNow took B out on the spot.
    EXPECT_THAT(only(trace, {"C"}), ElementsAre("C.physicsStep", "C.frame", "C.afterFrame", "C.overlay",
                                                "C.disabled", "C.destroyed"));
    trace.clear();
    t.run(1);
    // M sits on the oldest object but ticks after N: the order is the one in which components
    // joined the list.
    EXPECT_THAT(ticks(".frame"), ElementsAre("A.frame", "N.frame", "M.frame"));
    EXPECT_THAT(only(trace, {"B", "C", "D"}), IsEmpty());
}

// Enough removals outside a walk compact the list; each component's slot must follow, so that
// a later removal takes out the right entry.
TEST_F(LifecycleTest, TickListsKeepTheirEntriesRightThroughCompaction) {
    std::vector<TickProbe*> probes;
    for (const char* label : {"0", "1", "2", "3", "4", "5"})
        probes.push_back(addProbe<TickProbe>(*world().createObject(label), label, trace));
    t.run(1);
    // Four of six entries go, leaving 4 and 5. Disabling 4 must then remove 4 and not its
    // neighbour, and 1 rejoins at the end, which gives 5 before 1 in each phase.
    for (int i : {0, 1, 2, 3})
        probes[static_cast<std::size_t>(i)]->setEnabled(false);
    probes[4]->setEnabled(false);
    probes[1]->setEnabled(true);
    trace.clear();
    t.run(1);
    EXPECT_THAT(only(trace, {"0", "1", "2", "3", "4", "5"}),
                ElementsAre("5.physicsStep", "1.physicsStep", "5.frame", "1.frame", "5.afterFrame",
                            "1.afterFrame", "5.overlay", "1.overlay"));
}

TEST_F(LifecycleTest, OnlyTypesThatImplementATickAreOnItsList) {
    // Overrides a single tick, so exactly one flag is expected. Derived below overrides nothing
    // itself and must get the same flags as TickProbe.
    struct AfterFrameOnly : Component {
        void onAfterFrame(float) override {}
    };
    struct Derived : TickProbe {};
    TypeRegistry& types = t.engine.types();
    EXPECT_EQ(types.ensure<Probe>().callbacks, kFirstFrameCallback);
    EXPECT_EQ(types.ensure<AfterFrameOnly>().callbacks, kAfterFrameCallback);
    // The full set of flags, compared for equality so that a missing one fails as well as an extra
    // one.
    const std::uint32_t all =
        kFirstFrameCallback | kFrameCallback | kAfterFrameCallback | kPhysicsStepCallback | kOverlayCallback;
    EXPECT_EQ(types.ensure<TickProbe>().callbacks, all);
    EXPECT_EQ(types.ensure<Derived>().callbacks, all); // inherited overrides count
}

} // namespace
} // namespace lantern
