#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace lantern::test {

// An engine with the game's types and builders for trigger zones and the bodies walking through
// them. Frames are one physics step (0.02 s) each: a body moved by its transform is seen by the
// step of the next frame, which delivers the enter.
struct ZoneFixture : TestEngine {
    static constexpr double stepTime = 0.02;

    ZoneFixture() { registerGameTypes(engine.types()); }

    void steps(int n) { run(n, stepTime); }
    double now() { return engine.time().gameTime(); }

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
    // A unit box on a kinematic body, moved by its transform alone.
    GameObject* body(const std::string& name, Vec3 position, std::string_view tag = "Untagged") {
        GameObject* o = object(name, position);
        engine.tags().addTag(tag);
        o->setTag(tag);
        box(*o);
        auto* b = o->addComponent<Rigidbody>();
        b->isKinematic = true;
        b->useGravity = false;
        return o;
    }
    // A static trigger box carrying the behaviour V.
    template <class V> V* zone(const std::string& name, Vec3 position = Vec3(0.0f), Vec3 size = Vec3(2.0f)) {
        GameObject* o = object(name, position);
        box(*o, true, size);
        return o->addComponent<V>();
    }
    // Moves a body and runs the frames in which physics sees it there.
    void moveTo(GameObject& o, Vec3 position, int frames = 1) {
        o.transform().setPosition(position);
        steps(frames);
    }

    // Sets a field as a scene file does (private ones included); references name objects.
    template <class T> void setField(T& component, std::string_view field, const Value& value) {
        const FieldInfo* info = engine.types().ensure<T>().field(field);
        ASSERT_NE(info, nullptr) << field;
        FieldContextStub ctx(engine.types());
        world().forEachObject([&](GameObject& o) { ctx.objects[o.name()] = &o; });
        EXPECT_TRUE(info->read(static_cast<Component*>(&component), value, ctx)) << field;
        EXPECT_TRUE(ctx.errors.empty()) << field << ": " << (ctx.errors.empty() ? "" : ctx.errors.front());
    }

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
