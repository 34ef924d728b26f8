#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace lantern::test {

// The bundled demo's folder, and its files read as plain JSON (the scenes and manifest carry no
// comments) for tests that check what the scenes say.
inline const std::filesystem::path kDemo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";

inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The first component of `type` on a scene object, or null.
inline const nlohmann::json* component(const nlohmann::json& object, const std::string& type) {
    if (!object.contains("components"))
        return nullptr;
    for (const nlohmann::json& c :
         object["components"]) // the object's own, not a copy: the pointer outlives the loop
        if (c.value("type", "") == type)
            return &c;
    return nullptr;
}

} // namespace lantern::test
