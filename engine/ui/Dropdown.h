#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"

#include <string>
#include <vector>

namespace lantern {

// A UI dropdown: a list of option texts and the chosen index. The hook fires whenever the value
// changes, also when code sets it. Only setValue and setValueWithoutNotify clamp: a value beyond
// the options (written by a scene file or code, or left by clearOptions) is kept as it is, and the
// caption shows the nearest option, so options added later can make it valid again. A pointer
// pressed on it selects it; a click runs onClick and chooses the next option, the last one going
// round to the first (the list is not drawn open).
class Dropdown : public Component {
public:
    std::vector<std::string> options;
    int value = 0;
    EventHook<int> onValueChanged;
    EventHook<> onClick; // every click on it (a click sound); changes by code do not run it
    bool interactable = true;

    // Clamps to the options; fires onValueChanged if the value changed.
    void setValue(int index);
    // Sets the value without firing the hook.
    void setValueWithoutNotify(int index);
    // The caption shown for the current value ("" with no options).
    std::string caption() const;

    // Edits of the options; the value is left as it is (see above).
    void clearOptions();
    void addOptions(const std::vector<std::string>& more);
    // The caption is computed from the options and value whenever it is read, so there is nothing
    // to refresh; kept so that the game's calls after editing the options read as they were meant.
    void refreshShownValue() {}

    void onPointerDown(PointerEventData& event) override;
    void onPointerClick(PointerEventData& event) override;

    static void reflect(TypeBuilder<Dropdown>& t) {
        t.describe("A UI dropdown: a list of option texts and the chosen index; onValueChanged runs on every "
                   "change of the index, also from code.");
        reflectMembers(t);
    }
    // Shared with the types that behave as a dropdown.
    template <class T> static void reflectMembers(TypeBuilder<T>& t) {
        t.field("options", &Dropdown::options, "the option texts, in order")
            .field("value", &Dropdown::value,
                   "index of the chosen option (0-based); one past the options is kept and shows the nearest")
            .field("onValueChanged", &Dropdown::onValueChanged, "runs with the new index whenever it changes")
            .field("onClick", &Dropdown::onClick, "runs on every click, before the next option is chosen")
            .field("interactable", &Dropdown::interactable, "false ignores presses and clicks")
            .operation("SetValue", &Dropdown::setValue, "chooses an index, clamped to the options");
    }

private:
    int clamped(int index) const;
};

} // namespace lantern
