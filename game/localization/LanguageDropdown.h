#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/ui/Dropdown.h"

#include <string>
#include <vector>

namespace lantern {

// What LangDropDown and RichLabelLangDropDown share; they differ only in the dropdown type they
// take from their object. When created, the dropdown is set to the stored "_language_index"
// (default 0) before this listens to it, so that setting triggers nothing here. A choice stores
// its index under "_language_index" and myLangs[index] under "_language", logs
// "language changed to " + code and loads build index 0; the table itself is reloaded only by
// GameMultiLang::ChangeLanguage or at the next start.
class LanguageDropdown : public Component {
public:
    void onCreated() override;
    void onDestroyed() override;

protected:
    virtual Dropdown* findDropdown() const = 0;

    // The language code of each option, by option index; one entry per option.
    std::vector<std::string> myLangs;
    Ref<Dropdown> drp;
    int index = 0; // the last chosen option

private:
    void OnValueChanged();
    void ApplyLanguageChanges();
};

} // namespace lantern
