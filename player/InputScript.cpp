/*
 * Turns the text of an input script into a list of commands, checked as far as the text alone
 * allows. InputScript::parse takes the text line by line: splitWords cuts a line into words,
 * parseWhen reads its moment, and matchCommand ties the rest to a table entry. A bad line adds an
 * error and parsing goes on, so one pass reports problems from the whole script, but a script is
 * returned only if no error was added.
 */
#include "player/InputScript.h"

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "player/HeadlessRun.h"
#include "player/ScriptCommands.h"

#include <charconv>
#include <fmt/format.h>

namespace lantern {

// The line at 5 log "a b" gives the words at, 5, log and a b, with ends 2, 4, 8 and 14: an end
// lies just past the word, closing quote included. After a false return, words holds only what
// came before the open quote.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::vector<std::size_t>* ends) {
    words.clear();
    if (ends)
        ends->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A '#' starts a comment only where a word would begin, so a#b stays one word.
        if (i >= line.size() || line[i] == '#')
            return true;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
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
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
        if (ends)
            ends->push_back(i);
    }
    return true;
}

namespace {

bool parseWhen(std::string_view text, ScriptCommand& cmd) {
    if (!text.empty() && text.back() == 's') {
        const auto t = scriptNumber(std::string(text.substr(0, text.size() - 1)));
        if (!t || *t < 0)
            return false;
        cmd.when = ScriptCommand::When::Time;
        cmd.time = *t;
        return true;
    }
    std::int64_t frame = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
    // from_chars stops at the first character it cannot use, so the ptr test is what refuses 5x. A
    // number too large for 64 bits is reported in ec.
    if (ec != std::errc() || ptr != text.data() + text.size() || frame < 1)
        return false;
    cmd.when = ScriptCommand::When::Frame;
    cmd.frame = frame;
    return true;
}

// The JSON value of a "set" line: the rest of the line after `from`, without a comment after it
// (a '#' outside the value's strings) or the spaces around it.
std::string restOfLine(std::string_view line, std::size_t from) {
    std::string_view rest = line.substr(from);
    bool inString = false;
    // In {"a": "x # y"} # note the first '#' lies inside a string and is passed over, the second
    // cuts the text, and trimming leaves {"a": "x # y"}. Skipping the character after a backslash
    // keeps \" from ending the string early.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (inString && rest[i] == '\\')
            ++i;
        else if (rest[i] == '"')
            inString = !inString;
        else if (!inString && rest[i] == '#')
            rest = rest.substr(0, i);
    }
    const auto first = rest.find_first_not_of(" \t\r");
    const auto last = rest.find_last_not_of(" \t\r");
    return first == std::string_view::npos ? std::string()
                                           : std::string(rest.substr(first, last - first + 1));
}

// Commands whose last argument is the rest of the line, as JSON: the place of that argument.
constexpr std::size_t kSetValueWord = 5; // at FRAME set PATH Component.field VALUE...

} // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view fileName,
                                              std::vector<std::string>& errors) {
    InputScript script;
    script.fileName_ = std::string(fileName);
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = errors.size();
    int lineNumber = 0;
    std::vector<std::string> words;
    std::vector<std::size_t> ends;
    std::size_t start = 0;
    // A last line without a newline ends at text.size(), which puts start one past it and stops
    // the loop. After a final newline, one more empty line is read and skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            // These lines go to standard error as they are, so they are made one line here.
            errors.push_back(oneLine(fmt::format("{}:{}: {}", fileName, lineNumber, what)));
        };
        if (!splitWords(line, words, &ends)) {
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
            // A store line keeps all its words, "store" included, and stays at When::BeforeRun
            // with a null entry, whereas a timed command's words begin at the command itself.
            cmd.words.assign(words.begin(), words.end());
            script.commands_.push_back(std::move(cmd));
            continue;
        }
        if (words[0] == "end") {
            if (words.size() != 1)
                fail("a line 'end' takes nothing after it");
            script.endsAfterLast_ = true;
            continue;
        }
        if (words[0] != "at" || words.size() < 3) {
            fail("expected 'at FRAME COMMAND ...', 'at SECONDSs COMMAND ...', 'store ...' or 'end'");
            continue;
        }
        if (!parseWhen(words[1], cmd)) {
            fail(
                fmt::format("bad time '{}': a frame number from 1, or seconds like 2.5s", clipped(words[1])));
            continue;
        }
        if (cmd.when == ScriptCommand::When::Frame && cmd.frame > kFrameCap) {
            fail(fmt::format("frame {} can never run: a run ends by frame {}", cmd.frame, kFrameCap));
            continue;
        }
        cmd.words.assign(words.begin() + 2, words.end());
        if (cmd.words[0] == "set" && words.size() > kSetValueWord) {
            // For at 3 set Player Health.hp [1, 2] the words shrink to set, Player and Health.hp,
            // then the raw text after Health.hp is added as one word, [1, 2]. The raw line is
            // needed because splitWords breaks JSON at spaces and strips the quotes a JSON string
            // must have.
            cmd.words.resize(kSetValueWord - 2);
            cmd.words.push_back(restOfLine(line, ends[kSetValueWord - 1]));
        }
        std::string problem;
        // This needs the final words, so it comes after the value of a set line has been joined;
        // otherwise JSON with spaces would count as too many arguments.
        cmd.entry = matchCommand(cmd.words, problem);
        if (!cmd.entry) {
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
