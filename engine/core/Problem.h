#pragma once

#include "engine/core/Value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace lantern {

// One problem found in a project's files; the text names the file, and where it applies the
// line and column or the object path and field.
struct Problem {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string text;
};

// Where every reader of a project's files (the manifest's members, scene files, their lighting
// and templates) sends what it finds: `lantern check` collects the problems, a running game logs
// them.
using ProblemSink = std::function<void(const Problem&)>;

class Log;

// "FILE:LINE:COLUMN" where the position is known, else "FILE": how a problem names where it is.
std::string located(std::string_view file, TextPosition at);

// The sink of a running game: each problem becomes a line of `log` at its level. The log must
// outlive the sink.
ProblemSink logSink(Log& log);

// The problems of one file's members, sent to a sink with the file named first, and the line and
// column of the value (or of the member's key) they are about where that is given:
// "project.json:4:20: navigation.agentRadius: expected a positive number, got -1".
class FileProblems {
public:
    FileProblems(std::string file, const ProblemSink& sink) : file_(std::move(file)), sink_(&sink) {}

    void error(std::string_view text) { send(Problem::Severity::Error, {}, text); }
    void warning(std::string_view text) { send(Problem::Severity::Warning, {}, text); }
    void error(TextPosition at, std::string_view text) { send(Problem::Severity::Error, at, text); }
    void warning(TextPosition at, std::string_view text) { send(Problem::Severity::Warning, at, text); }
    std::size_t errors() const { return errors_; }
    const std::string& file() const { return file_; }

private:
    void send(Problem::Severity severity, TextPosition at, std::string_view text) {
        if (severity == Problem::Severity::Error)
            ++errors_;
        (*sink_)(Problem{severity, located(file_, at) + ": " + std::string(text)});
    }

    std::string file_;
    const ProblemSink* sink_;
    std::size_t errors_ = 0;
};

} // namespace lantern
