/*
 * Keeps the chosen index and announces its changes. Clicks and code both end in setValue, which
 * stores the index before running the hook, so handlers already read the new value.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace lantern {

int Dropdown::clamped(int index) const {
    if (options.empty())
        return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    const int next = clamped(index);
    // Compares with the raw value: with three options and a stored 7, setValue(7) becomes 2 and
    // still fires.
    if (next == value)
        return;
    value = next;
    onValueChanged.invoke(value);
}

void Dropdown::setValueWithoutNotify(int index) {
    value = clamped(index);
}

std::string Dropdown::caption() const {
    if (options.empty())
        return {};
    return options[static_cast<std::size_t>(clamped(value))];
}

void Dropdown::onPointerDown(PointerEventData& /*event*/) {
    if (live() && interactable)
        service<UiSystem>().setSelected(&gameObject());
}

void Dropdown::onPointerClick(PointerEventData& /*event*/) {
    if (!live() || !interactable)
        return;
    onClick.invoke();
    // Tested after onClick, whose handlers may empty the list and leave a modulo by zero.
    if (!options.empty())
        setValue((clamped(value) + 1) % static_cast<int>(options.size()));
}

void Dropdown::clearOptions() {
    options.clear();
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
}

} // namespace lantern
