#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace lantern::test {

// The game scene with three clips, builders for a trigger volume (a static box of size 2 at the
// origin, so x from -1 to 1) and for tagged bodies moved by their transforms, and a reader of what
// played. Frames are one physics step (0.02 s) unless a test says otherwise.
struct EventsFixture : GameScene {
    static constexpr Vec3 away{-10.0f, 0.0f, 0.0f};
    static constexpr Vec3 inside{0.0f, 0.0f, 0.0f};

    EventsFixture() {
        engine.tags().addTag("player");
        engine.tags().addTag("Enemy");
        engine.assets().addSized(AssetKind::Clip, "quest", 0, 0, 1.5f);
        engine.assets().addSized(AssetKind::Clip, "chime", 0, 0, 0.5f);
        engine.assets().addSized(AssetKind::Clip, "creak", 0, 0, 0.8f);
        ctx.assetTable = &engine.assets();
    }

    // Steps until game time reaches t (seconds).
    void waitUntil(double t) {
        while (now() < t - 1e-6)
            steps(1);
    }
    void wait(double seconds) { waitUntil(now() + seconds); }

    AudioClip clip(std::string_view name) { return engine.assets().get<AssetKind::Clip>(name); }

    // A trigger volume carrying V, with an audio source when `withAudio`.
    template <class V> V* volume(bool withAudio = false, const std::string& name = "Volume") {
        GameObject* o = object(name);
        box(*o, true, Vec3(2.0f));
        if (withAudio)
            o->addComponent<AudioSource>();
        return o->addComponent<V>();
    }
    // A kinematic body with a unit box, waiting outside the volume.
    GameObject* body(const std::string& name, std::string_view tag) {
        GameObject* o = object(name, away);
        o->setTag(tag);
        o->addComponent<BoxCollider>();
        kinematicBody(*o);
        return o;
    }
    void enter(GameObject& body) { moveTo(body, inside, 2); }
    void leave(GameObject& body) { moveTo(body, away, 2); }

    // Sets a field as a scene file would (for fields the behaviour keeps private). References
    // name objects registered in `ctx.objects`.
    void setField(Component& c, std::string_view field, const Value& value) {
        const FieldInfo* info = c.type().field(field);
        ASSERT_NE(info, nullptr) << field;
        ASSERT_TRUE(info->read(&c, value, ctx)) << field;
        ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    }
    // Registers the object under its name for setField.
    GameObject* named(GameObject* o) {
        ctx.objects[o->name()] = o;
        return o;
    }

    const std::deque<PlayedSound>& played() { return engine.audio().played(); }

    FieldContextStub ctx{engine.types()};
};

} // namespace lantern::test
