/*
 * Loads the stored language's texts into one class-wide table and pushes them to the translators
 * in the scenes. Creation claims Instance and fills Fields; enabling then listens for scene loads,
 * so new translators are refreshed from memory. A language change stores the code, reloads the
 * table, refreshes the translators and last fires the signal, so listeners already see the new
 * texts.
 */
#include "game/localization/GameMultiLang.h"

#include "engine/app/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/localization/TextTranslator.h"

#include <fmt/format.h>

namespace lantern {
namespace {

// Codes name a file, so only a plain file-name shape is allowed: no separators, dots or
// control bytes can reach the resource path.
bool isSafeLanguageCode(std::string_view code) {
    // The loop below would accept an empty code, so it is refused here. "pt-BR" passes; "../en"
    // fails at its first dot.
    if (code.empty())
        return false;
    for (const char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// A stored code as it may be printed: bytes outside printable ASCII and the backslash as \xHH,
// at most 64 bytes of it (a damaged store could hold megabytes).
std::string printableCode(std::string_view code) {
    constexpr std::size_t kShown = 64;
    std::string out;
    for (const char c : code.substr(0, kShown)) {
        // Where char is signed, byte 0xE9 would be negative; the cast makes it print as \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || c == '\\')
            out += fmt::format("\\x{:02X}", byte);
        else
            out += c;
    }
    // A 70-byte code shows its first 64 bytes, then "... (70 bytes)".
    if (code.size() > kShown)
        out += fmt::format("... ({} bytes)", code.size());
    return out;
}

} // namespace

void GameMultiLang::resetShared() {
    Instance.reset();
    Fields.reset();
    OnLanguageChanged.removeAllListeners();
}

void GameMultiLang::onCreated() {
    if (Instance && Instance.get() != this) {
        // Set before the destroy so that this copy's later callbacks return early; otherwise its
        // onDestroyed would reset the survivor's Instance and Fields.
        copy_ = true;
        engine().world().destroy(gameObject());
        return;
    }
    Instance = this;
    engine().world().keepAcrossLoads(gameObject());
    LoadLanguage();
}

void GameMultiLang::onEnabled() {
    if (copy_)
        return;
    sceneLoaded_ =
        engine().scenes().sceneLoaded().addListener([this](Scene& scene) { OnSceneLoaded(scene); });
}

void GameMultiLang::onDisabled() {
    sceneLoaded_ = {};
}

void GameMultiLang::onDestroyed() {
    if (copy_)
        return;
    Instance.reset();
    Fields.reset();
}

void GameMultiLang::LoadLanguage() {
    if (!Fields)
        Fields.emplace();
    // Cleared before any check can fail, so a failed load leaves an empty table, not the previous
    // language's texts.
    Fields->clear();

    SettingsStore& store = engine().store();
    const std::string lang = store.getString("_language", defaultLang);
    // -1 is the fallback for an absent index, so a stored -1 is also replaced by 0.
    if (store.getInt("_language_index", -1) == -1)
        store.setInt("_language_index", 0);

    if (!isSafeLanguageCode(lang)) {
        log().error("Missing language file: " + printableCode(lang));
        return;
    }
    const std::optional<std::string> file = engine().resources().load("Languages/" + lang);
    if (!file) {
        log().error("Missing language file: " + lang);
        return;
    }
    parseLanguageFile(*file, *Fields);
}

std::string GameMultiLang::GetTraduction(std::string_view key) {
    if (Fields)
        if (auto it = Fields->find(key); it != Fields->end())
            return it->second;
    if (GameMultiLang* manager = Instance.get())
        manager->log().warning("Missing key: " + std::string(key));
    return std::string(key);
}

void GameMultiLang::ChangeLanguage(const std::string& lang) {
    // Must come first: LoadLanguage takes no argument and reads the code back from the store.
    engine().store().setString("_language", lang);
    LoadLanguage();
    RefreshAllTexts();
    if (OnLanguageChanged.listenerCount() > 0)
        OnLanguageChanged.emit();
}

void GameMultiLang::RefreshAllTexts() {
    // On a language change, a translator listening to the signal is updated here and again by its
    // own listener, with the same text.
    for (TextTranslator* translator : engine().world().findObjectsOfType<TextTranslator>(true))
        if (translator->enabled())
            translator->UpdateTranslation();
}

void GameMultiLang::OnSceneLoaded(Scene& /*scene*/) {
    RefreshAllTexts();
}

} // namespace lantern
