#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lantern::test {

// Records the lifecycle callbacks it receives as "label.callback" ("A.created", "A.enabled") into
// a shared list, and can run an action inside any callback, so that a test can edit the scene from
// within one. It has no per-frame callbacks: TickProbe adds those.
class Probe : public Component {
public:
    using Action = std::function<void(Probe&)>;

    std::string label;
    std::vector<std::string>* trace = nullptr;
    // By callback name: "created", "enabled", "firstFrame", "disabled", "destroyed", and for
    // TickProbe "physicsStep", "frame", "afterFrame", "overlay".
    std::map<std::string, Action> actions;

    void onCreated() override { record("created"); }
    void onEnabled() override { record("enabled"); }
    void onFirstFrame() override { record("firstFrame"); }
    void onDisabled() override { record("disabled"); }
    void onDestroyed() override { record("destroyed"); }

protected:
    void record(const std::string& what) {
        if (trace)
            trace->push_back(label + "." + what);
        if (auto it = actions.find(what); it != actions.end()) {
            Action action = it->second; // the action may replace itself
            action(*this);
        }
    }
};

// A probe on every tick list.
class TickProbe : public Probe {
public:
    float lastDelta = -1.0f; // seconds, as the last tick passed it

    void onPhysicsStep(float dt) override {
        lastDelta = dt;
        record("physicsStep");
    }
    void onFrame(float dt) override {
        lastDelta = dt;
        record("frame");
    }
    void onAfterFrame(float dt) override {
        lastDelta = dt;
        record("afterFrame");
    }
    void onOverlay() override { record("overlay"); }
};

// Adds a probe that is configured before its first callback (addComponent<T>() on an active
// object runs onCreated before the caller could set the label).
template <class P = Probe>
P* addProbe(GameObject& object, std::string label, std::vector<std::string>& trace,
            std::map<std::string, Probe::Action> actions = {}) {
    auto probe = std::make_unique<P>();
    probe->label = std::move(label);
    probe->trace = &trace;
    probe->actions = std::move(actions);
    const TypeInfo& type = object.world().types().template ensure<P>();
    return static_cast<P*>(object.addComponent(std::move(probe), type));
}

// The entries of a trace that start with one of the given labels ("A." ...), in order.
inline std::vector<std::string> only(const std::vector<std::string>& trace,
                                     const std::vector<std::string>& labels) {
    std::vector<std::string> out;
    for (const auto& entry : trace)
        for (const auto& label : labels)
            if (entry.rfind(label + ".", 0) == 0) {
                out.push_back(entry);
                break;
            }
    return out;
}

} // namespace lantern::test
