#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

namespace lantern::test {

// The demo project of the repository.
inline const std::filesystem::path kDemo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";

// What a `lantern` command printed, and its exit status.
struct RunOutput {
    int status;
    std::string out;
    std::string err;

    // A line of `out` ends in `line`.
    bool has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
    // A line of frame `frame` ends in `text`, whatever its game time (which follows the real
    // clock in a window).
    bool has(std::int64_t frame, const std::string& text) const {
        std::istringstream lines(out);
        const std::string start = "frame " + std::to_string(frame) + " t=";
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(start) && line.ends_with(text))
                return true;
        return false;
    }
};

// Calls `command(out, err)`, which returns the exit status, and keeps what it printed.
template <class Command> RunOutput capture(Command&& command) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(out, err);
    return {status, out.str(), err.str()};
}

} // namespace lantern::test
