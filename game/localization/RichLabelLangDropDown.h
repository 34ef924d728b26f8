/*
 * Ties the shared language-choice behaviour to one kind of dropdown: this class supplies the
 * element, and the base sets it, listens to it and stores the choice.
 */
#pragma once

#include "engine/scene/TypeRegistry.h"
#include "game/localization/LanguageDropdown.h"

namespace lantern {

// The language choice on the rich-text package's RichLabelDropdown (LanguageDropdown has the
// behaviour).
class RichLabelLangDropDown : public LanguageDropdown {
public:
    static void reflect(TypeBuilder<RichLabelLangDropDown>& t) {
        t.describe("The language choice on a RichLabelDropdown: one language code per option.");
        t.field("myLangs", &RichLabelLangDropDown::myLangs, "language codes, in option order");
        t.state("drp", &RichLabelLangDropDown::drp, "the rich-text dropdown on this object")
            .state("index", &RichLabelLangDropDown::index, "the option chosen last");
    }

protected:
    // The base calls this in onCreated; on null it reports a problem and never listens.
    Dropdown* findDropdown() const override;
};

} // namespace lantern
