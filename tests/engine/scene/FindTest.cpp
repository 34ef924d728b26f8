/*
 * Checks how a world finds objects by tag, by name or path and by component type, and which of
 * these lookups see inactive objects. The tests build a small hierarchy on a fresh engine, query
 * it, then deactivate, retag or destroy objects and query again, so that a stale entry would show.
 * Lists are compared in order, because the order of the results is part of what is checked. No
 * test here runs a frame: a lookup must follow a change at once.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/World.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FindTest : public testing::Test {
protected:
    World& world() { return t.world(); }
    // Declared before the engine, so it is destroyed after it: the probes write here through a
    // reference for as long as they exist.
    std::vector<std::string> trace;
    test::TestEngine t;
};

TEST_F(FindTest, BuiltInTagsExistAndNewObjectsAreUntagged) {
    EXPECT_THAT(t.engine.tags().tagNames(), ElementsAre("Untagged", "MainCamera", "Player"));
    GameObject* o = world().createObject("O");
    EXPECT_EQ(o->tag(), "Untagged");
    o->setTag("MainCamera");
    EXPECT_TRUE(o->compareTag("MainCamera"));
}

TEST_F(FindTest, UndefinedTagIsAnErrorAndTheOldTagStays) {
    GameObject* o = world().createObject("Hero");
    o->setTag("Player");
    o->setTag("Enemy");
    EXPECT_EQ(o->tag(), "Player");
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              std::vector<std::string>{"Tag 'Enemy' is not defined; 'Hero' keeps tag 'Player'."});
    EXPECT_EQ(world().findWithTag("Player"), o);

    // Cleared so that the next check counts the lookups' own errors: one for findWithTag and one
    // for findAllWithTag.
    t.log.clear();
    EXPECT_EQ(world().findWithTag("Enemy"), nullptr);
    EXPECT_THAT(world().findAllWithTag("Enemy"), IsEmpty());
    EXPECT_EQ(t.log.texts(LogLevel::Error),
              (std::vector<std::string>{"Tag 'Enemy' is not defined.", "Tag 'Enemy' is not defined."}));

    t.engine.tags().addTag("Enemy");
    o->setTag("Enemy");
    EXPECT_EQ(world().findWithTag("Enemy"), o);
}

TEST_F(FindTest, FindWithTagSeesActiveObjectsAndFollowsChanges) {
    GameObject* a = world().createObject("A");
    GameObject* parent = world().createObject("Parent");
    GameObject* b = world().createObject("B", nullptr, parent);
    GameObject* c = world().createObject("C");
    for (GameObject* o : {a, b, c})
        o->setTag("Player");
    EXPECT_EQ(world().findWithTag("Player"), a);
    EXPECT_THAT(world().findAllWithTag("Player"), ElementsAre(a, b, c));

    // The two ways to be inactive: A by its own flag, B through its parent. C is the one tagged
    // object left.
    a->setActive(false);
    parent->setActive(false);
    EXPECT_EQ(world().findWithTag("Player"), c);
    EXPECT_THAT(world().findAllWithTag("Player"), ElementsAre(c));

    parent->setActive(true);
    c->setTag("Untagged");
    EXPECT_THAT(world().findAllWithTag("Player"), ElementsAre(b));
    c->setTag("Player");
    // A comes back last and C was retagged before it, yet the list reads A, B, C: the order is
    // that of creation, not of joining the list.
    a->setActive(true);
    EXPECT_THAT(world().findAllWithTag("Player"), ElementsAre(a, b, c));
    world().destroyNow(*b);
    EXPECT_THAT(world().findAllWithTag("Player"), ElementsAre(a, c));
}

// Enough removals compact a tag's list; creation order and each object's slot must survive it.
TEST_F(FindTest, TagListsKeepOrderAndSlotsThroughCompaction) {
    std::vector<GameObject*> o;
    for (const char* name : {"0", "1", "2", "3", "4", "5"}) {
        o.push_back(world().createObject(name));
        o.back()->setTag("Player");
    }
    // Four of six leave, so 1 and 4 remain; destroying 4 leaves 1. Object 2 then rejoins behind 1,
    // and must also be gone from the Untagged list, which keeps 0, 3 and 5.
    for (int i : {0, 2, 3, 5})
        o[static_cast<std::size_t>(i)]->setTag("Untagged");
    world().destroyNow(*o[4]);
    o[2]->setTag("Player");
    EXPECT_EQ(world().findWithTag("Player"), o[1]);
    EXPECT_THAT(world().findAllWithTag("Player"), ElementsAre(o[1], o[2]));
    EXPECT_THAT(world().findAllWithTag("Untagged"), ElementsAre(o[0], o[3], o[5]));
}

TEST_F(FindTest, FindByNameAndPath) {
    GameObject* canvas = world().createObject("Canvas");
    GameObject* panel = world().createObject("Panel", nullptr, canvas);
    GameObject* button = world().createObject("Button", nullptr, panel);
    GameObject* hidden = world().createObject("Hidden", nullptr, panel);
    hidden->setActive(false);
    EXPECT_EQ(button->path(), "Canvas/Panel/Button");

    // A query with a slash is followed from a root by both functions, so "Panel/Button" fails
    // although Panel has such a child. Without a slash, find matches a name at any depth.
    struct Case {
        const char* query;
        GameObject* find;   // World::find: active only
        GameObject* byPath; // World::findByPath: inactive included by default
    };
    const Case cases[] = {
        {"Canvas", canvas, canvas},
        {"Button", button, nullptr}, // a bare name is a root for a path
        {"Canvas/Panel/Button", button, button},
        {"Canvas/Panel/Hidden", nullptr, hidden},
        {"Hidden", nullptr, nullptr},
        {"Canvas/Nothing", nullptr, nullptr},
        {"Panel/Button", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world().find(c.query), c.find) << c.query;
        EXPECT_EQ(world().findByPath(c.query), c.byPath) << c.query;
    }
    EXPECT_EQ(world().findByPath("Canvas/Panel/Hidden", false), nullptr);
    // Destroying Panel takes its child Button along, so neither the path nor the bare name may
    // find it.
    world().destroyNow(*panel);
    EXPECT_EQ(world().find("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(world().find("Button"), nullptr);
}

TEST_F(FindTest, FindObjectsOfTypeWithAndWithoutInactive) {
    GameObject* root = world().createObject("Root");
    GameObject* off = world().createObject("Off", nullptr, root);
    GameObject* under = world().createObject("Under", nullptr, off);
    test::Probe* a = test::addProbe(*root, "A", trace);
    test::Probe* b = test::addProbe(*off, "B", trace);
    // A TickProbe is also found by a query for its base type Probe, which is why C shows up in
    // both kinds of list below.
    test::Probe* c = test::addProbe<test::TickProbe>(*under, "C", trace);
    test::Probe* disabled = test::addProbe(*root, "D", trace);
    // Switching off the component does not hide it from the queries; only an inactive object does.
    disabled->setEnabled(false);
    off->setActive(false);

    EXPECT_THAT(world().findObjectsOfType<test::Probe>(), ElementsAre(a, disabled));
    // D was added last but comes before B and C: results are grouped by object, parent first, not
    // by the age of the component.
    EXPECT_THAT(world().findObjectsOfType<test::Probe>(true), ElementsAre(a, disabled, b, c));
    EXPECT_THAT(world().findObjectsOfType<test::TickProbe>(true), ElementsAre(c));
    EXPECT_THAT(world().findObjectsOfType<test::TickProbe>(), IsEmpty());
    EXPECT_EQ(world().findObjectOfType<test::TickProbe>(), nullptr);
    EXPECT_EQ(world().findObjectOfType<test::TickProbe>(true), c);
    world().destroyNow(*a);
    EXPECT_THAT(world().findObjectsOfType<test::Probe>(), ElementsAre(disabled));
}

} // namespace
} // namespace lantern
