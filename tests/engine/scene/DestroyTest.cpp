/*
 * Destroys objects and components, at once or deferred to the end of the frame, and checks the
 * order of callbacks, when references turn empty and what lookups still find. Probes add
 * "label.event" entries to one trace, which the tests compare as a whole after dropping the
 * entries from setup. A set destroyed together is handled in two passes, the disabled callbacks
 * first and the destroyed ones after.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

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

class DestroyTest : public testing::Test {
protected:
    World& world() { return t.world(); }
    // Hands over the entries so far and leaves the trace empty, so the next comparison covers
    // later events alone.
    std::vector<std::string> take() { return std::exchange(trace, {}); }

    std::vector<std::string> trace; // outlives the engine, whose teardown is traced too
    test::TestEngine t;
};

TEST_F(DestroyTest, DeferredDestroyWaitsForTheEndOfTheFrame) {
    GameObject* o = world().createObject("O");
    Ref<GameObject> ref(o);
    bool readableInOverlay = false;
    addProbe<TickProbe>(*o, "A", trace,
                        {{"frame", [&](Probe& p) { p.engine().world().destroy(p.gameObject()); }},
                         {"overlay", [&](Probe&) { readableInOverlay = ref && ref->name() == "O"; }}});
    // The object queues its own destruction in its frame callback, yet afterFrame and overlay
    // still run; disabled and destroyed come last.
    t.run(1);
    EXPECT_TRUE(readableInOverlay);
    EXPECT_THAT(only(take(), {"A"}), ElementsAre("A.created", "A.enabled", "A.firstFrame", "A.frame",
                                                 "A.afterFrame", "A.overlay", "A.disabled", "A.destroyed"));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.assigned()); // "missing", not "unassigned"
    t.run(1);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(DestroyTest, DestroyNowRunsTheCallbacksAndEmptiesReferencesAtOnce) {
    GameObject* o = world().createObject("O");
    GameObject* child = world().createObject("Child", nullptr, o);
    Probe* p = addProbe(*o, "A", trace);
    Probe* q = addProbe(*child, "B", trace);
    Ref<GameObject> objectRef(o);
    Ref<GameObject> childRef(child);
    Ref<Component> componentRef(p);
    Ref<Probe> probeRef(q);
    // Drops the created and enabled entries, which are written as soon as a probe is added to an
    // active object.
    take();
    const std::size_t before = world().objectCount();

    world().destroyNow(*o);
    EXPECT_THAT(take(), ElementsAre("A.disabled", "B.disabled", "A.destroyed", "B.destroyed"));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(p->destroyed()); // memory lasts to the frame's end
    // The child goes with its parent, so the count falls by two.
    EXPECT_EQ(world().objectCount(), before - 2);
    EXPECT_EQ(world().find("O"), nullptr);
    // The pointer may still be used here because the memory is kept until the frame ends, which is
    // also why these calls come before run().
    world().destroy(*o); // again, and deferred: nothing more
    world().destroyNow(*o);
    t.run(1);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(DestroyTest, ADestroyedSetIsDisabledWholeBeforeAnyOfItIsDestroyed) {
    GameObject* root = world().createObject("Root");
    GameObject* a = world().createObject("A", nullptr, root);
    GameObject* b = world().createObject("B", nullptr, root);
    GameObject* leaf = world().createObject("Leaf", nullptr, b);
    std::vector<std::string> seen;
    // While each part is disabled, every other part of the set is still readable.
    auto readOthers = [&](Probe& self) {
        // Each disabled callback looks at the three other objects; one whose reference is empty or
        // whose probe can't be found leaves a line in seen.
        for (GameObject* other : {root, a, b, leaf})
            if (other != &self.gameObject()) {
                Ref<GameObject> ref(other);
                if (!ref || ref->getComponent<Probe>() == nullptr)
                    seen.push_back(self.label + " lost " + other->name());
            }
    };
    addProbe(*root, "R", trace, {{"disabled", readOthers}});
    addProbe(*a, "A", trace, {{"disabled", readOthers}});
    addProbe(*b, "B", trace, {{"disabled", readOthers}});
    addProbe(*leaf, "L", trace, {{"disabled", readOthers}});
    Probe* idle = addProbe(*b, "I", trace);
    idle->setEnabled(false); // created, never enabled: destroyed without a disable
    t.run(1);
    take();

    world().destroy(*root);
    t.run(1);
    EXPECT_THAT(seen, IsEmpty());
    // Both passes start at the root and take A before B. The idle probe sits on B after B's own,
    // so it appears between B and L, in the second pass alone.
    EXPECT_THAT(take(), ElementsAre("R.disabled", "A.disabled", "B.disabled", "L.disabled", "R.destroyed",
                                    "A.destroyed", "B.destroyed", "I.destroyed", "L.destroyed"));
}

TEST_F(DestroyTest, NeverCreatedComponentsAreNotDestroyedEither) {
    GameObject* o = world().createObject("O");
    // A probe added to an inactive object is not created, so the trace holds no entry for it from
    // start to end.
    o->setActive(false);
    addProbe(*o, "A", trace);
    world().destroyNow(*o);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(DestroyTest, ChildAndParentQueuedInOneFrameAreEachDestroyedOnce) {
    // Taken before the two objects exist, so the last check shows that the count fell by exactly
    // as many as were added.
    const std::size_t empty = world().objectCount();
    GameObject* parent = world().createObject("Parent");
    GameObject* child = world().createObject("Child", nullptr, parent);
    addProbe(*parent, "P", trace);
    addProbe(*child, "C", trace);
    t.run(1);
    take();
    // The child is queued first and so comes first in both passes. Destroying the parent also
    // covers the child, which must not give C a second pair of entries.
    world().destroy(*child);
    world().destroy(*parent);
    t.run(1);
    EXPECT_THAT(take(), ElementsAre("C.disabled", "P.disabled", "C.destroyed", "P.destroyed"));
    EXPECT_EQ(world().objectCount(), empty);
}

TEST_F(DestroyTest, DestroyQueuedByADestroyCallbackSettlesInTheSameFrame) {
    GameObject* second = world().createObject("Second");
    addProbe(*second, "S", trace);
    GameObject* first = world().createObject("First");
    addProbe(*first, "F", trace, {{"destroyed", [&](Probe& p) { p.engine().world().destroy(*second); }}});
    t.run(1);
    take();
    world().destroy(*first);
    t.run(1);
    // S is queued when F is already past its disabled callback, so it can't join F's set and gets
    // its own two passes before the frame is over.
    EXPECT_THAT(take(), ElementsAre("F.disabled", "F.destroyed", "S.disabled", "S.destroyed"));
}

TEST_F(DestroyTest, ComponentDestroyedDeferredOrAtOnce) {
    GameObject* o = world().createObject("O");
    Probe* a = addProbe(*o, "A", trace);
    TickProbe* b = addProbe<TickProbe>(*o, "B", trace);
    Ref<Probe> refA(a);
    Ref<TickProbe> refB(b);
    t.run(1);
    take();

    // Queued between frames, so B runs through the whole next frame before it is disabled and
    // destroyed.
    world().destroy(*b);
    EXPECT_TRUE(refB);
    EXPECT_EQ(o->getComponent<TickProbe>(), b); // until the frame ends
    t.run(1);
    EXPECT_THAT(take(), ElementsAre("B.physicsStep", "B.frame", "B.afterFrame", "B.overlay", "B.disabled",
                                    "B.destroyed"));
    EXPECT_FALSE(refB);
    EXPECT_EQ(o->getComponent<TickProbe>(), nullptr);

    world().destroyNow(*a);
    EXPECT_THAT(take(), ElementsAre("A.disabled", "A.destroyed"));
    EXPECT_FALSE(refA);
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    EXPECT_TRUE(o->activeInHierarchy()); // the object goes on
    t.run(1);
    EXPECT_TRUE(o->components().empty());
}

TEST_F(DestroyTest, TagChangedDuringTeardownLeavesNoStaleEntry) {
    GameObject* doomed = world().createObject("Doomed");
    // The tag changes while the object is being torn down, which would move its entry from
    // "Untagged" to "Player" after the destruction has begun.
    addProbe(*doomed, "D", trace, {{"disabled", [](Probe& p) { p.gameObject().setTag("Player"); }}});
    GameObject* other = world().createObject("Other");
    world().destroy(*doomed);
    t.run(2); // the doomed object's memory is freed by now
    // An entry left under either tag would point to freed memory, so both are looked up.
    EXPECT_THAT(world().findAllWithTag("Untagged"), ElementsAre(other));
    EXPECT_EQ(world().findWithTag("Player"), nullptr);
}

TEST_F(DestroyTest, AddingToAnObjectBeingDestroyedIsRefused) {
    GameObject* o = world().createObject("O");
    bool refused = false;
    addProbe(*o, "A", trace,
             {{"disabled", [&](Probe& p) { refused = p.gameObject().addComponent<Probe>() == nullptr; }}});
    // addComponent returns null during the teardown, so code in a disabled callback has to check
    // the result before using it.
    world().destroyNow(*o);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(t.log.contains(
        fmt::format("Cannot add {} to 'O': it is being destroyed.", t.engine.types().ensure<Probe>().name)));
}

} // namespace
} // namespace lantern
