/*
 * Passes each line to the sinks, then keeps it in a history capped at capacity_, oldest dropped
 * first. The query methods scan that history alone, so they no longer see dropped lines.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace lantern {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text), frame_, gameTime_};
    // A sink may write to the log itself; iterate by index so that adding a sink cannot break it.
    for (std::size_t i = 0; i < sinks_.size(); ++i) {
        // Copied because a sink that adds another may make sinks_ reallocate, which would destroy
        // the function while it runs.
        auto sink = sinks_[i].second;
        sink(line);
    }
    // Stored after the sinks have run, so a line written by a sink lands in the history before
    // this one, and a sink that searches the log does not find this line yet.
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_)
        lines_.pop_front();
}

int Log::addSink(Sink sink) {
    int id = nextSinkId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::string> Log::texts() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        out.push_back(line.text);
    return out;
}

std::vector<std::string> Log::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level)
            out.push_back(line.text);
    return out;
}

// Matches the whole text of a line, not a part of it.
bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; });
}

std::size_t Log::count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                  [&](const LogLine& line) { return line.level == level; }));
}

} // namespace lantern
