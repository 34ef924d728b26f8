#include "engine/core/Log.h"

#include <algorithm>

namespace lantern {

namespace {

bool continuation(std::string_view text, std::size_t i) {
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `i` and its code point; 0 when the bytes there
// do not form one (a stray continuation byte, an overlong or truncated sequence, a surrogate).
std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (!continuation(text, i + k))
            return 0;
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// How many bytes at `i` are one character that `oneLine` escapes; 0 for a character it keeps.
// `next` is where the following character starts.
std::size_t escapedAt(std::string_view text, std::size_t i, std::size_t& next) {
    const auto byte = static_cast<unsigned char>(text[i]);
    next = i + 1;
    if (byte < 0x20 || byte == 0x7F)
        return 1;
    if (byte < 0x80)
        return 0;
    char32_t code = 0;
    const std::size_t length = utf8Sequence(text, i, code);
    if (length == 0)
        return byte <= 0x9F ? 1 : 0; // a lone byte in C1's range is a control in 8-bit encodings
    next = i + length;
    const bool control = (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029;
    return control ? length : 0;
}

} // namespace

std::string oneLine(std::string text) {
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < text.size() && escapedAt(text, i, next) == 0)
        i = next;
    if (i == text.size())
        return text; // the common case: nothing to escape, nothing copied
    std::string out = text.substr(0, i);
    while (i < text.size()) {
        const std::size_t escaped = escapedAt(text, i, next);
        if (escaped == 0)
            out.append(text, i, next - i);
        for (std::size_t k = 0; k < escaped; ++k)
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i + k]));
        i = next;
    }
    return out;
}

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
    LogLine line{level, oneLine(std::move(text)), frame_, gameTime_};
    // A sink may write to the log itself; iterate by index so that adding a sink cannot break it.
    for (std::size_t i = 0; i < sinks_.size(); ++i) {
        auto sink = sinks_[i].second;
        sink(line);
    }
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
