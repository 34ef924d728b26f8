#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lantern {

// Looks keys up by string_view without building a std::string for each look-up.
struct LanguageKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// One language's texts by key. Keys compare byte for byte, so "home" does not find "HOME".
using LanguageTable = std::unordered_map<std::string, std::string, LanguageKeyHash, std::equal_to<>>;

// Parses the whole bytes of a language file into `table` (adding to what it holds):
// - a UTF-8 byte-order mark (EF BB BF) at the very start is the file's encoding mark, not text,
//   and is dropped; anywhere else it is kept as bytes;
// - lines end at CR LF and at a lone LF; a lone CR is no line end and stays in the line;
// - a line with no '=' or whose first byte is '#' is skipped ("  #K=v" is the key "#K");
// - the first '=' splits a line: the key is what comes before it with ASCII white space
//   (space, tab, CR, LF, VT, FF) trimmed at both ends, possibly empty; the text is all the rest,
//   untrimmed (spaces, further '=' and a CR before the line end are its own);
// - in the text, backslash followed by 'n' becomes LF; every other backslash stays as it is;
// - a later line with the same key replaces the earlier text.
// Any bytes are accepted; nothing is rejected, so a damaged file gives what its lines say.
void parseLanguageFile(std::string_view bytes, LanguageTable& table);

} // namespace lantern
