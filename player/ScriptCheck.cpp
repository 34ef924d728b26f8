/*
 * Finds names in a script's timed commands that the opened project does not know, so that they are
 * reported before the run rather than in the middle of it. checkScriptNames passes the words of a
 * command to commandProblem, which picks the check by command name and looks names up in the
 * engine's input settings and type registry. The helpers return a message, with an empty string
 * for no problem, and only checkScriptNames adds the file and line.
 */
#include "player/ScriptCheck.h"

#include "engine/core/MessageText.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "player/Dump.h"
#include "player/InputScript.h"
#include "player/ScriptCommands.h"

#include <fmt/format.h>

namespace lantern {

namespace {

// What is wrong with a key or button name as press, release and tap take it, or "".
std::string keyOrButtonProblem(const std::string& word, const InputSettings& settings) {
    if (word.starts_with("key:"))
        return keyFromName(word.substr(4)) ? "" : fmt::format("unknown key '{}'", clipped(word.substr(4)));
    if (word.starts_with("button:"))
        return settings.has(word.substr(7))
                   ? ""
                   : fmt::format("unknown button '{}': the project's input settings have none of that name",
                                 clipped(word.substr(7)));
    // A bare name may be either, as in pressOrRelease, so one match is enough here; a prefix above
    // limits the lookup to one side.
    if (keyFromName(word) || settings.has(word))
        return {};
    return fmt::format(
        "unknown key or button '{}': neither a key nor a button of the project's input settings",
        clipped(word));
}

// "Component.member": the registered type, or what is wrong.
const TypeInfo* typeOf(const std::string& word, const TypeRegistry& types, std::string& member,
                       std::string& problem) {
    // The first dot splits the word: Health.hp gives the type Health and the member hp. A null
    // return comes with problem filled in, and callers rely on that.
    const auto dot = word.find('.');
    if (dot == std::string::npos) {
        problem = fmt::format("expected Component.name, got '{}'", clipped(word));
        return nullptr;
    }
    member = word.substr(dot + 1);
    const TypeInfo* type = types.find(word.substr(0, dot));
    if (!type)
        problem = fmt::format("unknown component type '{}'", clipped(word.substr(0, dot)));
    return type;
}

// Whether the word reads as the operation's argument kind.
bool readsAs(ArgKind kind, const std::string& word) {
    switch (kind) {
    case ArgKind::Int:
        return scriptInt(word).has_value();
    case ArgKind::Float:
        return scriptNumber(word).has_value();
    case ArgKind::Bool:
        return scriptBool(word).has_value();
    // A string argument takes any word. ArgKind::None also ends up here, but callProblem has
    // settled that case before it asks.
    default:
        return true;
    }
}

std::string withArticle(ArgKind kind) {
    return fmt::format("{} {}", kind == ArgKind::Int ? "an" : "a", argKindName(kind));
}

std::string callProblem(const std::vector<std::string>& w, const TypeRegistry& types) {
    std::string member;
    std::string problem;
    const TypeInfo* type = typeOf(w[2], types, member, problem);
    if (!type)
        return problem;
    const OperationInfo* op = type->operation(member);
    if (!op)
        return fmt::format("'{}' has no operation '{}'", type->name, clipped(member));
    // The words are call, PATH, Component.operation and perhaps an argument, so a fourth word is
    // the argument. Its absence is ruled out before readsAs looks at w[3].
    const bool given = w.size() > 3;
    if (op->arg == ArgKind::None && given)
        return fmt::format("{} takes no argument, got '{}'", w[2], clipped(w[3]));
    if (op->arg != ArgKind::None && !given)
        return fmt::format("{} takes {}, got no argument", w[2], withArticle(op->arg));
    if (given && !readsAs(op->arg, w[3]))
        return fmt::format("{} takes {}, got '{}'", w[2], withArticle(op->arg), clipped(w[3]));
    return {};
}

std::string setProblem(const std::vector<std::string>& w, const TypeRegistry& types) {
    std::string member;
    std::string problem;
    const TypeInfo* type = typeOf(w[2], types, member, problem);
    // A state field is known to the type but cannot be set, so it gets its own message. Only the
    // name is checked here; whether the value suits the field shows when runSet reads it.
    if (type && !type->field(member))
        problem = type->stateField(member)
                      ? type->unknownField(member) + "; set refused"
                      : fmt::format("'{}' has no field '{}'", type->name, clipped(member));
    return problem;
}

// The words are indexed without size tests because matchCommand has already enforced each
// command's least word count: press has w[1], and call, set and enable have w[2]. A new check here
// must stay within the least count in the command table.
std::string commandProblem(const std::vector<std::string>& w, Engine& engine) {
    const InputSettings& settings = engine.input().settings();
    const std::string& name = w[0];
    if (name == "press" || name == "release" || name == "tap")
        return keyOrButtonProblem(w[1], settings);
    if (name == "axis" && !settings.has(w[1]))
        return fmt::format("unknown axis '{}': the project's input settings have none of that name",
                           clipped(w[1]));
    if (name == "call")
        return callProblem(w, engine.types());
    if (name == "set")
        return setProblem(w, engine.types());
    if (name == "dump")
        return dumpProblem({w.begin() + 1, w.end()}, engine.types(), settings);
    if (name == "enable" && !engine.types().find(w[2]))
        return fmt::format("unknown component type '{}'", clipped(w[2]));
    return {};
}

} // namespace

void checkScriptNames(const InputScript& script, Engine& engine, std::vector<std::string>& errors) {
    for (const ScriptCommand& cmd : script.commands()) {
        // The words of a store line are not a command from the table, and they name nothing that
        // the input settings or types could confirm.
        if (cmd.when == ScriptCommand::When::BeforeRun)
            continue;
        if (const std::string problem = commandProblem(cmd.words, engine); !problem.empty())
            errors.push_back(oneLine(fmt::format("{}:{}: {}", script.fileName(), cmd.line, problem)));
    }
}

} // namespace lantern
