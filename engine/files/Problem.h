#pragma once

#include <string>

namespace lantern {

// One problem found in a project's files; the text names the file, and where it applies the
// line and column or the object path and field.
struct Problem {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string text;
};

} // namespace lantern
