/*
 * Registers the localization components under their type names. LanguageDropdown is not among
 * them: its findDropdown is pure virtual, so only the two classes derived from it can be created.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/LangDropDown.h"
#include "game/localization/RichLabelLangDropDown.h"
#include "game/localization/RichLabelTranslator.h"
#include "game/localization/TextTranslator.h"

namespace lantern {

void registerLocalizationTypes(TypeRegistry& types) {
    types.add<GameMultiLang>("GameMultiLang");
    types.add<TextTranslator>("TextTranslator");
    types.add<RichLabelTranslator>("RichLabelTranslator");
    types.add<LangDropDown>("LangDropDown");
    types.add<RichLabelLangDropDown>("RichLabelLangDropDown");
}

} // namespace lantern
