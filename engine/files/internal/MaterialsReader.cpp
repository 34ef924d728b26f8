/*
 * Reads the "materials" and "dataAssets" members into descriptions, and builds engine materials
 * from the former. For each material entry an EntryReader fills one description member by member,
 * and every property that gets a texture or matrix is also declared in its property list.
 * makeMaterial later replays such a description onto a new Material, relying on the names having
 * been checked during reading. The two readers differ in how strict they are: a material survives
 * bad members, whereas a data asset with a bad type or fields is dropped.
 */
#include "engine/files/internal/MaterialsReader.h"

#include "engine/core/MessageText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// Gives more detail than the bare kind where that kind could have been right: a color of two
// numbers is reported as "a list of 2", and "" as an empty string.
std::string kindOf(const Value& v) {
    if (v.isArray())
        return fmt::format("a list of {}", v.asArray().size());
    if (v.isString() && v.asString().empty())
        return "an empty string";
    return std::string(v.kindName());
}

// Finiteness is tested after narrowing to float, the type the values are stored in. A number such
// as 1e300 is finite as a double but not as a float, so it is refused.
bool finiteNumbers(const Value& v, std::size_t count) {
    if (!v.isArray() || v.asArray().size() != count)
        return false;
    return std::all_of(v.asArray().begin(), v.asArray().end(), [](const Value& n) {
        return n.isNumber() && std::isfinite(static_cast<float>(n.asNumber()));
    });
}

// The list must already have passed finiteNumbers with a count above i, since nothing is checked
// here.
float number(const Value& list, std::size_t i) {
    return static_cast<float>(list.asArray()[i].asNumber());
}

// Keeps the list free of duplicates and in order of first mention, so a property named under both
// "properties" and "textures" appears once, whichever of the two is read first.
void declare(MaterialDescription& m, const std::string& property) {
    if (std::find(m.properties.begin(), m.properties.end(), property) == m.properties.end())
        m.properties.push_back(property);
}

// Works on a single entry and holds only references, so the description, the asset list and the
// problems must outlive it. Its methods do not depend on each other's results, which lets the
// members be read in any order.
struct EntryReader {
    MaterialDescription& out;
    const std::vector<AssetInfo>& assets;
    FileProblems& problems;
    std::string where; // "materials.Water"

    void shader(const Value& v) {
        if (v.isString() && !v.asString().empty())
            out.shader = v.asString();
        else
            problems.error(v.position(),
                           fmt::format("{}.shader: expected a non-empty string, got {}", where, kindOf(v)));
    }

    void color(const Value& v) {
        if (!finiteNumbers(v, 3) && !finiteNumbers(v, 4)) {
            problems.error(
                v.position(),
                fmt::format("{}.color: expected [r, g, b] or [r, g, b, a] of finite numbers, got {}", where,
                            kindOf(v)));
            return;
        }
        // Alpha is read only when a fourth number exists: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
        out.color =
            Color(number(v, 0), number(v, 1), number(v, 2), v.asArray().size() == 4 ? number(v, 3) : 1.0f);
    }

    void properties(const Value& v) {
        if (!v.isArray()) {
            problems.error(
                v.position(),
                fmt::format("{}.properties: expected a list of property names, got {}", where, kindOf(v)));
            return;
        }
        // Entries are judged one by one, so a bad name is reported with its index and the others
        // are still declared.
        for (std::size_t i = 0; i < v.asArray().size(); ++i) {
            const Value& p = v.asArray()[i];
            if (p.isString() && !p.asString().empty())
                declare(out, p.asString());
            else
                problems.error(p.position(),
                               fmt::format("{}.properties[{}]: expected a non-empty property name, got {}",
                                           where, i, kindOf(p)));
        }
    }

    // The kind is compared along with the name, so a sprite or mesh of the same name does not pass
    // as a texture.
    bool knownTexture(const std::string& name) const {
        return std::any_of(assets.begin(), assets.end(), [&](const AssetInfo& a) {
            return a.kind == AssetKind::Texture && a.name == name;
        });
    }

    void textures(const Value& v) {
        if (!v.isObject()) {
            problems.error(v.position(),
                           fmt::format("{}.textures: expected an object of property: texture name, got {}",
                                       where, kindOf(v)));
            return;
        }
        for (const auto& [property, texture] : v.asObject()) {
            const std::string at = where + ".textures." + printable(property);
            // Declared before the value is judged, so the material has the property even when its
            // texture is null, malformed or unknown.
            declare(out, property);
            // Null is a valid way to declare a texture property and leave it empty, so it is not
            // reported.
            if (texture.isNull())
                continue;
            if (!texture.isString() || texture.asString().empty()) {
                problems.error(texture.position(), fmt::format("{}: expected a texture name or null, got {}",
                                                               at, kindOf(texture)));
                continue;
            }
            if (!knownTexture(texture.asString())) {
                problems.error(
                    texture.position(),
                    fmt::format("{}: unknown texture '{}' (textures are listed under assets.textures)", at,
                                printable(texture.asString())));
                continue;
            }
            // Only names found among the texture assets get this far; makeMaterial looks them up
            // without a check of its own.
            out.textures.emplace_back(property, texture.asString());
        }
    }

    void matrices(const Value& v) {
        if (!v.isObject()) {
            problems.error(
                v.position(),
                fmt::format("{}.matrices: expected an object of property: matrix, got {}", where, kindOf(v)));
            return;
        }
        for (const auto& [property, matrix] : v.asObject()) {
            // As with textures, the property stays declared even if its matrix is refused.
            declare(out, property);
            if (!finiteNumbers(matrix, 16)) {
                problems.error(
                    matrix.position(),
                    fmt::format("{}.matrices.{}: expected a list of 16 finite numbers (row by row), got {}",
                                where, printable(property), kindOf(matrix)));
                continue;
            }
            // The file lists rows, but the matrix is indexed by column first. The fourth number
            // (row 0, column 3, index 3) goes to m[3][0], and the eighth (row 1, column 3, index
            // 7) to m[3][1]. All sixteen cells are overwritten, so nothing of the initial identity
            // remains.
            Mat4 m(1.0f);
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    m[column][row] = number(matrix, static_cast<std::size_t>(row * 4 + column));
            out.matrices.emplace_back(property, m);
        }
    }
};

} // namespace

std::vector<MaterialDescription> readMaterials(const Value& value, const std::vector<AssetInfo>& assets,
                                               FileProblems& problems) {
    std::vector<MaterialDescription> out;
    if (!value.isObject()) {
        problems.error(value.position(),
                       fmt::format("materials: expected an object of name: material, got {}", kindOf(value)));
        return out;
    }
    for (const auto& [name, entry] : value.asObject()) {
        const std::string where = "materials." + printable(name);
        if (name.empty()) {
            problems.error(entry.keyPosition(),
                           "materials: a material needs a non-empty name; the entry is left out");
            continue;
        }
        if (!entry.isObject()) {
            problems.error(entry.position(),
                           fmt::format("{}: expected an object, got {}; the material is left out", where,
                                       kindOf(entry)));
            continue;
        }
        MaterialDescription material;
        material.name = name;
        // The reader writes straight into material through a reference, so material may only be
        // moved into the result after the member loop has ended.
        EntryReader reader{material, assets, problems, where};
        for (const auto& [key, member] : entry.asObject()) {
            if (key == "shader")
                reader.shader(member);
            else if (key == "color")
                reader.color(member);
            else if (key == "properties")
                reader.properties(member);
            else if (key == "textures")
                reader.textures(member);
            else if (key == "matrices")
                reader.matrices(member);
            else
                problems.error(
                    member.keyPosition(),
                    fmt::format("{}.{}: unknown member (the members are shader, color, properties, "
                                "textures and matrices)",
                                where, printable(key)));
        }
        // Reached even if every member was bad: the entry then stands with its name and the
        // defaults.
        out.push_back(std::move(material));
    }
    return out;
}

// Creates a separate Material on each call, so changing one never affects another built from the
// same description. The property list goes in at construction, before any value is set, and for
// descriptions made by readMaterials it already names each property that the two loops set.
MaterialPtr makeMaterial(const MaterialDescription& description, const Assets& assets) {
    auto material = std::make_shared<Material>(description.name, description.shader, description.properties);
    material->color = description.color;
    for (const auto& [property, texture] : description.textures)
        material->setTexture(property, MaterialTexture{assets.get<AssetKind::Texture>(texture), nullptr});
    for (const auto& [property, matrix] : description.matrices)
        material->setMatrix(property, matrix);
    return material;
}

std::vector<DataAssetInfo> readDataAssets(const Value& value, FileProblems& problems) {
    std::vector<DataAssetInfo> out;
    if (!value.isObject()) {
        problems.error(
            value.position(),
            fmt::format("dataAssets: expected an object of name: data asset, got {}", kindOf(value)));
        return out;
    }
    for (const auto& [name, entry] : value.asObject()) {
        const std::string where = "dataAssets." + printable(name);
        if (name.empty()) {
            problems.error(entry.keyPosition(),
                           "dataAssets: a data asset needs a non-empty name; the entry is left out");
            continue;
        }
        if (!entry.isObject()) {
            problems.error(
                entry.position(),
                fmt::format("{}: expected {{\"type\": ..., \"fields\": ...}}, got {}; the asset is left out",
                            where, kindOf(entry)));
            continue;
        }
        DataAssetInfo info;
        info.name = name;
        // Starts as an empty object, so an entry without "fields" ends up the same as one that
        // writes {}.
        info.fields = Value(Value::Object{});
        bool usable = true;
        for (const auto& [key, member] : entry.asObject()) {
            if (key == "type") {
                // A bad type leaves info.type empty, which is what drops the asset after the loop.
                // The loop itself goes on, so problems in the other members are reported too.
                if (member.isString() && !member.asString().empty())
                    info.type = member.asString();
                else
                    problems.error(
                        member.position(),
                        fmt::format("{}.type: expected a record type name, got {}; the asset is left out",
                                    where, kindOf(member)));
            } else if (key == "fields") {
                if (member.isObject()) {
                    info.fields = member;
                } else {
                    problems.error(
                        member.position(),
                        fmt::format("{}.fields: expected an object of field: value, got {}; the asset "
                                    "is left out",
                                    where, kindOf(member)));
                    // The flag is needed because info.fields still holds its valid empty object,
                    // from which the failure could not be told later.
                    usable = false;
                }
            } else {
                problems.error(member.keyPosition(),
                               fmt::format("{}.{}: unknown member (the members are type and fields)", where,
                                           printable(key)));
            }
        }
        // Asks the entry, not info.type, whether the member was written. A type that is present
        // but bad was reported in the loop and would otherwise be reported a second time as
        // missing.
        if (!entry.find("type"))
            problems.error(entry.position(), fmt::format("{}.type: missing; the asset is left out", where));
        if (info.type.empty())
            usable = false;
        if (usable)
            out.push_back(std::move(info));
    }
    return out;
}

} // namespace lantern
