#pragma once

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lantern::test {

// An engine with the game's types, builders for objects, boxes and the kinematic bodies that walk
// through trigger volumes, and counts of what was logged. Physics tests run frames of one physics
// step (0.02 s): a body moved by its transform is seen by the step of the next frame.
struct GameScene : TestEngine {
    static constexpr double stepTime = 0.02;

    GameScene() { registerGameTypes(engine.types()); }

    double now() { return engine.time().gameTime(); }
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
        c->setIsTrigger(trigger);
        return c;
    }
    // A body moved by its transform alone.
    Rigidbody* kinematicBody(GameObject& o) {
        auto* b = o.addComponent<Rigidbody>();
        b->setIsKinematic(true);
        b->setUseGravity(false);
        return b;
    }
    // Moves a body and runs the frames in which physics sees it there.
    void moveTo(GameObject& o, Vec3 position, int frames = 1) {
        o.transform().setPosition(position);
        steps(frames);
    }

    // Lines of `level` holding `fragment`.
    int logged(LogLevel level, std::string_view fragment) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    // Warnings and errors.
    int problems() const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                              [](const LogLine& l) { return l.level != LogLevel::Info; }));
    }
};

} // namespace lantern::test
