/*
 * Keeps a Text element in step with the shared language table. Enabling updates it and subscribes
 * to language changes, disabling unsubscribes, and GameMultiLang also calls UpdateTranslation
 * directly after scene loads.
 */
#include "game/localization/TextTranslator.h"

#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "game/localization/GameMultiLang.h"

namespace lantern {

void TextTranslator::onCreated() {
    uiText = gameObject().getComponent<Text>();
    if (!uiText)
        reportProblem(*this, Outcome::NotDone, "no Text on the object; key '{}' is not shown", key);
}

void TextTranslator::onEnabled() {
    UpdateTranslation();
    // The signal is class-wide and outlives every engine; the Ref guards the call anyway.
    languageChanged_ = GameMultiLang::OnLanguageChanged.addListener([self = Ref<TextTranslator>(this)] {
        if (self)
            self->UpdateTranslation();
    });
}

void TextTranslator::onDisabled() {
    languageChanged_ = {};
}

void TextTranslator::UpdateTranslation() {
    // Looks again when the reference is empty, so a Text missing at creation can still be picked
    // up.
    if (!uiText)
        uiText = gameObject().getComponent<Text>();
    if (!uiText)
        return;
    const auto& fields = GameMultiLang::Fields;
    // Checked first because GetTraduction answers a missing key with the key itself.
    if (fields && fields->contains(key))
        uiText->text = GameMultiLang::GetTraduction(key);
}

} // namespace lantern
