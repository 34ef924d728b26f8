#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RichLabel.h"

#include <string>

namespace lantern {

// A keypad panel (a locked door, a safe): on-screen buttons type digits, which show on a rich text
// label; submitting compares them with this keypad's code and fires one of two hooks. There is no
// lock-out: every submit is compared afresh.
//
// The code is scene data. A keypad whose scene sets none takes the project setting
// "keypadDefaultCode" (five decimal digits) when it is created; without a usable one it has no
// code and every submit is wrong. Codes, set or typed, never go to the log.
class PinCodeUI : public Component {
public:
    // Bound to the panel's buttons.
    void PressNumber(const std::string& number);
    void PressBackspace();
    void PressClear();
    void PressSubmit();

    void onCreated() override;

    static void reflect(TypeBuilder<PinCodeUI>& t) {
        t.describe("A keypad: buttons type digits shown on a label; submit compares them with the code and "
                   "runs one of two hooks.");
        t.field("correctCode", &PinCodeUI::correctCode,
                "the code that opens; empty: the project's \"keypadCode\"")
            .field("displayText", &PinCodeUI::displayText, "the label the digits show on")
            .field("onCorrectCode", &PinCodeUI::onCorrectCode, "runs on a right code")
            .field("onWrongCode", &PinCodeUI::onWrongCode, "runs on a wrong code")
            .operation("PressNumber", &PinCodeUI::PressNumber, "types a digit")
            .operation("PressBackspace", &PinCodeUI::PressBackspace, "removes the last digit")
            .operation("PressClear", &PinCodeUI::PressClear, "clears the digits")
            .operation("PressSubmit", &PinCodeUI::PressSubmit, "compares the digits with the code");
        t.state("currentInput", &PinCodeUI::currentInput, "the digits typed so far");
    }

private:
    // Characters counted as 16-bit text units: a character beyond U+FFFF counts 2.
    static constexpr std::size_t kMaxInputLength = 5;
    static constexpr const char* kDefaultCodeSetting = "keypadDefaultCode";

    void UpdateDisplay();
    void takeDefaultCode();

    std::string correctCode; // empty: no code, nothing opens the keypad
    Ref<RichLabel> displayText;

public:
    EventHook<> onCorrectCode;
    EventHook<> onWrongCode;

private:
    std::string currentInput; // UTF-8, as typed
    ReportOnce reported_;
};

} // namespace lantern
