/*
 * Turns two parsed values of the project manifest into a list of tags and a list of layer index
 * and name pairs. A value of the wrong kind gives one problem and an empty result; a bad item
 * inside it is reported at its own position and left out while the rest is still read, so one pass
 * can find several mistakes. Layers are also checked against a default TagsAndLayers and against
 * the pairs accepted so far.
 */
#include "engine/files/internal/TagsAndLayersReader.h"

#include "engine/core/MessageText.h"
#include "engine/scene/TagsAndLayers.h"

#include <fmt/format.h>

#include <algorithm>

namespace lantern {

std::vector<std::string> readTags(const Value& v, FileProblems& problems) {
    std::vector<std::string> tags;
    if (!v.isArray()) {
        problems.error(v.position(), fmt::format("tags: expected a list of tag names, got {}", v.kindName()));
        return tags;
    }
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& tag = v.asArray()[i];
        if (!tag.isString() || tag.asString().empty()) {
            problems.error(tag.position(),
                           fmt::format("tags[{}]: expected a non-empty string, got {}", i, tag.kindName()));
            continue;
        }
        // The first listing wins, so tags keep the order of the file.
        if (std::find(tags.begin(), tags.end(), tag.asString()) != tags.end()) {
            problems.warning(tag.position(),
                             fmt::format("tags[{}]: tag '{}' is listed twice", i, printable(tag.asString())));
            continue;
        }
        tags.push_back(tag.asString());
    }
    return tags;
}

std::vector<std::pair<int, std::string>> readLayers(const Value& v, FileProblems& problems) {
    std::vector<std::pair<int, std::string>> layers;
    if (!v.isObject()) {
        problems.error(v.position(),
                       fmt::format("layers: expected an object of index: name, got {}", v.kindName()));
        return layers;
    }
    const TagsAndLayers builtIn;
    for (const auto& [key, member] : v.asObject()) {
        const std::string where = "layers." + printable(key);
        // Limiting the key to four digits keeps std::stoi from throwing: "-1", "x" and "12345"
        // stop here, while "99" passes and is refused by the range test below.
        const bool digits =
            !key.empty() && key.size() <= 4 && key.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) {
            problems.error(member.keyPosition(),
                           fmt::format("{}: expected a layer index 0..31 as the key", where));
            continue;
        }
        const int index = std::stoi(key);
        if (index >= TagsAndLayers::kLayerCount) {
            problems.error(member.keyPosition(), fmt::format("{}: layer index out of range 0..31", where));
            continue;
        }
        if (!member.isString() || member.asString().empty()) {
            problems.error(member.position(), fmt::format("{}: expected a non-empty layer name, got {}",
                                                          where, member.kindName()));
            continue;
        }
        const std::string& fixed = builtIn.layerName(index);
        // Repeating a built-in layer's own name at its own index is accepted; only a different
        // name is refused.
        if (!fixed.empty() && fixed != member.asString()) {
            problems.error(
                member.position(),
                fmt::format("{}: layer {} is built in as '{}' and cannot be renamed", where, index, fixed));
            continue;
        }
        const int taken = builtIn.layer(member.asString());
        auto same = std::find_if(layers.begin(), layers.end(),
                                 [&name = member.asString()](const auto& l) { return l.second == name; });
        // The index comparison lets that repeated name through. The message names a built-in owner
        // first; without one, `same` points at a real pair, since one of the two conditions held.
        if ((taken >= 0 && taken != index) || same != layers.end()) {
            problems.error(member.position(),
                           fmt::format("{}: layer name '{}' is already layer {}", where,
                                       printable(member.asString()), taken >= 0 ? taken : same->first));
            continue;
        }
        layers.emplace_back(index, member.asString());
    }
    return layers;
}

} // namespace lantern
