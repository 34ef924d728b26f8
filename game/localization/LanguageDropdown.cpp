#include "game/localization/LanguageDropdown.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void LanguageDropdown::onCreated() {
    drp = findDropdown();
    if (!drp) {
        reportProblem(*this, Outcome::NotDone, "no dropdown on the object; the language cannot be chosen");
        return;
    }
    // setValue, not setValueWithoutNotify: the dropdown's scene-set entries hear it as they
    // would any change; this behaviour is not listening yet.
    drp->setValue(engine().store().getInt("_language_index", 0));
    drp->onValueChanged.addListener([self = Ref<LanguageDropdown>(this)](int) {
        if (self)
            self->OnValueChanged();
    });
}

void LanguageDropdown::onDestroyed() {
    // Every listener added in code goes, as the dropdown's entries set in the scene stay.
    if (Dropdown* dropdown = drp.get())
        dropdown->onValueChanged.removeAllListeners();
}

void LanguageDropdown::OnValueChanged() {
    Dropdown* dropdown = drp.get();
    if (!dropdown)
        return;
    index = dropdown->value;
    SettingsStore& store = engine().store();
    store.setInt("_language_index", index);
    if (index < 0 || static_cast<std::size_t>(index) >= myLangs.size()) {
        reportProblem(*this, Outcome::NotDone,
                      "myLangs has no entry for option {} (it has {}); no language is stored", index,
                      myLangs.size());
        return;
    }
    const std::string& code = myLangs[static_cast<std::size_t>(index)];
    store.setString("_language", code);
    log().info("language changed to " + code);
    ApplyLanguageChanges();
}

void LanguageDropdown::ApplyLanguageChanges() {
    engine().scenes().loadScene(0);
}

} // namespace lantern
