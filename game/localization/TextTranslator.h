#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

#include <string>

namespace lantern {

// Shows the text of its key on the Text element of its object and follows language changes
// while it is live. A key missing from the table (or no table yet) leaves the element's own text.
class TextTranslator : public Component {
public:
    void UpdateTranslation();

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<TextTranslator>& t) {
        t.describe("Shows the translation of its key on its object's Text and follows language changes.");
        t.field("key", &TextTranslator::key, "the key in the language files")
            .operation("UpdateTranslation", &TextTranslator::UpdateTranslation,
                       "shows the current translation");
        t.state("uiText", &TextTranslator::uiText, "the Text on this object");
    }

private:
    std::string key;
    Ref<Text> uiText;
    ScopedConnection languageChanged_;
};

} // namespace lantern
