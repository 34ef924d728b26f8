#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Problem.h"
#include "engine/core/Value.h"
#include "engine/render/Material.h"

#include <string>
#include <utility>
#include <vector>

namespace lantern {

// One entry of the manifest's "materials" member, as read; turned into a Material for each
// engine the project configures (materials change at run time, so engines never share them).
struct MaterialDescription {
    std::string name;
    std::string shader = "Standard";
    Color color = colors::white;
    std::vector<std::string> properties;                       // declared, including those set below
    std::vector<std::pair<std::string, std::string>> textures; // property, texture asset name
    std::vector<std::pair<std::string, Mat4>> matrices;        // property, matrix
};

// Reads the manifest's "materials" member: an object of material name to
//   {"shader": "...", "color": [r, g, b, a], "properties": ["_ReflectionTex"],
//    "textures": {"_MainTex": "stone"}, "matrices": {"_ProjMatrix": [16 numbers, row by row]}},
// every member optional. Problems are reported as "materials.Water.color: expected ..."; a bad
// member keeps its default, a bad entry is left out. Texture names are checked against `assets`
// (the manifest's textures): an unknown one is reported and the property left empty.
std::vector<MaterialDescription> readMaterials(const Value& value, const std::vector<AssetInfo>& assets,
                                               FileProblems& problems);

MaterialPtr makeMaterial(const MaterialDescription& description, const Assets& assets);

// Reads the manifest's "dataAssets" member: an object of asset name to
//   {"type": "LightingPreset", "fields": {...the record's fields...}}.
// "type" is required; "fields" defaults to none. The fields are read, and their problems
// reported, by the scene fields that name the asset. A bad entry is reported and left out.
std::vector<DataAssetInfo> readDataAssets(const Value& value, FileProblems& problems);

} // namespace lantern
