#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "tests/support/GameScene.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lantern::test {

// The game scene with builders for health owners and trigger volumes, and a trace that hooks
// write their labels to. Health timelines run frames of 0.25 s (exact in binary, so game time
// lands exactly on the quiet period and the delays); physics tests run frames of one physics step
// (0.02 s).
struct HealthFixture : GameScene {
    static constexpr double frameTime = 0.25;

    std::vector<std::string> trace;

    // Frames of 0.25 s until game time reaches t (seconds).
    void runUntil(double t) {
        while (now() < t - 1e-9)
            run(1, frameTime);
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
};

} // namespace lantern::test
