#include "game/localization/LanguageTable.h"

#include <cstring>

namespace lantern {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text with every backslash-n turned into LF, scanning left to right ("\\\n" read as
// backslash, then backslash-n, gives a backslash and a line break).
std::string unescaped(std::string_view text) {
    const char* slash = static_cast<const char*>(std::memchr(text.data(), '\\', text.size()));
    if (!slash)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t i = static_cast<std::size_t>(slash - text.data()); i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n') {
            out.append(text, from, i - from);
            out.push_back('\n');
            from = i + 2;
            ++i;
        }
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

void parseLine(std::string_view line, LanguageTable& table) {
    if (line.empty() || line.front() == '#')
        return;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return;
    table.insert_or_assign(std::string(trimmed(line.substr(0, eq))), unescaped(line.substr(eq + 1)));
}

} // namespace

void parseLanguageFile(std::string_view bytes, LanguageTable& table) {
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        if (lf == std::string_view::npos) {
            bytes = {};
        } else {
            bytes.remove_prefix(lf + 1);
            if (line.ends_with('\r')) // the CR of a CR LF pair is part of the break
                line.remove_suffix(1);
        }
        parseLine(line, table);
    }
}

} // namespace lantern
