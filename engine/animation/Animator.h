#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// One state of a layer: a clip of `length` seconds; when a clip that does not loop ends, the
// layer goes on to `next` (stays when "" or unknown).
struct AnimatorState {
    static constexpr std::string_view kRecordName = "AnimatorState";
    std::string name;
    float length = 1.0f; // seconds; 0 or less ends at once
    bool loop = false;
    std::string next;
    static void reflect(RecordBuilder<AnimatorState>& r) {
        r.field("name", &AnimatorState::name, "the state's name")
            .field("length", &AnimatorState::length, "seconds one play takes; 0 or less ends at once")
            .field("loop", &AnimatorState::loop, "true: starts again at its end")
            .field("next", &AnimatorState::next, "state played after its end; empty: stays");
    }
};

struct AnimatorLayer {
    static constexpr std::string_view kRecordName = "AnimatorLayer";
    std::string name;
    std::string defaultState; // "" = the first state
    std::vector<AnimatorState> states;
    static void reflect(RecordBuilder<AnimatorLayer>& r) {
        r.field("name", &AnimatorLayer::name, "the layer's name")
            .field("defaultState", &AnimatorLayer::defaultState, "the state it starts in; empty: the first")
            .field("states", &AnimatorLayer::states, "the layer's states");
    }
};

// A move of a layer on a trigger: from `from` ("" = any state) to `to`, consuming the trigger.
struct AnimatorTransition {
    static constexpr std::string_view kRecordName = "AnimatorTransition";
    std::string layer; // "" = the first layer holding `to`
    std::string from;
    std::string trigger;
    std::string to;
    static void reflect(RecordBuilder<AnimatorTransition>& r) {
        r.field("layer", &AnimatorTransition::layer,
                "layer of the states; empty: the first layer holding `to`")
            .field("from", &AnimatorTransition::from, "state the transition leaves; empty: any")
            .field("trigger", &AnimatorTransition::trigger, "trigger parameter that fires it")
            .field("to", &AnimatorTransition::to, "state it enters");
    }
};

// An animation controller: named states on layers, triggers and the transitions they fire.
// Nothing is posed headless; the state and its time are what game code, tests and the window
// read. Live animators advance after the frame ticks by the scaled frame time
// (engine().animation()), so a paused game holds them.
class Animator : public Component {
public:
    std::vector<AnimatorLayer> layers;
    std::vector<std::string> triggers; // the trigger parameters
    std::vector<AnimatorTransition> transitions;

    // Sets a trigger parameter: it stays set until a transition consumes it or it is reset.
    // An unknown name is reported once and ignored.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    // Every setTrigger call of a known trigger, in order (unknown names are not kept), for tests.
    const std::vector<std::string>& triggersFired() const { return fired_; }

    // Back to the default bindings and values: every trigger cleared at once, plays not yet
    // applied dropped, and at the next update every layer in its default state at time 0.
    void rebind();
    // Advances by dt seconds (0 applies pending changes only): a rebind, then plays, then one
    // transition per layer whose trigger is set (from any state first, then from the current
    // one, in list order), then time; a non-looping state that ends goes on to its `next`.
    void update(float dt);
    // Plays the state from normalizedTime (0 = its start) on `layer`, or with layer -1 on the
    // first layer that holds it, at the next update; an unknown state (or layer) is reported once
    // and changes nothing.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);

    // The current state of a layer ("" when the layer does not exist) and its normalised time
    // (seconds into the state / length).
    std::string currentState(std::size_t layer = 0) const;
    float normalizedTime(std::size_t layer = 0) const;
    // How often `state` has been entered (played, transitioned to, or reset to), for tests.
    int timesEntered(std::string_view state) const;

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<Animator>& t) {
        t.describe("An animation controller: named states on layers, trigger parameters and the transitions "
                   "they fire; advanced by the scaled frame time.");
        t.field("layers", &Animator::layers, "the layers, each with its states")
            .field("triggers", &Animator::triggers, "the trigger parameter names")
            .field("transitions", &Animator::transitions, "which trigger moves from which state to which")
            .operation("SetTrigger", &Animator::setTriggerOp, "fires a trigger parameter")
            .operation("Play", &Animator::playOp, "jumps to a state by name, from its start");
    }

private:
    void setTriggerOp(const std::string& name) { setTrigger(name); }
    void playOp(const std::string& state) { play(state); }

    struct LayerState {
        int state = -1;    // index into the layer's states
        float time = 0.0f; // seconds into the state
    };
    struct PendingPlay {
        std::size_t layer;
        int state;
        float normalizedTime;
    };

    void resetLayers();
    void enter(std::size_t layer, int state, float seconds);
    void applyTransition(std::size_t layer);
    void advance(std::size_t layer, float dt);
    int stateIndex(std::size_t layer, std::string_view name) const;
    bool transitionOnLayer(const AnimatorTransition& t, std::size_t layer) const;
    bool consume(const std::string& trigger);

    std::vector<LayerState> current_;
    std::vector<PendingPlay> plays_;
    std::vector<std::string> set_; // triggers set and not consumed
    std::vector<std::string> fired_;
    std::vector<std::pair<std::string, int>> entered_;
    bool rebindPending_ = false;
    ReportOnce reported_;
};

} // namespace lantern
