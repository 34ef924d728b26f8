#pragma once

#include "player/Dump.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Engine;
class GameObject;
struct ScriptCommand;

// Prints one line of the script's output, stamped with the moment given, else the frame just run.
using ScriptPrint = std::function<void(const std::string& line, std::optional<LineMoment> at)>;

// What a script's commands carry from one frame to the next.
struct ScriptState {
    std::vector<std::string> pendingReleases; // from "tap": released before the next frame
    std::size_t audioDumped = 0;              // Audio::playedCount() at the last dump-audio
    bool ended = false;                       // "end" was reached
};

// One timed command being carried out: what its handler works on and how it reports.
struct CommandRun {
    Engine& engine;
    const ScriptCommand& command;
    std::string_view fileName;
    const ScriptPrint& print;
    ScriptState& state;

    // The command's name, then its arguments.
    const std::vector<std::string>& words() const;
    // "FILE:LINE: what" as an error or a warning line; the run goes on.
    void fail(const std::string& what) const;
    void warn(const std::string& what) const;
    // The object at the path, inactive ones included; null after an error line naming it.
    GameObject* object(const std::string& path) const;
    // The word as a number; nullopt after an error line naming it.
    std::optional<double> number(const std::string& text) const;
};

// One command of the table shared by the script's parser and its player: the parser checks a
// line's shape against it, the player runs its handler.
struct CommandEntry {
    std::string_view name;
    int minArgs; // words after the name
    int maxArgs;
    // Dumps read the state once their frame has run; every other command acts in it.
    bool afterFrame;
    // The kind of each argument by place, checked when the script is read: 'w' any word, 'n' a
    // number, 'i' a whole number, 'b' true or false, 'a' a number or "clear"; places past the end
    // are words.
    std::string_view kinds;
    // Checks the kinds of the arguments beyond their count; returns what is wrong, or "".
    std::string (*checkArgs)(const std::vector<std::string>& words);
    void (*run)(CommandRun& run);
};

// The table's entry for the words (the command's name, then its arguments); null if they do not
// make a command, with what is wrong in `problem`.
const CommandEntry* matchCommand(const std::vector<std::string>& words, std::string& problem);

// Argument readers: the whole word, or nullopt.
std::optional<double> scriptNumber(const std::string& text); // finite only
std::optional<int> scriptInt(const std::string& text);
std::optional<bool> scriptBool(const std::string& text); // true/on/1, false/off/0

} // namespace lantern
