#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"

#include <string>
#include <vector>

namespace lantern {

// A UI dropdown: a list of option texts and the chosen index. The hook fires whenever the value
// changes, also when code sets it.
class Dropdown : public Component {
public:
    std::vector<std::string> options;
    int value = 0;
    EventHook<int> onValueChanged;

    // Clamps to the options; fires onValueChanged if the value changed.
    void setValue(int index);
    // Sets the value without firing the hook.
    void setValueWithoutNotify(int index);
    // The caption shown for the current value ("" with no options).
    std::string caption() const;

    static void reflect(TypeBuilder<Dropdown>& t) {
        t.field("options", &Dropdown::options)
            .field("value", &Dropdown::value)
            .field("onValueChanged", &Dropdown::onValueChanged)
            .operation("SetValue", &Dropdown::setValue);
    }

private:
    int clamped(int index) const;
};

} // namespace lantern
