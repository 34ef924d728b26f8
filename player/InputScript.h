#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

struct CommandEntry;

// One line of an input script: when it applies and what it says.
struct ScriptCommand {
    enum class When { BeforeRun, Frame, Time };
    When when = When::BeforeRun;
    std::int64_t frame = 0;         // When::Frame: applied just before this frame (1 is the first)
    double time = 0.0;              // When::Time: applied before the first frame that starts at or after it
    int line = 0;                   // 1-based line in the script file
    std::vector<std::string> words; // the command and its arguments, quotes removed
    const CommandEntry* entry = nullptr; // the command's entry in the table; null for "store" lines
};

// A headless run's script (see docs/player.md): "store" lines before the run, then
// "at FRAME ..." or "at SECONDSs ..." lines in any order; each runs when its moment comes, and
// lines for the same moment run in file order.
class InputScript {
public:
    // Problems are appended as "FILE:LINE: what"; returns nullopt if there was any.
    static std::optional<InputScript> parse(std::string_view text, std::string_view fileName,
                                            std::vector<std::string>& errors);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    const std::string& fileName() const { return fileName_; }
    // A line "end" on its own: the run ends once every timed command has run.
    bool endsAfterLast() const { return endsAfterLast_; }

private:
    std::vector<ScriptCommand> commands_;
    std::string fileName_;
    bool endsAfterLast_ = false;
};

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape inside them.
// Returns false on an unterminated quote. A '#' outside quotes starts a comment. With `ends`, also
// where each word ends in the line.
bool splitWords(std::string_view line, std::vector<std::string>& words,
                std::vector<std::size_t>* ends = nullptr);

} // namespace lantern
