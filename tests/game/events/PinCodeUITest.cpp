/*
 * Presses a keypad's buttons and checks the typed text on its label, the hook that fires on submit
 * and what is logged. Each fixture builds one keypad from a project default code and an optional
 * scene code, and counts both hooks. The keypad holds its input apart from the label, and a submit
 * compares that input with the code as text, fires one hook and clears. Further tests cover calls
 * by operation name, unusable default codes, codes kept out of the log and how the length limit is
 * counted.
 */
#include "game/events/PinCodeUI.h"

#include "engine/ui/RichLabel.h"
#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lantern {
namespace {

// Matched against whole log lines by said(), so the symbol and punctuation have to agree exactly
// with what the keypad logs.
constexpr const char* kCorrect = "✅ Correct PIN!";
constexpr const char* kIncorrect = "❌ Incorrect PIN.";

// A keypad wired as a scene does it: the project's default code (when given), the keypad's own
// code (when the scene sets one) and its label, set before the keypad is created; both hooks
// counted.
struct KeypadFixture : test::EventsFixture {
    RichLabel* label = nullptr;
    PinCodeUI* keypad = nullptr;
    int correct = 0;
    int wrong = 0;

    // By default the project code is 13579 and the scene sets none. Passing nullopt as the first
    // argument leaves the project setting out altogether.
    explicit KeypadFixture(std::optional<Value> defaultCode = Value("13579"),
                           std::optional<std::string> sceneCode = std::nullopt) {
        if (defaultCode)
            engine.setProjectSettings(Value(Value::Object{{"keypadDefaultCode", *defaultCode}}));
        // named() registers the object in the field context, which lets the text "Display" below
        // resolve to it.
        label = named(object("Display"))->addComponent<RichLabel>();
        GameObject* o = object("Keypad");
        // The object stays inactive until its fields and listeners are in place, so the keypad
        // first becomes active with its label and code already set.
        o->setActive(false);
        keypad = o->addComponent<PinCodeUI>();
        setField(*keypad, "displayText", Value("Display"));
        if (sceneCode)
            setField(*keypad, "correctCode", Value(*sceneCode));
        // The listeners hold this fixture's address, so it must stay where it was built and not be
        // copied or moved.
        keypad->onCorrectCode.addListener([this] { ++correct; });
        keypad->onWrongCode.addListener([this] { ++wrong; });
        o->setActive(true);
    }
    // Each string is one press, and a press may carry several characters.
    void type(const std::vector<std::string>& presses) {
        for (const std::string& p : presses)
            keypad->PressNumber(p);
    }
    // Counts Info lines equal to the whole text since the fixture was built, so expected numbers
    // are running totals.
    int said(std::string_view text) const {
        const auto infos = log.texts(LogLevel::Info);
        return static_cast<int>(std::count(infos.begin(), infos.end(), text));
    }
};

TEST(PinCodeUI, TypesUpToFiveCharactersAndEverySubmitFiresOneHookAndClears) {
    KeypadFixture f; // the project's default code, 13579
    f.type({"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(f.label->text, "12345") << "the sixth press changes nothing";
    f.keypad->PressBackspace();
    EXPECT_EQ(f.label->text, "1234");
    // Four characters are below the limit of five, so the press is taken whole and the input grows
    // to six.
    f.keypad->PressNumber("56");
    EXPECT_EQ(f.label->text, "123456") << "only the length before the press is tested";

    f.keypad->PressSubmit();
    EXPECT_EQ(f.wrong, 1);
    EXPECT_EQ(f.correct, 0);
    EXPECT_EQ(f.label->text, "");
    EXPECT_EQ(f.said(kIncorrect), 1);

    // The wrong submit before this left an empty input, so these five presses alone form the code.
    f.type({"1", "3", "5", "7", "9"});
    f.keypad->PressSubmit();
    EXPECT_EQ(f.correct, 1);
    EXPECT_EQ(f.wrong, 1);
    EXPECT_EQ(f.label->text, "");
    EXPECT_EQ(f.said(kCorrect), 1);

    // No lock-out either way: an empty submit is compared again, and is wrong.
    f.keypad->PressSubmit();
    EXPECT_EQ(f.wrong, 2);
    EXPECT_EQ(f.said(kIncorrect), 2);

    // Backspace and clear on an empty input leave it empty and fire nothing.
    f.label->text = "stale";
    // The label was overwritten from outside, so it no longer matches the keypad's own input,
    // which is empty. Backspace then returns without touching the label, while clear writes it in
    // any case.
    f.keypad->PressBackspace();
    EXPECT_EQ(f.label->text, "stale") << "an empty input is not shown again";
    f.keypad->PressClear();
    EXPECT_EQ(f.label->text, "");
    f.type({"4", "2"});
    f.keypad->PressClear();
    EXPECT_EQ(f.label->text, "");
    // One right and two wrong submits from above; backspace and clear added none.
    EXPECT_EQ(f.correct + f.wrong, 3);
    EXPECT_EQ(f.problems(), 0);
}

TEST(PinCodeUI, TheButtonsReachTheOperationsByName) {
    KeypadFixture f;
    const TypeInfo& type = f.keypad->type();
    ASSERT_EQ(type.operation("PressNumber")->arg, ArgKind::String);
    // The second 7 is a slip: backspace removes it and the 9 completes 13579, so the submit
    // succeeds only if all these calls reach the keypad in order.
    for (const char* digit : {"1", "3", "5", "7", "7"})
        type.operation("PressNumber")->call(*f.keypad, OpArg{std::string(digit)});
    type.operation("PressBackspace")->call(*f.keypad, OpArg{});
    type.operation("PressNumber")->call(*f.keypad, OpArg{std::string("9")});
    type.operation("PressSubmit")->call(*f.keypad, OpArg{});
    EXPECT_EQ(f.correct, 1);
    f.type({"1"});
    type.operation("PressClear")->call(*f.keypad, OpArg{});
    EXPECT_EQ(f.label->text, "");
}

TEST(PinCodeUI, TheCodeIsComparedExactlyAndTheScenesCodeReplacesTheDefault) {
    struct Case {
        const char* code; // set by the scene
        std::vector<std::string> presses;
        bool opens;
    };
    const Case cases[] = {
        {"04321", {"0", "4", "3", "2", "1"}, true},
        {"04321", {"4", "3", "2", "1"}, false}, // leading zeros count
        {"13579", {"1", "3", "5", "7", "9"}, true},
        {"24680", {"1", "3", "5", "7", "9"}, false}, // the project's default no longer opens it
        {"24680", {"2", "4", "6", "8", "0"}, true},
        {"1234", {"1", "2", "3", "4", " "}, false},              // no trimming
        {"1234567", {"1", "2", "3", "4", "5", "6", "7"}, false}, // longer than five: never typed
        {"1234567", {"1", "2", "3", "4", "567"}, true},          // unless a press carries several
    };
    // A new keypad for each case, because the scene's code is set before activation. One submit
    // must fire exactly one of the two hooks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        KeypadFixture f(Value("13579"), std::string(c.code));
        f.type(c.presses);
        f.keypad->PressSubmit();
        EXPECT_EQ(f.correct, c.opens ? 1 : 0);
        EXPECT_EQ(f.wrong, c.opens ? 0 : 1);
        EXPECT_EQ(f.label->text, "");
        EXPECT_EQ(f.problems(), 0);
    }
}

TEST(PinCodeUI, WithoutAUsableDefaultAKeypadWithNoCodeNeverOpens) {
    // A usable default is text of five digits. These are absent, too short, holding a letter, too
    // long, a number instead of text, and empty.
    const std::optional<Value> settings[] = {std::nullopt,    Value("1357"), Value("1357a"),
                                             Value("135790"), Value(13579),  Value("")};
    for (const std::optional<Value>& setting : settings) {
        SCOPED_TRACE(setting ? setting->toText() : "absent");
        KeypadFixture f(setting);
        // Reported when the keypad becomes active, before any button is pressed.
        EXPECT_EQ(f.logged(LogLevel::Error, "PinCodeUI on 'Keypad': no code set and the project setting "
                                            "'keypadDefaultCode' is"),
                  1);
        // Having no code must not count as a match for having no input, or the keypad would open
        // at once.
        f.keypad->PressSubmit(); // an empty input against no code at all
        f.type({"1", "3", "5", "7"});
        f.keypad->PressSubmit();
        EXPECT_EQ(f.correct, 0);
        EXPECT_EQ(f.wrong, 2);
        // Two submits were made, but the missing code is reported only at the first. With the
        // start-up error that makes two problems in all.
        EXPECT_EQ(f.logged(LogLevel::Error, "PinCodeUI on 'Keypad': the keypad has no code"), 1);
        EXPECT_EQ(f.problems(), 2);
    }
}

// Runs a keypad through a wrong and a right submit, through a scene code beside a bad default, and
// through a bad default alone, so the messages of each path are searched.
TEST(PinCodeUI, NoLogLineShowsATypedOrTheCorrectCode) {
    // Codes no other text of the log holds: the default, the scene's, and what was typed.
    const std::vector<std::string> secrets{"97531", "86420", "8642", "11111"};
    // Texts are copied out because each keypad's log goes away with its fixture at the end of the
    // block.
    std::vector<std::string> lines;
    {
        KeypadFixture f(Value("97531"));
        f.type({"1", "1", "1", "1", "1"});
        f.keypad->PressSubmit();
        f.type({"9", "7", "5", "3", "1"});
        f.keypad->PressSubmit();
        for (const LogLine& l : f.log.lines())
            lines.push_back(l.text);
    }
    {
        // Four digits make the default unusable, but the scene's own code is used instead.
        KeypadFixture f(Value("8642"), std::string("86420")); // a broken default, unused
        f.type({"8", "6", "4", "2", "0"});
        f.keypad->PressSubmit();
        for (const LogLine& l : f.log.lines())
            lines.push_back(l.text);
    }
    {
        KeypadFixture f(Value("8642")); // a broken default, refused
        f.type({"1", "1", "1", "1", "1"});
        f.keypad->PressSubmit();
        for (const LogLine& l : f.log.lines())
            lines.push_back(l.text);
    }
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The limit is five UTF-16 units, tested before each press, while the label's size is in UTF-8
// bytes.
TEST(PinCodeUI, TheLengthCountsSixteenBitTextUnitsNotBytes) {
    struct Case {
        const char* press;
        int accepted; // presses taken of six
        std::size_t lengthAfterBackspace;
    };
    // The euro sign is taken five times for 15 bytes, and backspace leaves 12. The emoji is tested
    // at 0, 2 and 4 units and refused at 6, so three fit in 12 bytes, and backspace leaves 8.
    const Case cases[] = {
        {"é", 5, 8},  // 2 bytes, 1 unit
        {"€", 5, 12}, // 3 bytes, 1 unit
        {"😀", 3, 8},  // 4 bytes, 2 units (a surrogate pair): 2, 4, then 6
        {"7", 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        KeypadFixture f;
        f.type(std::vector<std::string>(6, c.press));
        std::string expected;
        for (int i = 0; i < c.accepted; ++i)
            expected += c.press;
        EXPECT_EQ(f.label->text, expected);
        // Must remove a full character: dropping one unit of a surrogate pair or one byte of a
        // sequence would leave broken text.
        f.keypad->PressBackspace();
        EXPECT_EQ(f.label->text.size(), c.lengthAfterBackspace) << "the whole last character goes";
    }
}

} // namespace
} // namespace lantern
