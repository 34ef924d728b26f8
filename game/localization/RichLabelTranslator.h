#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Shows the text of its key on the RichLabel of its object once, on its first frame: the label
// keeps the language of the moment its object first became active. A missing key shows the key
// (with the manager's "Missing key: " warning); with no table yet the label is left as it is.
class RichLabelTranslator : public Component {
public:
    void onFirstFrame() override;

    static void reflect(TypeBuilder<RichLabelTranslator>& t) {
        t.describe("Shows the translation of its key on its object's RichLabel once, at the first frame.");
        t.field("key", &RichLabelTranslator::key, "the key in the language files");
    }

private:
    // Enter your word key here: the part before "=" of a line in the language files.
    std::string key;
};

} // namespace lantern
