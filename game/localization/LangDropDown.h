#pragma once

#include "engine/scene/TypeRegistry.h"
#include "game/localization/LanguageDropdown.h"

namespace lantern {

// The language choice on a UI Dropdown (LanguageDropdown has the behaviour).
class LangDropDown : public LanguageDropdown {
public:
    static void reflect(TypeBuilder<LangDropDown>& t) {
        t.describe("The language choice on a Dropdown: one language code per option.");
        t.field("myLangs", &LangDropDown::myLangs, "language codes, in option order");
        t.state("drp", &LangDropDown::drp, "the Dropdown on this object")
            .state("index", &LangDropDown::index, "the option chosen last");
    }

protected:
    Dropdown* findDropdown() const override;
};

} // namespace lantern
