#pragma once

#include "engine/app/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/TextTranslator.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lantern::test {

// A game with the language files "Languages/en" and "Languages/fr". The class-wide state of the
// manager is cleared before and after, so each test starts as a fresh game.
class LocalizationTest : public ::testing::Test {
protected:
    using Build = std::function<void(World&, Scene&)>;

    LocalizationTest() {
        GameMultiLang::resetShared();
        registerGameTypes(t.engine.types());
        t.engine.resources().add("Languages/en", "TITLE=Main menu\nPLAY=Play\n");
        t.engine.resources().add("Languages/fr", "TITLE=Menu principal\nPLAY=Jouer\n");
    }
    ~LocalizationTest() override { GameMultiLang::resetShared(); }

    // Build index 0 is built by `build` at every load.
    void useScene(Build build) {
        t.engine.scenes().setSceneList({{"Main Menu", [build](World& w, Scene& s) {
                                             build(w, s);
                                             return true;
                                         }}});
    }

    // Private scene-set fields are set through their registration, as a scene file does.
    template <class T> void setField(T& component, const std::string& name, Value value) {
        const FieldInfo* field = t.engine.types().ensure<T>().field(name);
        ASSERT_NE(field, nullptr) << name;
        FieldContextStub ctx(t.engine.types());
        EXPECT_TRUE(field->read(static_cast<Component*>(&component), value, ctx)) << name;
        EXPECT_TRUE(ctx.errors.empty());
    }

    static GameObject* object(World& w, Scene& s, const std::string& name, GameObject* parent = nullptr) {
        return w.createObject(name, &s, parent, false);
    }
    GameMultiLang* manager(World& w, Scene& s) { return object(w, s, "Lang")->addComponent<GameMultiLang>(); }
    // A Text with an authored text and a translator for `key`.
    Text* translated(GameObject& o, const std::string& key, const std::string& authored) {
        Text* text = o.addComponent<Text>();
        text->text = authored;
        setField(*o.addComponent<TextTranslator>(), "key", Value(key));
        return text;
    }

    std::vector<std::string> lines(LogLevel level) const { return t.log.texts(level); }

    TestEngine t;
};

} // namespace lantern::test
