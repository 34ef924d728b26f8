#pragma once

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

// The sink of a running game: each problem becomes a line of `log` at its level. The log must
// outlive the sink.
ProblemSink logSink(Log& log);

// The problems of one file's members, sent to a sink with the file named first:
// "project.json: navigation.agentRadius: expected a positive number, got -1".
class FileProblems {
public:
    FileProblems(std::string file, const ProblemSink& sink) : file_(std::move(file)), sink_(&sink) {}

    void error(std::string_view text) { send(Problem::Severity::Error, text); }
    void warning(std::string_view text) { send(Problem::Severity::Warning, text); }
    std::size_t errors() const { return errors_; }
    const std::string& file() const { return file_; }

private:
    void send(Problem::Severity severity, std::string_view text) {
        if (severity == Problem::Severity::Error)
            ++errors_;
        (*sink_)(Problem{severity, file_ + ": " + std::string(text)});
    }

    std::string file_;
    const ProblemSink* sink_;
    std::size_t errors_ = 0;
};

} // namespace lantern
