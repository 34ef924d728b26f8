/*
 * Words a problem's place in a file and passes problems on to the log by severity.
 */
#include "engine/core/Problem.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace lantern {

std::string located(std::string_view file, TextPosition at) {
    return at.known() ? fmt::format("{}:{}:{}", file, at.line, at.column) : std::string(file);
}

ProblemSink logSink(Log& log) {
    return [&log](const Problem& problem) {
        // Any severity other than Error is logged as a warning.
        if (problem.severity == Problem::Severity::Error)
            log.error(problem.text);
        else
            log.warning(problem.text);
    };
}

} // namespace lantern
