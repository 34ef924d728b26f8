#pragma once

#include "game/localization/LanguageTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace lantern::fuzz {

// One input: the bytes as a language file. Besides the sanitizers' own checks, what the grammar
// promises is checked, and a broken promise aborts (a finding): no key holds a line feed or starts
// or ends with white space, there are no more entries than lines, and parsing the same bytes into
// the table again (as every load refills the one table) gives the same table.
inline int runLanguageInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LanguageTable table;
    parseLanguageFile(bytes, table);

    std::size_t lines = 1;
    for (const char c : bytes)
        lines += c == '\n' ? 1 : 0;
    if (table.size() > lines)
        std::abort();
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    for (const auto& [key, text] : table) {
        if (key.find('\n') != std::string_view::npos)
            std::abort();
        if (!key.empty() && (space(key.front()) || space(key.back())))
            std::abort();
    }

    LanguageTable again = table;
    again.clear();
    parseLanguageFile(bytes, again);
    if (again != table)
        std::abort();
    return 0;
}

} // namespace lantern::fuzz
