#pragma once

#include "engine/scene/TypeRegistry.h"
#include "game/localization/LanguageDropdown.h"

namespace lantern {

// The language choice on the rich-text package's RichLabelDropdown (LanguageDropdown has the
// behaviour).
class RichLabelLangDropDown : public LanguageDropdown {
public:
    static void reflect(TypeBuilder<RichLabelLangDropDown>& t) {
        t.field("myLangs", &RichLabelLangDropDown::myLangs);
    }

protected:
    Dropdown* findDropdown() const override;
};

} // namespace lantern
