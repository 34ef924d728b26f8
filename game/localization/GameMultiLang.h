#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "game/localization/LanguageTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace lantern {

struct Scene;

// The language manager. The first one created in the game's life becomes Instance, survives
// every scene load and keeps the current language's table; later copies (the one in a scene
// loaded again) destroy their own object when created and do nothing else.
//
// The language code comes from the settings store ("_language", else defaultLang), which is
// outside input: only a non-empty code of ASCII letters, digits, '-' and '_' names a file
// ("Languages/" + code among the text resources); any other code counts as a missing file.
class GameMultiLang : public Component {
public:
    // The surviving manager; empty before the first one is created and once it is destroyed.
    static inline Ref<GameMultiLang> Instance;
    // The current language's table; none until the first load, then the same table, refilled
    // by every load. It goes with the surviving manager (at the end of the game, or of an engine
    // in a process that runs several), so nothing of one engine's game leaks into the next.
    static inline std::optional<LanguageTable> Fields;
    // Fired after ChangeLanguage. Subscribe with addListener, unsubscribe with the returned
    // Connection; a listener must go before its owner does (TextTranslator leaves on disable).
    static inline Signal<> OnLanguageChanged;

    // Stores `lang` under "_language", reloads the table and refreshes every translator.
    void ChangeLanguage(const std::string& lang);
    // Reloads the table from the stored language (empty, with an error, if it has no file).
    void LoadLanguage();
    // The text of `key`; a missing key gives the key itself and the warning "Missing key: "
    // in the manager's log. With no manager alive nothing is logged (there is no engine to
    // log to); with no table at all every key is missing.
    static std::string GetTraduction(std::string_view key);

    // Forgets the manager, the table and every listener, so that each test (each engine) starts
    // as a fresh game.
    static void resetShared();

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

    static void reflect(TypeBuilder<GameMultiLang>& t) {
        t.describe("The language manager: one for the game's life, it keeps the current language's table and "
                   "refreshes translators on a change.");
        t.field("defaultLang", &GameMultiLang::defaultLang, "language code used when none is stored")
            .operation("ChangeLanguage", &GameMultiLang::ChangeLanguage,
                       "stores a language code, reloads and refreshes")
            .operation("LoadLanguage", &GameMultiLang::LoadLanguage,
                       "reloads the table of the stored language")
            .operation("GetTraduction", &GameMultiLang::GetTraduction,
                       "the current language's text of a key; a missing key gives the key, with a warning");
        t.state("Instance", &GameMultiLang::Instance,
                "class-wide: the surviving manager; null before the first")
            .state("Fields", &GameMultiLang::Fields,
                   "class-wide: the current language's texts by key; null before the first load")
            .state("OnLanguageChanged", &GameMultiLang::OnLanguageChanged,
                   "class-wide: code told after each language change");
    }

private:
    // Updates every enabled TextTranslator of the loaded scenes, inactive objects included.
    void RefreshAllTexts();
    // A new scene's translators get the table already in memory; the file is not read again.
    void OnSceneLoaded(Scene& scene);

    std::string defaultLang = "en";
    bool copy_ = false; // a later manager: destroys itself, never listens
    ScopedConnection sceneLoaded_;
};

} // namespace lantern
