#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// Remembers which problems an owner has reported, so that a check made every frame logs each
// problem once rather than sixty times a second. Clearing a key lets it be reported again once it
// was fixed and breaks anew. The one way the engine, the game and the player hold back a repeated
// line: a key per problem (a field's name, or a word for a problem that is not a field's).
class ReportOnce {
public:
    // True the first time `key` is seen (until cleared).
    bool first(std::string_view key) {
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end())
            return false;
        keys_.emplace_back(key);
        return true;
    }
    void clear(std::string_view key) { std::erase(keys_, key); }
    // Every problem may be reported again (the owner was rebuilt from new values).
    void clearAll() { keys_.clear(); }

private:
    std::vector<std::string> keys_; // a handful per component at most
};

} // namespace lantern
