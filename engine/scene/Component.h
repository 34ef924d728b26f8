#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lantern {

class Collider;
class Engine;
struct PointerEventData;
class GameObject;
class Log;
class Transform;
struct TypeInfo;

// The callbacks a component type implements. Only these are called: a type that does not
// override onFrame is never put on the frame list, so it costs nothing per frame.
enum CallbackBit : std::uint32_t {
    kFirstFrameCallback = 1u << 0,
    kFrameCallback = 1u << 1,
    kAfterFrameCallback = 1u << 2,
    kPhysicsStepCallback = 1u << 3,
    kOverlayCallback = 1u << 4,
    kTriggerCallback = 1u << 5,
    kPointerCallback = 1u << 6,
    kRenderObjectCallback = 1u << 7,
};

// Lists the engine keeps for ticking; a component holds its slot in each.
enum class TickList : std::uint8_t { Frame, AfterFrame, PhysicsStep, Overlay, Count };

// A component of a scene object: the game's behaviours and the engine's own parts (buttons,
// lights, colliders) alike.
//
// Lifecycle contract:
// - Constructed with field defaults from the member initialisers; the scene loader then sets the
//   scene's field values. Nothing else of the scene may be touched in the constructor.
// - onCreated: once, when the object is first active in the hierarchy (at scene load for an
//   active object, else at its first activation), before the first onEnabled, even if the
//   component itself is disabled. For a scene load every object of the scene exists and has its
//   fields set at that point; objects later in file order may not have had onCreated yet.
// - onEnabled / onDisabled: each time the component becomes live or stops being live; live
//   means created, enabled, and its object active in the hierarchy. Destruction and scene
//   unload disable first (every object of the going set still exists), then destroy.
// - onFirstFrame: once, at the start of the first frame in which the component is live, before
//   that frame's physics steps and frame ticks. For a loaded scene, every object has been
//   created and enabled before any onFirstFrame.
// - onFrame / onAfterFrame / onPhysicsStep / onOverlay: each frame (or physics step) while live,
//   with the scaled frame time (or the fixed step) in seconds.
// - onTrigger*: per pair of a trigger collider on this object and another collider.
// - onPointer* / onDrag: UI pointer events routed to this object by the event system, after the
//   first-frame callbacks and before the physics steps.
// - onWillRenderObject: while live, when a camera's render reaches a Renderer on this object.
// - onValidate: after tooling has set field values (edit-mode types also while not playing).
// - onDestroyed: once, for a created component, when it or its object is destroyed or its scene
//   unloaded. References to it read as empty right after; its memory lasts to the frame's end.
// In edit mode (World::playing() false) only types with runsInEditMode get any callback.
// Frame routines stop when the object is deactivated or the component destroyed (not when the
// component is merely disabled); delayed calls run on while disabled or inactive and stop only
// at destruction.
class Component : public Object {
public:
    // Whether the type's callbacks also run in edit mode (a scene opened without playing, see
    // World::playing). A type opts in with its own `static constexpr bool runsInEditMode = true;`.
    static constexpr bool runsInEditMode = false;

    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // The engine service of type T, for the engine's own components, which sit below the engine
    // facade (engine/core/Services.h); game behaviours use engine() instead.
    template <class T> T& service() const { return services().get<T>(); }
    Log& log() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Created, enabled and active in the hierarchy.
    bool live() const { return live_; }
    bool destroyed() const { return destroyed_; }

    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onFirstFrame() {}
    virtual void onFrame(float /*dt*/) {}
    virtual void onAfterFrame(float /*dt*/) {}
    virtual void onPhysicsStep(float /*dt*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onOverlay() {}
    // UI pointer events on this object's element (engine/ui/EventSystem.h): a press, its release
    // (wherever it ends), a click (released over the element it pressed) and each movement of a
    // pressed pointer.
    virtual void onPointerDown(PointerEventData& /*event*/) {}
    virtual void onPointerUp(PointerEventData& /*event*/) {}
    virtual void onPointerClick(PointerEventData& /*event*/) {}
    virtual void onDrag(PointerEventData& /*event*/) {}
    // A camera is about to draw a live Renderer on this object (engine/render/Graphics.h); the
    // camera is engine().graphics().currentCamera().
    virtual void onWillRenderObject() {}
    // Tooling changed field values (engine/runtime/FieldEditor.h); also in edit mode.
    virtual void onValidate() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}

    // Frame routines owned by this component.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    // The name a routine of this component was started with while it runs; null once it ended.
    const std::string* runningRoutine(RoutineHandle handle) const;

    // Delayed calls of this component's operations by name, on game time.
    void invoke(std::string operation, float delay);
    void invokeRepeating(std::string operation, float delay, float repeatRate);
    void cancelInvoke(std::string_view operation);
    void cancelInvokes();
    bool isInvoking(std::string_view operation) const;

private:
    friend class TickLists;
    friend class World;

    Services& services() const;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool destroying_ = false;
    bool firstFramePending_ = false;
    std::array<std::int32_t, static_cast<std::size_t>(TickList::Count)> tickSlots_{-1, -1, -1, -1};
};

} // namespace lantern
