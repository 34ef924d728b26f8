#include "game/localization/LangDropDown.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RichLabel.h"
#include "game/localization/RichLabelLangDropDown.h"
#include "tests/game/localization/LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

template <class B, class D> struct Kind {
    using Behaviour = B;
    using Drop = D;
};

// Both dropdown behaviours, each on its own dropdown type, behave step for step the same.
template <class K> class LanguageDropdownTest : public test::LocalizationTest {
protected:
    using Behaviour = typename K::Behaviour;
    using Drop = typename K::Drop;

    // The menu: the manager, a translated title and the language dropdown, which hears every
    // value it is set to in `heard` (a listener added before the behaviour is created).
    void useMenu(std::vector<std::string> myLangs) {
        useScene([this, myLangs](World& w, Scene& s) {
            manager(w, s);
            title = translated(*object(w, s, "Title"), "TITLE", "authored");
            GameObject* o = object(w, s, "Choice");
            drop = o->template addComponent<Drop>();
            drop->options = {"English", "Français", "Deutsch"};
            drop->onValueChanged.addListener([this](int value) { heard.push_back(value); });
            behaviour = o->template addComponent<Behaviour>();
            std::vector<Value> langs(myLangs.begin(), myLangs.end());
            setField(*behaviour, "myLangs", Value(std::move(langs)));
        });
    }

    Text* title = nullptr;
    Drop* drop = nullptr;
    Behaviour* behaviour = nullptr;
    std::vector<int> heard;
};

using Kinds = ::testing::Types<Kind<LangDropDown, Dropdown>, Kind<RichLabelLangDropDown, RichLabelDropdown>>;
TYPED_TEST_SUITE(LanguageDropdownTest, Kinds);

// Set to the stored option before it listens, so that setting stores and loads nothing; a pick
// stores the choice and reloads the menu, whose texts still come from the table in memory.
TYPED_TEST(LanguageDropdownTest, StartsAtTheStoredOptionAndAPickStoresItAndReloadsTheMenu) {
    auto& t = this->t;
    t.store.setInt("_language_index", 2);
    this->useMenu({"en", "fr", "de"});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_EQ(this->drop->value, 2);
    EXPECT_EQ(this->heard, std::vector<int>{2}); // the dropdown's other listeners hear it
    EXPECT_FALSE(t.engine.scenes().loadPending());
    EXPECT_FALSE(t.store.hasKey("_language"));
    EXPECT_TRUE(this->lines(LogLevel::Info).size() == 1u); // the scene load alone

    this->drop->setValue(1);
    EXPECT_EQ(t.store.getInt("_language_index"), 1);
    EXPECT_EQ(t.store.getString("_language"), "fr");
    EXPECT_EQ(t.log.lines().back().text, "language changed to fr");
    EXPECT_EQ(t.log.lines().back().level, LogLevel::Info);
    EXPECT_TRUE(t.engine.scenes().loadPending());

    t.run(1);
    EXPECT_EQ(t.engine.scenes().activeBuildIndex(), 0);
    EXPECT_EQ(this->drop->value, 1); // the reloaded menu's dropdown
    EXPECT_EQ(this->title->text, "Main menu");
    EXPECT_FALSE(t.engine.scenes().loadPending());
}

// A pick beyond myLangs stores only the index; destroyed, the behaviour takes the run-time
// listeners off its dropdown.
TYPED_TEST(LanguageDropdownTest, PickBeyondMyLangsStoresTheIndexOnlyAndDestroyRemovesListeners) {
    auto& t = this->t;
    this->useMenu({"en"});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    this->drop->setValue(2);
    EXPECT_EQ(t.store.getInt("_language_index"), 2);
    EXPECT_FALSE(t.store.hasKey("_language"));
    EXPECT_FALSE(t.engine.scenes().loadPending());
    ASSERT_EQ(this->lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(this->lines(LogLevel::Error)[0].find("myLangs has no entry for option 2"), std::string::npos);

    t.world().destroyNow(*this->behaviour);
    EXPECT_EQ(this->drop->onValueChanged.listenerCount(), 0u);
    this->drop->setValue(0);
    EXPECT_EQ(t.store.getInt("_language_index"), 2);
    EXPECT_EQ(this->heard, (std::vector<int>{2}));
}

} // namespace
} // namespace lantern
