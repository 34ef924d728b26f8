#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lantern::test {

// The game scene with builders for trigger zones and the bodies walking through them. Frames are
// one physics step (0.02 s) each: a body moved by its transform is seen by the step of the next
// frame, which delivers the enter.
struct ZoneFixture : GameScene {
    // A unit box on a kinematic body, moved by its transform alone.
    GameObject* body(const std::string& name, Vec3 position, std::string_view tag = "Untagged") {
        GameObject* o = object(name, position);
        engine.tags().addTag(tag);
        o->setTag(tag);
        box(*o);
        kinematicBody(*o);
        return o;
    }
    // A static trigger box carrying the behaviour V.
    template <class V> V* zone(const std::string& name, Vec3 position = Vec3(0.0f), Vec3 size = Vec3(2.0f)) {
        GameObject* o = object(name, position);
        box(*o, true, size);
        return o->addComponent<V>();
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
};

} // namespace lantern::test
