#pragma once

#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace lantern {

class GameObject;

// An operation of the scene object itself, which hooks name with the component "GameObject"
// ("SetActive" with a bool, "SendMessage" with an operation name).
struct ObjectOperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*call)(GameObject& target, const OpArg& arg) = nullptr;
};
const ObjectOperationInfo* findObjectOperation(std::string_view name);

// One entry configured in scene data: call `operation` of the first `type` component on
// `target` (or objectOperation of `target` itself), with a constant argument or the value the
// invoker passes.
struct HookEntry {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const OperationInfo* operation = nullptr;
    OpArg constant;
    bool dynamic = false;
    const ObjectOperationInfo* objectOperation = nullptr;
};

// A handle to a code-added listener; disconnecting twice, or after the hook is gone, is fine.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<void> state, void (*disconnect)(void*, std::uint64_t), std::uint64_t id)
        : state_(std::move(state)), disconnect_(disconnect), id_(id) {}
    void disconnect();
    bool connected() const;

private:
    std::weak_ptr<void> state_;
    void (*disconnect_)(void*, std::uint64_t) = nullptr;
    std::uint64_t id_ = 0;
};

// Disconnects when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}
    ScopedConnection(ScopedConnection&&) = default;
    ScopedConnection& operator=(ScopedConnection&& other) {
        connection_.disconnect();
        connection_ = std::move(other.connection_);
        other.connection_ = {};
        return *this;
    }
    ~ScopedConnection() { connection_.disconnect(); }

private:
    Connection connection_;
};

class EventHookBase {
public:
    std::vector<HookEntry>& entries() { return entries_; }
    const std::vector<HookEntry>& entries() const { return entries_; }

protected:
    // dynamicArg is the invoker's value for entries that take it.
    void invokeEntries(const OpArg& dynamicArg) const;
    // A hook whose entries lead back to itself (a button whose click clicks itself) would recurse
    // until the stack runs out: past a few nested invocations the call is dropped with an error.
    bool enter() const;
    void leave() const { --depth_; }

private:
    static constexpr int kMaxDepth = 8;
    std::vector<HookEntry> entries_;
    mutable int depth_ = 0;
};

// Code-added listeners, called in the order added. Listeners added while the signal is being
// emitted wait for the next emission; removed ones are not called again, even within the
// emission in progress.
template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // Listeners belong to the code that connected them: copies start with none.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    Connection addListener(Listener listener) {
        if (!state_)
            state_ = std::make_shared<State>();
        const std::uint64_t id = state_->nextId++;
        state_->slots.push_back(Slot{id, std::move(listener), true});
        return Connection(state_, &Signal::disconnectSlot, id);
    }
    void removeAllListeners() {
        if (!state_)
            return;
        for (auto& slot : state_->slots)
            slot.alive = false;
        compact(*state_);
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        if (state_)
            for (const auto& slot : state_->slots)
                n += slot.alive ? 1 : 0;
        return n;
    }

    void emit(Args... args) const {
        if (!state_)
            return;
        std::shared_ptr<State> state = state_; // stays valid if a listener clears the signal
        const std::size_t count = state->slots.size();
        ++state->invoking;
        // A deque keeps elements in place while listeners are appended during the walk.
        for (std::size_t i = 0; i < count && i < state->slots.size(); ++i)
            if (state->slots[i].alive)
                state->slots[i].fn(args...);
        --state->invoking;
        compact(*state);
    }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
        bool alive;
    };
    struct State {
        std::deque<Slot> slots;
        std::uint64_t nextId = 1;
        int invoking = 0;
    };

    static void compact(State& state) {
        if (state.invoking == 0)
            std::erase_if(state.slots, [](const Slot& s) { return !s.alive; });
    }
    static void disconnectSlot(void* raw, std::uint64_t id) {
        auto& state = *static_cast<State*>(raw);
        for (auto& slot : state.slots)
            if (slot.id == id)
                slot.alive = false;
        compact(state);
    }

    std::shared_ptr<State> state_;
};

// An event hook: the entries configured in scene data first, then code-added listeners.
template <class... Args> class EventHook : public EventHookBase {
    static_assert(sizeof...(Args) <= 1, "a hook passes at most one value");

public:
    Connection addListener(typename Signal<Args...>::Listener listener) {
        return listeners_.addListener(std::move(listener));
    }
    // Leaves the configured entries in place.
    void removeAllListeners() { listeners_.removeAllListeners(); }
    std::size_t listenerCount() const { return listeners_.listenerCount(); }

    void invoke(Args... args) const {
        if (!enter())
            return;
        if constexpr (sizeof...(Args) == 0)
            invokeEntries(OpArg{});
        else
            invokeEntries(OpArg{args...});
        listeners_.emit(args...);
        leave();
    }

private:
    Signal<Args...> listeners_;
};

// Scene data: a list of {"target": <object>, "component": "Type", "operation": "Name",
// "arg": <constant>} or {"...", "dynamic": true} to pass the invoker's value.
bool readHookEntries(EventHookBase& hook, ArgKind passes, const Value& v, FieldContext& ctx);
std::string formatHookEntries(const EventHookBase& hook);

// A signal that code subscribes to (not scene data): dumps show how many listen.
template <class... Args> struct FieldCodec<Signal<Args...>> {
    static std::string_view name() { return "signal"; }
    static std::string format(const Signal<Args...>& signal) {
        const std::size_t n = signal.listenerCount();
        return std::to_string(n) + (n == 1 ? " listener" : " listeners");
    }
};

template <class... Args> struct FieldCodec<EventHook<Args...>> {
    static std::string_view name() { return "event hook"; }
    static ArgKind passes() {
        if constexpr (sizeof...(Args) == 0)
            return ArgKind::None;
        else
            return argKindOf(OpArg{std::tuple_element_t<0, std::tuple<Args...>>{}});
    }
    static bool read(EventHook<Args...>& out, const Value& v, FieldContext& ctx) {
        return readHookEntries(out, passes(), v, ctx);
    }
    static std::string format(const EventHook<Args...>& hook) { return formatHookEntries(hook); }
};

} // namespace lantern
