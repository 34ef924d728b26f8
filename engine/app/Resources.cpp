/*
 * A lookup tries added texts, then the loader; an added empty text still wins.
 */
#include "engine/app/Resources.h"

namespace lantern {

std::optional<std::string> Resources::load(std::string_view path) const {
    if (auto it = added_.find(path); it != added_.end())
        return it->second;
    if (loader_)
        return loader_(path);
    return std::nullopt;
}

} // namespace lantern
