#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lantern::test {

// An engine with the game's types, builders for health owners and trigger volumes, and a trace
// that hooks write their labels to. Health timelines run frames of 0.25 s (exact in binary, so
// game time lands exactly on the quiet period and the delays); physics tests run frames of one
// physics step (0.02 s).
struct HealthFixture : TestEngine {
    static constexpr double frameTime = 0.25;
    static constexpr double stepTime = 0.02;

    std::vector<std::string> trace;

    HealthFixture() { registerGameTypes(engine.types()); }

    double now() { return engine.time().gameTime(); }
    // Frames of 0.25 s until game time reaches t (seconds).
    void runUntil(double t) {
        while (now() < t - 1e-9)
            run(1, frameTime);
    }
    void steps(int n) { run(n, stepTime); }

    // position is local: relative to the parent, when there is one.
    GameObject* object(const std::string& name, Vec3 position = Vec3(0.0f), GameObject* parent = nullptr) {
        GameObject* o = world().createObject(name, nullptr, parent);
        o->transform().setLocalPosition(position);
        return o;
    }
    BoxCollider* box(GameObject& o, bool trigger = false, Vec3 size = Vec3(1.0f)) {
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(size);
        c->isTrigger = trigger;
        return c;
    }
    // A body moved by its transform alone.
    Rigidbody* kinematicBody(GameObject& o) {
        auto* b = o.addComponent<Rigidbody>();
        b->isKinematic = true;
        b->useGravity = false;
        return b;
    }
    // A static trigger box of size 2 at the origin carrying the damaging behaviour V.
    template <class V> V* volume(const std::string& name = "Volume") {
        GameObject* o = object(name);
        box(*o, true, Vec3(2.0f));
        return o->addComponent<V>();
    }
    // A slider that can show below 0, so the fraction written after a lethal hit is visible.
    Slider* slider(const std::string& name = "HealthSlider") {
        auto* s = object(name)->addComponent<Slider>();
        s->minValue = -1.0f;
        return s;
    }
    ParticleSystem* effect(const std::string& name) { return object(name)->addComponent<ParticleSystem>(); }

    // Hooks add their label to the trace when they fire. Lists of records must be complete
    // before this: a record copied by a growing list starts without code-added listeners.
    void record(EventHook<>& hook, std::string label) {
        hook.addListener([this, label = std::move(label)] { trace.push_back(label); });
    }
    std::vector<std::string> take() { return std::exchange(trace, {}); }

    int logged(LogLevel level, std::string_view fragment) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    int problems() const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                              [](const LogLine& l) { return l.level != LogLevel::Info; }));
    }
};

} // namespace lantern::test
