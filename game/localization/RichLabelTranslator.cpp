/*
 * Writes the key's text to a RichLabel on the first frame, without subscribing to later language
 * changes.
 */
#include "game/localization/RichLabelTranslator.h"

#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RichLabel.h"
#include "game/localization/GameMultiLang.h"

namespace lantern {

void RichLabelTranslator::onFirstFrame() {
    RichLabel* label = gameObject().getComponent<RichLabel>();
    if (!label) {
        reportProblem(*this, Outcome::NotDone, "no RichLabel on the object; key '{}' is not shown", key);
        return;
    }
    // Without this return, GetTraduction would give back the key and overwrite the label's own
    // text.
    if (!GameMultiLang::Fields)
        return; // no manager has loaded a table yet
    label->text = GameMultiLang::GetTraduction(key);
}

} // namespace lantern
