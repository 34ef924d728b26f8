#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace lantern {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

// The text as it may stand in one line of output: every control character (C0, DEL, C1 whether
// UTF-8 encoded or a lone byte) and the Unicode line and paragraph separators become \xHH, byte
// by byte, so that text from data can neither end the line nor send a terminal escape sequence.
// All else, backslashes and UTF-8 text included, stays as it is.
std::string oneLine(std::string text);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::int64_t frame = 0; // frame number when written; 0 before the first frame
    double gameTime = 0.0;  // seconds of game time when written
};

// The engine log. Every line is kept (up to a bound, so that long runs do not grow without end)
// so that tests can assert on exact texts, and every line is handed to the sinks as it is written
// (the player prints them). The engine stamps lines with the current frame and game time. A
// line's text is always one line: it is kept and handed on as `oneLine` makes it.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    template <class... Args> void info(fmt::format_string<Args...> f, Args&&... args) {
        info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> void warning(fmt::format_string<Args...> f, Args&&... args) {
        warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> void error(fmt::format_string<Args...> f, Args&&... args) {
        error(fmt::format(f, std::forward<Args>(args)...));
    }

    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    void setStamp(std::int64_t frame, double gameTime) {
        frame_ = frame;
        gameTime_ = gameTime;
    }

    const std::deque<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view text) const;
    std::size_t count(LogLevel level) const;
    void clear() { lines_.clear(); }

    // At most this many lines are kept; older ones are dropped (sinks still see every line).
    void setCapacity(std::size_t capacity) { capacity_ = capacity; }

private:
    std::deque<LogLine> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
    std::size_t capacity_ = 100000;
    std::int64_t frame_ = 0;
    double gameTime_ = 0.0;
};

} // namespace lantern
