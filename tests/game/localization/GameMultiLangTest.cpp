#include "game/localization/GameMultiLang.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RichLabel.h"
#include "game/localization/RichLabelTranslator.h"
#include "tests/game/localization/LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace lantern {
namespace {

using test::LocalizationTest;

// The first manager survives the loads and keeps its table; the copy that each load of the menu
// brings destroys itself without reading anything, and the new scene's texts come from memory.
TEST_F(LocalizationTest, FirstManagerSurvivesLoadsAndLaterCopiesDestroyThemselves) {
    std::vector<Text*> titles;
    useScene([&](World& w, Scene& s) {
        // The text comes first in the file: it is enabled before the manager has a table, and the
        // scene-loaded refresh fills it in.
        titles.push_back(translated(*object(w, s, "Title"), "TITLE", "authored"));
        manager(w, s);
    });
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    GameMultiLang* first = GameMultiLang::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(titles.back()->text, "Main menu");
    EXPECT_EQ(t.store.getInt("_language_index", -1), 0); // first run
    EXPECT_FALSE(t.store.hasKey("_language"));

    // A changed file is not read again by the copies: the table stays the one in memory.
    t.engine.resources().add("Languages/en", "TITLE=changed\n");
    for (int load = 0; load < 2; ++load) {
        t.engine.scenes().loadScene(0);
        t.run(2);
        EXPECT_EQ(GameMultiLang::Instance.get(), first);
        EXPECT_EQ(t.world().findObjectsOfType<GameMultiLang>(true).size(), 1u);
        EXPECT_EQ(titles.back()->text, "Main menu");
    }
    EXPECT_TRUE(lines(LogLevel::Warning).empty());
    EXPECT_TRUE(lines(LogLevel::Error).empty());

    // Destroyed, the manager reads as gone and its table with it: translators keep their texts,
    // look-ups give the key with no log to write to.
    t.world().destroyNow(first->gameObject());
    EXPECT_FALSE(GameMultiLang::Instance);
    EXPECT_FALSE(GameMultiLang::Fields);
    titles.back()->gameObject().getComponent<TextTranslator>()->UpdateTranslation();
    EXPECT_EQ(titles.back()->text, "Main menu");
    EXPECT_EQ(GameMultiLang::GetTraduction("TITLE"), "TITLE");
    EXPECT_TRUE(lines(LogLevel::Warning).empty());
}

// A missing file and a missing key: texts keep what they show, labels show their keys.
TEST_F(LocalizationTest, MissingFileOrKeyKeepsTextsAndShowsKeysOnLabels) {
    t.store.setString("_language", "de");
    Text* play = nullptr;
    RichLabel* label = nullptr;
    useScene([&](World& w, Scene& s) {
        manager(w, s);
        play = translated(*object(w, s, "Play"), "PLAY", "Play!");
        GameObject* o = object(w, s, "Title");
        label = o->addComponent<RichLabel>();
        label->text = "authored";
        setField(*o->addComponent<RichLabelTranslator>(), "key", Value("TITLE"));
    });
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    t.run(2);
    EXPECT_EQ(lines(LogLevel::Error), std::vector<std::string>{"Missing language file: de"});
    EXPECT_TRUE(GameMultiLang::Fields && GameMultiLang::Fields->empty());
    EXPECT_EQ(play->text, "Play!");
    EXPECT_EQ(label->text, "TITLE");
    EXPECT_EQ(lines(LogLevel::Warning), std::vector<std::string>{"Missing key: TITLE"});

    // With a table, keys compare exactly: "play" does not find "PLAY".
    GameMultiLang::Instance->ChangeLanguage("en");
    EXPECT_EQ(play->text, "Play");
    EXPECT_EQ(GameMultiLang::GetTraduction("play"), "play");
    EXPECT_EQ(t.log.lines().back().text, "Missing key: play");
    // The class-wide lookup is an operation too, called through the manager with a text.
    const OperationInfo* lookup = GameMultiLang::Instance->type().operation("GetTraduction");
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->call(*GameMultiLang::Instance, OpArg(std::string("PLAY"))), "\"Play\"");
    EXPECT_EQ(label->text, "TITLE"); // shown once, on its first frame
}

// The stored code is outside input: only letters, digits, '-' and '_' reach the resources.
TEST_F(LocalizationTest, UnsafeStoredCodesAreMissingFilesAndNeverReachTheResources) {
    std::vector<std::string> asked;
    t.engine.resources().setLoader([&](std::string_view path) -> std::optional<std::string> {
        asked.emplace_back(path);
        return path == "Languages/pt-BR_2" ? std::optional<std::string>("TITLE=Menu\n") : std::nullopt;
    });
    useScene([&](World& w, Scene& s) { manager(w, s); });
    ASSERT_TRUE(t.engine.scenes().loadNow(0)); // "en", added: the loader is not asked
    EXPECT_TRUE(asked.empty());

    const std::string shown64(64, '.');
    struct Case {
        std::string stored;
        bool safe;
        std::string logged; // empty: loaded
    };
    const Case cases[] = {
        {"pt-BR_2", true, ""},
        {"xx", true, "Missing language file: xx"},
        {"", false, "Missing language file: "},
        {"../en", false, "Missing language file: ../en"},
        {"en/../../secret", false, "Missing language file: en/../../secret"},
        {"en.txt", false, "Missing language file: en.txt"},
        {"C:\\en", false, "Missing language file: C:\\x5Cen"},
        {"en\n", false, "Missing language file: en\\x0A"},
        {std::string("en\0x", 4), false, "Missing language file: en\\x00x"},
        {"\xC3\xA9", false, "Missing language file: \\xC3\\xA9"},
        {std::string(100, '.'), false, "Missing language file: " + shown64 + "... (100 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        asked.clear();
        t.log.clear();
        t.store.setString("_language", c.stored);
        GameMultiLang::Instance->LoadLanguage();
        EXPECT_EQ(asked,
                  c.safe ? std::vector<std::string>{"Languages/" + c.stored} : std::vector<std::string>{});
        if (c.logged.empty()) {
            EXPECT_TRUE(lines(LogLevel::Error).empty());
            EXPECT_EQ(GameMultiLang::Fields->size(), 1u);
        } else {
            EXPECT_EQ(lines(LogLevel::Error), std::vector<std::string>{c.logged});
            EXPECT_TRUE(GameMultiLang::Fields->empty());
        }
    }
}

// ChangeLanguage reaches every translator whose component is enabled, on active objects or not,
// and no disabled one (neither by the refresh nor by the change signal).
TEST_F(LocalizationTest, ChangeLanguageReachesEnabledTranslatorsOnInactiveObjectsOnly) {
    Text *shown = nullptr, *hiddenSinceLoad = nullptr, *hiddenLater = nullptr, *disabled = nullptr;
    RichLabel *labelShown = nullptr, *labelLater = nullptr;
    auto label = [&](GameObject& o) {
        RichLabel* l = o.addComponent<RichLabel>();
        setField(*o.addComponent<RichLabelTranslator>(), "key", Value("TITLE"));
        return l;
    };
    useScene([&](World& w, Scene& s) {
        manager(w, s);
        shown = translated(*object(w, s, "Shown"), "PLAY", "authored");
        GameObject* hidden = object(w, s, "HiddenSinceLoad");
        hidden->setActive(false);
        hiddenSinceLoad = translated(*hidden, "PLAY", "authored");
        hiddenLater = translated(*object(w, s, "HiddenLater"), "PLAY", "authored");
        disabled = translated(*object(w, s, "Disabled"), "PLAY", "authored");
        labelShown = label(*object(w, s, "LabelShown"));
        GameObject* later = object(w, s, "LabelLater");
        later->setActive(false);
        labelLater = label(*later);
    });
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    t.run(1);
    hiddenLater->gameObject().setActive(false);
    disabled->gameObject().getComponent<TextTranslator>()->setEnabled(false);
    int fired = 0;
    ScopedConnection listening = GameMultiLang::OnLanguageChanged.addListener([&] { ++fired; });

    GameMultiLang::Instance->ChangeLanguage("fr");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(shown->text, "Jouer");
    EXPECT_EQ(hiddenSinceLoad->text, "Jouer"); // never created, its Text found on the way
    EXPECT_EQ(hiddenLater->text, "Jouer");
    EXPECT_EQ(disabled->text, "Play");
    EXPECT_EQ(t.store.getString("_language"), "fr");
    EXPECT_EQ(t.store.getInt("_language_index", -1), 0); // only the dropdown writes it

    // Labels keep the language they were first shown in.
    labelLater->gameObject().setActive(true);
    t.run(1);
    EXPECT_EQ(labelShown->text, "Main menu");
    EXPECT_EQ(labelLater->text, "Menu principal");

    // A code with no file is stored anyway; the table is empty and texts keep what they show.
    GameMultiLang::Instance->ChangeLanguage("xx");
    EXPECT_EQ(t.store.getString("_language"), "xx");
    EXPECT_EQ(t.log.texts(LogLevel::Error), std::vector<std::string>{"Missing language file: xx"});
    EXPECT_EQ(shown->text, "Jouer");
    EXPECT_TRUE(t.log.texts(LogLevel::Warning).empty());
}

} // namespace
} // namespace lantern
