/*
 * Turns clicks on six buttons into a quality level and keeps three checkmarks in step with it.
 * Enabling reads the stored level, shows its checkmark and hooks up the buttons; a click then runs
 * SetQuality, which applies, stores, saves and redraws in one go. The buttons and checkmarks are
 * scene references that may be absent, so each access goes through present, and an absent one
 * costs only its own part.
 */
#include "game/settings/GraphicsSettingsUI.h"

#include "engine/app/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/store/SettingsStore.h"
#include "game/settings/QualityLoader.h"

namespace lantern {

void GraphicsSettingsUI::onEnabled() {
    UpdateCheckmarks(engine().store().getInt(QualityLoader::kStoreKey, QualityLoader::kDefaultLevel));
    listen(lowButton1, "lowButton1", 0);
    listen(lowButton2, "lowButton2", 0);
    listen(mediumButton1, "mediumButton1", 1);
    listen(mediumButton2, "mediumButton2", 1);
    listen(highButton1, "highButton1", 2);
    listen(highButton2, "highButton2", 2);
}

void GraphicsSettingsUI::onDisabled() {
    // Only ours: the entries bound in the scene stay on the buttons.
    for (Connection& c : listeners_)
        c.disconnect();
    listeners_.clear();
}

void GraphicsSettingsUI::listen(const Ref<Button>& button, const char* field, int level) {
    if (!present(button.get() != nullptr, button.assigned(), field))
        return;
    // The lambda holds a bare this, so the connection has to be kept for onDisabled to cut; level
    // is copied, so each button keeps its own number.
    listeners_.push_back(button->onClick.addListener([this, level] { SetQuality(level); }));
}

void GraphicsSettingsUI::SetQuality(int level) {
    engine().quality().setLevel(level, true);
    SettingsStore& store = engine().store();
    store.setInt(QualityLoader::kStoreKey, level);
    store.save();
    UpdateCheckmarks(level);
}

void GraphicsSettingsUI::UpdateCheckmarks(int level) {
    // Each checkmark gets its own comparison, so level 1 gives off, on, off.
    show(lowCheckmark, "lowCheckmark", level == 0);
    show(mediumCheckmark, "mediumCheckmark", level == 1);
    show(highCheckmark, "highCheckmark", level == 2);
}

void GraphicsSettingsUI::show(const Ref<GameObject>& checkmark, const char* field, bool shown) {
    if (present(checkmark.get() != nullptr, checkmark.assigned(), field))
        checkmark->setActive(shown);
}

bool GraphicsSettingsUI::present(bool found, bool assigned, const char* field) {
    return referencePresent(*this, reported_, found, assigned, field, Outcome::NotDone, "it is skipped");
}

} // namespace lantern
