/*
 * Parses an input script, line by line, into a list of commands. splitWords cuts a line into
 * words; a store line is kept whole, while an at line passes its time to parseWhen and the rest to
 * checkShape. A bad line adds one message and parsing goes on, so a single pass reports the
 * trouble in every line, but one error is enough for no script to be returned. Arguments stay text
 * in the result.
 */
#include "player/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <iterator>

namespace lantern {

// Clears words first. Returns false only for a quote still open at the end of the line; a blank or
// comment line gives true with no words.
bool splitWords(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A # begins a comment only where a word could start: a#b is one word, a #b yields just a.
        if (i >= line.size() || line[i] == '#')
            return true;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Only a quote or another backslash can be escaped. Before other characters the
                // backslash is kept, so a quoted C:\dir comes out unchanged.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed)
                return false;
        } else {
            // A quote in the middle of an unquoted word is an ordinary character and does not
            // protect spaces.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty pair of quotes still counts as a word, which lets a script pass an empty
        // argument.
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

struct Arity {
    std::string_view name;
    int min;
    int max; // -1: any
};

// Words after the command name.
constexpr Arity kCommands[] = {
    {"press", 1, 1},     {"release", 1, 1},    {"tap", 1, 1},          {"axis", 2, 2},  {"touch", 2, 4},
    {"pointer", 3, 4},   {"click", 1, 1},      {"call", 2, 3},         {"dump", 1, 2},  {"set-active", 2, 2},
    {"enable", 3, 3},    {"place", 4, 4},      {"destroy", 1, 1},      {"set", 3, 3},   {"screen", 2, 2},
    {"gamepad", 2, 3},   {"pick", 2, 2},       {"quit", 0, 0},         {"end", 0, 0},   {"log", 1, 1},
    {"timescale", 1, 1}, {"dump-audio", 0, 0}, {"dump-overlay", 0, 0}, {"stick", 3, 3}, {"close-ad", 0, 0},
};

const Arity* findCommand(std::string_view name) {
    for (const auto& c : kCommands)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Reads 2.5s as a time and 120 as a frame. cmd is written only on success. Time 0 is accepted,
// whereas frames start at 1.
bool parseWhen(std::string_view text, ScriptCommand& cmd) {
    if (!text.empty() && text.back() == 's') {
        const std::string number(text.substr(0, text.size() - 1));
        char* end = nullptr;
        const double t = std::strtod(number.c_str(), &end);
        // strtod stops at the first character it cannot use, so end must reach the string's end:
        // 2.5xs fails. A lone s leaves number empty, and infinities are refused as not finite.
        if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(t) || t < 0)
            return false;
        cmd.when = ScriptCommand::When::Time;
        cmd.time = t;
        return true;
    }
    std::int64_t frame = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
    // Overflow shows in ec, and leftover text, as in 12x, in ptr.
    if (ec != std::errc() || ptr != text.data() + text.size() || frame < 1)
        return false;
    cmd.when = ScriptCommand::When::Frame;
    cmd.frame = frame;
    return true;
}

// Returns an empty string for an acceptable command. w must not be empty; parse ensures this by
// requiring three words before it drops two.
std::string checkShape(const std::vector<std::string>& w) {
    const std::string& name = w[0];
    const int args = static_cast<int>(w.size()) - 1;
    const Arity* arity = findCommand(name);
    if (!arity)
        return fmt::format("unknown command '{}'", name);
    if (args < arity->min || (arity->max >= 0 && args > arity->max))
        return fmt::format("'{}' takes {} to {} arguments, got {}", name, arity->min, arity->max, args);
    // The argument minimum has been checked by now, so w[1] exists for touch, pointer and gamepad.
    if (name == "touch") {
        static constexpr std::string_view phases[] = {"begin", "move", "end", "cancel"};
        if (std::find(std::begin(phases), std::end(phases), w[1]) == std::end(phases))
            return fmt::format("touch phase must be begin, move, end or cancel, got '{}'", w[1]);
        const bool positioned = w[1] == "begin" || w[1] == "move";
        if (positioned != (args == 4))
            return fmt::format("'touch {}' takes {}", w[1], positioned ? "ID X Y" : "ID");
    }
    if (name == "pointer" && w[1] != "down" && w[1] != "move" && w[1] != "up")
        return fmt::format("pointer action must be down, move or up, got '{}'", w[1]);
    if (name == "gamepad" && w[1] != "connect" && w[1] != "disconnect")
        return fmt::format("gamepad action must be connect or disconnect, got '{}'", w[1]);
    return {};
}

} // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view fileName,
                                              std::vector<std::string>& errors) {
    InputScript script;
    script.fileName_ = std::string(fileName);
    // The caller's list may already hold messages, so failure is judged by its growth.
    const std::size_t before = errors.size();
    int lineNumber = 0;
    std::vector<std::string> words;
    std::size_t start = 0;
    // With <=, an empty text still counts as one empty line. After the last piece, start is size +
    // 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            errors.push_back(fmt::format("{}:{}: {}", fileName, lineNumber, what));
        };
        if (!splitWords(line, words)) {
            fail("unterminated quote");
            continue;
        }
        if (words.empty())
            continue;
        ScriptCommand cmd;
        cmd.line = lineNumber;
        if (words[0] == "store") {
            if (words.size() != 4 || (words[1] != "int" && words[1] != "float" && words[1] != "string")) {
                fail("expected 'store int|float|string KEY VALUE'");
                continue;
            }
            // Keeps the word store in front and sets no time. The value is not checked against the
            // named type here.
            cmd.words.assign(words.begin(), words.end());
            script.commands_.push_back(std::move(cmd));
            continue;
        }
        if (words[0] != "at" || words.size() < 3) {
            fail("expected 'at FRAME COMMAND ...', 'at SECONDSs COMMAND ...' or 'store ...'");
            continue;
        }
        if (!parseWhen(words[1], cmd)) {
            fail(fmt::format("bad time '{}': a frame number from 1, or seconds like 2.5s", words[1]));
            continue;
        }
        // Drops at and the time, so that words[0] is the command name checkShape looks up.
        cmd.words.assign(words.begin() + 2, words.end());
        if (std::string problem = checkShape(cmd.words); !problem.empty()) {
            fail(problem);
            continue;
        }
        script.commands_.push_back(std::move(cmd));
    }
    if (errors.size() != before)
        return std::nullopt;
    return script;
}

} // namespace lantern
