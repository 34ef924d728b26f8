/*
 * Invokes event hooks and checks what runs, in which order and with which argument. A hook has two
 * kinds of receiver: configured entries, which name an object, a type and an operation, and
 * listeners added from code, whose Connection can remove them. Receiver components and listeners
 * write to one shared trace, so the order across both kinds can be compared. The last tests build
 * entries from scene data through FieldCodec, then invoke the hook to show that the good entries
 * work even when others were rejected.
 */
#include "engine/scene/EventHook.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A hook target: records each call of its operations as "<object>.<operation> <argument>".
class Receiver : public Component {
public:
    // Set by the fixture's target(). The operations write through it without a check, so it must
    // be set before a hook reaches this receiver.
    std::vector<std::string>* trace = nullptr;
    void hit() { trace->push_back(gameObject().name() + ".Hit"); }
    void set(float value) { trace->push_back(fmt::format("{}.Set {}", gameObject().name(), value)); }
    void say(const std::string& text) {
        trace->push_back(fmt::format("{}.Say {}", gameObject().name(), text));
    }
    // Operations are found by these names, and the error for an unknown one lists them in this
    // order: Hit, Set, Say.
    static void reflect(TypeBuilder<Receiver>& t) {
        t.operation("Hit", &Receiver::hit).operation("Set", &Receiver::set).operation("Say", &Receiver::say);
    }
};

class EventHookTest : public testing::Test {
protected:
    // Registers the name that entry() and the scene data below use to look the type up.
    EventHookTest() { t.engine.types().add<Receiver>("Receiver"); }

    GameObject* target(const std::string& name) {
        GameObject* o = t.world().createObject(name);
        o->addComponent<Receiver>()->trace = &trace;
        return o;
    }
    // Builds an entry by hand, without FieldCodec and its checks. The operation must be one that
    // Receiver reflects, and the constant matters only when dynamic is false.
    HookEntry entry(GameObject* to, const char* operation, OpArg constant = {}, bool dynamic = false) {
        const TypeInfo* type = t.engine.types().find("Receiver");
        return HookEntry{Ref<GameObject>(to), type, type->operation(operation), std::move(constant), dynamic};
    }
    // The name is captured by value because the hook calls the listener long after the argument is
    // gone.
    std::function<void()> listener(std::string name) {
        return [this, name] { trace.push_back(name); };
    }

    // Outlives the engine, being declared before it, so the receivers' pointers to it stay valid
    // while the world is torn down.
    std::vector<std::string> trace;
    test::TestEngine t;
};

TEST_F(EventHookTest, ConfiguredEntriesRunFirstThenListenersInTheOrderAdded) {
    EventHook<> hook;
    // Listeners and entries are added in turn, so the grouped trace, entries before listeners,
    // cannot come from the order of adding.
    hook.addListener(listener("first"));
    hook.entries().push_back(entry(target("A"), "Hit"));
    hook.addListener(listener("second"));
    hook.entries().push_back(entry(target("B"), "Hit"));
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("A.Hit", "B.Hit", "first", "second"));

    trace.clear();
    // Clears only what code has added; the configured entries still run on the next invoke.
    hook.removeAllListeners();
    EXPECT_EQ(hook.listenerCount(), 0u);
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("A.Hit", "B.Hit"));
}

TEST_F(EventHookTest, ListenersAddedDuringAnInvokeWaitAndRemovedOnesAreNotCalled) {
    EventHook<> hook;
    // Declared ahead of the first listener, which captures it by reference, and assigned only when
    // the second listener is added.
    Connection second;
    bool once = true;
    hook.addListener([&] {
        trace.push_back("first");
        // exchange returns true on the first call and leaves false behind, so the hook is changed
        // during the first invoke only.
        if (std::exchange(once, false)) {
            second.disconnect();
            hook.addListener(listener("added"));
        }
    });
    second = hook.addListener(listener("second"));
    hook.addListener(listener("third"));
    hook.invoke();
    // The second listener was disconnected before its turn came, so it is skipped at once. The
    // added one is in the hook by now but has to wait for the next invoke.
    EXPECT_THAT(trace, ElementsAre("first", "third"));
    trace.clear();
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("first", "third", "added"));

    // Clearing every listener from inside one: the rest are not called.
    trace.clear();
    EventHook<> other;
    other.addListener([&] {
        trace.push_back("clears");
        // This also removes the listener that is running at the moment. The second invoke below
        // then finds none, which is why "clears" appears once.
        other.removeAllListeners();
    });
    other.addListener(listener("after"));
    other.invoke();
    other.invoke();
    EXPECT_THAT(trace, ElementsAre("clears"));
}

TEST_F(EventHookTest, EntryWhoseTargetIsGoneIsSkipped) {
    EventHook<> hook;
    GameObject* a = target("A");
    GameObject* b = target("B");
    GameObject* c = target("C");
    hook.entries() = {entry(a, "Hit"), entry(b, "Hit"), entry(c, "Hit")};
    t.world().destroyNow(*a);
    t.world().destroyNow(*b->getComponent<Receiver>()); // the object stays, its receiver goes
    // Entries must be skipped in two states: right after the destruction, and after a frame has
    // freed the memory. C stands last, so its call shows that the skipped entries do not end the
    // invoke.
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("C.Hit"));
    t.run(1); // their memory is freed
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("C.Hit", "C.Hit"));
}

TEST_F(EventHookTest, DynamicEntriesTakeTheInvokedValueAndConstantOnesTheirOwn) {
    EventHook<float> hook;
    // A is dynamic and receives the invoked 7.5, so its constant can stay empty. B is not and
    // keeps its 2.5 whatever is passed.
    hook.entries() = {entry(target("A"), "Set", OpArg{}, true), entry(target("B"), "Set", OpArg{2.5f})};
    hook.addListener([&](float v) { trace.push_back(fmt::format("listener {}", v)); });
    hook.invoke(7.5f);
    EXPECT_THAT(trace, ElementsAre("A.Set 7.5", "B.Set 2.5", "listener 7.5"));
}

TEST_F(EventHookTest, ConnectionsDisconnectOnceAndSafely) {
    EventHook<> hook;
    Connection c = hook.addListener(listener("plain"));
    EXPECT_TRUE(c.connected());
    c.disconnect();
    // A second disconnect does nothing, so callers need not track whether they have already
    // disconnected.
    c.disconnect();
    EXPECT_FALSE(c.connected());
    {
        // Converting to a ScopedConnection ties the listener to this block, so the invoke after
        // the closing brace adds no second "scoped".
        ScopedConnection scoped = hook.addListener(listener("scoped"));
        hook.invoke();
    }
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("scoped"));

    trace.clear();
    ScopedConnection held = hook.addListener(listener("old"));
    held = hook.addListener(listener("new")); // the old one goes
    hook.invoke();
    EXPECT_THAT(trace, ElementsAre("new"));

    // Outliving the hook is fine.
    Connection orphan;
    {
        // Held by pointer so that the hook can be destroyed while both of its connections still
        // exist.
        auto gone = std::make_unique<EventHook<>>();
        orphan = gone->addListener(listener("x"));
        // Its destructor disconnects at the end of the block, after the hook is gone, and has to
        // cope with that just as the explicit disconnect below does.
        ScopedConnection scopedOrphan = gone->addListener(listener("y"));
        gone.reset();
        EXPECT_FALSE(orphan.connected());
    }
    orphan.disconnect();
}

TEST_F(EventHookTest, CopiedHookKeepsEntriesButNotListeners) {
    EventHook<> hook;
    hook.entries().push_back(entry(target("A"), "Hit"));
    hook.addListener(listener("code"));
    // Only the configured part is copied. A listener belongs to the hook it was added to, so
    // "code" must not show up in the copy's trace.
    EventHook<> copy = hook;
    copy.invoke();
    EXPECT_THAT(trace, ElementsAre("A.Hit"));
}

TEST_F(EventHookTest, EntriesAreReadFromSceneData) {
    GameObject* a = target("A");
    test::FieldContextStub ctx(t.engine.types());
    ctx.objects["A"] = a;
    // Builds one entry as scene data has it; extra adds the optional "arg" or "dynamic" member.
    auto item = [](Value target, const char* component, const char* operation, Value::Object extra = {}) {
        Value::Object o{{"target", std::move(target)}, {"component", component}, {"operation", operation}};
        for (auto& member : extra)
            o.push_back(std::move(member));
        return Value(std::move(o));
    };
    // Items 0 to 2 are good: a dynamic Set, a Set whose integer 4 is accepted as a float, and a
    // Hit, which takes no argument and may still sit in a float hook. Items 3 to 9 each break a
    // different rule.
    const Value data(Value::Array{
        item("A", "Receiver", "Set", {{"dynamic", true}}),
        item("A", "Receiver", "Set", {{"arg", 4}}),
        item("A", "Receiver", "Hit"),
        item("A", "Receiver", "Say", {{"arg", 3}}),
        item("A", "Receiver", "Say", {{"dynamic", true}}),
        item("A", "Nothing", "Hit"),
        item("A", "Receiver", "Jump"),
        item("Ghost", "Receiver", "Hit"),
        Value(Value::Object{{"target", "A"}}),
        item("A", "Receiver", "Hit", {{"arg", "loud"}}),
    });
    EventHook<float> hook;
    EXPECT_FALSE(FieldCodec<EventHook<float>>::read(hook, data, ctx));
    // Each error starts with the index of its item in the data. A bad item is left out without
    // stopping the read, so all seven are reported in one pass and the result is false.
    EXPECT_THAT(ctx.errors, ElementsAre("[3]: argument 3 does not fit an operation taking string",
                                        "[4]: Receiver.Say takes string, but this hook passes float",
                                        "[5]: unknown component type 'Nothing'",
                                        "[6]: Receiver has no operation 'Jump' (one of: Hit, Set, Say)",
                                        "[7]: no object \"Ghost\"",
                                        "[8]: a hook entry needs \"target\", \"component\" and \"operation\"",
                                        "[9]: Receiver.Hit takes no argument"));
    EXPECT_EQ(FieldCodec<EventHook<float>>::format(hook), "[A Receiver.Set, A Receiver.Set, A Receiver.Hit]");
    // The invoked 1.5 reaches only the dynamic entry; the constant entry passes its 4, and Hit
    // gets nothing.
    hook.invoke(1.5f);
    EXPECT_THAT(trace, ElementsAre("A.Set 1.5", "A.Set 4", "A.Hit"));

    ctx.errors.clear();
    // A value that is not a list gives a single error with no index, since there is no item to
    // point at.
    EXPECT_FALSE(FieldCodec<EventHook<float>>::read(hook, Value("A"), ctx));
    EXPECT_THAT(ctx.errors, ElementsAre("expected a list of hook entries, got string"));
}

TEST_F(EventHookTest, EntriesMayActOnTheObjectItself) {
    GameObject* a = target("A");
    GameObject* door = t.world().createObject("Door");
    test::FieldContextStub ctx(t.engine.types());
    ctx.objects["A"] = a;
    ctx.objects["Door"] = door;
    auto item = [](const char* target, const char* operation, Value::Object extra = {}) {
        // "GameObject" in the component place selects the object itself, which brings its own
        // operations, SetActive and SendMessage, in place of a component's.
        Value::Object o{{"target", target}, {"component", "GameObject"}, {"operation", operation}};
        for (auto& member : extra)
            o.push_back(std::move(member));
        return Value(std::move(o));
    };
    const Value data(Value::Array{
        item("Door", "SetActive", {{"arg", false}}),
        item("A", "SendMessage", {{"arg", "Hit"}}),
        item("Door", "Explode"),
        item("Door", "SetActive", {{"arg", "no"}}),
    });
    EventHook<> hook;
    EXPECT_FALSE(FieldCodec<EventHook<>>::read(hook, data, ctx));
    EXPECT_THAT(ctx.errors,
                ElementsAre("[2]: GameObject has no operation 'Explode' (one of: SetActive, SendMessage)",
                            "[3]: argument \"no\" does not fit an operation taking bool"));
    EXPECT_EQ(FieldCodec<EventHook<>>::format(hook), "[Door GameObject.SetActive, A GameObject.SendMessage]");
    hook.invoke();
    EXPECT_FALSE(door->activeSelf());
    // SendMessage carried "Hit" to A, where the Receiver ran its operation of that name.
    EXPECT_THAT(trace, ElementsAre("A.Hit"));

    // A bool hook passes its value on: a toggle that shows and hides a panel.
    EventHook<bool> toggle;
    ctx.errors.clear();
    EXPECT_TRUE(FieldCodec<EventHook<bool>>::read(
        toggle, Value(Value::Array{item("Door", "SetActive", {{"dynamic", true}})}), ctx));
    // The earlier invoke left the door inactive, so it can only be active now because the hook
    // passed its true on.
    toggle.invoke(true);
    EXPECT_TRUE(door->activeSelf());
}

} // namespace
} // namespace lantern
