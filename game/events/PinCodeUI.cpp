#include "game/events/PinCodeUI.h"

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace lantern {

namespace {

// One character of a UTF-8 string: how many bytes it takes and how many 16-bit units it would
// take. A malformed byte counts as one character of one unit on its own.
struct Character {
    std::size_t bytes = 1;
    std::size_t units = 1;
};

Character characterAt(const std::string& text, std::size_t start) {
    const auto lead = static_cast<unsigned char>(text[start]);
    std::size_t expected = 1;
    if ((lead & 0xE0u) == 0xC0u)
        expected = 2;
    else if ((lead & 0xF0u) == 0xE0u)
        expected = 3;
    else if ((lead & 0xF8u) == 0xF0u)
        expected = 4;
    std::size_t bytes = 1;
    while (bytes < expected && start + bytes < text.size() &&
           (static_cast<unsigned char>(text[start + bytes]) & 0xC0u) == 0x80u)
        ++bytes;
    // A four-byte character lies beyond U+FFFF: two 16-bit units (a surrogate pair).
    return {bytes, bytes == 4 ? std::size_t{2} : std::size_t{1}};
}

std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        units += c.units;
        i += c.bytes;
    }
    return units;
}

bool isFiveDigitCode(const Value& value) {
    if (!value.isString() || value.asString().size() != 5)
        return false;
    const std::string& code = value.asString();
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void PinCodeUI::onCreated() {
    if (correctCode.empty())
        takeDefaultCode();
}

void PinCodeUI::takeDefaultCode() {
    const Value& setting = engine().projectSetting(kDefaultCodeSetting);
    if (isFiveDigitCode(setting)) {
        correctCode = setting.asString();
        return;
    }
    // The value itself stays out of the log: it may be a code.
    reportProblem(
        *this, Outcome::NotDone,
        "no code set and the project setting '{}' is {}; the keypad has no code and accepts nothing",
        kDefaultCodeSetting, setting.isNull() ? "absent" : "not a string of five decimal digits");
}

void PinCodeUI::PressNumber(const std::string& number) {
    // Only the length before the press is tested: a longer string may take the input past 5.
    if (utf16Length(currentInput) >= kMaxInputLength)
        return;
    currentInput += number;
    UpdateDisplay();
}

void PinCodeUI::PressBackspace() {
    if (currentInput.empty())
        return;
    // The whole last character goes, also one beyond U+FFFF: half of it has no UTF-8 form.
    std::size_t last = 0;
    for (std::size_t i = 0; i < currentInput.size();) {
        last = i;
        i += characterAt(currentInput, i).bytes;
    }
    currentInput.erase(last);
    UpdateDisplay();
}

void PinCodeUI::PressClear() {
    currentInput.clear();
    UpdateDisplay();
}

void PinCodeUI::PressSubmit() {
    bool correct = false;
    if (correctCode.empty()) {
        reportProblemOnce(*this, reported_, "no code", Outcome::NotDone,
                          "the keypad has no code; every submit is wrong");
    } else {
        correct = currentInput == correctCode; // exact: no trimming, leading zeros count
    }
    if (correct) {
        log().info("✅ Correct PIN!");
        onCorrectCode.invoke();
    } else {
        log().info("❌ Incorrect PIN.");
        onWrongCode.invoke();
    }
    currentInput.clear();
    UpdateDisplay();
}

void PinCodeUI::UpdateDisplay() {
    if (RichLabel* label = requireReference(*this, reported_, displayText, "displayText", Outcome::NotDone,
                                            "the typed digits are not shown"))
        label->text = currentInput;
}

} // namespace lantern
