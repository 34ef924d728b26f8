#include "engine/core/NearestName.h"

#include <algorithm>
#include <cctype>

namespace lantern {

namespace {

char folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits (insert, delete, change, case ignored) from a to b, stopping once past `limit`.
std::size_t distance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t lengthGap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (lengthGap > limit)
        return limit + 1;
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t best = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        if (best > limit)
            return limit + 1;
    }
    return row[b.size()];
}

} // namespace

std::string NearestName::nearest(std::string_view given, const std::vector<std::string>& choices) {
    // A third of the name's length, at least one edit and at most four: "Grabb" finds "Grab",
    // while a short name is not matched to every other short one.
    const std::size_t limit = std::clamp<std::size_t>(given.size() / 3, 1, 4);
    std::string best;
    std::size_t bestDistance = limit + 1;
    for (const std::string& choice : choices) {
        const std::size_t d = distance(given, choice, limit);
        if (d < bestDistance) {
            bestDistance = d;
            best = choice;
        }
    }
    return best;
}

std::string NearestName::hint(std::string_view given, const std::vector<std::string>& choices) {
    std::string out;
    if (const std::string near = nearest(given, choices); !near.empty() && near != given)
        out = "; did you mean '" + near + "'?";
    if (!choices.empty() && choices.size() <= kListedChoices) {
        out += " (one of: ";
        for (std::size_t i = 0; i < choices.size(); ++i)
            out += (i ? ", " : "") + choices[i];
        out += ")";
    }
    return out;
}

} // namespace lantern
