#include "engine/core/Problem.h"

#include "engine/core/Log.h"

namespace lantern {

ProblemSink logSink(Log& log) {
    return [&log](const Problem& problem) {
        if (problem.severity == Problem::Severity::Error)
            log.error(problem.text);
        else
            log.warning(problem.text);
    };
}

} // namespace lantern
