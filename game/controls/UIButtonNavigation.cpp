/*
 * Keeps one index into a button list and makes the UI selection follow it. Enabling and the first
 * frame reset that index through SelectFirstButton, while later input moves it through step; both
 * then select by way of selectFresh and buttonObject. Each frame ends with restrictSelection,
 * which therefore compares the selection against the index that frame's input has already moved.
 */
#include "game/controls/UIButtonNavigation.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

namespace lantern {

void UIButtonNavigation::onEnabled() {
    // Delayed so that a panel shown in code has settled before its button is selected.
    invoke("SelectFirstButton", 0.01f);
}

void UIButtonNavigation::onFirstFrame() {
    SelectFirstButton();
}

void UIButtonNavigation::SelectFirstButton() {
    currentIndex = 0;
    // An unset or unlisted choice leaves index 0, and if the button is listed twice its first
    // place wins.
    if (firstSelectedButton)
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == firstSelectedButton) {
                currentIndex = static_cast<int>(i);
                break;
            }
    if (!buttons.empty())
        selectFresh(currentIndex);
}

void UIButtonNavigation::onFrame(float /*dt*/) {
    const Input& input = engine().input();
    // Gamepad buttons count while held (the cooldown paces the repeat); arrows only on the press.
    const bool up = input.getKey(Key::Joystick1Button4) || input.getKeyDown(Key::UpArrow);
    const bool down = input.getKey(Key::Joystick1Button6) || input.getKeyDown(Key::DownArrow);
    const bool left = input.getKey(Key::Joystick1Button7) || input.getKeyDown(Key::LeftArrow);
    const bool right = input.getKey(Key::Joystick1Button5) || input.getKeyDown(Key::RightArrow);

    const double now = engine().time().gameTime();
    if (now - lastInputTime > joystickCooldown) {
        if (isVertical) {
            // With both directions active, up wins here and left wins below, so one examination
            // moves at most one place.
            if (up)
                step(-1);
            else if (down)
                step(+1);
        } else {
            if (left)
                step(-1);
            else if (right)
                step(+1);
        }
        lastInputTime = now;
    }

    restrictSelection();
}

void UIButtonNavigation::step(int direction) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0)
        return;
    // Wraps both ways; an index left out of range by a shortened list is folded back in.
    currentIndex = ((currentIndex + direction) % n + n) % n;
    selectFresh(currentIndex);
}

void UIButtonNavigation::restrictSelection() {
    UiSystem& ui = engine().ui();
    const GameObject* selected = ui.selected();
    // With nothing selected it stays that way until the next step or SelectFirstButton.
    if (!selected || currentIndex < 0 || currentIndex >= static_cast<int>(buttons.size()))
        return;
    for (const Ref<Button>& button : buttons)
        if (const Button* b = button.get(); b && &b->gameObject() == selected)
            return;
    ui.setSelected(buttonObject(currentIndex));
}

void UIButtonNavigation::selectFresh(int index) {
    UiSystem& ui = engine().ui();
    ui.setSelected(nullptr);
    ui.setSelected(buttonObject(index));
}

// Does not check the index, so callers must pass one within the list.
GameObject* UIButtonNavigation::buttonObject(int index) {
    if (Button* button = buttons[static_cast<std::size_t>(index)].get())
        return &button->gameObject();
    reportProblemOnce(*this, reported_, fmt::format("buttons[{}]", index), Outcome::NotDone,
                      "buttons[{}] is empty or destroyed; nothing is selected there", index);
    return nullptr;
}

} // namespace lantern
