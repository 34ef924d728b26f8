/*
 * Defines the commands a script can give: how their words are checked when the script is read, and
 * what they do to the engine when their moment comes. matchCommand finds the row in kCommands and
 * applies its word count, its kinds and its own check; the row's handler later gets a CommandRun
 * with the engine, the command and the run's shared state. Commands keep their words as text, so
 * handlers read the values again. A handler that cannot do its work logs an error with the
 * script's file and line and returns.
 */
#include "player/ScriptCommands.h"

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/core/Time.h"
#include "engine/files/Json.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "player/Dump.h"
#include "player/InputScript.h"
#include "player/ScriptFieldContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <iterator>

namespace lantern {

std::optional<double> scriptNumber(const std::string& text) {
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so end must reach the end of the text:
    // 1.5x is refused. The finite test refuses inf, nan and numbers too large for a double, such
    // as 1e999.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<int> scriptInt(const std::string& text) {
    int i = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    // The whole word must be the number: 3.0, +3 and an empty word are refused, and so is a value
    // that does not fit an int.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return i;
}

std::optional<bool> scriptBool(const std::string& text) {
    if (text == "true" || text == "on" || text == "1")
        return true;
    if (text == "false" || text == "off" || text == "0")
        return false;
    return std::nullopt;
}

const std::vector<std::string>& CommandRun::words() const {
    return command.words;
}

void CommandRun::fail(const std::string& what) const {
    // An error, unlike the line from warn(), makes a strict run end with a failing status, so this
    // is for commands that could not be carried out.
    engine.log().error("{}:{}: {}", fileName, command.line, what);
}

void CommandRun::warn(const std::string& what) const {
    engine.log().warning("{}:{}: {}", fileName, command.line, what);
}

GameObject* CommandRun::object(const std::string& path) const {
    GameObject* o = engine.world().findByPath(path, true);
    // The error is logged here, so a handler that gets null only has to return; a second message
    // would report the same fault twice.
    if (!o)
        fail(fmt::format("no object '{}'", clipped(path)));
    return o;
}

std::optional<double> CommandRun::number(const std::string& text) const {
    auto d = scriptNumber(text);
    if (!d)
        fail(fmt::format("'{}' is not a number", clipped(text)));
    return d;
}

namespace {

// ---- argument kinds ----

// What is wrong with the word as an argument of that kind, or "".
std::string_view kindProblem(char kind, const std::string& word) {
    // The letters are those in the kinds column of kCommands. A letter without a case, such as w,
    // accepts any word.
    switch (kind) {
    case 'n':
        return scriptNumber(word) ? "" : "a number";
    case 'i':
        return scriptInt(word) ? "" : "a whole number";
    case 'b':
        return scriptBool(word) ? "" : "true or false";
    case 'a':
        return word == "clear" || scriptNumber(word) ? "" : "a number or 'clear'";
    default:
        return "";
    }
}

std::string checkKinds(const CommandEntry& entry, const std::vector<std::string>& w) {
    // Word 0 is the command's name, so word i belongs to kinds[i - 1]. In pointer down 10 x, word
    // 3 meets the letter n and the message says that 'pointer' takes a number as argument 3.
    // Optional words that were left out are not checked, since the loop also ends with the words.
    for (std::size_t i = 1; i < w.size() && i <= entry.kinds.size(); ++i)
        if (const auto wanted = kindProblem(entry.kinds[i - 1], w[i]); !wanted.empty())
            return fmt::format("'{}' takes {} as argument {}, got '{}'", entry.name, wanted, i,
                               clipped(w[i]));
    return {};
}

std::string checkTouch(const std::vector<std::string>& w) {
    static constexpr std::string_view phases[] = {"begin", "move", "end", "cancel"};
    if (std::find(std::begin(phases), std::end(phases), w[1]) == std::end(phases))
        return fmt::format("touch phase must be begin, move, end or cancel, got '{}'", clipped(w[1]));
    const bool positioned = w[1] == "begin" || w[1] == "move";
    // begin and move need exactly five words, touch PHASE ID X Y, because runTouch reads w[3] and
    // w[4] for them without looking at the size.
    if (positioned != (w.size() == 5))
        return fmt::format("'touch {}' takes {}", w[1], positioned ? "ID X Y" : "ID");
    return {};
}

// Mouse buttons 0 to 6 are the keys Mouse0 to Mouse6.
constexpr int kMouseButtons = static_cast<int>(Key::Mouse6) - static_cast<int>(Key::Mouse0) + 1;

std::string checkPointer(const std::vector<std::string>& w) {
    if (w[1] != "down" && w[1] != "move" && w[1] != "up")
        return fmt::format("pointer action must be down, move or up, got '{}'", clipped(w[1]));
    if (w.size() > 4 && w[1] == "move")
        return fmt::format("'pointer move' takes X Y, got a button '{}'", clipped(w[4]));
    // checkKinds has already refused a button that is not a whole number, so only the range is
    // left: 6 passes, 7 is refused. Without a fourth argument there is nothing to check.
    if (const auto button = w.size() > 4 ? scriptInt(w[4]) : std::nullopt;
        button && (*button < 0 || *button >= kMouseButtons))
        return fmt::format("pointer button must be 0 to {}, got {}", kMouseButtons - 1, *button);
    return {};
}

std::string checkGamepad(const std::vector<std::string>& w) {
    if (w[1] != "connect" && w[1] != "disconnect")
        return fmt::format("gamepad action must be connect or disconnect, got '{}'", clipped(w[1]));
    return {};
}

std::string checkSet(const std::vector<std::string>& w) {
    std::string error;
    // The value is parsed here only to refuse bad JSON before the run; the result is dropped and
    // runSet parses the text again. Whether it suits the field cannot be told without the
    // component's type.
    if (!parseJson(w[3], error))
        return fmt::format("bad value '{}': {}", clipped(w[3]), error);
    return {};
}

// ---- input ----

// A key or a virtual button by name; "key:NAME" or "button:NAME" forces one reading.
void pressOrRelease(const CommandRun& run, const std::string& what, bool press) {
    Input& input = run.engine.input();
    std::string n = what;
    bool forceButton = false;
    // The prefix matters when a button shares its name with a key: button: skips the key reading,
    // while key: with an unknown name stops here, so that it is not pressed as a button instead.
    if (n.rfind("button:", 0) == 0) {
        n = n.substr(7);
        forceButton = true;
    } else if (n.rfind("key:", 0) == 0) {
        n = n.substr(4);
        if (!keyFromName(n)) {
            run.fail(fmt::format("unknown key '{}'", clipped(n)));
            return;
        }
    }
    // For a bare name the key wins, and only a name that is no key goes on to the buttons.
    if (auto key = keyFromName(n); key && !forceButton)
        press ? input.pressKey(*key) : input.releaseKey(*key);
    else
        press ? input.pressButton(n) : input.releaseButton(n);
}

void runPress(CommandRun& run) {
    pressOrRelease(run, run.words()[1], true);
}

void runRelease(CommandRun& run) {
    pressOrRelease(run, run.words()[1], false);
}

void runTap(CommandRun& run) {
    const std::string& what = run.words()[1];
    pressOrRelease(run, what, true);
    // The release is queued in the shared state instead of being done here, since a release in the
    // same call would undo the press at once. The queued name loses a key: prefix but keeps
    // button:, without which a key of the same name would win.
    run.state.pendingReleases.push_back(what.rfind("key:", 0) == 0 ? what.substr(4) : what);
}

void runAxis(CommandRun& run) {
    const auto& w = run.words();
    // The word clear must be tested first, as number() would log it as an error.
    if (w[2] == "clear")
        run.engine.input().clearAxis(w[1]);
    else if (auto v = run.number(w[2]))
        run.engine.input().setAxis(w[1], static_cast<float>(*v));
}

void runTouch(CommandRun& run) {
    const auto& w = run.words();
    Input& input = run.engine.input();
    auto id = scriptInt(w[2]);
    if (!id)
        return run.fail(fmt::format("'{}' is not a finger id", clipped(w[2])));
    if (w[1] == "end") {
        input.endTouch(*id);
    } else if (w[1] == "cancel") {
        input.cancelTouch(*id);
    } else {
        auto x = run.number(w[3]);
        auto y = run.number(w[4]);
        // Both coordinates are read before the test, so two bad ones give two error lines, and a
        // touch is not passed on with half a position.
        if (!x || !y)
            return;
        const Vec2 p(static_cast<float>(*x), static_cast<float>(*y));
        w[1] == "begin" ? input.beginTouch(*id, p) : input.moveTouch(*id, p);
    }
}

void runPointer(CommandRun& run) {
    const auto& w = run.words();
    Input& input = run.engine.input();
    auto x = run.number(w[2]);
    auto y = run.number(w[3]);
    if (!x || !y)
        return;
    // The button was checked when the script was read; the clamp only keeps the key a mouse's.
    const int button = std::clamp(w.size() > 4 ? scriptInt(w[4]).value_or(0) : 0, 0, kMouseButtons - 1);
    // The position is set before the button changes, so a press or release happens at the new
    // place. A move ends with this step, as neither branch below applies to it.
    input.setMousePosition(Vec2(static_cast<float>(*x), static_cast<float>(*y)));
    const Key mouse = static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
    if (w[1] == "down")
        input.pressKey(mouse);
    else if (w[1] == "up")
        input.releaseKey(mouse);
}

void runGamepad(CommandRun& run) {
    const auto& w = run.words();
    auto slot = scriptInt(w[2]);
    if (!slot)
        return run.fail(fmt::format("'{}' is not a gamepad slot", clipped(w[2])));
    // The name is optional, so the size is tested before w[3] is read.
    if (w[1] == "connect")
        run.engine.input().connectGamepad(*slot, w.size() > 3 ? w[3] : "Gamepad");
    else
        run.engine.input().disconnectGamepad(*slot);
}

void runStick(CommandRun& run) {
    const auto& w = run.words();
    auto slot = scriptInt(w[1]);
    auto axis = scriptInt(w[2]);
    auto value = run.number(w[3]);
    if (!slot || !axis || !value)
        return run.fail("'stick' takes a gamepad slot, an axis number and a value");
    // Slots count from 0 like `gamepad connect`; the input layer numbers gamepads from 1.
    run.engine.input().setGamepadAxis(*slot + 1, *axis, static_cast<float>(*value));
}

// ---- objects, components and fields ----

// "Component.member" on an object: the component (null if absent) and the member's name.
std::pair<Component*, std::string> componentMember(GameObject& object, const std::string& path) {
    // Splits at the first dot, like typeOf in the script check. A path without a dot gives a null
    // component, which callers report in the same way as a component the object lacks.
    const auto dot = path.find('.');
    if (dot == std::string::npos)
        return {nullptr, {}};
    return {object.findComponent(path.substr(0, dot)), path.substr(dot + 1)};
}

void runClick(CommandRun& run) {
    const auto& w = run.words();
    GameObject* o = run.object(w[1]);
    if (!o)
        return;
    auto* button = o->getComponent<Button>();
    // An object without a Button is an error, but a click the button does not accept is only a
    // warning, so it does not fail a strict run.
    if (!button)
        run.fail(fmt::format("'{}' has no Button", clipped(w[1])));
    else if (!button->click())
        run.warn(fmt::format("button '{}' is inactive or not interactable; click ignored.", clipped(w[1])));
}

// The operation's argument read as its kind; nullopt after an error line.
std::optional<OpArg> operationArg(const CommandRun& run, const OperationInfo& op) {
    const auto& w = run.words();
    const std::string text = w.size() > 3 ? w[3] : std::string();
    // An empty optional means the error is already logged and the operation must not be called.
    // That differs from OpArg(), the argument handed to an operation that takes none.
    switch (op.arg) {
    case ArgKind::None:
        return OpArg();
    case ArgKind::String:
        return OpArg(text);
    case ArgKind::Int:
        if (auto i = scriptInt(text))
            return OpArg(*i);
        run.fail(fmt::format("{} takes an int, got '{}'", w[2], clipped(text)));
        return std::nullopt;
    case ArgKind::Float:
        if (auto d = scriptNumber(text))
            return OpArg(static_cast<float>(*d));
        run.fail(fmt::format("{} takes a float, got '{}'", w[2], clipped(text)));
        return std::nullopt;
    case ArgKind::Bool:
        if (auto b = scriptBool(text))
            return OpArg(*b);
        run.fail(fmt::format("{} takes a bool, got '{}'", w[2], clipped(text)));
        return std::nullopt;
    }
    return OpArg();
}

void runCall(CommandRun& run) {
    const auto& w = run.words();
    GameObject* o = run.object(w[1]);
    if (!o)
        return;
    auto [c, member] = componentMember(*o, w[2]);
    // The lookup goes through the component found on the object, so a missing component and a
    // missing operation end in the same message.
    const OperationInfo* op = c ? c->type().operation(member) : nullptr;
    if (!op)
        return run.fail(fmt::format("'{}' has no operation '{}'", clipped(w[1]), clipped(w[2])));
    if (auto arg = operationArg(run, *op)) {
        // What the operation returns, as a dump line: `dump PATH C.Op() = VALUE`.
        if (const std::string result = op->call(*c, *arg); !result.empty())
            run.print(fmt::format("dump {} {}() = {}", dumpQuoted(w[1]), w[2], result), std::nullopt);
    }
}

void runSetActive(CommandRun& run) {
    const auto& w = run.words();
    auto on = scriptBool(w[2]);
    if (!on)
        return run.fail(fmt::format("expected true or false, got '{}'", clipped(w[2])));
    if (GameObject* o = run.object(w[1]))
        o->setActive(*on);
}

void runEnable(CommandRun& run) {
    const auto& w = run.words();
    auto on = scriptBool(w[3]);
    if (!on)
        return run.fail(fmt::format("expected true or false, got '{}'", clipped(w[3])));
    GameObject* o = run.object(w[1]);
    if (!o)
        return;
    if (Component* c = o->findComponent(w[2]))
        c->setEnabled(*on);
    else
        run.fail(fmt::format("'{}' has no component '{}'", clipped(w[1]), clipped(w[2])));
}

void runPlace(CommandRun& run) {
    const auto& w = run.words();
    auto x = run.number(w[2]);
    auto y = run.number(w[3]);
    auto z = run.number(w[4]);
    // The object is looked up only when all three numbers were read, so a bad number does not also
    // bring a message about the object.
    if (GameObject* o = x && y && z ? run.object(w[1]) : nullptr)
        o->transform().setPosition(
            Vec3(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)));
}

void runDestroy(CommandRun& run) {
    if (GameObject* o = run.object(run.words()[1]))
        run.engine.world().destroy(*o);
}

void runSet(CommandRun& run) {
    const auto& w = run.words();
    GameObject* o = run.object(w[1]);
    if (!o)
        return;
    auto [c, member] = componentMember(*o, w[2]);
    const FieldInfo* field = c ? c->type().field(member) : nullptr;
    // field is null when the component is absent, when it has no such member and when the member
    // is a state field; the test of c and stateField picks out the last for its own message.
    if (!field)
        return run.fail(
            c && c->type().stateField(member)
                ? fmt::format("'{}': {}; set refused", clipped(w[1]), c->type().unknownField(member))
                : fmt::format("'{}' has no field '{}'", clipped(w[1]), clipped(w[2])));
    std::string error;
    auto value = parseJson(w[3], error);
    if (!value)
        return run.fail(fmt::format("bad value '{}': {}", clipped(w[3]), error));
    ScriptFieldContext ctx(run.engine, error);
    // error was also handed to the context, so text left in it counts as a failure even when
    // read() returns true.
    if (!field->read(c, *value, ctx) || !error.empty())
        run.fail(fmt::format("{}: {}", w[2], error));
}

void runPick(CommandRun& run) {
    const auto& w = run.words();
    auto index = scriptInt(w[2]);
    GameObject* o = index ? run.object(w[1]) : nullptr;
    if (!o)
        return;
    if (auto* dropdown = o->getComponent<Dropdown>())
        dropdown->setValue(*index);
    else
        run.fail(fmt::format("'{}' has no Dropdown", clipped(w[1])));
}

// ---- dumps ----

void runDump(CommandRun& run) {
    const auto& w = run.words();
    std::vector<std::string> lines;
    std::string error;
    // A failure does not end the handler: lines that dumpReadings had gathered by then are still
    // printed, after the error.
    if (!dumpReadings(run.engine, {w.begin() + 1, w.end()}, lines, error))
        run.fail(error);
    for (const auto& line : lines)
        run.print(line, std::nullopt);
}

void runDumpAudio(CommandRun& run) {
    Audio& audio = run.engine.audio();
    // Each sound is stamped with the frame it started in, not the frame of the dump.
    for (const auto& line : dumpAudio(audio, run.state.audioDumped))
        run.print(line.text, line.started);
    // The count is moved up only after dumpAudio has used the old one. Were it set first, the
    // sounds played since the last dump would be lost; were it not set, the next dump would start
    // from the same count again.
    run.state.audioDumped = audio.playedCount();
}

void runDumpOverlay(CommandRun& run) {
    for (const auto& line : dumpOverlay(run.engine.overlay()))
        run.print(line, std::nullopt);
}

// ---- the game and the run ----

void runScreen(CommandRun& run) {
    auto width = scriptInt(run.words()[1]);
    auto height = scriptInt(run.words()[2]);
    // The kinds of this command only ensure whole numbers, so zero and negative sizes are first
    // refused here.
    if (!width || !height || *width < 1 || *height < 1)
        return run.fail("screen size must be two positive integers");
    run.engine.screen().setSize(*width, *height);
}

void runTimescale(CommandRun& run) {
    if (auto v = run.number(run.words()[1]))
        run.engine.time().setTimeScale(static_cast<float>(*v));
}

void runLog(CommandRun& run) {
    // log takes a single word, so a message with spaces has to be quoted in the script.
    run.engine.log().info(run.words()[1]);
}

void runCloseAd(CommandRun& run) {
    if (!run.engine.simulatedAds().closeShownAd())
        run.warn("no ad is showing; close-ad ignored.");
}

void runQuit(CommandRun& run) {
    run.engine.app().quit();
}

void runEnd(CommandRun& run) {
    // Sets a flag in the run's shared state and leaves the application alone, whereas runQuit asks
    // the application to quit.
    run.state.ended = true;
}

void runRotate(CommandRun& run) {
    run.engine.screen().rotate();
}

// matchCommand searches these rows by name, so a new command needs a row and a handler. Handlers
// index their words without testing the size, so the least count or the row's check must cover
// what they read: pointer has a least of 3 for w[1] to w[3] and tests the size before w[4]. The
// first letter of the kinds belongs to the first word after the name.
constexpr CommandEntry kCommands[] = {
    // name, words after it (least, most), after the frame, kinds of the words, their check, handler
    {"press", 1, 1, false, "w", nullptr, runPress},
    {"release", 1, 1, false, "w", nullptr, runRelease},
    {"tap", 1, 1, false, "w", nullptr, runTap},
    {"axis", 2, 2, false, "wa", nullptr, runAxis},
    {"touch", 2, 4, false, "winn", checkTouch, runTouch},
    {"pointer", 3, 4, false, "wnni", checkPointer, runPointer},
    {"click", 1, 1, false, "w", nullptr, runClick},
    {"call", 2, 3, false, "www", nullptr, runCall},
    {"dump", 1, 2, true, "ww", nullptr, runDump},
    {"set-active", 2, 2, false, "wb", nullptr, runSetActive},
    {"enable", 3, 3, false, "wwb", nullptr, runEnable},
    {"place", 4, 4, false, "wnnn", nullptr, runPlace},
    {"destroy", 1, 1, false, "w", nullptr, runDestroy},
    {"set", 3, 3, false, "www", checkSet, runSet},
    {"screen", 2, 2, false, "ii", nullptr, runScreen},
    {"rotate", 0, 0, false, "", nullptr, runRotate},
    {"gamepad", 2, 3, false, "wiw", checkGamepad, runGamepad},
    {"pick", 2, 2, false, "wi", nullptr, runPick},
    {"quit", 0, 0, false, "", nullptr, runQuit},
    {"end", 0, 0, false, "", nullptr, runEnd},
    {"log", 1, 1, false, "w", nullptr, runLog},
    {"timescale", 1, 1, false, "n", nullptr, runTimescale},
    {"dump-audio", 0, 0, true, "", nullptr, runDumpAudio},
    {"dump-overlay", 0, 0, true, "", nullptr, runDumpOverlay},
    {"stick", 3, 3, false, "iin", nullptr, runStick},
    {"close-ad", 0, 0, false, "", nullptr, runCloseAd},
};

// A kind check reads the first argument, so a command with one has at least one.
constexpr bool wellFormed() {
    // Evaluated by the static_assert below, so a bad row stops the build. Swapped counts would
    // refuse every use of the command, and a letter beyond the largest count would never be
    // applied.
    for (const auto& c : kCommands)
        if (c.minArgs > c.maxArgs || !c.run || (c.checkArgs && c.minArgs < 1) ||
            c.kinds.size() > static_cast<std::size_t>(c.maxArgs))
            return false;
    return true;
}
static_assert(wellFormed());

} // namespace

const CommandEntry* matchCommand(const std::vector<std::string>& words, std::string& problem) {
    problem.clear();
    // words must not be empty. InputScript::parse ensures this by asking for at least three words
    // on an at line and removing only the first two.
    const std::string& name = words[0];
    const auto* entry = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const CommandEntry& c) { return c.name == name; });
    if (entry == std::end(kCommands)) {
        problem = fmt::format("unknown command '{}'", clipped(name));
        return nullptr;
    }
    // The name does not count as an argument: touch begin 1 10 20 has five words and four
    // arguments, the most that touch takes.
    const int args = static_cast<int>(words.size()) - 1;
    if (args < entry->minArgs || args > entry->maxArgs) {
        problem =
            fmt::format("'{}' takes {} to {} arguments, got {}", name, entry->minArgs, entry->maxArgs, args);
        return nullptr;
    }
    // The kinds go first because a row's own check builds on them: checkPointer treats an
    // unreadable button as none given, which is right only once the kinds have refused such a
    // word.
    problem = checkKinds(*entry, words);
    if (problem.empty() && entry->checkArgs)
        problem = entry->checkArgs(words);
    // An empty problem and a non-null entry go together. The entry points into a constant table,
    // so a ScriptCommand can keep it for the whole run.
    return problem.empty() ? entry : nullptr;
}

} // namespace lantern
