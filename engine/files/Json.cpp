#include "engine/files/Json.h"

#include "engine/core/MessageText.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace lantern {

namespace {

// Containers nested deeper than this are refused: every consumer of a Value walks it
// recursively, and hand-written data never needs more.
constexpr std::size_t kMaxDepth = 256;

// Longest "last read" excerpt kept in a syntax error; an unterminated string would otherwise
// quote the rest of the file.
constexpr std::size_t kMaxExcerpt = 40;

// Skips a comment starting at i (the parser accepts // and /* */); returns the offset after it,
// or i when there is none.
std::size_t skipComment(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size() || text[i] != '/')
        return i;
    if (text[i + 1] == '/') {
        const std::size_t end = text.find('\n', i);
        return end == std::string_view::npos ? text.size() : end;
    }
    if (text[i + 1] == '*') {
        const std::size_t end = text.find("*/", i + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return i;
}

// Walks the text the parser has accepted, behind it, to where each value and key starts: the
// parser's events come in text order, so one pass finds them all, keeping no table.
class PositionCursor {
public:
    explicit PositionCursor(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) // a byte order mark, which the parser passes over
            while (offset_ < 3)
                advance();
    }

    // The start of the next value or key, after which its token is passed over.
    TextPosition next() {
        skipToToken();
        const TextPosition at{line_, column_};
        if (offset_ >= text_.size())
            return at;
        if (text_[offset_] == '"') {
            advance();
            while (offset_ < text_.size() && text_[offset_] != '"') {
                if (text_[offset_] == '\\')
                    advance();
                advance();
            }
            advance();
        } else if (text_[offset_] == '{' || text_[offset_] == '[') {
            advance();
        } else {
            while (offset_ < text_.size() && !isSeparator(text_[offset_]))
                advance();
        }
        return at;
    }

private:
    static bool isSeparator(char c) {
        return c == ',' || c == ':' || c == ']' || c == '}' || c == '/' || c == ' ' || c == '\t' ||
               c == '\n' || c == '\r';
    }
    // Past white space, comments, commas, colons and closing brackets.
    void skipToToken() {
        while (offset_ < text_.size()) {
            const char c = text_[offset_];
            if (c == '/' && offset_ + 1 < text_.size() &&
                (text_[offset_ + 1] == '/' || text_[offset_ + 1] == '*')) {
                const std::size_t end = skipComment(text_, offset_);
                while (offset_ < end)
                    advance();
            } else if (isSeparator(c)) {
                advance();
            } else {
                return;
            }
        }
    }
    void advance() {
        if (offset_ >= text_.size())
            return;
        const auto byte = static_cast<unsigned char>(text_[offset_++]);
        if (byte == '\n') {
            ++line_;
            column_ = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column_;
        }
    }

    std::string_view text_;
    std::size_t offset_ = 0;
    std::uint32_t line_ = 1;
    std::uint32_t column_ = 1;
};

// Builds the Value with an explicit stack, so that nothing here recurses however the text nests.
class ValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    enum class Stop { None, TooDeep, TooLong, DuplicateKey, Syntax };

    ValueBuilder(std::string_view text, std::size_t maxLength) : cursor_(text), maxLength_(maxLength) {}

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(number_integer_t i) override { return put(Value(static_cast<std::int64_t>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return put(Value(static_cast<std::int64_t>(u)));
        return put(Value(static_cast<double>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override {
        return put(Value(static_cast<double>(d)));
    }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override { return put(Value()); } // never produced by the text parser

    bool start_object(std::size_t) override { return open(Value(Value::Object{})); }
    bool start_array(std::size_t) override { return open(Value(Value::Array{})); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        ++keysSeen_;
        Level& level = levels_.back();
        if (level.value.asObject().size() >= maxLength_)
            return tooLong();
        if (!level.names.insert(k).second) {
            stop_ = Stop::DuplicateKey;
            stopOrdinal_ = keysSeen_;
            duplicate_ = k;
            return false;
        }
        level.key = std::move(k);
        level.keyAt = cursor_.next();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        stop_ = Stop::Syntax;
        errorPosition_ = position;
        errorText_ = ex.what();
        return false;
    }

    Stop stop() const { return stop_; }
    std::size_t stopOrdinal() const { return stopOrdinal_; }
    const std::string& duplicate() const { return duplicate_; }
    // The list or object that grew too long: its path and what it is.
    const std::string& tooLongPath() const { return tooLongPath_; }
    bool tooLongIsList() const { return tooLongIsList_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorText() const { return errorText_; }
    Value take() { return std::move(root_); }

private:
    struct Level {
        Value value;
        std::string key;
        TextPosition keyAt;
        std::unordered_set<std::string> names;
        std::size_t ordinal = 0; // the how-many-th container opened, to find it in the text
    };

    // A scalar, placed where it starts in the text.
    bool put(Value v) {
        v.setPosition(cursor_.next());
        return place(std::move(v));
    }
    bool place(Value v) {
        if (levels_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Level& level = levels_.back();
        if (level.value.isArray() && level.value.asArray().size() >= maxLength_)
            return tooLong();
        if (level.value.isArray()) {
            level.value.asArray().push_back(std::move(v));
        } else {
            v.setKeyPosition(level.keyAt);
            level.value.asObject().emplace_back(std::move(level.key), std::move(v));
        }
        return true;
    }
    bool open(Value container) {
        if (!levels_.empty() && levels_.back().value.isArray() &&
            levels_.back().value.asArray().size() >= maxLength_)
            return tooLong(); // before the element, however large, is read
        ++containersSeen_;
        if (levels_.size() >= kMaxDepth) {
            stop_ = Stop::TooDeep;
            stopOrdinal_ = containersSeen_;
            return false;
        }
        container.setPosition(cursor_.next());
        levels_.push_back(Level{std::move(container), {}, {}, {}, containersSeen_});
        return true;
    }
    // Stops at the open container that would grow past the cap, naming it by its path from the
    // top ("objects[3].children"; empty for the top level itself).
    bool tooLong() {
        stop_ = Stop::TooLong;
        stopOrdinal_ = levels_.back().ordinal;
        tooLongIsList_ = levels_.back().value.isArray();
        for (std::size_t i = 1; i < levels_.size(); ++i) {
            const Level& parent = levels_[i - 1];
            if (parent.value.isArray())
                tooLongPath_ += fmt::format("[{}]", parent.value.asArray().size());
            else
                tooLongPath_ += (tooLongPath_.empty() ? "" : ".") + printable(parent.key);
        }
        return false;
    }
    bool close() {
        Value done = std::move(levels_.back().value);
        levels_.pop_back();
        return place(std::move(done));
    }

    PositionCursor cursor_;
    std::size_t maxLength_;
    std::vector<Level> levels_;
    Value root_;
    std::size_t containersSeen_ = 0;
    std::size_t keysSeen_ = 0;
    Stop stop_ = Stop::None;
    std::size_t stopOrdinal_ = 0;
    std::string duplicate_;
    std::string tooLongPath_;
    bool tooLongIsList_ = false;
    std::size_t errorPosition_ = 0;
    std::string errorText_;
};

// Offset of the n-th (1-based) container opening or object key in text that the parser has
// accepted up to that point, so a plain scan of strings and comments finds it.
std::size_t locate(std::string_view text, std::size_t n, bool keys) {
    std::size_t seen = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t after = skipComment(text, i); after != i) {
            i = after;
            continue;
        }
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i++;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            if (keys) {
                std::size_t j = i;
                while (j < text.size() &&
                       (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r'))
                    ++j;
                if (j < text.size() && text[j] == ':' && ++seen == n)
                    return start;
            }
            continue;
        }
        if (!keys && (c == '{' || c == '[') && ++seen == n)
            return i;
        ++i;
    }
    return text.size();
}

// "LINE:COLUMN", both 1-based; columns count characters (UTF-8 sequences), not bytes.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return fmt::format("{}:{}", line, column);
}

// The parser's message without its own prefix and position, with long excerpts shortened.
std::string describeSyntaxError(const std::string& what) {
    std::string message = what;
    if (const std::size_t column = message.find("column "); column != std::string::npos)
        if (const std::size_t colon = message.find(": ", column); colon != std::string::npos)
            message = message.substr(colon + 2);
    const std::string marker = "last read: '";
    if (const std::size_t start = message.find(marker); start != std::string::npos) {
        const std::size_t from = start + marker.size();
        std::size_t end = message.find("'; expected", from);
        if (end == std::string::npos)
            end = message.rfind('\'');
        if (end != std::string::npos && end > from && end - from > kMaxExcerpt)
            message =
                message.substr(0, from) + message.substr(from, kMaxExcerpt - 3) + "..." + message.substr(end);
    }
    return message;
}

} // namespace

std::optional<Value> parseJson(std::string_view text, std::string& error, std::size_t maxListLength) {
    ValueBuilder builder(text, maxListLength);
    const bool ok =
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  /*strict*/ true, /*ignore_comments*/ true);
    if (ok && builder.stop() == ValueBuilder::Stop::None)
        return builder.take();
    switch (builder.stop()) {
    case ValueBuilder::Stop::TooDeep:
        error = fmt::format("{}: nested deeper than {} levels",
                            lineAndColumn(text, locate(text, builder.stopOrdinal(), false)), kMaxDepth);
        break;
    case ValueBuilder::Stop::TooLong: {
        const char* what = builder.tooLongIsList() ? "list" : "object";
        const std::string subject = builder.tooLongPath().empty()
                                        ? fmt::format("the top-level {}", what)
                                        : fmt::format("{}: the {}", builder.tooLongPath(), what);
        error = fmt::format("{}: {} holds more than {} {}, the cap for one {}",
                            lineAndColumn(text, locate(text, builder.stopOrdinal(), false)), subject,
                            maxListLength, builder.tooLongIsList() ? "elements" : "members", what);
        break;
    }
    case ValueBuilder::Stop::DuplicateKey:
        error = fmt::format("{}: duplicate key {}",
                            lineAndColumn(text, locate(text, builder.stopOrdinal(), true)),
                            Value(builder.duplicate()).toText());
        break;
    case ValueBuilder::Stop::Syntax:
    case ValueBuilder::Stop::None:
        // The parser reports how many bytes it had read; the offending byte is the last of them.
        error = fmt::format("{}: {}",
                            lineAndColumn(text, builder.errorPosition() ? builder.errorPosition() - 1 : 0),
                            describeSyntaxError(builder.errorText()));
        break;
    }
    return std::nullopt;
}

} // namespace lantern
