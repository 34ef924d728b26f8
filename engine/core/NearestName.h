#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// What a message about an unknown name adds, so that a misspelt name is found at once: the
// nearest valid one when it is close ("; did you mean 'TriggerOnActive'?"), then the valid
// choices when there are few (" (one of: a, b, c)"). Empty when there is nothing to say.
class NearestName {
public:
    // At most this many choices are listed.
    static constexpr std::size_t kListedChoices = 8;

    static std::string hint(std::string_view given, const std::vector<std::string>& choices);
    // The closest choice within a few edits (case ignored), or an empty text.
    static std::string nearest(std::string_view given, const std::vector<std::string>& choices);
};

} // namespace lantern
